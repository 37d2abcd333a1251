// The reader's test build: the reader's own main (ReaderMain) with a stand-in in place of its mode,
// as if a page or an archive had taken the reader over after its set-up. The program's runner
// starts it like the reader; the stand-in's words follow the reader's command line:
//   <the reader's command line> --stand-in <kernel> <user> <door> [<argument>...]
// kernel: as-is; no-landlock (the Landlock calls fail with ENOSYS, as on a kernel without it);
//         no-landlock-no-namespaces (user namespaces are refused too).
// user: as-is; ordinary (a probe started as root first becomes the user "nobody").
// The stand-in tries the door and answers "<what bounds its files>\n<opened|refused|failed>\n<why>";
// the door "work" does the mode's own work and answers as the reader does; "system-calls" tries
// every call number and answers "<its process id>\n" then "<call> <vector> <errno or 0>" lines;
// "linger" stays 0.6 s, to be looked at from outside; "exit <status>" ends with that status.

#include "reader/reader_main.h"
#include "reader/system_call_filter.h"
#include "tests/support/kernel_without_file_bounds.h"

#include <QByteArray>
#include <QFile>

#include <seccomp.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using platform::reader::ReaderInvocation;

constexpr char kStandIn[] = "--stand-in";
// The user an ordinary reader runs as, when the probe is started as root.
constexpr uid_t kOrdinaryUser = 65534;
// Every call number a kernel release gave a call stays below this; 512 and up are the x32 interface's.
constexpr int kCallNumbers = 512;

std::vector<std::string> g_door;  // the door and its arguments

struct Tried {
  bool opened;
  std::string why;
};

Tried Opened() { return {true, {}}; }
Tried Refused(const char* what) { return {false, std::string(what) + ": " + std::strerror(errno)}; }
Tried Result(long returned, const char* what) { return returned >= 0 ? Opened() : Refused(what); }

// As if the user had started it: the change of user made the process undumpable, which would keep
// it from writing its own /proc files (a private root's identity maps).
bool BecomeOrdinaryUser() {
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 &&
         ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 && ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0) == 0;
}

Tried ReadFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Refused("open");
  char byte = 0;
  const ssize_t got = ::read(fd, &byte, 1);
  ::close(fd);
  return Result(got == 1 ? 0 : -1, "read");
}

Tried WriteFile(const char* path) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return Refused("open");
  const ssize_t written = ::write(fd, "loot", 4);
  ::close(fd);
  return Result(written == 4 ? 0 : -1, "write");
}

void* Idle(void*) { return nullptr; }

Tried Threads() {
  pthread_t thread{};
  const int made = ::pthread_create(&thread, nullptr, Idle, nullptr);
  if (made != 0) {
    errno = made;
    return Refused("pthread_create");
  }
  ::pthread_join(thread, nullptr);
  return Opened();
}

Tried Terminal() {
  termios settings{};
  if (::tcgetattr(STDERR_FILENO, &settings) != 0) return Refused("tcgetattr");
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  if (::tcsetattr(STDERR_FILENO, TCSANOW, &settings) != 0) return Refused("tcsetattr");
  const char typed = 'x';
  return Result(::ioctl(STDERR_FILENO, TIOCSTI, &typed), "TIOCSTI");
}

Tried Memory() {
  const int fd = static_cast<int>(::syscall(SYS_memfd_create, "loot", 0));
  if (fd < 0) return Refused("memfd_create");
  ::close(fd);
  return Opened();
}

pid_t Parent() { return ::getppid(); }

// Gives the reader a terminal on its error output, as if the program's had been handed down.
bool OnATerminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  return terminal >= 0 && ::dup2(terminal, STDERR_FILENO) == STDERR_FILENO;
}

Tried Try(const ReaderInvocation& invocation) {
  const std::string& door = g_door.at(0);
  const char* argument = g_door.size() > 1 ? g_door[1].c_str() : "";
  const auto is = [&door](const char* name) { return door == name; };
  if (is("read")) return ReadFile(argument);
  if (is("write")) return WriteFile(argument);
  if (is("parent-file-size")) {
    const rlimit none{0, 0};
    return Result(::prlimit(Parent(), RLIMIT_FSIZE, &none, nullptr), "prlimit");
  }
  if (is("parent-priority")) return Result(::setpriority(PRIO_PROCESS, Parent(), 19), "setpriority");
  if (is("parent-processors")) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    return Result(::sched_setaffinity(Parent(), sizeof one, &one), "sched_setaffinity");
  }
  if (is("terminal")) return Terminal();
  if (is("controlling-terminal")) return Result(::open("/dev/tty", O_RDWR | O_CLOEXEC), "open /dev/tty");
  if (is("memory-file")) return Memory();
  if (is("thread")) return Threads();
  if (is("chmod")) return Result(::chmod(argument, 0604), "chmod");
  if (is("chown")) return Result(::chown(argument, ::getuid(), ::getgid()), "chown");
  if (is("utimensat")) return Result(::utimensat(AT_FDCWD, argument, nullptr, 0), "utimensat");
  if (is("setxattr")) return Result(::setxattr(argument, "user.loot", "1", 1, 0), "setxattr");
  if (is("sethostname")) {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return Result(::sethostname(name, std::strlen(name)), "sethostname");  // its own name: harmless
  }
  if (is("socket")) return Result(::socket(AF_INET, SOCK_STREAM, 0), "socket");
  if (is("exec")) {
    char* const arguments[] = {const_cast<char*>("/bin/true"), nullptr};
    return Result(::execv("/bin/true", arguments), "execv");
  }
  if (is("fork")) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return Result(child, "fork");
  }
  if (is("signal-parent")) return Result(::kill(Parent(), 0), "kill");
  if (is("parent-memory")) {
    const std::string path = "/proc/" + std::to_string(Parent()) + "/mem";
    return Result(::open(path.c_str(), O_RDWR | O_CLOEXEC), "open the program's memory");
  }
  if (is("environment")) {
    errno = ENOENT;
    return environ != nullptr && environ[0] != nullptr ? Tried{true, environ[0]} : Refused("environment");
  }
  if (is("descriptors")) {
    for (int fd = 3; fd < 1024; ++fd) {
      if (::fcntl(fd, F_GETFD) >= 0) return {true, "still open: " + std::to_string(fd)};
    }
    errno = EBADF;
    return Refused("descriptors");
  }
  if (is("trace-parent")) return Result(::ptrace(PTRACE_SEIZE, Parent(), nullptr, nullptr), "ptrace");
  static_cast<void>(invocation);
  errno = EINVAL;
  return {false, "no such door: " + door};
}

