#include "reader/system_call_filter.h"

#include "reader/sanitizer_memory_limit.h"

#include <seccomp.h>

#include <fcntl.h>

#include <cstring>
#include <memory>

namespace reader {
namespace {

using platform::reader::ReaderMode;

// Commands and flags are 32-bit numbers: the upper half of the register is not looked at by the
// kernel, so it is not looked at here either.
constexpr std::uint64_t kLow32 = 0xffffffffULL;

constexpr bool kPage = true;
constexpr bool kArchive = true;
constexpr bool kNotPage = false;

// Found by tracing both modes on real pages and archives (names in code pages included), from the
// end of the set-up to the reader's exit, and on its error paths (abort, the memory limit).
const AllowedCall kAllowedCalls[] = {
    // Its pipes, its memory, its end.
    {SCMP_SYS(read), kPage, kArchive},
    {SCMP_SYS(write), kPage, kArchive},
    {SCMP_SYS(writev), kPage, kArchive},  // the C library's last words before an abort
    {SCMP_SYS(close), kPage, kArchive},
    {SCMP_SYS(brk), kPage, kArchive},
    {SCMP_SYS(mmap), kPage, kArchive},
    {SCMP_SYS(munmap), kPage, kArchive},
    {SCMP_SYS(mremap), kPage, kArchive},
    {SCMP_SYS(mprotect), kPage, kArchive},
    {SCMP_SYS(madvise), kPage, kArchive},
    {SCMP_SYS(futex), kPage, kArchive},
    {SCMP_SYS(clock_gettime), kPage, kArchive},
    {SCMP_SYS(exit), kPage, kArchive},
    {SCMP_SYS(exit_group), kPage, kArchive},
    // Signals to itself: abort, and the handlers the C library sets around it.
    {SCMP_SYS(rt_sigreturn), kPage, kArchive},
    {SCMP_SYS(rt_sigprocmask), kPage, kArchive},
    {SCMP_SYS(rt_sigaction), kPage, kArchive},
    {SCMP_SYS(getpid), kPage, kArchive},
    {SCMP_SYS(gettid), kPage, kArchive},
    {SCMP_SYS(tgkill), kPage, kArchive, ArgumentCheck::OwnProcessOnly},
    {SCMP_SYS(kill), kPage, kArchive, ArgumentCheck::OwnProcessOnly},
    // Its own limits only, and never past the hard limits its set-up fixed.
    {SCMP_SYS(prlimit64), kPage, kArchive, ArgumentCheck::OwnProcess},
    // The archive, the folder it unpacks into, and syncing what it wrote there; which paths these
    // reach is the file bound's matter.
    {SCMP_SYS(openat), kNotPage, kArchive},
    {SCMP_SYS(lseek), kNotPage, kArchive},
    {SCMP_SYS(fstat), kNotPage, kArchive},
    {SCMP_SYS(newfstatat), kNotPage, kArchive},
    {SCMP_SYS(statx), kNotPage, kArchive},
    {SCMP_SYS(fcntl), kNotPage, kArchive, ArgumentCheck::Equals, 1, F_GETFD},
    {SCMP_SYS(fcntl), kNotPage, kArchive, ArgumentCheck::Equals, 1, F_GETFL},
    {SCMP_SYS(mkdir), kNotPage, kArchive},
    {SCMP_SYS(mkdirat), kNotPage, kArchive},
    {SCMP_SYS(fdatasync), kNotPage, kArchive},
    {SCMP_SYS(fsync), kNotPage, kArchive},
    {SCMP_SYS(sync_file_range), kNotPage, kArchive},
};

// The address sanitizer's runtime looks at the signal stack whenever a call does not return
// (an exception thrown, a long jump); only its builds allow this.
const AllowedCall kSanitizerCalls[] = {
    {SCMP_SYS(sigaltstack), kPage, kArchive},
};

bool InMode(const AllowedCall& allowed, ReaderMode mode) {
  return mode == ReaderMode::Page ? allowed.page : allowed.archive;
}

template <typename Visit>
void ForEachAllowed(ReaderMode mode, Visit visit) {
  for (const AllowedCall& allowed : kAllowedCalls) {
    if (InMode(allowed, mode)) visit(allowed);
  }
  if (!kSanitizerReservesAddressSpace) return;
  for (const AllowedCall& allowed : kSanitizerCalls) {
    if (InMode(allowed, mode)) visit(allowed);
  }
}

bool Admits(const AllowedCall& allowed, pid_t self, const CallArguments& arguments) {
  const std::uint64_t first = arguments[0] & kLow32;
  const auto own = static_cast<std::uint64_t>(static_cast<std::uint32_t>(self));
  switch (allowed.check) {
    case ArgumentCheck::Any: return true;
    case ArgumentCheck::OwnProcess: return first == 0 || first == own;
    case ArgumentCheck::OwnProcessOnly: return first == own;
    case ArgumentCheck::Equals: return (arguments[allowed.index] & kLow32) == allowed.value;
  }
  return false;
}

// Allows the call when its argument `index`, in its low 32 bits, equals `value`.
int AddMatchingRule(scmp_filter_ctx context, int call, unsigned index, std::uint64_t value) {
  const scmp_arg_cmp matching{index, SCMP_CMP_MASKED_EQ, kLow32, value};
  return seccomp_rule_add_array(context, SCMP_ACT_ALLOW, call, 1, &matching);
}

int AddRule(scmp_filter_ctx context, const AllowedCall& allowed, pid_t self) {
  const auto own = static_cast<scmp_datum_t>(static_cast<std::uint32_t>(self));
  switch (allowed.check) {
    case ArgumentCheck::Any:
      return seccomp_rule_add(context, SCMP_ACT_ALLOW, allowed.call, 0);
    case ArgumentCheck::OwnProcess:
      if (const int added = AddMatchingRule(context, allowed.call, 0, 0); added != 0) return added;
      [[fallthrough]];
    case ArgumentCheck::OwnProcessOnly:
      return AddMatchingRule(context, allowed.call, 0, own);
    case ArgumentCheck::Equals:
      return AddMatchingRule(context, allowed.call, allowed.index, allowed.value);
  }
  return -EINVAL;
}

struct FilterDeleter {
  void operator()(void* filter) const { seccomp_release(filter); }
};

QString Failed(const char* what, int negativeError) {
  return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(-negativeError));
}

}  // namespace

