#include "core/do_loading_bas.h"

#include "core/language_bas.h"
#include "core/library_file_stamp.h"
#include "core/library_lines.h"

#include "core/vars_bas.h"
#include "platform/app/termination_signals.h"
#include "platform/dialogs/dialogs.h"
#include "platform/files/checked_replace.h"
#include "platform/files/disk_sync.h"
#include "platform/files/read_lease.h"
#include "platform/files/safe_read.h"
#include "platform/forms/timer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QStringView>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
// Every word library begins with the UTF-16LE byte-order mark; a file without it is some other
// text, which the loader would misread and the writer would spoil by putting a mark in front.
constexpr char kMark[] = {'\xFF', '\xFE'};
constexpr qsizetype kMarkBytes = std::size(kMark);

enum class LoadOutcome { Loaded, TooManyLines, TooManyGroups, NotALibrary };

// The tables of one library, built aside and installed into the globals only when complete.
struct LoadedLibrary {
  std::vector<QString> lines;
  std::vector<WordGroup> groups = std::vector<WordGroup>(kMaxWordGroups + 1);  // 1-based
  int groupCount = 0;
  QString groupName;
  QString sourceLang;
  QString targetLang;
};

// Cuts the library's text into stored lines as it comes, a piece at a time (library_lines.h).
// Counts as it goes and stops at the first line or group beyond the limits.
class LibraryParser {
 public:
  LibraryParser(QString groupStart, QString groupEnd)
      : groupStart_(std::move(groupStart)), groupEnd_(std::move(groupEnd)) {}

  // Takes the next code units; false once the library is beyond the limits.
  bool feed(QStringView units) {
    return outcome_ == LoadOutcome::Loaded && lines_.feed(units, [this](QString&& line) { return take(std::move(line)); });
  }

  // The end of the text: the last line needs no CR.
  LoadOutcome finish() {
    if (outcome_ == LoadOutcome::Loaded) lines_.finish([this](QString&& line) { return take(std::move(line)); });
    return outcome_;
  }

  LoadedLibrary& library() { return library_; }

 private:
  bool take(QString&& line) {
    takeLanguages(line);
    store(std::move(line));
    return outcome_ == LoadOutcome::Loaded;
  }

  // Every "}" met while the line so far begins with "{" takes the line's 2nd and 3rd characters
  // before that brace as the word and meaning languages; the last such brace of the file wins.
  void takeLanguages(const QString& line) {
    if (!IsLibraryHeaderLine(line)) return;
    const qsizetype brace = line.lastIndexOf(u'}');
    library_.sourceLang = brace > 1 ? line.mid(1, 1) : QString();
    library_.targetLang = brace > 2 ? line.mid(2, 1) : QString();
  }

  // A line holding both group symbols is a group header; every other line after the first header
  // counts toward the group it follows.
  void store(QString line) {
    if (std::ssize(library_.lines) == kMaxLibraryLines) {
      outcome_ = LoadOutcome::TooManyLines;
      return;
    }
    const bool header = !groupStart_.isEmpty() && !groupEnd_.isEmpty() && line.contains(groupStart_) &&
                        line.contains(groupEnd_);
    if (header) {
      if (library_.groupCount == kMaxWordGroups) {
        outcome_ = LoadOutcome::TooManyGroups;
        return;
      }
      ++library_.groupCount;
      library_.groupName = line;
      library_.groups[library_.groupCount].header = line;
    } else if (library_.groupCount > 0) {
      ++library_.groups[library_.groupCount].lineCount;
    }
    library_.lines.push_back(std::move(line));
  }

  QString groupStart_;
  QString groupEnd_;
  LibraryLineCutter lines_;
  LoadOutcome outcome_ = LoadOutcome::Loaded;
  LoadedLibrary library_;
};

// Turns the bytes of a library file, as they come in blocks, into code units for the parser: the
// byte-order mark must come first (reading stops at the first byte that differs from it), a unit
// split between two blocks is joined, and a final lone byte (an incomplete unit) is never passed
// on.
class LibraryUnitDecoder {
 public:
  explicit LibraryUnitDecoder(LibraryParser& parser) : parser_(parser) {}

