/*
 * Writes and reads the two things the program and its reader exchange: the reader's command line
 * and the frames on its output. ReaderArguments puts the mode word first, then each limit as an
 * option, the write folder when there is one, then "--" and the mode's own arguments.
 * ParseReaderArguments accepts only that shape. ProgressFrame and AnswerFrameHead build frames
 * that ReaderFrameReader::take consumes in pieces of any split: a head is gathered in head_, then
 * the answer fills body_ up to its declared length, and once broken_ is set nothing more is read.
 */
#include "platform/reader/reader_wire.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::reader {
namespace {

struct ModeName {
  ReaderMode mode;
  const char* word;
};
// ModeWord and ParseReaderArguments both read this table, so each mode's word is written once; a
// mode left out of it gets an empty word and its command lines never parse.
constexpr ModeName kModeNames[] = {{ReaderMode::Page, "page"}, {ReaderMode::Archive, "archive"}};

constexpr char kProgressTag = 'P';
constexpr char kAnswerTag = 'A';
// Every frame number has this size, so a progress frame is 1 + 2 × 8 = 17 bytes and an answer head
// 1 + 8 = 9.
constexpr qsizetype kNumberBytes = 8;

const QString kMemory = QStringLiteral("--memory=");
const QString kCpu = QStringLiteral("--cpu=");
const QString kFileSize = QStringLiteral("--file-size=");
const QString kOpenFiles = QStringLiteral("--open-files=");
const QString kWrite = QStringLiteral("--write=");
const QString kEndOfOptions = QStringLiteral("--");

void AppendNumber(QByteArray& bytes, std::int64_t value) {
  char raw[kNumberBytes];
  qToLittleEndian<std::int64_t>(value, raw);
  bytes.append(raw, kNumberBytes);
}

std::int64_t NumberAt(const char* bytes, qsizetype at) { return qFromLittleEndian<std::int64_t>(bytes + at); }

// The number after `option` in `argument`; false when the argument is another option or the
// number does not read.
template <typename Number>
bool ReadOption(const QString& argument, const QString& option, Number& value) {
  // Example: "--cpu=5" against "--cpu=" stores 5; "--cpu=-1" or "--cpu=x" returns false and leaves
  // the value as it was, so the caller refuses the line.
  if (!argument.startsWith(option)) return false;
  bool ok = false;
  const qlonglong number = argument.mid(option.size()).toLongLong(&ok);
  if (ok && number >= 0) value = static_cast<Number>(number);
  return ok && number >= 0;
}

}  // namespace

QString ModeWord(ReaderMode mode) {
  for (const ModeName& name : kModeNames) {
    if (name.mode == mode) return QString::fromLatin1(name.word);
  }
  return {};
}

QStringList ReaderArguments(const ReaderRun& run) {
  const ReaderLimits& limits = run.limits;
  QStringList arguments{ModeWord(run.mode),
                        kMemory + QString::number(limits.memoryBytes),
                        kCpu + QString::number(limits.cpuSeconds),
                        kFileSize + QString::number(limits.fileBytes),
                        kOpenFiles + QString::number(limits.openFiles)};
  // An empty folder leaves the option out entirely, so the parsed writableFolder stays empty too.
  if (!run.writableFolder.isEmpty()) arguments << kWrite + run.writableFolder;
  // The "--" is always written: the parser accepts a line only once it meets it, and the mode's
  // arguments after it are never read as options.
  arguments << kEndOfOptions << run.arguments;
  return arguments;
}

