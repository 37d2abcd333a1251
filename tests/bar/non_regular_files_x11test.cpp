// The real program started with FIFOs where its settings and language files belong: it must not
// wait for a writer that never comes, and it must leave them FIFOs. Started on a library path that
// names nothing (a typo), is no library file (a FIFO, a folder, a device), is a file closed to the
// learner, is no word library (no UTF-16 byte-order mark), or is a library past its line limit, it
// refuses it once, on the terminal and in a message (the unit tests check its words), opens no
// bar, leaves every file as it was and makes none beside it at any moment, and goes on to the
// library manager as a start without a library does.
#include "tests/support/library_files.h"
#include "tests/support/message_windows.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folders.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>

#include <functional>

#include <linux/capability.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testing_support;

bool MakeFifo(const QString& path) {
  QFile::remove(path);
  return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool IsFifo(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST(NonRegularFilesX11, FifosInPlaceOfTheSettingsAndLanguageFilesDoNotHoldTheStart) {
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error().toStdString();
  ProgramRun program(server);
  FixtureLibrary library;
  library.lines = QStringList{QStringLiteral("{AC}")} + SampleWordLines(10);
  program.writeLibrary(library);
  // Settings.ini (read through the same reader) shows the bar, so the start can be seen.
  TempFolders::writeFile(program.programFolder() + "/Settings.ini", "[Global]\nWordShowMain=X\nWordSpeak=0\n");
  const QStringList fifos{program.settingsPath(), program.programFolder() + "/LANG_C.dat",
                          program.profileFolder() + "/CORVELSETUP.ini"};
  for (const QString& path : fifos) ASSERT_TRUE(MakeFifo(path)) << path.toStdString();

  ASSERT_TRUE(program.start());
  EXPECT_FALSE(program.waitForWindow().isEmpty()) << program.log().toStdString();
  EXPECT_TRUE(program.process()->running());
  for (const QString& path : fifos) EXPECT_TRUE(IsFifo(path)) << path.toStdString();
}

// Every entry of a folder (hidden ones too) by name: what it is, and a regular file's bytes.
QMap<QString, QByteArray> FolderSnapshot(const QString& folder) {
  QMap<QString, QByteArray> entries;
  for (const QFileInfo& entry :
       QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    struct stat info {};
    ::lstat(QFile::encodeName(entry.filePath()).constData(), &info);
    const QByteArray kind = QByteArray::number(info.st_mode & S_IFMT) + ":";
    entries.insert(entry.fileName(), S_ISREG(info.st_mode) ? kind + TempFolders::readFile(entry.filePath()) : kind);
  }
  return entries;
}

// Every entry made, written, moved or removed in a folder while this lives, as the kernel reports
// it (inotify), so that a file made and removed again between two looks is still seen.
class FolderChanges {
 public:
  explicit FolderChanges(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(::inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                  IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE),
              0);
  }
  ~FolderChanges() { ::close(fd_); }
  FolderChanges(const FolderChanges&) = delete;
  FolderChanges& operator=(const FolderChanges&) = delete;

  // "CREATE .Words.abc.lock" and the like, in the order they came.
  QStringList seen() const {
    QStringList changes;
    alignas(struct inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (const char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(at);
        const char* kind = (event->mask & IN_CREATE)       ? "CREATE"
                           : (event->mask & IN_DELETE)     ? "DELETE"
                           : (event->mask & IN_MODIFY)     ? "MODIFY"
                           : (event->mask & IN_CLOSE_WRITE) ? "CLOSE_WRITE"
                                                           : "MOVE";
        changes << QString::fromLatin1(kind) + " " + QFile::decodeName(event->len > 0 ? event->name : "");
        at += sizeof(struct inotify_event) + event->len;
      }
    }
    return changes;
  }

 private:
  int fd_;
};

struct UnopenableLibrary {
  const char* what;
  std::function<QString(ProgramRun& program)> make;  // makes it; returns its path
  const char* reason;  // the words of the reason the terminal shows (English interface)
};

// The manager's window, by its size.
// A library of `lines` lines, its header included, at the program's library path.
QString WriteLibraryOfLines(ProgramRun& program, int lines) {
  FixtureLibrary library;
  library.lines = QStringList{QStringLiteral("{AC}")} + SampleWordLines(lines - 1);
  program.writeLibrary(library);
  return program.libraryPath();
}

bool IsManager(const XvfbServer& server, const QString& window) {
  return server.run("xdotool", {"getwindowgeometry", window}).output.contains("Geometry: 416x168");
}

TEST(NonRegularFilesX11, ALibraryThatCannotBeOpenedIsToldOnceNothingChangesAndTheManagerOpens) {
  const std::vector<UnopenableLibrary> cases = {
      {"a path that names no file",
       [](ProgramRun& program) { return QFileInfo(program.libraryPath()).absolutePath() + "/NoSuch.abc"; },
       "was not found"},
      {"a path through a folder that does not exist",
       [](ProgramRun& program) { return QFileInfo(program.libraryPath()).absolutePath() + "/NoSuch/Words.abc"; },
       "was not found"},
      {"a file the learner may not read",
       [](ProgramRun& program) {
         FixtureLibrary library;
         library.lines = QStringList{QStringLiteral("{AC}")} + SampleWordLines(10);
         program.writeLibrary(library);
         QFile::setPermissions(program.libraryPath(), QFileDevice::Permissions{});
         // The program runs as the test does, often as root: without the capabilities that
         // override file permissions, it is refused the file as any learner would be.
         program.setChildSetup([] {
           ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
           ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
         });
         return program.libraryPath();
       },
       "cannot be read (you may not read it)"},
      {"a FIFO",
       [](ProgramRun& program) {
         MakeFifo(program.libraryPath());
         return program.libraryPath();
       },
       "is a named pipe (FIFO)"},
      {"a folder named x.abc",
       [](ProgramRun& program) {
         const QString folder = QFileInfo(program.libraryPath()).absolutePath() + "/x.abc";
         QDir().mkpath(folder);
         return folder;
       },
       "is a folder"},
      {"/dev/zero", [](ProgramRun&) { return QStringLiteral("/dev/zero"); }, "is a character device"},
      {"/dev/urandom", [](ProgramRun&) { return QStringLiteral("/dev/urandom"); }, "is a character device"},
      {"a UTF-16LE library without its byte-order mark",
       [](ProgramRun& program) {
         FixtureLibrary library;
         library.lines = QStringList{QStringLiteral("{AC}")} + SampleWordLines(10);
         program.writeLibrary(library);
         TempFolders::writeFile(program.libraryPath(), TempFolders::readFile(program.libraryPath()).mid(2));
         return program.libraryPath();
       },
       "is not a word library: the file must be UTF-16 text beginning with a byte-order mark"},
      {"a UTF-8 text",
       [](ProgramRun& program) {
         TempFolders::writeFile(program.libraryPath(), (QStringList{QStringLiteral("{AC}")} + SampleWordLines(10))
                                                           .join(QStringLiteral("\r\n"))
                                                           .toUtf8());
         return program.libraryPath();
       },
       "is not a word library: the file must be UTF-16 text beginning with a byte-order mark"},
      {"a library of 33,000 lines", [](ProgramRun& program) { return WriteLibraryOfLines(program, 33'000); },
       "has more than 32,768 lines"},
      {"a library of 1,000,000 lines", [](ProgramRun& program) { return WriteLibraryOfLines(program, 1'000'000); },
       "has more than 32,768 lines"},
  };
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error().toStdString();
  for (const UnopenableLibrary& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun program(server);
    TempFolders::writeFile(program.programFolder() + "/Settings.ini", "[Global]\nWordUILanguage=A\nWordSpeak=0\n");
    const QString path = c.make(program);
    const QString folder = QFileInfo(program.libraryPath()).absolutePath();
    const QMap<QString, QByteArray> before = FolderSnapshot(folder);
    const FolderChanges changes(folder);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(program.startOn(path));
    QStringList messages;
    ASSERT_TRUE(WaitUntil(
        [&] {
          messages = MessageWindows(server.display(), program.process()->processId());
          return !messages.isEmpty();
        },
        10s))
        << program.log().toStdString();
    EXPECT_LT(clock.elapsed(), 5000) << "told at once";
    EXPECT_EQ(program.desktopWindows(), messages) << "no bar beside the message";
    const QString told = "The word library \"" + path + "\" " + c.reason;
    EXPECT_EQ(program.log().count(told), 1) << program.log().toStdString();
    EXPECT_EQ(FolderSnapshot(folder), before) << "nothing beside it while the message is up";

    ASSERT_TRUE(CloseMessage(server.display(), messages[0]));
    QString manager;
    EXPECT_TRUE(WaitUntil(
        [&] {
          const QStringList windows = program.desktopWindows();
          manager = windows.size() == 1 && IsManager(server, windows[0]) ? windows[0] : QString();
          return !manager.isEmpty();
        },
        10s))
        << "the manager opens, alone: " << program.desktopWindows().join(' ').toStdString();
    EXPECT_TRUE(program.process()->running());
    EXPECT_EQ(program.desktopWindows(), QStringList{manager}) << "told once";
    EXPECT_EQ(FolderSnapshot(folder), before);
    const QStringList changed = changes.seen();
    EXPECT_TRUE(changed.isEmpty()) << "made, written or removed there: " << changed.join(", ").toStdString();
  }
}

}  // namespace