  bool feed(QByteArrayView bytes) {
    while (markSeen_ < kMarkBytes && !bytes.isEmpty()) {
      if (bytes.front() != kMark[markSeen_]) {
        notALibrary_ = true;
        return false;
      }
      ++markSeen_;
      bytes = bytes.sliced(1);
    }
    if (bytes.isEmpty()) return true;
    if (carry_) {
      const char pair[2] = {*carry_, bytes.front()};
      carry_.reset();
      bytes = bytes.sliced(1);
      const char16_t unit = qFromLittleEndian<char16_t>(pair);
      if (!parser_.feed(QStringView(&unit, 1))) return false;
    }
    const qsizetype units = bytes.size() / 2;
    if (bytes.size() % 2 != 0) carry_ = bytes.back();
    units_.resize(units);
    qFromLittleEndian<char16_t>(bytes.data(), units, units_.data());
    return parser_.feed(units_);
  }

  // At the end of the file: false when it began with anything but the whole mark. An empty file
  // holds no text at all and counts as an empty library.
  bool wasALibrary() const { return !notALibrary_ && (markSeen_ == 0 || markSeen_ == kMarkBytes); }

 private:
  LibraryParser& parser_;
  qsizetype markSeen_ = 0;  // bytes of the mark read so far
  bool notALibrary_ = false;
  std::optional<char> carry_;
  QString units_;
};

// One read of the open library: the parser's tables, how the read went and what the file was.
struct LibraryFileRead {
  platform::StreamStatus status = platform::StreamStatus::Missing;
  LoadOutcome outcome = LoadOutcome::Loaded;
  platform::FileVersion version;
  QByteArray digest;
  LoadedLibrary library;
};

// Reads the library at path block by block, counting its lines as they come: a library beyond the
// limits is refused without reading the rest. A quiet period makes the read wait out a file
// written a moment ago (see StreamRegularFile).
LibraryFileRead ReadLibraryFile(const QString& path, std::chrono::milliseconds quietPeriod,
                                const platform::Pause& pause = {}) {
  LibraryParser parser(g_GroupSymbolStart, g_GroupSymbolEnd);
  LibraryUnitDecoder decoder(parser);
  LibraryDigest digest;
  LibraryFileRead read;
  read.status = platform::StreamRegularFile(
      path,
      [&](QByteArrayView block) {
        digest.add(block);
        return decoder.feed(block);
      },
      quietPeriod, &read.version, pause);
  read.outcome = decoder.wasALibrary() ? parser.finish() : LoadOutcome::NotALibrary;
  read.digest = digest.result();
  read.library = std::move(parser.library());
  return read;
}

void InstallLibrary(LoadedLibrary&& library) {
  if (library.lines.empty()) library.lines.emplace_back();  // an empty library still has line 0
  g_LineCount = static_cast<std::int16_t>(library.lines.size() - 1);
  g_LineCountCopy = g_LineCount;
  g_WordLines = std::move(library.lines);
  g_Groups = std::move(library.groups);
  g_GroupCount = static_cast<std::int16_t>(library.groupCount);
  g_GroupName = std::move(library.groupName);
  g_SourceLang = std::move(library.sourceLang);
  g_TargetLang = std::move(library.targetLang);
}

void AppendUnits(char*& out, QStringView units) {
  qToLittleEndian<char16_t>(units.utf16(), units.size(), out);
  out += units.size() * 2;
}