std::optional<ReaderInvocation> ParseReaderArguments(const QStringList& arguments) {
  if (arguments.isEmpty()) return std::nullopt;
  ReaderInvocation invocation;
  bool known = false;
  for (const ModeName& name : kModeNames) {
    if (arguments.first() == QLatin1String(name.word)) {
      invocation.mode = name.mode;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  ReaderLimits& limits = invocation.limits;
  // Options may come in any order and a repeat overwrites the earlier value; an option that is
  // absent keeps its ReaderLimits default.
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == kEndOfOptions) {
      invocation.arguments = arguments.mid(i + 1);
      return invocation;
    }
    if (argument.startsWith(kWrite)) {
      invocation.writableFolder = argument.mid(kWrite.size());
      continue;
    }
    // An argument must match one of the four prefixes with a non-negative number, or the whole
    // line is refused.
    if (!ReadOption(argument, kMemory, limits.memoryBytes) && !ReadOption(argument, kCpu, limits.cpuSeconds) &&
        !ReadOption(argument, kFileSize, limits.fileBytes) && !ReadOption(argument, kOpenFiles, limits.openFiles)) {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no end of the options: not a command line the program wrote
}

QByteArray ProgressFrame(std::int64_t done, std::int64_t total) {
  QByteArray frame(1, kProgressTag);
  AppendNumber(frame, done);
  AppendNumber(frame, total);
  return frame;
}

QByteArray AnswerFrameHead(qsizetype answerBytes) {
  QByteArray head(1, kAnswerTag);
  AppendNumber(head, answerBytes);
  return head;
}

// Example: 'A', length 5, "hello" arriving as 4 then 10 bytes: the first call keeps 4 head bytes
// and returns; the second completes the 9-byte head, reserves 5 bytes and fills them, setting
// answered_.
bool ReaderFrameReader::take(QByteArrayView bytes, const OnProgress& onProgress) {
  if (broken_) return false;
  const char* at = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    if (answered_) return breakStream();  // nothing may follow the answer
    if (inAnswer_) {
      // A piece never goes past the bytes still owed, so any byte after the answer in the same
      // chunk is met by the answered_ check on the next pass.
      const qsizetype piece = static_cast<qsizetype>(std::min<std::int64_t>(left, answerBytes_ - body_.size()));
      body_.append(at, piece);
      at += piece;
      left -= piece;
      if (body_.size() == answerBytes_) answered_ = true;
      continue;
    }
    // A new frame's tag is the byte at hand; a head cut across calls keeps its tag in head_[0].
    const char tag = headBytes_ == 0 ? *at : head_[0];
    if (tag != kProgressTag && tag != kAnswerTag) return breakStream();
    const qsizetype headSize = tag == kProgressTag ? 1 + 2 * kNumberBytes : 1 + kNumberBytes;
    const qsizetype piece = std::min(left, headSize - headBytes_);
    std::memcpy(head_ + headBytes_, at, static_cast<std::size_t>(piece));
    headBytes_ += piece;
    at += piece;
    left -= piece;
    // The head is still short: its bytes stay in head_ and the next call goes on from headBytes_.
    if (headBytes_ < headSize) break;
    headBytes_ = 0;
    if (tag == kProgressTag) {
      // The two numbers are passed on as they came, with no check.
      if (onProgress) onProgress(NumberAt(head_, 1), NumberAt(head_, 1 + kNumberBytes));
      continue;
    }
    answerBytes_ = NumberAt(head_, 1);
    // The length is checked before reserve, so a head announcing a huge answer never allocates.
    if (answerBytes_ < 0 || answerBytes_ > maxAnswerBytes_) return breakStream();
    // One buffer of the declared length, filled in place: the answer is never copied or regrown.
    body_.reserve(static_cast<qsizetype>(answerBytes_));
    inAnswer_ = true;
    // A zero-length answer is complete at once; any later byte breaks the stream.
    answered_ = answerBytes_ == 0;
  }
  return true;
}

std::optional<QByteArray> ReaderFrameReader::answer() const {
  if (!answered_ || broken_) return std::nullopt;
  return body_;
}

QByteArray ReaderFrameReader::takeAnswer() {
  if (!answered_ || broken_) return {};
  // After this body_ is empty, so heldBytes drops and a second call returns an empty array.
  return std::exchange(body_, QByteArray());
}

qsizetype ReaderFrameReader::pendingBytes() const {
  if (broken_ || answered_) return 0;
  // Example: an answer head of 9 bytes taken and 3 body bytes in gives 0 + 9 + 3 = 12.
  return headBytes_ + (inAnswer_ ? 1 + kNumberBytes + body_.size() : 0);
}

}  // namespace platform::reader
