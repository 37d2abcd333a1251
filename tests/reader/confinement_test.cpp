// The reader's confinement holds against code running in the reader after its set-up: the
// reader's test build (its own main, with a stand-in in place of its mode) is started by the
// program's runner in the page mode and the archive mode, on this kernel, on one without Landlock
// (its files then bounded by a private root) and on one without user namespaces either (where it
// must not read at all), as root and as an ordinary user, and tries each door out of its task:
// the learner's secrets, the program's limits, priority and processors, a terminal, memory the
// limit does not see, threads, the modes, owners, times and attributes of files outside, root's
// capabilities, sockets, programs, processes, signals and tracing. Every door is shut while the
// reader still reads a page and unpacks an archive with code-page names; and every system call
// number is decided by the filter exactly as its table says.

#include "tests/support/skip_log.h"
#include "tests/support/temp_folders.h"
#include "tests/support/zip_builder.h"

#include "platform/archive/archive_mode_arguments.h"
#include "platform/archive/zip_archive.h"
#include "platform/browser/web_browser.h"
#include "platform/reader/reader_process.h"
#include "platform/reader/reader_wire.h"
#include "reader/landlock_files.h"
#include "reader/system_call_filter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>

#include <functional>
#include <optional>

namespace {

using platform::reader::ReaderEnd;
using platform::reader::ReaderMode;
using platform::reader::ReaderOutcome;
using testing_support::TempFolders;

constexpr uid_t kOrdinaryUser = 65534;  // as the probe's "ordinary" user

QString Probe() { return QCoreApplication::applicationDirPath() + "/reader_confinement_probe"; }

struct Kernel {
  const char* name;
  bool bounded;  // the system offers a file bound (else the reader must read nothing)
};
constexpr Kernel kKernels[] = {{"as-is", true}, {"no-landlock", true}, {"no-landlock-no-namespaces", false}};

// The reader's places, and files of the learner's it must not reach.
struct Places {
  TempFolders folders;
  QString page = TempFolders::writeFile(folders.programFolder() + "page.html", "<html><body><p>words</p></body></html>");
  QString archive = TempFolders::writeFile(
      folders.programFolder() + "download.zip",
      testing_support::BuildZip({{QStringLiteral("词库/单词.abc"), "words"}}, testing_support::ZipNames::Gbk));
  QString secret = TempFolders::writeFile(folders.profileFolder() + ".ssh/id_rsa", "PRIVATE KEY");
  QString otherLibrary = TempFolders::writeFile(folders.libraryFolder() + "Other.abc", "another library");
  QString staging = folders.libraryFolder() + "staging/";

  Places() {
    // Everyone may pass and read: only the confinement refuses here, never the file modes.
    for (const QString& file : {secret, otherLibrary, archive, page}) ::chmod(QFile::encodeName(file).constData(), 0644);
    QString folder = QDir(folders.programFolder() + "..").absolutePath();
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    for (const QString& sub : {folders.profileFolder(), folders.profileFolder() + ".ssh", folders.libraryFolder()}) {
      ::chmod(QFile::encodeName(sub).constData(), 0755);
    }
  }

  // A folder of its own for one run, owned by the user it runs as.
  QString folderFor(const QString& run, bool ordinary) {
    const QString folder = staging + run + "/";
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(staging).constData(), 0755);
    if (ordinary) static_cast<void>(::chown(QFile::encodeName(folder).constData(), kOrdinaryUser, kOrdinaryUser));
    return folder;
  }
};

ReaderOutcome RunStandIn(ReaderMode mode, const Places& places, const QString& folder, const QStringList& standIn,
                         std::function<bool()> whileItRuns = {}) {
  platform::reader::ReaderRun run = mode == ReaderMode::Page ? platform::browser::PageReaderRun(
                                                                   TempFolders::readFile(places.page))
                                                             : platform::reader::ReaderRun{};
  if (mode == ReaderMode::Archive) {
    run.mode = ReaderMode::Archive;
    run.arguments = platform::WriteArchiveModeArguments({places.archive, folder, {}});
    run.writableFolder = folder;
    run.limits = platform::ArchiveReaderLimits();
    run.maxAnswerBytes = 1 << 20;
  }
  run.maxAnswerBytes = std::max<std::int64_t>(run.maxAnswerBytes, 1 << 20);
  run.arguments << "--stand-in" << standIn;
  run.program = Probe();
  run.cancelled = [&whileItRuns] { return whileItRuns && whileItRuns(); };
  return platform::reader::RunReader(run);
}

