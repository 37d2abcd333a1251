#include "reader/confinement.h"

#include "platform/reader/reader_wire.h"
#include "reader/capabilities.h"
#include "reader/landlock_files.h"
#include "reader/private_root.h"
#include "reader/sanitizer_memory_limit.h"
#include "reader/system_call_filter.h"

#if LEXORN_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace reader {
namespace {

QString SystemWords(const char* what, int error) {
  return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

struct BoundWord {
  FileBound bound;
  const char* word;
};
constexpr BoundWord kBoundWords[] = {
    {FileBound::Landlock, "landlock"},
    {FileBound::PrivateRoot, "private root"},
};

// A session of its own leaves the terminal of the one it was started in: no terminal signal
// stops it, and no terminal is its to change. A process that leads its process group (started
// by a shell's job control) cannot start a session; it lets go of the terminal instead.
QString LeaveTerminal(bool readsStandardInput) {
  if (::setsid() < 0) {
    const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal >= 0) {
      ::ioctl(terminal, TIOCNOTTY);
      ::close(terminal);
    }
  }
  const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nothing < 0) return SystemWords("/dev/null", errno);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    const bool replace = ::isatty(fd) != 0 || (fd == STDIN_FILENO && !readsStandardInput);
    if (replace && ::dup2(nothing, fd) < 0) {
      const int error = errno;
      ::close(nothing);
      return SystemWords("dup2", error);
    }
  }
  ::close(nothing);
  const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal >= 0) {
    ::close(terminal);
    return QStringLiteral("the terminal it was started from is still its own");
  }
  return {};
}

// Standard input, output and error are the reader's pipes; whatever else it was handed (an X
// connection, a bus, the program's files) is closed before anything could use it.
QString CloseInheritedDescriptors() {
  if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return {};
  if (errno != ENOSYS) return SystemWords("close_range", errno);
  const long open = ::sysconf(_SC_OPEN_MAX);  // kernels before 5.9
  for (long fd = 3; fd < open; ++fd) ::close(static_cast<int>(fd));
  return {};
}

struct Limit {
  int resource;
  rlim_t soft;
  rlim_t hard;
};

QString SetLimits(const platform::reader::ReaderLimits& limits) {
  const auto cpu = static_cast<rlim_t>(limits.cpuSeconds);
  // SIGXCPU at the soft limit; SIGKILL a second later should the signal be caught or ignored.
  const Limit table[] = {
      {RLIMIT_CORE, 0, 0},
      {RLIMIT_CPU, cpu, cpu + 1},
      {RLIMIT_FSIZE, static_cast<rlim_t>(limits.fileBytes), static_cast<rlim_t>(limits.fileBytes)},
      {RLIMIT_NOFILE, static_cast<rlim_t>(limits.openFiles), static_cast<rlim_t>(limits.openFiles)},
  };
  for (const Limit& limit : table) {
    const rlimit value{limit.soft, limit.hard};
    if (::setrlimit(limit.resource, &value) != 0) return SystemWords("setrlimit", errno);
  }
  if (kSanitizerReservesAddressSpace) {
    LimitSanitizerHeap(limits.memoryBytes);
    return {};
  }
  const rlimit memory{static_cast<rlim_t>(limits.memoryBytes), static_cast<rlim_t>(limits.memoryBytes)};
  if (::setrlimit(RLIMIT_AS, &memory) != 0) return SystemWords("setrlimit", errno);
  return {};
}

// Landlock where the kernel has it, else a private root. A failure is returned; that the system
// offers neither is noted in `result`.
QString BoundFiles(const ConfinementPlaces& places, ConfinementResult& result) {
  result.landlockAbi = LandlockAbi();
  if (result.landlockAbi > 0) {
    result.files = FileBound::Landlock;
    return RestrictFilesWithLandlock(result.landlockAbi, places.readableFiles, places.writableFolder);
  }
  const PrivateRootResult root = EnterPrivateRoot(places.writableFolder, places.readableFiles);
  switch (root.where) {
    case PrivateRoot::Entered:
      result.files = FileBound::PrivateRoot;
      return {};
    case PrivateRoot::Stayed:
      result.noFileBound = true;
      return QStringLiteral("the system has neither Landlock nor user namespaces for a private root (%1)").arg(root.why);
    case PrivateRoot::Failed:
      break;
  }
  return root.why;
}

}  // namespace

ConfinementResult Confine(const platform::reader::ReaderLimits& limits, const ConfinementPlaces& places) {
  ConfinementResult result;
#if LEXORN_ADDRESS_SANITIZER
  // The leak check stops the process with a helper process and ptrace, which the confinement
  // forbids: it runs now, once, instead of at exit.
  __lsan_do_leak_check();
#endif
  result.failure = LeaveTerminal(places.readsStandardInput);
  if (result.failure.isEmpty()) result.failure = CloseInheritedDescriptors();
  if (!result.failure.isEmpty()) return result;
  if (::clearenv() != 0) {
    result.failure = QStringLiteral("clearenv failed");
    return result;
  }
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    result.failure = SystemWords("no_new_privs", errno);
    return result;
  }
  result.failure = BoundFiles(places, result);
  if (result.failure.isEmpty()) result.failure = QString::fromLocal8Bit(DropCapabilities());
  if (result.failure.isEmpty()) result.failure = SetLimits(limits);
  if (result.failure.isEmpty()) result.failure = FilterSystemCalls(places.mode, ::getpid());
  result.confined = result.failure.isEmpty();
  return result;
}

QByteArray FileBoundLine(const ConfinementResult& confinement) {
  QByteArray line = platform::reader::kFilesBoundBy;
  for (const BoundWord& word : kBoundWords) {
    if (word.bound == confinement.files) line += word.word;
  }
  return line + '\n';
}

}  // namespace reader
