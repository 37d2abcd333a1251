#pragma once
// What travels between the program and its reader: the command line the program starts the
// reader with, the frames the reader sends on its standard output, and the exit status that says
// the reader met its memory limit. Both sides use these functions, so the format is written once.
//
// Command line: <mode word> [--memory=N] [--cpu=N] [--file-size=N] [--open-files=N]
//               [--write=FOLDER] -- <the mode's own arguments>
// Frames: one tag byte, then little-endian 64-bit numbers: 'P' done total (a progress report);
// 'A' length, then that many bytes (the answer, sent once, last). Nothing follows the answer.

#include "platform/reader/reader_process.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform::reader {

// The reader's exit status when an allocation failed: it met its memory limit.
constexpr int kExitOutOfMemory = 86;
// The reader's exit status when its command line or its confinement failed.
constexpr int kExitCannotConfine = 87;
// The reader's exit status when the system offers nothing that bounds its files (neither Landlock
// nor user namespaces for a private root): it read nothing. Its last line names what is missing.
constexpr int kExitNoFileBound = 88;
// The reader's first line on its error output, once it has bounded itself: kFilesBoundBy, then
// what bounds its files.
inline constexpr char kFilesBoundBy[] = "lexorn2-reader: files bounded by ";

QString ModeWord(ReaderMode mode);

// The reader's full command line (after the program name) for `run`.
QStringList ReaderArguments(const ReaderRun& run);

// What the reader reads from its command line.
struct ReaderInvocation {
  ReaderMode mode = ReaderMode::Page;
  ReaderLimits limits;
  QString writableFolder;
  QStringList arguments;
};
// Nothing when the command line is not one ReaderArguments writes.
std::optional<ReaderInvocation> ParseReaderArguments(const QStringList& arguments);

QByteArray ProgressFrame(std::int64_t done, std::int64_t total);
QByteArray AnswerFrameHead(qsizetype answerBytes);

// Reads the frames as they arrive, in pieces of any size, trusting none of them: a progress frame
// is held until it is whole (17 bytes at most), and an answer goes straight into one buffer of the
// length its head declares, once that length was found within `maxAnswerBytes`. The first byte
// that breaks the format (an unknown tag, a length over the bound, anything after the answer)
// breaks the stream for good: nothing of it or after it is taken, so a reader that keeps writing
// grows nothing.
class ReaderFrameReader {
 public:
  using OnProgress = std::function<void(std::int64_t done, std::int64_t total)>;

  explicit ReaderFrameReader(std::int64_t maxAnswerBytes) : maxAnswerBytes_(maxAnswerBytes) {}

  // Takes the next bytes; calls onProgress for each whole progress frame. False once the stream
  // is broken (then, and ever after, the bytes are not looked at).
  bool take(QByteArrayView bytes, const OnProgress& onProgress);
  bool broken() const { return broken_; }
  // True once the answer arrived whole.
  bool answered() const { return answered_; }
  // The answer, once it arrived whole; nothing before.
  std::optional<QByteArray> answer() const;
  // Hands the answer over without a copy (empty when there is none); the reader holds it no more.
  QByteArray takeAnswer();
  // Bytes of an incomplete frame at the end of the stream so far.
  qsizetype pendingBytes() const;
  // The memory the reader holds for the stream: the frame head and the answer's buffer.
  qsizetype heldBytes() const { return static_cast<qsizetype>(sizeof head_) + body_.capacity(); }

 private:
  bool breakStream() {
    broken_ = true;
    body_ = QByteArray();
    return false;
  }

  std::int64_t maxAnswerBytes_;
  char head_[1 + 2 * 8] = {};  // the frame head being gathered: a tag and up to two numbers
  qsizetype headBytes_ = 0;
  bool inAnswer_ = false;      // the answer's head was taken; its bytes are coming
  std::int64_t answerBytes_ = 0;
  QByteArray body_;            // the answer as it arrives, in a buffer of its declared length
  bool answered_ = false;
  bool broken_ = false;
};

}  // namespace platform::reader
