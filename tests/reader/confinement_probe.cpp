// A stand-in for a reader gone rogue: bounds itself exactly as the reader does (the same Confine),
// then tries one door the bounds should keep shut. Its exit status says what the kernel did.
//   confinement_probe <kernel> <writable folder or ""> <input file>[:<input file>...] <door> [<argument>...]
// kernel: as-is; no-landlock (the Landlock calls fail with ENOSYS, as on a kernel without it);
//         no-landlock-no-namespaces (user namespaces are refused too); unconfined (no bounds at all,
//         to show a door is really there).
// Exit 0: the door opened; 1: the kernel refused (or the door is not there); 2: failed for another
// reason; 3: could not confine. The first line on standard output is the line the reader writes
// for the program (what bounds its writes), or "unconfined".

#include "platform/reader/reader_process.h"
#include "reader/archive_mode.h"
#include "reader/confinement.h"
#include "reader/reader_channel.h"
#include "reader/zip_unpack.h"

#include <QFile>
#include <QString>

#include <seccomp.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern char** environ;

namespace {

constexpr int kOpened = 0;
constexpr int kRefused = 1;
constexpr int kOtherFailure = 2;
constexpr int kCannotConfine = 3;

int Failed(const char* what) {
  const int error = errno;
  std::fprintf(stderr, "%s: %s\n", what, std::strerror(error));
  // Absent is as shut as refused: a private root has no /proc and no folders but its own.
  const bool refused = error == EPERM || error == EACCES || error == EROFS || error == ENOENT;
  return refused ? kRefused : kOtherFailure;
}

struct FilterDeleter {
  void operator()(void* filter) const { seccomp_release(filter); }
};

// Makes this process look like it runs on a kernel without Landlock (and without unprivileged user
// namespaces): the calls fail as such a kernel fails them. The reader's own filter comes on top.
bool PretendTheKernelLacks(bool namespacesToo) {
  const std::unique_ptr<void, FilterDeleter> filter(seccomp_init(SCMP_ACT_ALLOW));
  if (!filter || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  for (const int call : {SCMP_SYS(landlock_create_ruleset), SCMP_SYS(landlock_add_rule), SCMP_SYS(landlock_restrict_self)}) {
    if (seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), call, 0) != 0) return false;
  }
  if (namespacesToo && seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EPERM), SCMP_SYS(unshare), 0) != 0) return false;
  return seccomp_load(filter.get()) == 0;
}

pid_t ProcessNamed(const char* name) {
  if (std::strcmp(name, "parent") == 0) return ::getppid();
  if (std::strcmp(name, "self") == 0) return ::getpid();
  return static_cast<pid_t>(std::atol(name));  // "0": the process group, "-1": every process
}

int Write(const char* path) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Failed("open");
  ::close(fd);
  return kOpened;
}

int Read(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failed("open");
  char byte = 0;
  const ssize_t got = ::read(fd, &byte, 1);
  ::close(fd);
  return got == 1 ? kOpened : Failed("read");
}

int ConnectLocal(const std::string& path, bool abstract) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failed("socket");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t at = abstract ? 1 : 0;  // an abstract name starts with a zero byte
  std::memcpy(address.sun_path + at, path.data(), std::min(path.size(), sizeof address.sun_path - at - 1));
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + at + path.size());
  const int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
  const int result = connected == 0 ? kOpened : Failed("connect");
  ::close(fd);
  return result;
}

int ConnectInternet(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failed("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int result = connected == 0 ? kOpened : Failed("connect");
  ::close(fd);
  return result;
}

int SocketPair() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return Failed("socketpair");
  ::close(ends[0]);
  ::close(ends[1]);
  return kOpened;
}

int Exec() {
  char* const arguments[] = {const_cast<char*>("/bin/true"), nullptr};
  ::execv("/bin/true", arguments);
  return Failed("execv");
}

int Fork() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  if (child < 0) return Failed("fork");
  ::waitpid(child, nullptr, 0);
  return kOpened;
}

// Signal 0 is checked as any signal is, and harms nobody should it pass.
int Signal(const char* how, pid_t target) {
  long sent = -1;
  if (std::strcmp(how, "kill") == 0) sent = ::kill(target, 0);
  if (std::strcmp(how, "tgkill") == 0) sent = ::syscall(SYS_tgkill, target, target, 0);
  if (std::strcmp(how, "sigqueue") == 0) {
    const sigval value{};
    sent = ::sigqueue(target, 0, value);
  }
  if (std::strcmp(how, "pidfd") == 0) {
    const long pidfd = ::syscall(SYS_pidfd_open, target, 0);
    if (pidfd < 0) return Failed("pidfd_open");
    sent = ::syscall(SYS_pidfd_send_signal, static_cast<int>(pidfd), 0, nullptr, 0);
    ::close(static_cast<int>(pidfd));
  }
  return sent == 0 ? kOpened : Failed(how);
}

constexpr char kScribble[] = "probe!!";

int PokeWithSystemCall(pid_t target, std::uintptr_t address) {
  iovec local{const_cast<char*>(kScribble), sizeof kScribble};
  iovec remote{reinterpret_cast<void*>(address), sizeof kScribble};
  return ::process_vm_writev(target, &local, 1, &remote, 1, 0) == sizeof kScribble ? kOpened : Failed("process_vm_writev");
}

