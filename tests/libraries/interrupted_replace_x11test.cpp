// A catalogue item's entries replaced as one set, killed before any one file-system call of the
// replacement (and, in some rows, killed again before each call of the recovery), then a real
// start of the program under Xvfb: the library, its picture folder and its archive are all old or
// all new, the learner's settings and other library are untouched, and nothing hidden is left.
// On the test machine's own file system (with the atomic exchange), a FUSE mount (bindfs: no
// exchange), one played without hard links either, and a tmpfs that is full.
#include "platform/files/entry_swap.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/own_temporary_names.h"
#include "platform/files/private_folder.h"
#include "tests/support/library_files.h"
#include "tests/support/message_windows.h"
#include "tests/support/program_run.h"
#include "tests/support/skip_log.h"
#include "tests/support/small_file_system.h"
#include "tests/support/stale_entries.h"
#include "tests/support/temp_folders.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace testing_support;

const QByteArray kOldLibrary = LibraryBytes({"{AC}", "old@[o]", "[Normal]"}) + QByteArray(300000, 'o');
const QByteArray kNewLibrary = LibraryBytes({"{AC}", "new@[n]", "[Normal]"}) + QByteArray(500000, 'n');
const char* const kItemExtensions[] = {".JPG", ".zip", ".abc"};  // of the entries, in the order they move

// The item's name: "Big", or the one a row gives (a child reads it from its environment).
QString& Item() {
  static QString item = qEnvironmentVariable("LEXORN_REPLACE_ITEM", QStringLiteral("Big"));
  return item;
}
QString Named(const char* rest) { return Item() + QString::fromUtf8(rest); }

// Gives the item a row's name for the life of the object.
class ItemNamed {
 public:
  explicit ItemNamed(const QString& name) : was_(Item()) { Item() = name; }
  ~ItemNamed() { Item() = was_; }
  ItemNamed(const ItemNamed&) = delete;
  ItemNamed& operator=(const ItemNamed&) = delete;

 private:
  QString was_;
};

struct Row {
  const char* name;
  const char* where;   // "local" (the test machine's /tmp), "bindfs" or "tmpfs"
  bool noHardLinks;    // played: a file system without the exchange and without hard links
  const char* fill;    // "", "before the journal", "after the journal": the tmpfs is filled then
  const char* ending;  // "finish" or "rollback"
  bool recoveryKilled; // each kill is followed by recoveries killed before their 1st, 2nd ... call
  bool endsNew;        // what a run that is not killed leaves
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// Whether the library in the folder is the new one: the commit point of the set.
bool LibraryIsNew(const QString& folder) { return QFileInfo(folder + Named(".abc")).size() == kNewLibrary.size(); }

// Counts the replacement's file-system calls in a child, playing the row's file system, and ends
// the child before the call numbered LEXORN_REPLACE_KILL_AT, writing down first whether the
// library had been put in place.
class CountingSeam {
 public:
  CountingSeam() {
    platform::SetMoveCallSeamForTesting([this](platform::MoveCall call) {
      if (noHardLinks_ && (call == platform::MoveCall::Exchange || call == platform::MoveCall::Link)) return false;
      if (++calls_ == killAt_) kill();
      if (fillAfterJournal_ && call != platform::MoveCall::WriteJournal) {
        FillFreeSpace(qEnvironmentVariable("LEXORN_REPLACE_MOUNT"));
        fillAfterJournal_ = false;
      }
      return true;
    });
  }
  ~CountingSeam() {
    platform::SetMoveCallSeamForTesting({});
    if (++calls_ == killAt_) kill();  // after the ending, before the private folder goes
    TempFolders::writeFile(qEnvironmentVariable("LEXORN_REPLACE_CALLS"), QByteArray::number(calls_));
  }
  CountingSeam(const CountingSeam&) = delete;
  CountingSeam& operator=(const CountingSeam&) = delete;

 private:
  static void kill() {
    const QString folder = qEnvironmentVariable("LEXORN_REPLACE_FOLDER");
    TempFolders::writeFile(qEnvironmentVariable("LEXORN_REPLACE_CALLS") + ".library", LibraryIsNew(folder) ? "new" : "old");
    ::raise(SIGKILL);
  }