// FF FE, the non-empty lines 0 to last joined by CR LF in UTF-16LE, and one zero byte.
QByteArray EncodeLibrary(qsizetype last) {
  constexpr QStringView kLineEnd = u"\r\n";
  qsizetype units = 0;
  for (qsizetype i = 0; i <= last; ++i) {
    const QString& line = g_WordLines[static_cast<size_t>(i)];
    if (!line.isEmpty()) units += line.size() + (i != last ? kLineEnd.size() : 0);
  }
  QByteArray bytes(kMarkBytes + units * 2 + 1, Qt::Uninitialized);
  char* out = bytes.data();
  out = std::copy(std::begin(kMark), std::end(kMark), out);
  for (qsizetype i = 0; i <= last; ++i) {
    const QString& line = g_WordLines[static_cast<size_t>(i)];
    if (line.isEmpty()) continue;
    AppendUnits(out, line);
    if (i != last) AppendUnits(out, kLineEnd);
  }
  *out = '\0';
  return bytes;
}

// Code units of a library file after its byte-order mark, read a block at a time: the probes stop
// at the header's braces and need not read a whole library.
class LibraryUnitReader {
 public:
  explicit LibraryUnitReader(const QString& path) {
    if (platform::OpenRegularFile(path, file_)) file_.skip(kMarkBytes);
  }

  std::optional<char16_t> next() {
    if (pos_ + 2 > block_.size() && !refill()) return std::nullopt;
    const char16_t unit = qFromLittleEndian<char16_t>(block_.constData() + pos_);
    pos_ += 2;
    return unit;
  }

 private:
  static constexpr qint64 kBlockBytes = 4096;

  // Keeps a lone leftover byte in front of the next block; false when no whole unit is left.
  bool refill() {
    if (!file_.isOpen()) return false;
    block_ = block_.sliced(pos_) + file_.read(kBlockBytes);
    pos_ = 0;
    return block_.size() >= 2;
  }

  QFile file_;
  QByteArray block_;
  qsizetype pos_ = 0;
};

QString WithThousands(int number) { return QLocale(QLocale::English).toString(number); }

}  // namespace

// Messages live in the language files under the module's name.
const QString kMessages = QStringLiteral("do_loading_bas");

QString LibraryTooManyLinesMessage(const QString& path) {
  return GetMessageText(kMessages, QStringLiteral("TooManyLines"),
                        QStringLiteral("The word library \"%1\" has more than %2 lines, the most a library can "
                                       "hold. It was not opened, and the file was left unchanged."))
      .arg(path, WithThousands(kMaxLibraryLines));
}

QString LibraryTooManyGroupsMessage(const QString& path) {
  return GetMessageText(kMessages, QStringLiteral("TooManyGroups"),
                        QStringLiteral("The word library \"%1\" has more than %2 word groups, the most a library "
                                       "can hold. It was not opened, and the file was left unchanged."))
      .arg(path, WithThousands(kMaxWordGroups));
}

QString LibrarySaveFailedMessage(const QString& path, const QString& reason) {
  return GetMessageText(kMessages, QStringLiteral("SaveFailed"),
                        QStringLiteral("The word library \"%1\" could not be saved (%2). The file keeps its "
                                       "previous content; your change is kept until the program ends."))
      .arg(path, reason);
}

QString LibraryNotAFileMessage(const QString& path, platform::EntryKind kind) {
  struct KindText {
    platform::EntryKind kind;
    const char* key;
    const char* text;
  };
  static constexpr KindText kKinds[] = {
      {platform::EntryKind::Folder, "KindFolder", "a folder"},
      {platform::EntryKind::Fifo, "KindFifo", "a named pipe (FIFO)"},
      {platform::EntryKind::CharacterDevice, "KindCharacterDevice", "a character device"},
      {platform::EntryKind::BlockDevice, "KindBlockDevice", "a block device"},
      {platform::EntryKind::Socket, "KindSocket", "a socket"},
  };
  QString what = GetMessageText(kMessages, QStringLiteral("KindOther"), QStringLiteral("a special file"));
  for (const KindText& entry : kKinds) {
    if (entry.kind == kind) what = GetMessageText(kMessages, QLatin1String(entry.key), QLatin1String(entry.text));
  }
  return GetMessageText(kMessages, QStringLiteral("NotAFile"),
                        QStringLiteral("The word library \"%1\" is %2, not a library file. It was not opened, "
                                       "and it was left as it is."))
      .arg(path, what);
}