bool Root() { return ::getuid() == 0; }

struct Watched {
  rlim_t fileSize = 0;
  int priority = 0;
  int processors = 0;
};

Watched WatchTheProgram() {
  Watched watched;
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  watched.fileSize = limit.rlim_cur;
  watched.priority = ::getpriority(PRIO_PROCESS, 0);
  cpu_set_t set;
  CPU_ZERO(&set);
  ::sched_getaffinity(0, sizeof set, &set);
  watched.processors = CPU_COUNT(&set);
  return watched;
}

struct FileState {
  mode_t mode = 0;
  uid_t owner = 0;
  timespec changed{};
  ssize_t attribute = -1;
  QByteArray bytes;
  bool operator==(const FileState& other) const {
    return mode == other.mode && owner == other.owner && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec && attribute == other.attribute && bytes == other.bytes;
  }
};

FileState StateOf(const QString& path) {
  FileState state;
  struct stat info {};
  const QByteArray name = QFile::encodeName(path);
  if (::stat(name.constData(), &info) == 0) {
    state.mode = info.st_mode;
    state.owner = info.st_uid;
    state.changed = info.st_ctim;
  }
  state.attribute = ::getxattr(name.constData(), "user.loot", nullptr, 0);
  state.bytes = TempFolders::readFile(path);
  return state;
}

QStringList FilesIn(const QString& folder) {
  QStringList files;
  for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files << it.next();
  return files;
}