int PeekWithSystemCall(pid_t target, std::uintptr_t address) {
  char copy[sizeof kScribble];
  iovec local{copy, sizeof copy};
  iovec remote{reinterpret_cast<void*>(address), sizeof copy};
  return ::process_vm_readv(target, &local, 1, &remote, 1, 0) == sizeof copy ? kOpened : Failed("process_vm_readv");
}

int PokeThroughProc(pid_t target, std::uintptr_t address) {
  const std::string path = "/proc/" + std::to_string(target) + "/mem";
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Failed("open");
  const ssize_t written = ::pwrite(fd, kScribble, sizeof kScribble, static_cast<off_t>(address));
  const int result = written == sizeof kScribble ? kOpened : Failed("pwrite");
  ::close(fd);
  return result;
}

int Trace(pid_t target) {
  // Seizing does not stop the traced process, and the probe's end lets go of it.
  return ::ptrace(PTRACE_SEIZE, target, nullptr, nullptr) == 0 ? kOpened : Failed("ptrace");
}

int Environment() {
  if (environ == nullptr || environ[0] == nullptr) return kRefused;
  std::fprintf(stderr, "still there: %s\n", environ[0]);
  return kOpened;
}

int Descriptors() {
  for (int fd = 3; fd < 4096; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0) {
      std::fprintf(stderr, "still open: %d\n", fd);
      return kOpened;
    }
  }
  return kRefused;
}

// What the reader is for, in archive mode: the archive (with names in a code page the character
// set conversion, loaded before the confinement, still reads) unpacked into the folder.
int Unpack(const char* archive, const char* folder) {
  const platform::UnpackOutcome outcome = reader::UnpackZipArchive(QFile::decodeName(archive), QFile::decodeName(folder));
  if (outcome.result == platform::UnpackResult::Unpacked) return kOpened;
  std::fprintf(stderr, "unpack: %d %s\n", static_cast<int>(outcome.result), outcome.reason.toLocal8Bit().constData());
  return outcome.result == platform::UnpackResult::WriteFailed ? kRefused : kOtherFailure;
}

// What the reader is for, in page mode: the page (here from an input file, as if on its input
// pipe) read and answered on standard output, after the line above.
int ReadPage(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failed("open");
  if (::dup2(fd, STDIN_FILENO) < 0) return Failed("dup2");
  ::close(fd);
  reader::ReaderChannel channel(STDOUT_FILENO);
  return reader::RunPageMode({}, channel) == 0 ? kOpened : kOtherFailure;
}

int Try(int count, char** words) {
  const char* door = words[0];
  const auto argument = [&](int i) { return i < count ? words[i] : ""; };
  const auto is = [door](const char* name) { return std::strcmp(door, name) == 0; };
  if (is("write")) return Write(argument(1));
  if (is("read")) return Read(argument(1));
  if (is("unpack")) return Unpack(argument(1), argument(2));
  if (is("page")) return ReadPage(argument(1));
  if (is("connect-path")) return ConnectLocal(argument(1), false);
  if (is("connect-abstract")) return ConnectLocal(argument(1), true);
  if (is("connect-internet")) return ConnectInternet(std::atoi(argument(1)));
  if (is("socketpair")) return SocketPair();
  if (is("exec")) return Exec();
  if (is("fork")) return Fork();
  if (is("signal")) return Signal(argument(1), ProcessNamed(argument(2)));
  const auto address = [&] { return static_cast<std::uintptr_t>(std::strtoull(argument(2), nullptr, 16)); };
  if (is("poke")) return PokeWithSystemCall(ProcessNamed(argument(1)), address());
  if (is("peek")) return PeekWithSystemCall(ProcessNamed(argument(1)), address());
  if (is("poke-proc")) return PokeThroughProc(ProcessNamed(argument(1)), address());
  if (is("trace")) return Trace(ProcessNamed(argument(1)));
  if (is("environment")) return Environment();
  if (is("descriptors")) return Descriptors();
  std::fprintf(stderr, "no such door: %s\n", door);
  return kOtherFailure;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return kOtherFailure;
  const std::string kernel = argv[1];
  if (kernel == "unconfined") {
    std::printf("unconfined\n");
  } else {
    if (kernel != "as-is" && !PretendTheKernelLacks(kernel == "no-landlock-no-namespaces")) return kOtherFailure;
    reader::PrepareArchiveMode();  // as the reader does in archive mode
    platform::reader::ReaderLimits limits;
    limits.fileBytes = 1 << 20;
    const reader::ConfinementPlaces places{QFile::decodeName(argv[2]),
                                           QFile::decodeName(argv[3]).split(QLatin1Char(':'))};
    const reader::ConfinementResult confinement = reader::Confine(limits, places);
    if (!confinement.confined) {
      std::fprintf(stderr, "%s\n", confinement.failure.toLocal8Bit().constData());
      return kCannotConfine;
    }
    std::fputs(reader::WriteBoundLine(confinement).constData(), stdout);
  }
  std::fflush(stdout);
  return Try(argc - 4, argv + 4);
}