QString LibraryNotALibraryMessage(const QString& path) {
  return GetMessageText(kMessages, QStringLiteral("NotALibrary"),
                        QStringLiteral("The word library \"%1\" is not a word library: the file must be UTF-16 text "
                                       "beginning with a byte-order mark. It was not opened, and it was left as it "
                                       "is."))
      .arg(path);
}

QString LibraryMissingMessage(const QString& path) {
  return GetMessageText(kMessages, QStringLiteral("Missing"),
                        QStringLiteral("The word library \"%1\" was not found: there is no file of that name. "
                                       "Nothing was opened or created."))
      .arg(path);
}

QString LibraryUnreadableMessage(const QString& path, const QString& reason) {
  return GetMessageText(kMessages, QStringLiteral("Unreadable"),
                        QStringLiteral("The word library \"%1\" cannot be read (%2). It was not opened, and it was "
                                       "left as it is."))
      .arg(path, reason);
}

QString LibraryOpenRefusal(const QString& path) {
  const platform::EntryKind kind = platform::KindOfEntry(path);
  if (kind != platform::EntryKind::Missing && kind != platform::EntryKind::RegularFile)
    return LibraryNotAFileMessage(path, kind);
  // The open itself decides: a file that exists may still be closed to this user, and a path
  // through a folder this user may not enter looks missing to the type check above.
  platform::ReadStatus status = platform::ReadStatus::Missing;
  errno = 0;
  const platform::FileDescriptor file = platform::OpenRegularFile(path, status);
  const int error = errno;
  switch (status) {
    case platform::ReadStatus::Ok: return {};
    case platform::ReadStatus::Missing: return LibraryMissingMessage(path);
    case platform::ReadStatus::Failed: break;
  }
  const QString reason =
      error == EACCES || error == EPERM
          ? GetMessageText(kMessages, QStringLiteral("ReasonNoPermission"), QStringLiteral("you may not read it"))
          : platform::SystemErrorText(error);
  return LibraryUnreadableMessage(path, reason);
}

void TellLibraryRefused(const QString& message) {
  std::fputs(message.toLocal8Bit().append('\n').constData(), stderr);
  std::fflush(stderr);
  platform::MsgBox(message);
}