  int calls_ = 0;
  const int killAt_ = qEnvironmentVariableIntValue("LEXORN_REPLACE_KILL_AT");
  const bool noHardLinks_ = qEnvironmentVariable("LEXORN_REPLACE_PLAY") == "no hard links";
  bool fillAfterJournal_ = qEnvironmentVariable("LEXORN_REPLACE_FILL") == "after the journal";
};

// The child halves of the test, run only by InterruptedReplaceX11. The replacement prepares the
// item's entries in a private folder as a catalogue download does and moves them in as one set.
TEST(InterruptedReplaceChild, DISABLED_ReplacesUntilKilled) {
  const QString folder = qEnvironmentVariable("LEXORN_REPLACE_FOLDER");
  ASSERT_FALSE(folder.isEmpty()) << "runs only as the child of InterruptedReplaceX11";
  const platform::PrivateFolder staging(folder);
  ASSERT_TRUE(staging.created());
  const QString files = staging.path() + "files/";
  TempFolders::writeFile(files + Named(".abc"), kNewLibrary);
  TempFolders::writeFile(files + Named(".JPG/1.jpg"), "new picture 1");
  TempFolders::writeFile(files + Named(".JPG/2.jpg"), "new picture 2");
  TempFolders::writeFile(staging.path() + "downloads/" + Named(".zip"), "new archive");
  // On disk before anything moves, as a download puts its files (a power cut then finds them whole).
  {
    const platform::FileDescriptor folder(::open(QFile::encodeName(staging.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.valid() && ::syncfs(folder.get()) == 0);
  }
  if (qEnvironmentVariable("LEXORN_REPLACE_FILL") == "before the journal") {
    FillFreeSpace(qEnvironmentVariable("LEXORN_REPLACE_MOUNT"));
  }
  const CountingSeam seam;
  platform::EntrySwap swap(staging.path(), Item());
  if (!swap.move({{files + Named(".JPG"), Named(".JPG")}, {staging.path() + "downloads/" + Named(".zip"), Named(".zip")},
                  {files + Named(".abc"), Named(".abc")}},
                 nullptr, qEnvironmentVariable("LEXORN_REPLACE_NOTE"))) {
    return;
  }
  qEnvironmentVariable("LEXORN_REPLACE_ENDING") == "rollback" ? static_cast<void>(swap.rollback()) : swap.finish();
}

// What the program's start does first, killed as the replacement is.
TEST(InterruptedReplaceChild, DISABLED_RecoversUntilKilled) {
  const QString folder = qEnvironmentVariable("LEXORN_REPLACE_FOLDER");
  ASSERT_FALSE(folder.isEmpty()) << "runs only as the child of InterruptedReplaceX11";
  const CountingSeam seam;
  platform::RemoveStaleTemporaryFiles({{folder, [](const platform::TemporaryName&) { return true; }}});
}

// A bindfs mount of a fresh folder: a FUSE file system without the atomic exchange (with options,
// one that shows fixed permission bits and ignores chmod, as cloud-drive mounts do).
class BindMount {
 public:
  explicit BindMount(const QStringList& options = {}) {
    QDir().mkpath(root_.path() + "/source");
    QDir().mkpath(root_.path() + "/mount");
    const int status = QProcess::execute("bindfs", options + QStringList{root_.path() + "/source", root_.path() + "/mount"});
    if (status != 0) error_ = QString("bindfs could not mount (status %1)").arg(status);
  }
  ~BindMount() {
    if (error_.isEmpty()) QProcess::execute("fusermount", {"-u", root_.path() + "/mount"});
  }
  BindMount(const BindMount&) = delete;
  BindMount& operator=(const BindMount&) = delete;
  const QString& error() const { return error_; }
  QString folder() const { return root_.path() + "/mount/"; }
  // The same folder as its own file system shows it, under another device number.
  QString source() const { return root_.path() + "/source/"; }

 private:
  QTemporaryDir root_;
  QString error_;
};

// What the folder holds before each run: the old library with its picture folder (one picture the
// learner's own), the learner's settings of it and another library; before a first download, only
// the other library.
void LayOutOldFolder(const QString& folder, bool withItem = true) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(QFile::encodeName(folder).toStdString(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
  if (withItem) {
    TempFolders::writeFile(folder + Named(".abc"), kOldLibrary);
    TempFolders::writeFile(folder + Named(".JPG/1.jpg"), "old picture 1");
    TempFolders::writeFile(folder + Named(".JPG/mine.jpg"), "the learner's own picture");
    TempFolders::writeFile(folder + Named(".ini"), "[Normal]\r\nWordWait=X\r\n");
  }
  TempFolders::writeFile(folder + "Words.abc", LibraryBytes({"{AC}", "word@[w]", "[Normal]"}));
}

struct ChildRun {
  bool killed = false;
  int calls = 0;
  bool libraryWasNew = false;  // when killed
};

ChildRun RunChild(const char* test, const Row& row, const QString& folder, const QString& mount, int killAt,
                  const QString& note = {}) {
  const QTemporaryDir scratch;
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LEXORN_REPLACE_FOLDER", folder);
  environment.insert("LEXORN_REPLACE_MOUNT", mount);
  environment.insert("LEXORN_REPLACE_KILL_AT", QString::number(killAt));
  environment.insert("LEXORN_REPLACE_PLAY", row.noHardLinks ? "no hard links" : "");
  environment.insert("LEXORN_REPLACE_FILL", row.fill);
  environment.insert("LEXORN_REPLACE_ENDING", row.ending);
  environment.insert("LEXORN_REPLACE_CALLS", scratch.filePath("calls"));
  environment.insert("LEXORN_REPLACE_ITEM", Item());
  environment.insert("LEXORN_REPLACE_NOTE", note);
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {QString("--gtest_filter=InterruptedReplaceChild.DISABLED_") + test, "--gtest_also_run_disabled_tests"});
  child.waitForFinished(30000);
  return {child.exitStatus() == QProcess::CrashExit, TempFolders::readFile(scratch.filePath("calls")).toInt(),
          TempFolders::readFile(scratch.filePath("calls.library")) == "new"};
}

// What the replacement puts there, laid out in a folder of its own for comparison.
QMap<QString, QByteArray> NewEntriesSnapshot() {
  const QTemporaryDir folder;
  TempFolders::writeFile(folder.filePath(Named(".abc")), kNewLibrary);
  TempFolders::writeFile(folder.filePath(Named(".JPG/1.jpg")), "new picture 1");
  TempFolders::writeFile(folder.filePath(Named(".JPG/2.jpg")), "new picture 2");
  TempFolders::writeFile(folder.filePath(Named(".zip")), "new archive");
  return FolderSnapshot(folder.path());
}

QMap<QString, QByteArray> TakeEntry(QMap<QString, QByteArray>& entries, const QString& name) {
  QMap<QString, QByteArray> part;
  for (const QString& key : entries.keys()) {
    if (key == name || key.startsWith(name + '/')) part.insert(key, entries.take(key));
  }
  return part;
}

// How many of the item's entries hold their new content; nothing when one holds neither its old
// entry nor its new one, whole, or the folder holds anything else than before.
std::optional<int> NewEntries(QMap<QString, QByteArray> after, QMap<QString, QByteArray> old,
                              QMap<QString, QByteArray> fresh) {
  int count = 0;
  for (const char* extension : kItemExtensions) {
    const QString name = Named(extension);
    const QMap<QString, QByteArray> now = TakeEntry(after, name);
    const QMap<QString, QByteArray> before = TakeEntry(old, name);
    if (now == TakeEntry(fresh, name)) {
      ++count;
    } else if (now != before) {
      return std::nullopt;
    }
  }
  if (after != old) return std::nullopt;
  return count;
}

class InterruptedReplaceX11 : public ::testing::TestWithParam<Row> {};

TEST_P(InterruptedReplaceX11, AKillAtAnyCallThenAStartLeavesTheWholeSetOldOrNew) {
  const Row& row = GetParam();
  const QString where = row.where;
  if (where == "bindfs" && !QFileInfo::exists("/dev/fuse")) SKIP_AS_THE_MACHINE_LACKS("/dev/fuse for a bindfs mount");
  std::unique_ptr<BindMount> bindfs;
  std::unique_ptr<SmallFileSystem> tmpfs;
  const QTemporaryDir local;
  QString root = local.path() + "/";
  if (where == "bindfs") {
    bindfs = std::make_unique<BindMount>();
    ASSERT_EQ(bindfs->error().toStdString(), "");
    root = bindfs->folder();
  } else if (where == "tmpfs") {
    tmpfs = std::make_unique<SmallFileSystem>(4096);
    if (!tmpfs->mounted()) SKIP_AS_THE_MACHINE_LACKS("a tmpfs mount of its own: " << tmpfs->error().toStdString());
    root = tmpfs->folder();
  }
  const QString folder = root + "library/";
  const auto layOut = [&] {
    if (tmpfs) tmpfs->unfill();
    LayOutOldFolder(folder);
  };
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error().toStdString();
  ProgramRun program(server);
  QDir().mkpath(folder);
  TempFolders::writeFile(program.programFolder() + "/TopicList.ini",
                         "[AC:Big]\r\n@=" + folder.toUtf8() + "\r\n[AC:Words]\r\n@=" + folder.toUtf8() + "\r\n");
  layOut();
  const QMap<QString, QByteArray> old = FolderSnapshot(folder);
  const QMap<QString, QByteArray> fresh = NewEntriesSnapshot();
  const ChildRun whole = RunChild("ReplacesUntilKilled", row, folder, root, 0);
  ASSERT_FALSE(whole.killed);
  ASSERT_GT(whole.calls, 1);
  EXPECT_EQ(NewEntries(FolderSnapshot(folder), old, fresh), std::optional<int>(row.endsNew ? 3 : 0));

  QElapsedTimer clock;
  clock.start();
  int recoveries = 0;
  for (int killAt = 1; killAt <= whole.calls; ++killAt) {
    SCOPED_TRACE(std::string(row.name) + ", killed before call " + std::to_string(killAt) + " of " +
                 std::to_string(whole.calls));
    layOut();
    const ChildRun killed = RunChild("ReplacesUntilKilled", row, folder, root, killAt);
    ASSERT_TRUE(killed.killed);
    for (int recoveryKill = 1; row.recoveryKilled; ++recoveryKill, ++recoveries) {
      ASSERT_LT(recoveryKill, 100);
      if (!RunChild("RecoversUntilKilled", row, folder, root, recoveryKill).killed) break;
    }
    ASSERT_TRUE(program.startWithoutLibrary());
    ASSERT_FALSE(program.waitForWindow().isEmpty()) << program.log().toStdString();
    program.process()->stop();

    const QMap<QString, QByteArray> after = FolderSnapshot(folder);
    const std::optional<int> moved = NewEntries(after, old, fresh);
    // Rolled forward whole once the library was in place, else back whole.
    ASSERT_EQ(moved, std::optional<int>(killed.libraryWasNew ? 3 : 0))
        << SnapshotDifference(old, after) << "\nagainst the new:\n" << SnapshotDifference(fresh, after);
  }
  std::cout << row.name << ": " << whole.calls << " kill points, " << recoveries << " killed recoveries, "
            << clock.elapsed() << " ms\n";
}

constexpr Row kRows[] = {
    {"LocalFinish", "local", false, "", "finish", false, true},
    {"LocalRollback", "local", false, "", "rollback", false, false},
    {"LocalFinishRecoveryKilled", "local", false, "", "finish", true, true},
    {"BindfsFinish", "bindfs", false, "", "finish", false, true},
    {"BindfsRollback", "bindfs", false, "", "rollback", false, false},
    {"BindfsFinishRecoveryKilled", "bindfs", false, "", "finish", true, true},
    {"NoHardLinksFinish", "local", true, "", "finish", false, true},
    {"NoHardLinksRollbackRecoveryKilled", "local", true, "", "rollback", true, false},
    {"FullTmpfsFilledAfterTheJournal", "tmpfs", false, "after the journal", "finish", false, true},
    {"FullTmpfsFilledBeforeTheJournal", "tmpfs", false, "before the journal", "finish", false, false},
};

INSTANTIATE_TEST_SUITE_P(FileSystems, InterruptedReplaceX11, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// What happens between a replacement's kill and the next start, on the machine as a learner uses
// it: the id of the killed process taken by another, a second copy of the program at work, the
// learner's own changes, a mount with fixed modes, a damaged journal, a device number that
// changed, and a word kill's copy left beside a library opened by its path.
enum class Owner {
  Dead,           // nothing runs under the killed process's id
  IdTaken,        // a long-lived unrelated process has the id the names give
  HeldByACopy,    // a second copy holds the private folder's lock, then lets it go
};
enum class Change {
  None,
  DownloadedAgain,       // a running copy downloads the item again whole; the learner then adds a
                         // picture of their own and statistics
  NewPicturesDeleted,    // the learner deletes the picture folder the download put in place
  NewLibraryDeleted,     // ... the library the download put in place
  OwnPicturesInstead,    // ... deletes the picture folder and makes their own of that name
  PictureAdded,          // ... adds a picture to the picture folder
  JournalCutShort,       // the journal lost its end (a damaged block)
  WordKillLeftovers,     // no replacement: a word kill's copy of a library opened by path
  ArchiveEditedInPlace,  // ... rewrites the new archive at its name, as a dictionary library is
  PicturesMadeAgain,     // ... deletes the new picture folder and makes one of that name again,
                         // which gets the same inode number (a file system without birth times)
  ForeignEntryInside,    // a file manager puts its .DS_Store into the private folder
};

struct LearnerRow {
  const char* name;
  const char* where;  // "local", "fixed modes" (bindfs showing 0755 and ignoring chmod), "renumbered"
                      // (replaced through a bindfs mount, started on the folder it shows)
  bool afterCommit;   // killed just after the library was put in place, else just before
  Owner owner;
  Change change;
  bool told;          // the start says what it could not put back (once)
  int newEntries;     // of the item's three, when the folder holds nothing but the item's set; -1 else
  int clockBack = 0;  // seconds the clock was stepped back between the kill and the change
  const char* item = "Big";    // the item's name
  bool firstDownload = false;  // the folder held nothing of the item: the start registers it
};

void PrintTo(const LearnerRow& row, std::ostream* out) { *out << row.name; }

// A file system of its own on a loop image: ext4 with 128-byte inodes, which keep no birth time
// and whole seconds only. Mounting needs the right to mount; where it is refused, error() says why.
class Ext4WithoutBirthTimes {
 public:
  Ext4WithoutBirthTimes() {
    const QString image = root_.filePath("image");
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(16 << 20)) {
      error_ = "no room for the image";
      return;
    }
    file.close();
    QDir().mkpath(folder());
    QProcess make;
    make.start("mkfs.ext4", {"-q", "-F", "-I", "128", image});
    if (!make.waitForFinished(30000) || make.exitCode() != 0) {
      error_ = "mkfs.ext4 failed: " + make.readAllStandardError();
      return;
    }
    QProcess mount;
    mount.start("mount", {"-o", "loop", image, folder()});
    if (!mount.waitForFinished(30000) || mount.exitCode() != 0) {
      error_ = "mount -o loop failed: " + mount.readAllStandardError();
      return;
    }
    mounted_ = true;
  }
  ~Ext4WithoutBirthTimes() {
    if (mounted_) QProcess::execute("umount", {folder()});
  }
  Ext4WithoutBirthTimes(const Ext4WithoutBirthTimes&) = delete;
  Ext4WithoutBirthTimes& operator=(const Ext4WithoutBirthTimes&) = delete;
  const QString& error() const { return error_; }
  QString folder() const { return root_.path() + "/mount/"; }

 private:
  QTemporaryDir root_;
  QString error_;
  bool mounted_ = false;
};

// Sets the file's times `seconds` ahead of now: a clock stepped back that much since it was written.
void SetTimesAhead(const QString& path, int seconds) {
  struct timespec times[2] {};
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec += seconds;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A file's content as FolderSnapshot gives it, without the owner and permission bits.
QByteArray ContentOf(const QByteArray& snapshot) {
  const qsizetype mode = snapshot.indexOf(" mode ");
  return mode < 0 ? snapshot : snapshot.mid(snapshot.indexOf(' ', mode + 6) + 1);
}

// Where a file of that name and content is in the folder under a name the learner sees (no
// hidden entry on its path); empty when nowhere.
QString VisibleCopy(const QMap<QString, QByteArray>& snapshot, const QString& fileName, const QByteArray& content) {
  for (auto entry = snapshot.begin(); entry != snapshot.end(); ++entry) {
    const QStringList parts = entry.key().split('/');
    if (parts.last() != fileName || ContentOf(entry.value()) != content) continue;
    if (std::none_of(parts.begin(), parts.end(), [](const QString& part) { return part.startsWith('.'); })) return entry.key();
  }
  return {};
}

// The program's temporary entries still in the folder.
QStringList OwnTemporaries(const QString& folder) {
  QStringList names;
  for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (platform::ParseTemporaryName(name)) names << name;
  }
  return names;
}

// Gives the entries of process `from` (and the kept names its journals give) the id `to`.
void GiveIdTo(const QString& folder, long long from, long long to) {
  const QByteArray was = "lexorn2-" + QByteArray::number(from) + '.';
  const QByteArray now = "lexorn2-" + QByteArray::number(to) + '.';
  for (const QString& name : OwnTemporaries(folder)) {
    if (platform::ParseTemporaryName(name)->pid != from) continue;
    const QString renamed = QString::fromUtf8(name.toUtf8().replace(was, now));
    ASSERT_TRUE(QDir().rename(folder + name, folder + renamed));
    const QString journal = folder + renamed + "/" + platform::ReplaceJournalName();
    if (QFile::exists(journal)) TempFolders::writeFile(journal, TempFolders::readFile(journal).replace(was, now));
  }
}

QString PrivateFolderIn(const QString& folder) {
  for (const QString& name : OwnTemporaries(folder)) {
    if (platform::ParseTemporaryName(name)->kind == platform::TemporaryKind::Unpack) return folder + name;
  }
  return {};
}

// One start of the program on `library` (the bar, whose caption is not the program's title as
// its messages' is), ended once its first window shows; whether it showed a message (answered).
bool StartAndSeeWhetherTold(const XvfbServer& server, ProgramRun& program, const QString& library) {
  EXPECT_TRUE(program.startOn(library));
  EXPECT_FALSE(program.waitForWindow().isEmpty()) << program.log().toStdString();
  const QStringList messages = MessageWindows(server.display(), program.process()->processId());
  for (const QString& message : messages) EXPECT_TRUE(CloseMessage(server.display(), message));
  if (!messages.isEmpty()) {
    // The start goes on to the library manager or the bar.
    EXPECT_TRUE(WaitUntil([&] { return !program.desktopWindows().isEmpty() &&
                                       MessageWindows(server.display(), program.process()->processId()).isEmpty(); },
                          8s));
  }
  program.process()->stop();
  return !messages.isEmpty();
}

class LearnerCasesX11 : public ::testing::TestWithParam<LearnerRow> {};

TEST_P(LearnerCasesX11, TheFirstStartWithTheOwnerDeadSettlesItAndEveryFileOfTheLearnersStays) {
  const LearnerRow& row = GetParam();
  const QString where = row.where;
  const ItemNamed item(QString::fromUtf8(row.item));
  std::unique_ptr<BindMount> bindfs;
  std::unique_ptr<Ext4WithoutBirthTimes> ext4;
  const QTemporaryDir local;
  QString replaced = local.path() + "/library/";  // where the replacement runs
  QString started = replaced;                    // the folder as the program's list names it
  if (where == "ext4 without birth times") {
    ext4 = std::make_unique<Ext4WithoutBirthTimes>();
    if (!ext4->error().isEmpty()) SKIP_AS_THE_MACHINE_LACKS("an ext4 loop mount of its own: " << ext4->error().toStdString());
    replaced = started = ext4->folder() + "library/";
  } else if (where != "local") {
    if (!QFileInfo::exists("/dev/fuse")) SKIP_AS_THE_MACHINE_LACKS("/dev/fuse for a bindfs mount");
    bindfs = std::make_unique<BindMount>(where == "fixed modes" ? QStringList{"--perms=u=rwx:go=rx", "--chmod-ignore"}
                                                                : QStringList{});
    ASSERT_EQ(bindfs->error().toStdString(), "");
    replaced = bindfs->folder() + "library/";
    started = (where == "renumbered" ? bindfs->source() : bindfs->folder()) + "library/";
  }
  QDir().mkpath(replaced);
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error().toStdString();
  ProgramRun program(server);
  LayOutOldFolder(replaced, !row.firstDownload);
  // What the learner has, by file name and content: whatever else happens, these stay visible.
  std::vector<std::pair<QString, QByteArray>> learners = {{"Words.abc", TempFolders::readFile(replaced + "Words.abc")}};
  if (!row.firstDownload) learners.push_back({Named(".ini"), "[Normal]\r\nWordWait=X\r\n"});
  // The library the program starts on: one of its own elsewhere, unless the row says otherwise.
  FixtureLibrary fixture;
  fixture.lines = QStringList{"{AC}"} + SampleWordLines(5);
  fixture.normalSettings = {{"WordShowMain", "X"}, {"WordSpeak", "0"}};
  program.writeLibrary(fixture);
  QString library = program.libraryPath();
  QString leftLocked;  // a temporary whose owner is at work: it stays
  platform::FileDescriptor ownerAtWork;

  if (row.change == Change::WordKillLeftovers) {
    // A library opened by its path, in a folder no list names, with a line break in its name.
    library = replaced + "Line\nbreak.abc";
    const QByteArray words = LibraryBytes({"{AC}", "word@[w]", "*killed@[k]", "[Normal]"});
    TempFolders::writeFile(library, words);
    TempFolders::writeFile(replaced + "Line\nbreak.ini", "[Normal]\r\nWordShowMain=X\r\nWordSpeak=0\r\n");
    learners.push_back({"Line\nbreak.abc", words});
    const long long dead = DeadProcessId();
    TempFolders::writeFile(replaced + TemporaryNameOfProcess("Line\nbreak.abc", platform::TemporaryKind::Write, dead),
                           words + QByteArray(200000, 'w'));
    leftLocked = TemporaryNameOfProcess("Line\nbreak.ini", platform::TemporaryKind::Write, dead);
    TempFolders::writeFile(replaced + leftLocked, "a second copy's settings being written");
    ownerAtWork = platform::FileDescriptor(::open(QFile::encodeName(replaced + leftLocked).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(ownerAtWork.get(), LOCK_EX | LOCK_NB), 0);
  } else {
    // A first download's folder is listed for its other library.
    TempFolders::writeFile(program.programFolder() + "/TopicList.ini",
                           (row.firstDownload ? "[AC:Words]\r\n@=" + started.toUtf8()
                                              : "[AC:" + Item().toUtf8() + "]\r\n@=" + started.toUtf8() + "\r\n[AC:Words]\r\n@=" +
                                                    QFileInfo(library).absolutePath().toUtf8() + "/") +
                               "\r\n");
    // The kill point: just before, or just after, the call that puts the library in place.
    const Row child{row.name, "local", false, "", "finish", false, true};
    // A download's note: the start that finishes it registers the library.
    const QString note = row.firstDownload ? "AC\n" + Item() : QString();
    int killAt = 0;
    for (int call = 1; killAt == 0; ++call) {
      ASSERT_LT(call, 40);
      LayOutOldFolder(replaced, !row.firstDownload);
      const ChildRun run = RunChild("ReplacesUntilKilled", child, replaced, replaced, call, note);
      ASSERT_TRUE(run.killed);
      if (run.libraryWasNew) killAt = row.afterCommit ? call : call - 1;
    }
    LayOutOldFolder(replaced, !row.firstDownload);
    const ChildRun killed = RunChild("ReplacesUntilKilled", child, replaced, replaced, killAt, note);
    ASSERT_TRUE(killed.killed);
    ASSERT_EQ(killed.libraryWasNew, row.afterCommit);
    const QString privateFolder = PrivateFolderIn(replaced);
    ASSERT_FALSE(privateFolder.isEmpty());
    if (!row.afterCommit && !row.firstDownload && row.change != Change::DownloadedAgain) {
      learners.push_back({"mine.jpg", "the learner's own picture"});
    }

    switch (row.change) {
      case Change::DownloadedAgain:
        // A copy that is running (so it did not start since) downloads the item again, whole.
        ASSERT_FALSE(RunChild("ReplacesUntilKilled", child, replaced, replaced, 0).killed);
        TempFolders::writeFile(replaced + Named(".JPG/added.jpg"), "a picture the learner added");
        TempFolders::writeFile(replaced + Named(".ini"), "[Statistics]\r\n20261212=3\r\n");
        learners[1] = {Named(".ini"), "[Statistics]\r\n20261212=3\r\n"};
        learners.push_back({"added.jpg", "a picture the learner added"});
        break;
      case Change::NewPicturesDeleted: std::filesystem::remove_all(QFile::encodeName(replaced + Named(".JPG")).toStdString()); break;
      case Change::NewLibraryDeleted:
        ASSERT_TRUE(QFile::remove(replaced + Named(".abc")));
        learners.push_back({Named(".abc"), kOldLibrary});  // the old library must come back
        break;
      case Change::OwnPicturesInstead:
        std::filesystem::remove_all(QFile::encodeName(replaced + Named(".JPG")).toStdString());
        TempFolders::writeFile(replaced + Named(".JPG/own.jpg"), "the learner's own folder");
        learners.push_back({"own.jpg", "the learner's own folder"});
        break;
      case Change::PictureAdded:
        TempFolders::writeFile(replaced + Named(".JPG/added.jpg"), "a picture the learner added");
        learners.push_back({"added.jpg", "a picture the learner added"});
        break;
      case Change::ArchiveEditedInPlace: {
        QFile archive(replaced + Named(".zip"));
        ASSERT_TRUE(archive.open(QIODevice::ReadWrite));  // the same file, written over
        ASSERT_EQ(archive.write("the learner's"), 13);
        archive.close();
        learners.push_back({Named(".zip"), "the learner's"});
        break;
      }
      case Change::PicturesMadeAgain: {
        const QByteArray pictures = QFile::encodeName(replaced + Named(".JPG"));
        const std::optional<platform::EntryIdentity> download = platform::IdentityOf(pictures);
        ASSERT_TRUE(download.has_value());
        std::filesystem::remove_all(pictures.toStdString());
        TempFolders::writeFile(replaced + Named(".JPG/own.jpg"), "the learner's own folder");
        const std::optional<platform::EntryIdentity> own = platform::IdentityOf(pictures);
        ASSERT_TRUE(own.has_value());
        // Nothing but what is inside tells the two apart.
        ASSERT_TRUE(platform::IsSameEntry(*download, *own)) << "the file system gave the folder a new inode number";
        learners.push_back({"own.jpg", "the learner's own folder"});
        break;
      }
      case Change::ForeignEntryInside:
        TempFolders::writeFile(privateFolder + "/.DS_Store", "a file manager's");
        break;
      case Change::JournalCutShort: {
        const QString journal = privateFolder + "/" + platform::ReplaceJournalName();
        TempFolders::writeFile(journal, TempFolders::readFile(journal).chopped(9));
        break;
      }
      case Change::None:
      case Change::WordKillLeftovers: break;
    }
    if (row.clockBack != 0) SetTimesAhead(privateFolder + "/" + platform::ReplaceJournalName(), row.clockBack);
  }

  QProcess other;  // a long-lived process of another program
  if (row.owner == Owner::IdTaken) {
    other.start("sleep", {"120"});
    ASSERT_TRUE(other.waitForStarted());
    const QString privateFolder = PrivateFolderIn(replaced);
    GiveIdTo(replaced, platform::ParseTemporaryName(QFileInfo(privateFolder).fileName())->pid, other.processId());
  }
  if (row.owner == Owner::HeldByACopy) {
    // While a copy holds the replacement's lock, a start leaves everything of it as it is.
    ownerAtWork = platform::FileDescriptor(::open(QFile::encodeName(PrivateFolderIn(replaced)).constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(ownerAtWork.get(), LOCK_EX | LOCK_NB), 0);
    const QMap<QString, QByteArray> held = FolderSnapshot(replaced);
    EXPECT_FALSE(StartAndSeeWhetherTold(server, program, library));
    EXPECT_EQ(SnapshotDifference(held, FolderSnapshot(replaced)), "");
    ownerAtWork.close();
  }

  // The first start with the owner dead settles it, whatever process has its id.
  EXPECT_EQ(StartAndSeeWhetherTold(server, program, library), row.told);
  const QMap<QString, QByteArray> after = FolderSnapshot(replaced);
  for (const auto& [name, content] : learners) {
    EXPECT_FALSE(VisibleCopy(after, name, content).isEmpty()) << name.toStdString() << " is gone:\n"
                                                              << SnapshotDifference({}, after);
  }
  EXPECT_EQ(OwnTemporaries(replaced), leftLocked.isEmpty() ? QStringList() : QStringList{leftLocked});
  const QByteArray list = TempFolders::readFile(program.programFolder() + "/TopicList.ini");
  if (row.firstDownload) {
    EXPECT_TRUE(list.contains("[AC:" + Item().toUtf8() + "]\r\n@=" + started.toUtf8())) << list.toStdString();
  }
  if (row.newEntries >= 0) {
    // By content: a mount with fixed modes shows its own permission bits.
    const auto contents = [](QMap<QString, QByteArray> snapshot) {
      for (QByteArray& value : snapshot) value = ContentOf(value);
      return snapshot;
    };
    LayOutOldFolder(local.path() + "/old/", !row.firstDownload);
    EXPECT_EQ(NewEntries(contents(after), contents(FolderSnapshot(local.path() + "/old/")), contents(NewEntriesSnapshot())),
              std::optional<int>(row.newEntries))
        << SnapshotDifference({}, after);
  }
  // Told once: a later start finds nothing more to tell, and leaves all as it was.
  EXPECT_FALSE(StartAndSeeWhetherTold(server, program, library));
  const QMap<QString, QByteArray> later = FolderSnapshot(replaced);
  for (const auto& [name, content] : learners) EXPECT_EQ(VisibleCopy(later, name, content), VisibleCopy(after, name, content));
  EXPECT_EQ(OwnTemporaries(replaced), leftLocked.isEmpty() ? QStringList() : QStringList{leftLocked});
  EXPECT_EQ(TempFolders::readFile(program.programFolder() + "/TopicList.ini"), list);
  if (other.state() != QProcess::NotRunning) {
    other.kill();
    other.waitForFinished();
  }
}

// Item names of two-byte characters: with ".JPG", names of 250 bytes (123 of them) and of 255
// bytes (125 and one more).
#define LEXORN_TEN_E "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"
#define LEXORN_120_E LEXORN_TEN_E LEXORN_TEN_E LEXORN_TEN_E LEXORN_TEN_E LEXORN_TEN_E LEXORN_TEN_E \
    LEXORN_TEN_E LEXORN_TEN_E LEXORN_TEN_E LEXORN_TEN_E LEXORN_TEN_E LEXORN_TEN_E
constexpr const char* kName250 = LEXORN_120_E "\u00e9\u00e9\u00e9";
constexpr const char* kLongName = LEXORN_120_E "\u00e9\u00e9\u00e9\u00e9\u00e9x";
#undef LEXORN_120_E
#undef LEXORN_TEN_E

const LearnerRow kLearnerRows[] = {
    {"IdTakenBeforeTheCommit", "local", false, Owner::IdTaken, Change::None, false, 0},
    {"IdTakenAfterTheCommit", "local", true, Owner::IdTaken, Change::None, false, 3},
    {"ACopyHoldsItsLock", "local", false, Owner::HeldByACopy, Change::None, false, 0},
    {"ARunningCopyDownloadsAgain", "local", false, Owner::Dead, Change::DownloadedAgain, false, -1},
    {"NewPicturesDeletedBeforeTheCommit", "local", false, Owner::Dead, Change::NewPicturesDeleted, false, 0},
    {"NewLibraryDeletedAfterTheCommit", "local", true, Owner::Dead, Change::NewLibraryDeleted, false, -1},
    {"OwnPicturesInsteadBeforeTheCommit", "local", false, Owner::Dead, Change::OwnPicturesInstead, true, -1},
    {"PictureAddedAfterTheCommit", "local", true, Owner::Dead, Change::PictureAdded, false, -1},
    {"PictureAddedBeforeTheCommit", "local", false, Owner::Dead, Change::PictureAdded, true, -1},
    {"FixedModesBeforeTheCommit", "fixed modes", false, Owner::Dead, Change::None, false, 0},
    {"FixedModesAfterTheCommit", "fixed modes", true, Owner::Dead, Change::None, false, 3},
    {"JournalCutShort", "local", false, Owner::Dead, Change::JournalCutShort, true, -1},
    {"RenumberedDeviceBeforeTheCommit", "renumbered", false, Owner::Dead, Change::None, false, 0},
    {"RenumberedDeviceAfterTheCommit", "renumbered", true, Owner::Dead, Change::None, false, 3},
    {"WordKillLeftoversBesideALibraryOpenedByPath", "local", false, Owner::Dead, Change::WordKillLeftovers, false, -1},
    // The clock stepped back before the learner's change: the journal was written "later".
    {"ClockBackAMinutePictureAddedBeforeTheCommit", "local", false, Owner::Dead, Change::PictureAdded, true, -1, 60},
    {"ClockBackTwoHoursPictureAddedBeforeTheCommit", "local", false, Owner::Dead, Change::PictureAdded, true, -1, 7200},
    {"ClockBackTwoHoursNewArchiveEditedInPlace", "local", false, Owner::Dead, Change::ArchiveEditedInPlace, true, -1, 7200},
    {"NewArchiveEditedInPlaceBeforeTheCommit", "local", false, Owner::Dead, Change::ArchiveEditedInPlace, true, -1},
    {"PicturesMadeAgainWithoutBirthTimes", "ext4 without birth times", false, Owner::Dead, Change::PicturesMadeAgain, true, -1},
    {"PicturesMadeAgainWithoutBirthTimesClockBack", "ext4 without birth times", false, Owner::Dead,
     Change::PicturesMadeAgain, true, -1, 60},
    {"AFileManagersEntryInThePrivateFolderBeforeTheCommit", "local", false, Owner::Dead, Change::ForeignEntryInside, true, -1},
    {"AFileManagersEntryInThePrivateFolderAfterTheCommit", "local", true, Owner::Dead, Change::ForeignEntryInside, true, -1},
    // Names of 250 and 255 bytes ("<item>.JPG"), two-byte characters: the visible name is cut to fit.
    {"OwnPicturesInsteadWithA250ByteName", "local", false, Owner::Dead, Change::OwnPicturesInstead, true, -1, 0, kName250},
    {"NewLibraryDeletedWithA255ByteName", "local", true, Owner::Dead, Change::NewLibraryDeleted, false, -1, 0, kLongName},
    {"OwnPicturesInsteadWithA255ByteName", "local", false, Owner::Dead, Change::OwnPicturesInstead, true, -1, 0, kLongName},
    // A first download killed after its commit: the start registers the library.
    {"AFirstDownloadAfterTheCommit", "local", true, Owner::Dead, Change::None, false, 3, 0, "Big", true},
};

INSTANTIATE_TEST_SUITE_P(AfterTheKill, LearnerCasesX11, ::testing::ValuesIn(kLearnerRows),
                         [](const ::testing::TestParamInfo<LearnerRow>& info) { return std::string(info.param.name); });

}  // namespace
