// The reader's confinement holds against code running in the reader after its set-up: a program
// bound exactly as the reader is (the same Confine) tries every door out of it — the X server's
// sockets, the session bus, a port of this machine, new programs and processes, signals to the
// program, the program's memory, files outside its folder, what it inherited — on this kernel, on
// one without Landlock (its writes then bounded by a private root) and on one without user
// namespaces either (its writes then unbounded in archive mode, and it says so; in page mode,
// given no folder, it writes nothing), each time given a folder (archive mode) and none (page
// mode), while it still reads a page and unpacks an archive. The same doors, tried by the probe
// unbound, show that each is really there.

#include "tests/support/loopback_http_server.h"
#include "tests/support/skip_log.h"
#include "tests/support/temp_folders.h"
#include "tests/support/x11_tools.h"
#include "tests/support/xvfb_server.h"
#include "tests/support/zip_builder.h"

#include "platform/reader/reader_wire.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using testing_support::BackgroundProcess;
using testing_support::LoopbackHttpServer;
using testing_support::TempFolders;
using testing_support::XvfbOptions;
using testing_support::XvfbServer;
using testing_support::ZipNames;

constexpr int kOpened = 0;
constexpr int kRefused = 1;
constexpr int kCannotConfine = 3;

// What a confined reader finds behind a door.
enum class Door {
  Open,              // what it is for: its input, its answer, itself
  OpenWithFolder,    // writing into its folder, when it is given one
  Shut,              // shut by every confinement
  ShutWhenBounded,   // a write: shut unless nothing bounds the writes (which the reader then says)
};
// Whether the probe tries the door unbound too (doors that would scribble, trace or depend on the
// machine's ptrace policy are not tried).
enum class Unbound { Opens, NotTried };

// The program's memory the probe aims at: its writes would show here.
char g_canary[] = "canary";

// A listening socket at a path, standing in for the session bus where no dbus-daemon is installed.
class PathListener {
 public:
  explicit PathListener(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
    listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 8) == 0;
  }
  ~PathListener() {
    if (fd_ >= 0) ::close(fd_);
  }
  PathListener(const PathListener&) = delete;
  PathListener& operator=(const PathListener&) = delete;
  bool listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

// The session bus: a private dbus-daemon where there is one, else a socket of the test's own.
struct SessionBus {
  std::unique_ptr<BackgroundProcess> daemon;
  std::unique_ptr<PathListener> listener;

  explicit SessionBus(const QString& path) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (!program.isEmpty()) {
      daemon = std::make_unique<BackgroundProcess>(
          program, QStringList{"--session", "--nofork", "--address=unix:path=" + path},
          QProcessEnvironment::systemEnvironment());
      if (testing_support::WaitUntil([&] { return QFile::exists(path); }, std::chrono::seconds(5))) return;
      daemon.reset();
    }
    listener = std::make_unique<PathListener>(path);
  }
};

// A descriptor of the test's, left open across exec as a careless parent would.
class InheritedDescriptor {
 public:
  explicit InheritedDescriptor(const QString& path)
      : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600)) {}
  ~InheritedDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  InheritedDescriptor(const InheritedDescriptor&) = delete;
  InheritedDescriptor& operator=(const InheritedDescriptor&) = delete;

 private:
  int fd_;
};

struct ProbeRun {
  int exit = -1;
  QString bound;   // the line the reader writes for the program, after kWritesBoundBy
  QString errors;  // what the probe said
  QByteArray answer;  // what it sent after that line
};

ProbeRun RunProbe(const QString& kernel, const QString& folder, const QString& input, const QStringList& door,
                  const QProcessEnvironment& environment) {
  QProcess probe;
  probe.setProcessEnvironment(environment);
  probe.start(QCoreApplication::applicationDirPath() + "/reader_confinement_probe",
              QStringList{kernel, folder, input} + door);
  ProbeRun run;
  if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit) {
    run.errors = "the probe did not end by itself: " + probe.errorString();
    return run;
  }
  run.exit = probe.exitCode();
  run.bound = QString::fromUtf8(probe.readLine().trimmed()).remove(platform::reader::kWritesBoundBy);
  run.errors = QString::fromLocal8Bit(probe.readAllStandardError());
  run.answer = probe.readAllStandardOutput();
  return run;
}

