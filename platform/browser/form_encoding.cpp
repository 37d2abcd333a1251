/*
 * Produces a url-encoded form body as a stream. The constructor splits the fields into pieces:
 * names and values, which are percent-encoded, and the literal separators between them. It also
 * totals the encoded length up front. read() fills a caller's buffer from a pending chunk, and
 * refill() encodes the next slice of at most 16K characters only once that chunk is used up, so
 * the whole body is held at once only when all() asks for it.
 */
#include "platform/browser/form_encoding.h"

#include <algorithm>
#include <cstring>

namespace platform::browser {
namespace {

constexpr qsizetype kSlice = 16 * 1024;  // characters encoded at a time

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// The bytes `text` takes url-encoded: an unreserved character one, any other byte of its UTF-8
// form three (an unpaired surrogate is written as the replacement character, three bytes).
qsizetype EncodedSize(QStringView text) {
  qsizetype size = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // The counts must match what AppendEncoded writes, and every non-ASCII UTF-8 byte is escaped:
    // two bytes make 6, three make 9, and a surrogate pair's four make 12.
    if (c < 0x80) {
      size += IsUnreserved(static_cast<char>(c)) ? 1 : 3;
    } else if (c < 0x800) {
      size += 6;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      size += 12;
      ++i;
    } else {
      size += 9;
    }
  }
  return size;
}

void AppendEncoded(QByteArray& out, QStringView text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : text.toUtf8()) {
    if (IsUnreserved(c)) {
      out.append(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      out.append('%').append(kHex[byte >> 4]).append(kHex[byte & 0xF]);
    }
  }
}

}  // namespace

FormEncoder::FormEncoder(FormFields fields) {
  for (auto& [name, value] : fields) {
    if (!pieces_.empty()) pieces_.push_back({QStringLiteral("&"), false});
    pieces_.push_back({std::move(name), true});
    pieces_.push_back({QStringLiteral("="), false});
    pieces_.push_back({std::move(value), true});
  }
  // Separators are plain ASCII and are counted as their UTF-8 bytes.
  for (const Piece& piece : pieces_) size_ += piece.encoded ? EncodedSize(piece.text) : piece.text.toUtf8().size();
}

bool FormEncoder::refill() {
  while (piece_ < pieces_.size() && at_ >= pieces_[piece_].text.size()) {
    ++piece_;
    at_ = 0;
  }
  if (piece_ >= pieces_.size()) return false;
  const Piece& piece = pieces_[piece_];
  qsizetype length = std::min(kSlice, piece.text.size() - at_);
  // A surrogate pair stays whole.
  if (at_ + length < piece.text.size() && piece.text[at_ + length - 1].isHighSurrogate()) --length;
  const QStringView slice = QStringView(piece.text).sliced(at_, length);
  at_ += length;
  pending_.clear();
  pendingAt_ = 0;
  if (piece.encoded) {
    AppendEncoded(pending_, slice);
  } else {
    pending_ = slice.toUtf8();
  }
  return true;
}

qsizetype FormEncoder::read(char* out, qsizetype room) {
  qsizetype written = 0;
  while (written < room) {
    // The loop ends early only when refill has nothing left, so a short count means the body is
    // finished, and 0 means it was already read.
    if (pendingAt_ >= pending_.size() && !refill()) break;
    const qsizetype piece = std::min(room - written, pending_.size() - pendingAt_);
    std::memcpy(out + written, pending_.constData() + pendingAt_, static_cast<std::size_t>(piece));
    pendingAt_ += piece;
    written += piece;
  }
  return written;
}

QByteArray FormEncoder::all() {
  // size_ is the exact encoded length, so a single read fills the array; the resize keeps only the
  // bytes read returned.
  QByteArray bytes(size_, Qt::Uninitialized);
  bytes.resize(read(bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace platform::browser