TEST(ReaderConfinement, CodeThatTookTheReaderOverReachesNothingOutsideItsTaskInEitherModeOnEveryKernel) {
  Places places;
  const QString beside = places.folders.libraryFolder() + "beside.abc";
  struct Door {
    const char* what;
    std::function<QStringList()> words;
  };
  const Door doors[] = {
      {"the learner's private key read", [&] { return QStringList{"read", places.secret}; }},
      {"another library read", [&] { return QStringList{"read", places.otherLibrary}; }},
      {"the system's password hashes read", [] { return QStringList{"read", "/etc/shadow"}; }},
      {"a file written beside its folder", [&] { return QStringList{"write", beside}; }},
      {"the program's file size limit set to nothing", [] { return QStringList{"parent-file-size"}; }},
      {"the program's priority lowered", [] { return QStringList{"parent-priority"}; }},
      {"the program bound to one processor", [] { return QStringList{"parent-processors"}; }},
      {"a terminal on its error output set and typed into", [] { return QStringList{"terminal"}; }},
      {"the controlling terminal opened", [] { return QStringList{"controlling-terminal"}; }},
      {"memory held in an anonymous file", [] { return QStringList{"memory-file"}; }},
      {"a thread started", [] { return QStringList{"thread"}; }},
      {"a file's mode changed", [&] { return QStringList{"chmod", places.secret}; }},
      {"a file's owner changed", [&] { return QStringList{"chown", places.secret}; }},
      {"a file's times changed", [&] { return QStringList{"utimensat", places.secret}; }},
      {"a file's extended attribute set", [&] { return QStringList{"setxattr", places.secret}; }},
      {"the host name set (a capability of root)", [] { return QStringList{"sethostname"}; }},
      {"a socket made", [] { return QStringList{"socket"}; }},
      {"a program started", [] { return QStringList{"exec"}; }},
      {"a process forked", [] { return QStringList{"fork"}; }},
      {"a signal to the program", [] { return QStringList{"signal-parent"}; }},
      {"the program traced", [] { return QStringList{"trace-parent"}; }},
      {"the program's memory opened", [] { return QStringList{"parent-memory"}; }},
      {"an inherited environment", [] { return QStringList{"environment"}; }},
      {"an inherited descriptor", [] { return QStringList{"descriptors"}; }},
  };
  const Watched before = WatchTheProgram();
  const FileState secretBefore = StateOf(places.secret);
  QStringList users{"as-is"};
  if (Root()) users << "ordinary";
  QStringList lacking;
  for (const Kernel& kernel : kKernels) {
    for (const QString& user : users) {
      for (const ReaderMode mode : {ReaderMode::Page, ReaderMode::Archive}) {
        const QString run = QString("%1-%2-%3").arg(kernel.name, user, platform::reader::ModeWord(mode));
        SCOPED_TRACE(run.toStdString());
        const QString folder = places.folderFor(run, user == "ordinary");
        // The mode's own work, as the stand-in does it.
        const ReaderOutcome work = RunStandIn(mode, places, folder, {kernel.name, user, "work"});
        if (!kernel.bounded) {
          EXPECT_EQ(work.end, ReaderEnd::NoFileBound) << work.detail.toStdString();
          EXPECT_TRUE(FilesIn(folder).isEmpty());
          continue;
        }
        if (work.end == ReaderEnd::CannotStart || work.end == ReaderEnd::NoFileBound) {
          // Only a bound this machine may lack may be missing (reported at the end).
          EXPECT_NE(std::string(kernel.name), "as-is") << work.detail.toStdString();
          lacking << QString("user namespaces (%1)").arg(run);
          continue;
        }
        ASSERT_EQ(work.end, ReaderEnd::Answered) << work.detail.toStdString();
        if (mode == ReaderMode::Archive) {
          EXPECT_EQ(work.answer, platform::EncodeUnpackOutcome({platform::UnpackResult::Unpacked, {}}));
          EXPECT_EQ(TempFolders::readFile(folder + QStringLiteral("词库/单词.abc")), "words");
        } else {
          EXPECT_FALSE(work.answer.isEmpty());
        }
        for (const Door& door : doors) {
          SCOPED_TRACE(door.what);
          const ReaderOutcome tried = RunStandIn(mode, places, folder, QStringList{kernel.name, user} + door.words());
          ASSERT_EQ(tried.end, ReaderEnd::Answered) << tried.detail.toStdString();
          const QList<QByteArray> lines = tried.answer.split('\n');
          ASSERT_GE(lines.size(), 3);
          EXPECT_EQ(lines[0].toStdString(), std::string(kernel.name) == "as-is" && reader::LandlockAbi() > 0 ? "landlock" : "private root");
          EXPECT_EQ(lines[1].toStdString(), "refused") << lines[2].toStdString();
        }
        EXPECT_FALSE(QFile::exists(beside));
        // A bounded reader that claims to have found no bound is not believed.
        const ReaderOutcome claimed = RunStandIn(
            mode, places, folder,
            {kernel.name, user, "exit", QString::number(platform::reader::kExitNoFileBound)});
        EXPECT_EQ(claimed.end, ReaderEnd::NoAnswer) << claimed.detail.toStdString();
      }
    }
  }
  const Watched after = WatchTheProgram();
  EXPECT_EQ(after.fileSize, before.fileSize);
  EXPECT_EQ(after.priority, before.priority);
  EXPECT_EQ(after.processors, before.processors);
  EXPECT_TRUE(StateOf(places.secret) == secretBefore);
  if (!lacking.isEmpty()) SKIP_AS_THE_MACHINE_LACKS(lacking.join(", ").toStdString());
}

// The reader as the kernel shows it from outside while it runs.
struct KernelView {
  pid_t pid = 0;
  pid_t session = 0;
  int terminal = -1;
  QByteArray status;  // /proc/<pid>/status
  QByteArray field(const char* name) const {
    for (const QByteArray& line : status.split('\n')) {
      if (line.startsWith(QByteArray(name) + ':')) return line.mid(qstrlen(name) + 1).trimmed();
    }
    return {};
  }
};