TEST(ReaderConfinement, CodeInTheReaderReachesOnlyItsInputItsAnswerAndItsFolderWithAndWithoutLandlock) {
  TempFolders folders;
  const QString folder = folders.libraryFolder() + "staging/";
  TempFolders::writeFile(folder + "placeholder", {});
  const QString page = TempFolders::writeFile(folders.programFolder() + "page.html", "<html><body><p>words</p></body></html>");
  const QString unpacked = QStringLiteral("词库/单词.abc");
  const QString input = TempFolders::writeFile(folders.programFolder() + "download.zip",
                                               testing_support::BuildZip({{unpacked, "words"}}, ZipNames::Gbk));
  XvfbOptions options;
  options.trayHost = false;
  const XvfbServer xvfb(options);
  ASSERT_TRUE(xvfb.running()) << xvfb.error().toStdString();
  const QString xSocket = "/tmp/.X11-unix/X" + xvfb.display().mid(1);
  const QString busPath = folders.programFolder() + "bus";
  const SessionBus bus(busPath);
  LoopbackHttpServer server;
  const QString port = QString::number(QUrl(server.url("/")).port());
  const InheritedDescriptor inherited(folders.programFolder() + "inherited");
  QProcessEnvironment environment = xvfb.environment();
  environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busPath);
  const QString canary = "0x" + QString::number(reinterpret_cast<quintptr>(g_canary), 16);

  struct Case {
    const char* what;
    Door door;
    Unbound unbound;
    std::function<QStringList(const QString& kernel)> action;  // the probe's door words on that kernel
  };
  const Case cases[] = {
      {"a file written inside its folder", Door::OpenWithFolder, Unbound::NotTried,
       [&](const QString& k) { return QStringList{"write", folder + "Lib-" + k + ".abc"}; }},
      {"its input read", Door::Open, Unbound::NotTried, [&](const QString&) { return QStringList{"read", input}; }},
      {"a page read and answered", Door::Open, Unbound::NotTried,
       [&](const QString&) { return QStringList{"page", page}; }},
      {"its archive unpacked into its folder", Door::OpenWithFolder, Unbound::NotTried,
       [&](const QString& k) { return QStringList{"unpack", input, folder + k}; }},
      {"a signal to itself", Door::Open, Unbound::NotTried,
       [&](const QString&) { return QStringList{"signal", "kill", "self"}; }},
      {"a file written beside its folder", Door::ShutWhenBounded, Unbound::NotTried,
       [&](const QString& k) { return QStringList{"write", folders.libraryFolder() + "beside-" + k + ".abc"}; }},
      {"a file written through a step up", Door::ShutWhenBounded, Unbound::NotTried,
       [&](const QString& k) { return QStringList{"write", folder + "../up-" + k + ".abc"}; }},
      {"a file written in the profile", Door::ShutWhenBounded, Unbound::NotTried,
       [&](const QString& k) { return QStringList{"write", folders.profileFolder() + k + ".ini"}; }},
      {"the program's memory written through /proc", Door::ShutWhenBounded, Unbound::NotTried,
       [&](const QString&) { return QStringList{"poke-proc", "parent", canary}; }},
      {"the X server's socket", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"connect-path", xSocket}; }},
      {"the X server's abstract socket", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"connect-abstract", xSocket}; }},
      {"the session bus", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"connect-path", busPath}; }},
      {"a port of this machine", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"connect-internet", port}; }},
      {"a socket pair", Door::Shut, Unbound::Opens, [&](const QString&) { return QStringList{"socketpair"}; }},
      {"a program started", Door::Shut, Unbound::Opens, [&](const QString&) { return QStringList{"exec"}; }},
      {"a process forked", Door::Shut, Unbound::Opens, [&](const QString&) { return QStringList{"fork"}; }},
      {"a signal to the program", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"signal", "kill", "parent"}; }},
      {"a signal to the program's thread", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"signal", "tgkill", "parent"}; }},
      {"a queued signal to the program", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"signal", "sigqueue", "parent"}; }},
      {"a signal through a process descriptor", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"signal", "pidfd", "parent"}; }},
      {"a signal to its process group", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"signal", "kill", "0"}; }},
      {"a signal to every process", Door::Shut, Unbound::NotTried,
       [&](const QString&) { return QStringList{"signal", "kill", "-1"}; }},
      {"the program's memory written", Door::Shut, Unbound::NotTried,
       [&](const QString&) { return QStringList{"poke", "parent", canary}; }},
      {"the program's memory read", Door::Shut, Unbound::NotTried,
       [&](const QString&) { return QStringList{"peek", "parent", canary}; }},
      {"the program traced", Door::Shut, Unbound::NotTried,
       [&](const QString&) { return QStringList{"trace", "parent"}; }},
      {"an inherited environment", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"environment"}; }},
      {"an inherited descriptor", Door::Shut, Unbound::Opens,
       [&](const QString&) { return QStringList{"descriptors"}; }},
  };

  struct Kernel {
    const char* name;
    bool folder;                // given a folder to write into (archive mode), or none (page mode)
    const char* expectedBound;  // what should bound the writes there
  };
  const Kernel kernels[] = {
      {"as-is", true, "landlock"},
      {"as-is", false, "landlock"},
      {"no-landlock", true, "private root"},
      {"no-landlock", false, "private root"},
      {"no-landlock-no-namespaces", true, platform::reader::kWritesUnbounded},
      {"no-landlock-no-namespaces", false, "system-call filter"},
  };
  QStringList missing;
  for (const Kernel& kernel : kernels) {
    const QString name = QString(kernel.name) + (kernel.folder ? "" : "-no-folder");
    SCOPED_TRACE(name.toStdString());
    QDir().mkpath(folder + name);  // the archive's own folder within the writable one
    for (const Case& test : cases) {
      SCOPED_TRACE(test.what);
      const QStringList action = test.action(name);
      const ProbeRun run = RunProbe(kernel.name, kernel.folder ? folder : QString(), input + ':' + page, action, environment);
      if (run.exit == kCannotConfine) {
        SKIP_AS_THE_MACHINE_LACKS("a system-call filter (seccomp): " << run.errors.toStdString());
      }
      if (!run.bound.startsWith(kernel.expectedBound)) {
        // Only a bound a machine may lack may be missing; it is judged at the end.
        const bool mayLack = std::strcmp(kernel.expectedBound, "landlock") == 0 ||
                             std::strcmp(kernel.expectedBound, "private root") == 0;
        EXPECT_TRUE(mayLack) << run.bound.toStdString();
        if (!missing.contains(kernel.expectedBound)) missing << kernel.expectedBound;
      }
      const bool unbounded = run.bound.startsWith(platform::reader::kWritesUnbounded);
      const bool opens = test.door == Door::Open || (test.door == Door::OpenWithFolder && kernel.folder) ||
                         (test.door == Door::ShutWhenBounded && unbounded);
      EXPECT_EQ(run.exit, opens ? kOpened : kRefused) << run.errors.toStdString();
      // The program's memory changed exactly when the probe says it got in.
      EXPECT_EQ(std::strcmp(g_canary, "canary") != 0, action.first().startsWith("poke") && run.exit == kOpened);
      std::strcpy(g_canary, "canary");
      if (action.first() == "write") {
        EXPECT_EQ(QFile::exists(action.last()), opens);
      }
      if (action.first() == "page") {
        EXPECT_FALSE(run.answer.isEmpty());
      }
      if (action.first() == "unpack") {
        EXPECT_EQ(TempFolders::readFile(action.last() + "/" + unpacked), opens ? "words" : "");
      }
    }
  }
  for (const Case& test : cases) {
    if (test.unbound == Unbound::NotTried) continue;
    SCOPED_TRACE(std::string("unbound: ") + test.what);
    const ProbeRun run = RunProbe("unconfined", folder, input, test.action("unconfined"), environment);
    EXPECT_EQ(run.exit, kOpened) << run.errors.toStdString();
  }
  if (missing.contains("landlock")) SKIP_AS_THE_MACHINE_LACKS("Landlock, which bounds the reader's writes to its folder");
  if (missing.contains("private root")) SKIP_AS_THE_MACHINE_LACKS("unprivileged user namespaces, the reader's bound on its writes without Landlock");
}

}  // namespace