std::span<const AllowedCall> AllowedCalls() { return kAllowedCalls; }

bool FilterAllows(ReaderMode mode, pid_t self, int call, const CallArguments& arguments) {
  bool allows = false;
  ForEachAllowed(mode, [&](const AllowedCall& allowed) {
    if (allowed.call == call && Admits(allowed, self, arguments)) allows = true;
  });
  return allows;
}

QString FilterSystemCalls(ReaderMode mode, pid_t self) {
  const std::unique_ptr<void, FilterDeleter> filter(seccomp_init(SCMP_ACT_ERRNO(kRefusedCallError)));
  if (!filter) return QStringLiteral("seccomp_init failed");
  scmp_filter_ctx context = filter.get();
  if (const int set = seccomp_attr_set(context, SCMP_FLTATR_CTL_TSYNC, 1); set != 0) return Failed("seccomp_attr_set", set);
  if (const int set = seccomp_attr_set(context, SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_KILL_PROCESS); set != 0) {
    return Failed("seccomp_attr_set", set);
  }
  QString failure;
  ForEachAllowed(mode, [&](const AllowedCall& allowed) {
    if (const int added = AddRule(context, allowed, self); added != 0 && failure.isEmpty()) {
      failure = Failed("seccomp_rule_add", added) + QStringLiteral(" (call %1)").arg(allowed.call);
    }
  });
  if (!failure.isEmpty()) return failure;
  if (const int loaded = seccomp_load(context); loaded != 0) return Failed("seccomp_load", loaded);
  return {};
}

}  // namespace reader
