#include "reader/confinement.h"

#include "platform/reader/reader_wire.h"
#include "reader/landlock_writes.h"
#include "reader/private_root.h"
#include "reader/sanitizer_memory_limit.h"
#include "reader/system_call_filter.h"

#if LEXORN_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#include <linux/close_range.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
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
  WriteBound bound;
  const char* word;
};
constexpr BoundWord kBoundWords[] = {
    {WriteBound::Landlock, "landlock"},
    {WriteBound::PrivateRoot, "private root"},
    {WriteBound::SystemCallFilter, "system-call filter"},
    {WriteBound::Nothing, platform::reader::kWritesUnbounded},
};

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

// Landlock where the kernel has it, else a private root, else (given no folder) the system-call
// filter alone. A failure is returned; that nothing bounds the writes is noted in `result`.
QString BoundWrites(const ConfinementPlaces& places, ConfinementResult& result) {
  result.landlockAbi = LandlockAbi();
  if (result.landlockAbi > 0) {
    result.writes = WriteBound::Landlock;
    return RestrictWritesWithLandlock(result.landlockAbi, places.writableFolder);
  }
  const PrivateRootResult root = EnterPrivateRoot(places.writableFolder, places.readableFiles);
  switch (root.where) {
    case PrivateRoot::Entered:
      result.writes = WriteBound::PrivateRoot;
      return {};
    case PrivateRoot::Stayed:
      if (places.writableFolder.isEmpty()) {
        result.writes = WriteBound::SystemCallFilter;
        return {};
      }
      result.writes = WriteBound::Nothing;
      result.unbounded = QStringLiteral("no Landlock, no private root (%1)").arg(root.why);
      return {};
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
  result.failure = CloseInheritedDescriptors();
  if (!result.failure.isEmpty()) return result;
  if (::clearenv() != 0) {
    result.failure = QStringLiteral("clearenv failed");
    return result;
  }
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    result.failure = SystemWords("no_new_privs", errno);
    return result;
  }
  result.failure = BoundWrites(places, result);
  if (result.failure.isEmpty()) result.failure = FilterSystemCalls(::getpid(), places.writableFolder.isEmpty());
  if (result.failure.isEmpty()) result.failure = SetLimits(limits);
  result.confined = result.failure.isEmpty();
  return result;
}

QByteArray WriteBoundLine(const ConfinementResult& confinement) {
  QByteArray line = platform::reader::kWritesBoundBy;
  for (const BoundWord& word : kBoundWords) {
    if (word.bound == confinement.writes) line += word.word;
  }
  if (!confinement.unbounded.isEmpty()) line += ": " + confinement.unbounded.toUtf8();
  return line + '\n';
}

}  // namespace reader
