#pragma once
// A form's fields url-encoded as a browser sends them (UTF-8; all but the unreserved characters
// as %XX; "name=value" pairs joined by "&"), made a piece at a time: a POST's body is handed to
// the transfer as it goes out, so a field of megabytes (a score list) costs the program its text
// and never its encoded form beside it.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace platform::browser {

using FormFields = std::vector<std::pair<QString, QString>>;

class FormEncoder {
 public:
  explicit FormEncoder(FormFields fields);

  // The bytes of the whole encoded form.
  qsizetype size() const { return size_; }
  // The next bytes of the encoded form, at most `room` of them, into `out`; 0 at its end.
  qsizetype read(char* out, qsizetype room);
  // The whole encoded form at once (a GET's query).
  QByteArray all();

 private:
  struct Piece {
    QString text;
    bool encoded;  // false: written as it is ("&", "=")
  };
  // Encodes the next slice of the current piece into `pending_`; false at the end.
  bool refill();

  std::vector<Piece> pieces_;
  qsizetype size_ = 0;
  std::size_t piece_ = 0;   // the piece being encoded
  qsizetype at_ = 0;        // how far into it
  QByteArray pending_;      // encoded and not yet read
  qsizetype pendingAt_ = 0;
};

}  // namespace platform::browser