namespace {

// How long a kill waits for another program to be done writing the library before it is refused,
// and the pause between two looks. The wait keeps the bar painting (WaitKeepingWindowsPainted).
constexpr std::chrono::milliseconds kPatienceWithWriters{4000};
constexpr std::chrono::milliseconds kRetryPause{50};
// Where the kernel cannot tell whether another program has the library open for writing (see
// platform/files/read_lease.h): how long the file must have been left alone before a kill takes
// it as whole. An editor or a copy writing in steps pauses up to about a second between them.
constexpr std::chrono::milliseconds kQuietPeriod{1500};
// A file replaced or written less than this long ago is looked at once more after that long:
// a sync tool replacing it by renames several times a second never holds it open, so no lease
// sees it, but it does not leave the file alone that long.
constexpr std::chrono::milliseconds kSettleAfterChange{200};

// Waits on the window thread without freezing it: windows repaint, but the learner's keys and
// clicks, the global key hook and the form timers wait until the kill is done (a kill started
// from them, a step, a segment change or a posting run must not run inside this one).
// Without an application (tools, benchmarks) it sleeps. True when the whole time has passed;
// false when the program is ending: every event loop then returns at once, this one included, and
// a wait cut short must never count as one that was waited out.
bool WaitKeepingWindowsPainted(std::chrono::nanoseconds time) {
  if (QCoreApplication::instance() == nullptr) {
    std::this_thread::sleep_for(time);
    return true;
  }
  if (platform::TerminationRequested()) return false;
  const auto end = std::chrono::steady_clock::now() + time;
  const platform::TimerTicksHeld held;
  QEventLoop loop;
  QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(time), &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
  if (platform::TerminationRequested()) return false;
  // A loop that returned early for any other cause: the rest of the time is waited all the same.
  if (const auto left = end - std::chrono::steady_clock::now(); left > std::chrono::nanoseconds(0))
    std::this_thread::sleep_for(left);
  return true;
}

// A read of a file changed less than kSettleAfterChange ago counts only when the file is still
// the same that long after the change.
void WaitOutRecentChange(LibraryFileRead& read) {
  const std::chrono::nanoseconds since = platform::SinceLastChange(read.version);
  if (since >= kSettleAfterChange) return;
  if (!WaitKeepingWindowsPainted(kSettleAfterChange - std::max(since, std::chrono::nanoseconds(0))) ||
      platform::VersionOfFile(g_LibraryPath) != read.version)
    read.status = platform::StreamStatus::Changing;
}

// One read of the library for a kill. The kernel is asked first whether another program holds the
// file open for writing: then nothing is read (Changing). When it is sure nobody does, the lease
// it grants is kept across the read, and the read counts only when no writer came in meanwhile
// (and, for a file changed a moment ago, nothing replaced it just after). Where it cannot tell,
// the read must find the file left alone for the quiet period.
LibraryFileRead ReadLibraryNobodyWrites() {
  platform::ReadLease lease(g_LibraryPath);
  switch (lease.state()) {
    case platform::WriterState::Writing: {
      LibraryFileRead busy;
      busy.status = platform::StreamStatus::Changing;
      return busy;
    }
    case platform::WriterState::None: {
      LibraryFileRead read = ReadLibraryFile(g_LibraryPath, std::chrono::milliseconds(0));
      if (read.status == platform::StreamStatus::Whole && !lease.holdsFor(read.version))
        read.status = platform::StreamStatus::Changing;
      lease.release();  // not held while waiting: a writer opening the file would wait for it
      if (read.status == platform::StreamStatus::Whole) WaitOutRecentChange(read);
      return read;
    }
    case platform::WriterState::Unknown:
    case platform::WriterState::Missing: break;
  }
  // A quiet period the program's end cut short leaves the read Changing (safe_read.h).
  return ReadLibraryFile(g_LibraryPath, kQuietPeriod,
                         [](std::chrono::nanoseconds time) { WaitKeepingWindowsPainted(time); });
}

// Loads the library as empty, refused: the tables then can never be written over the file.
void RefuseLibrary(const QString& message) {
  g_LibraryRefused = true;
  ForgetLibraryFile();
  InstallLibrary(LoadedLibrary{});
  TellLibraryRefused(message);
}

QString RefusalMessage(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::TooManyLines: return LibraryTooManyLinesMessage(g_LibraryPath);
    case LoadOutcome::TooManyGroups: return LibraryTooManyGroupsMessage(g_LibraryPath);
    case LoadOutcome::NotALibrary:
    case LoadOutcome::Loaded: break;
  }
  return LibraryNotALibraryMessage(g_LibraryPath);
}

// Puts what a read gave into the globals, or refuses it with a message.
LibraryLoad InstallRead(LibraryFileRead&& read) {
  if (read.outcome != LoadOutcome::Loaded) {
    RefuseLibrary(RefusalMessage(read.outcome));
    return LibraryLoad::Refused;
  }
  g_LibraryRefused = false;
  if (read.status == platform::StreamStatus::Whole || read.status == platform::StreamStatus::Changing) {
    // A read that met a change still notes what it read: a later kill then finds the file other
    // than that and reads it again before writing.
    RememberLibraryFile(read.version, read.digest);
    InstallLibrary(std::move(read.library));
  } else {
    ForgetLibraryFile();
    InstallLibrary(LoadedLibrary{});
  }
  return LibraryLoad::Loaded;
}

// A folder, a FIFO or a device where the library should be is refused by name; nothing there
// (or a regular file) is for the read to find out.
bool RefusedAsNotAFile() {
  const platform::EntryKind kind = platform::KindOfEntry(g_LibraryPath);
  if (kind == platform::EntryKind::Missing || kind == platform::EntryKind::RegularFile) return false;
  RefuseLibrary(LibraryNotAFileMessage(g_LibraryPath, kind));
  return true;
}

}  // namespace

