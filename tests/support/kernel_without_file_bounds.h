#pragma once
// Makes the calling process, and every process it starts from then on (the reader among them),
// look like it runs on a kernel without Landlock, and optionally without unprivileged user
// namespaces: those calls fail as such a kernel fails them. The reader's own filter comes on top.
// A seccomp filter cannot be taken off: only a process of its own (a child test, the reader's test
// build) makes itself such a kernel.

#include <seccomp.h>

#include <sys/prctl.h>

#include <memory>

namespace testing_support {

inline bool PretendTheKernelLacksFileBounds(bool namespacesToo) {
  struct FilterDeleter {
    void operator()(void* filter) const { seccomp_release(filter); }
  };
  const std::unique_ptr<void, FilterDeleter> filter(seccomp_init(SCMP_ACT_ALLOW));
  if (!filter || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  for (const int call : {SCMP_SYS(landlock_create_ruleset), SCMP_SYS(landlock_add_rule), SCMP_SYS(landlock_restrict_self)}) {
    if (seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(ENOSYS), call, 0) != 0) return false;
  }
  if (namespacesToo && seccomp_rule_add(filter.get(), SCMP_ACT_ERRNO(EPERM), SCMP_SYS(unshare), 0) != 0) return false;
  return seccomp_load(filter.get()) == 0;
}

}  // namespace testing_support