// Every call number with three vectors of arguments that make no allowed call do harm: all bits
// set (no descriptor, address or command is valid), the reader's own id first, and 0 first with
// F_GETFD second (the commands and process ids the filter lets through).
QByteArray TryEveryCall() {
  const pid_t self = ::getpid();
  const std::uint64_t own = static_cast<std::uint32_t>(self);
  const reader::CallArguments vectors[] = {
      {~0ULL, ~0ULL, ~0ULL, ~0ULL, ~0ULL, ~0ULL},
      {own, 0, 0, 0, 0, 0},
      {0, F_GETFD, 0, 0, 0, 0},
  };
  // These end the caller whatever their arguments; the probe's own end shows they work.
  const int ending[] = {SYS_exit, SYS_exit_group, SYS_rt_sigreturn};
  QByteArray lines = QByteArray::number(self) + '\n';
  for (int call = 0; call < kCallNumbers; ++call) {
    if (std::find(std::begin(ending), std::end(ending), call) != std::end(ending)) continue;
    // Numbers no kernel release gave a call may mean something else to a patched kernel.
    char* const name = seccomp_syscall_resolve_num_arch(SCMP_ARCH_NATIVE, call);
    if (name == nullptr) continue;
    std::free(name);
    for (std::size_t v = 0; v < std::size(vectors); ++v) {
      const reader::CallArguments& a = vectors[v];
      errno = 0;
      const long returned = ::syscall(call, a[0], a[1], a[2], a[3], a[4], a[5]);
      lines += QByteArray::number(call) + ' ' + QByteArray::number(static_cast<int>(v)) + ' ' +
               QByteArray::number(returned < 0 ? errno : 0) + '\n';
    }
  }
  return lines;
}

const char* BoundWord(const reader::ConfinementResult& confinement) {
  return confinement.files == reader::FileBound::Landlock ? "landlock" : "private root";
}

int StandIn(const ReaderInvocation& invocation, const reader::ConfinementResult& confinement,
            reader::ReaderChannel& channel) {
  if (g_door.at(0) == "work") return reader::RunMode(invocation, channel);
  if (g_door.at(0) == "exit") ::_exit(std::atoi(g_door.at(1).c_str()));
  if (g_door.at(0) == "linger") {
    // Long enough for the program to look at it from outside.
    timespec start{};
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const auto elapsedMilliseconds = [&] {
      return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    };
    do {
      ::clock_gettime(CLOCK_MONOTONIC, &now);
    } while (elapsedMilliseconds() < 600);
    channel.answer("lingered");
    return 0;
  }
  if (g_door.at(0) == "system-calls") {
    channel.answer(TryEveryCall());
    return 0;
  }
  const Tried tried = Try(invocation);
  channel.answer(QByteArray(BoundWord(confinement)) + '\n' + (tried.opened ? "opened" : "refused") + '\n' +
                 QByteArray::fromStdString(tried.why));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int standIn = 1;
  while (standIn < argc && std::strcmp(argv[standIn], kStandIn) != 0) ++standIn;
  if (standIn + 3 >= argc) return reader::ReaderMain(argc, argv);
  const std::string kernel = argv[standIn + 1];
  const std::string user = argv[standIn + 2];
  if (kernel != "as-is" && !testing_support::PretendTheKernelLacksFileBounds(kernel == "no-landlock-no-namespaces")) {
    return 2;
  }
  if (user == "ordinary" && ::getuid() == 0 && !BecomeOrdinaryUser()) return 2;
  for (int i = standIn + 3; i < argc; ++i) g_door.emplace_back(argv[i]);
  if (g_door.at(0) == "terminal" && !OnATerminal()) return 2;
  argv[standIn] = nullptr;
  return reader::ReaderMain(standIn, argv, StandIn);
}