bool LoadWordLibrary() {
  if (RefusedAsNotAFile()) return false;
  LibraryFileRead read = ReadLibraryFile(g_LibraryPath, std::chrono::milliseconds(0));
  // A file that cannot be opened or read (closed to this user, an I/O error): an empty library in
  // its place would greet the learner as if every word were learned.
  if (read.status == platform::StreamStatus::Failed) {
    QString refusal = LibraryOpenRefusal(g_LibraryPath);
    if (refusal.isEmpty()) {
      const QString reason =
          GetMessageText(kMessages, QStringLiteral("ReasonReadFailed"), QStringLiteral("a read failed"));
      refusal = LibraryUnreadableMessage(g_LibraryPath, reason);
    }
    RefuseLibrary(refusal);
    return false;
  }
  return InstallRead(std::move(read)) == LibraryLoad::Loaded;
}

LibraryLoad ReloadSettledWordLibrary() {
  if (RefusedAsNotAFile()) return LibraryLoad::Refused;
  const auto giveUp = std::chrono::steady_clock::now() + kPatienceWithWriters;
  for (;;) {
    // The program's end cuts every wait short: nothing is read or installed once it is asked for.
    if (platform::TerminationRequested()) return LibraryLoad::ProgramEnding;
    LibraryFileRead read = ReadLibraryNobodyWrites();
    if (platform::TerminationRequested()) return LibraryLoad::ProgramEnding;
    if (read.status != platform::StreamStatus::Changing) return InstallRead(std::move(read));
    if (std::chrono::steady_clock::now() >= giveUp) return LibraryLoad::BeingChanged;
    if (!WaitKeepingWindowsPainted(kRetryPause)) return LibraryLoad::ProgramEnding;
  }
}

LibrarySave SaveWordLibrary() {
  if (g_LibraryRefused) return LibrarySave::Failed;
  const qsizetype last = std::min<qsizetype>(g_LineCountCopy, std::ssize(g_WordLines) - 1);
  const QByteArray bytes = EncodeLibrary(last);
  QString reason;
  platform::FileVersion written;
  // Right before the swap the kernel is asked again whether another program writes the file (the
  // replace holds its lease across the swap and puts the old file back when one came in), and
  // whether the file is still the one last read or written.
  const auto unchanged = [] { return !LibraryFileChanged(g_LibraryPath); };
  const platform::ReplaceResult result =
      platform::ReplaceFileUnlessChanged(g_LibraryPath, bytes, unchanged, &written, &reason);
  switch (result) {
    case platform::ReplaceResult::Replaced: {
      LibraryDigest digest;
      digest.add(bytes);
      RememberLibraryFile(written, digest.result());
      return LibrarySave::Saved;
    }
    case platform::ReplaceResult::ChangedMeanwhile: return LibrarySave::ChangedOutside;
    case platform::ReplaceResult::Failed: break;
  }
  platform::MsgBox(LibrarySaveFailedMessage(g_LibraryPath, reason));
  return LibrarySave::Failed;
}

QString ReadLibraryHeader(const QString& path) {
  LibraryUnitReader reader(path);
  bool capturing = false;
  QString inside;  // the first two units after the opening brace
  while (const std::optional<char16_t> unit = reader.next()) {
    if (*unit == kCR || *unit == kLF) continue;
    if (capturing && *unit == u'}') return inside;
    if (capturing && inside.size() < 2) inside.append(QChar(*unit));
    if (*unit == u'{') capturing = true;
  }
  return {};
}

bool LibraryHasHashAfterHeader(const QString& path) {
  LibraryUnitReader reader(path);
  while (const std::optional<char16_t> unit = reader.next()) {
    if (*unit == u'}') {
      const std::optional<char16_t> after = reader.next();
      return after && *after == u'#';
    }
  }
  return false;
}