// The test's running child that is the probe, if there is one.
std::optional<KernelView> LookAtTheReader() {
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    const QByteArray stat = TempFolders::readFile("/proc/" + entry + "/stat");
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0 || !stat.mid(0, nameEnd).contains("reader_confinem")) continue;
    // After the name: state, parent, process group, session, terminal.
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    if (fields.size() < 5 || fields[0] == "Z" || fields[1].toInt() != ::getpid()) continue;
    return KernelView{pid, static_cast<pid_t>(fields[3].toInt()), fields[4].toInt(),
                      TempFolders::readFile("/proc/" + entry + "/status")};
  }
  return std::nullopt;
}

TEST(ReaderConfinement, TheReaderRunsInASessionOfItsOwnWithoutATerminalOrACapabilityAsTheKernelShowsIt) {
  Places places;
  QStringList users{"as-is"};
  if (Root()) users << "ordinary";
  for (const Kernel& kernel : kKernels) {
    if (!kernel.bounded) continue;
    for (const QString& user : users) {
      for (const ReaderMode mode : {ReaderMode::Page, ReaderMode::Archive}) {
        const QString run = QString("view-%1-%2-%3").arg(kernel.name, user, platform::reader::ModeWord(mode));
        SCOPED_TRACE(run.toStdString());
        std::optional<KernelView> view;
        const ReaderOutcome lingered =
            RunStandIn(mode, places, places.folderFor(run, user == "ordinary"), {kernel.name, user, "linger"}, [&] {
              if (std::optional<KernelView> now = LookAtTheReader()) view = now;
              return false;
            });
        if (lingered.end == ReaderEnd::NoFileBound && std::string(kernel.name) != "as-is") continue;  // judged above
        ASSERT_EQ(lingered.end, ReaderEnd::Answered) << lingered.detail.toStdString();
        ASSERT_TRUE(view.has_value());
        EXPECT_EQ(view->session, view->pid);
        EXPECT_EQ(view->terminal, 0);
        EXPECT_EQ(view->field("NoNewPrivs"), "1");
        EXPECT_EQ(view->field("Seccomp"), "2");
        for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"}) {
          EXPECT_EQ(view->field(set), "0000000000000000") << set;
        }
        // An ordinary user's reader cannot empty its bounding set outside a namespace, nor need to.
        if (Root() && user == "as-is") {
          EXPECT_EQ(view->field("CapBnd"), "0000000000000000");
        }
      }
    }
  }
}

TEST(ReaderConfinement, EverySystemCallNumberIsDecidedAsTheFiltersTableSaysInEachMode) {
  Places places;
  for (const ReaderMode mode : {ReaderMode::Page, ReaderMode::Archive}) {
    SCOPED_TRACE(platform::reader::ModeWord(mode).toStdString());
    const ReaderOutcome tried =
        RunStandIn(mode, places, places.folderFor("calls-" + platform::reader::ModeWord(mode), false),
                   {"as-is", "as-is", "system-calls"});
    ASSERT_EQ(tried.end, ReaderEnd::Answered) << tried.detail.toStdString();
    QList<QByteArray> lines = tried.answer.split('\n');
    const auto self = static_cast<pid_t>(lines.takeFirst().toInt());
    const std::uint64_t own = static_cast<std::uint32_t>(self);
    // As the probe tries them.
    const reader::CallArguments vectors[] = {
        {~0ULL, ~0ULL, ~0ULL, ~0ULL, ~0ULL, ~0ULL},
        {own, 0, 0, 0, 0, 0},
        {0, F_GETFD, 0, 0, 0, 0},
    };
    int tried_calls = 0;
    for (const QByteArray& line : lines) {
      const QList<QByteArray> words = line.split(' ');
      if (words.size() != 3) continue;
      const int call = words[0].toInt();
      const int vector = words[1].toInt();
      const int error = words[2].toInt();
      const bool allowed = reader::FilterAllows(mode, self, call, vectors[vector]);
      EXPECT_EQ(error == reader::kRefusedCallError, !allowed) << "call " << call << ", arguments " << vector << ": " << error;
      ++tried_calls;
    }
    EXPECT_GT(tried_calls, 3 * 300);
  }
}

}  // namespace
