#include "reader/system_call_filter.h"

#include <seccomp.h>

#include <fcntl.h>
#include <linux/sockios.h>
#include <sched.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace reader {
namespace {

// Which calls of a door are refused.
enum class When {
  Always,
  NotSelf,    // the first argument (a process id) is not the reader's own
  Argument,   // argument `index`, masked with `mask`, equals `value`
};

struct Door {
  int call;
  int error;  // what the refused call returns
  When when = When::Always;
  unsigned index = 0;
  std::uint64_t mask = 0;
  std::uint64_t value = 0;
};

// Commands and flags are 32-bit numbers: the upper half of the register is not looked at by the
// kernel, so it is not looked at here either.
constexpr std::uint64_t kLow32 = 0xffffffffULL;

const Door kDoors[] = {
    // Sockets: its pipes are its only channels, so none is made and none is used.
    {SCMP_SYS(socket), EACCES},
    {SCMP_SYS(socketpair), EACCES},
    {SCMP_SYS(connect), EACCES},
    {SCMP_SYS(bind), EACCES},
    {SCMP_SYS(listen), EACCES},
    {SCMP_SYS(accept), EACCES},
    {SCMP_SYS(accept4), EACCES},
    // Programs and processes; threads are clone with CLONE_THREAD.
    {SCMP_SYS(execve), EPERM},
    {SCMP_SYS(execveat), EPERM},
    {SCMP_SYS(fork), EPERM},
    {SCMP_SYS(vfork), EPERM},
    {SCMP_SYS(clone), EPERM, When::Argument, 0, CLONE_THREAD, 0},
    // clone3's flags sit behind a pointer the filter cannot read: the C library falls back to clone.
    {SCMP_SYS(clone3), ENOSYS},
    // Signals go to the reader itself only (abort and raise still work).
    {SCMP_SYS(kill), EPERM, When::NotSelf},
    {SCMP_SYS(tgkill), EPERM, When::NotSelf},
    {SCMP_SYS(rt_sigqueueinfo), EPERM, When::NotSelf},
    {SCMP_SYS(rt_tgsigqueueinfo), EPERM, When::NotSelf},
    {SCMP_SYS(tkill), EPERM},  // names a thread of any process
    {SCMP_SYS(pidfd_open), EPERM},
    {SCMP_SYS(pidfd_send_signal), EPERM},
    {SCMP_SYS(pidfd_getfd), EPERM},
    // A descriptor's owner is sent SIGIO and SIGURG: no other process becomes one.
    {SCMP_SYS(fcntl), EPERM, When::Argument, 1, kLow32, F_SETOWN},
    {SCMP_SYS(fcntl), EPERM, When::Argument, 1, kLow32, F_SETOWN_EX},
    {SCMP_SYS(ioctl), EPERM, When::Argument, 1, kLow32, FIOSETOWN},
    {SCMP_SYS(ioctl), EPERM, When::Argument, 1, kLow32, SIOCSPGRP},
    // Nothing typed into, or read back from, a terminal the reader finds.
    {SCMP_SYS(ioctl), EPERM, When::Argument, 1, kLow32, TIOCSTI},
    {SCMP_SYS(ioctl), EPERM, When::Argument, 1, kLow32, TIOCLINUX},
    // Other processes' memory, and memory shared with them.
    {SCMP_SYS(ptrace), EPERM},
    {SCMP_SYS(process_vm_readv), EPERM},
    {SCMP_SYS(process_vm_writev), EPERM},
    {SCMP_SYS(process_madvise), EPERM},
    {SCMP_SYS(move_pages), EPERM},
    {SCMP_SYS(migrate_pages), EPERM},
    {SCMP_SYS(perf_event_open), EPERM},
    {SCMP_SYS(shmget), EPERM},
    {SCMP_SYS(shmat), EPERM},
    {SCMP_SYS(shmctl), EPERM},
    {SCMP_SYS(msgget), EPERM},
    {SCMP_SYS(msgsnd), EPERM},
    {SCMP_SYS(msgrcv), EPERM},
    {SCMP_SYS(msgctl), EPERM},
    {SCMP_SYS(semget), EPERM},
    {SCMP_SYS(semop), EPERM},
    {SCMP_SYS(semtimedop), EPERM},
    {SCMP_SYS(semctl), EPERM},
    {SCMP_SYS(mq_open), EPERM},
    // The learner's keys.
    {SCMP_SYS(keyctl), EPERM},
    {SCMP_SYS(add_key), EPERM},
    {SCMP_SYS(request_key), EPERM},
    // Mounts and namespaces stay as the set-up left them.
    {SCMP_SYS(mount), EPERM},
    {SCMP_SYS(umount2), EPERM},
    {SCMP_SYS(pivot_root), EPERM},
    {SCMP_SYS(chroot), EPERM},
    {SCMP_SYS(unshare), EPERM},
    {SCMP_SYS(setns), EPERM},
    {SCMP_SYS(open_tree), EPERM},
    {SCMP_SYS(move_mount), EPERM},
    {SCMP_SYS(fsopen), EPERM},
    {SCMP_SYS(fsconfig), EPERM},
    {SCMP_SYS(fsmount), EPERM},
    {SCMP_SYS(fspick), EPERM},
    {SCMP_SYS(mount_setattr), EPERM},
    {SCMP_SYS(open_by_handle_at), EPERM},
    // Ways around the rest: asynchronous calls the filter never sees, programs run in the kernel.
    {SCMP_SYS(io_uring_setup), EPERM},
    {SCMP_SYS(io_uring_enter), EPERM},
    {SCMP_SYS(io_uring_register), EPERM},
    {SCMP_SYS(bpf), EPERM},
    {SCMP_SYS(userfaultfd), EPERM},
};

// A reader given no folder writes nothing at all: no file opened for writing, made, removed,
// renamed, linked or changed, whatever the kernel offers besides (this is its only bound on writes
// where there is neither Landlock nor a private root).
constexpr std::uint64_t kOpenForWriting[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND};
const int kPathChanges[] = {
    SCMP_SYS(creat),      SCMP_SYS(rename),       SCMP_SYS(renameat),    SCMP_SYS(renameat2),  SCMP_SYS(unlink),
    SCMP_SYS(unlinkat),   SCMP_SYS(rmdir),        SCMP_SYS(mkdir),       SCMP_SYS(mkdirat),    SCMP_SYS(link),
    SCMP_SYS(linkat),     SCMP_SYS(symlink),      SCMP_SYS(symlinkat),   SCMP_SYS(mknod),      SCMP_SYS(mknodat),
    SCMP_SYS(truncate),   SCMP_SYS(chmod),        SCMP_SYS(fchmodat),    SCMP_SYS(chown),      SCMP_SYS(lchown),
    SCMP_SYS(fchownat),   SCMP_SYS(utime),        SCMP_SYS(utimes),      SCMP_SYS(utimensat),  SCMP_SYS(futimesat),
    SCMP_SYS(setxattr),   SCMP_SYS(lsetxattr),    SCMP_SYS(removexattr), SCMP_SYS(lremovexattr),
    SCMP_SYS(openat2),  // its flags sit behind a pointer: the C library opens with openat
};

int AddWriteDoors(scmp_filter_ctx context) {
  const std::uint32_t refused = SCMP_ACT_ERRNO(EACCES);
  for (const std::uint64_t flag : kOpenForWriting) {
    const scmp_arg_cmp openFlags{1, SCMP_CMP_MASKED_EQ, flag, flag};
    const scmp_arg_cmp openatFlags{2, SCMP_CMP_MASKED_EQ, flag, flag};
    if (const int added = seccomp_rule_add_array(context, refused, SCMP_SYS(open), 1, &openFlags); added != 0) {
      return added;
    }
    if (const int added = seccomp_rule_add_array(context, refused, SCMP_SYS(openat), 1, &openatFlags); added != 0) {
      return added;
    }
  }
  for (const int call : kPathChanges) {
    if (const int added = seccomp_rule_add(context, refused, call, 0); added != 0) return added;
  }
  return 0;
}

struct FilterDeleter {
  void operator()(void* filter) const { seccomp_release(filter); }
};

int AddDoor(scmp_filter_ctx context, const Door& door, pid_t self) {
  const std::uint32_t refused = SCMP_ACT_ERRNO(static_cast<std::uint32_t>(door.error));
  switch (door.when) {
    case When::Always:
      return seccomp_rule_add(context, refused, door.call, 0);
    case When::NotSelf: {
      const scmp_arg_cmp other{0, SCMP_CMP_NE, static_cast<scmp_datum_t>(self), 0};
      return seccomp_rule_add_array(context, refused, door.call, 1, &other);
    }
    case When::Argument: {
      const scmp_arg_cmp matching{door.index, SCMP_CMP_MASKED_EQ, door.mask, door.value};
      return seccomp_rule_add_array(context, refused, door.call, 1, &matching);
    }
  }
  return -EINVAL;
}

}  // namespace

QString FilterSystemCalls(pid_t self, bool writesNothing) {
  const std::unique_ptr<void, FilterDeleter> filter(seccomp_init(SCMP_ACT_ALLOW));
  if (!filter) return QStringLiteral("seccomp_init failed");
  scmp_filter_ctx context = filter.get();
  if (const int set = seccomp_attr_set(context, SCMP_FLTATR_CTL_TSYNC, 1); set != 0) {
    return QStringLiteral("seccomp_attr_set: ") + QString::fromLocal8Bit(std::strerror(-set));
  }
  // Every system call passes the filter: a tree of the calls rather than a list of them.
  seccomp_attr_set(context, SCMP_FLTATR_CTL_OPTIMIZE, 2);
  for (const Door& door : kDoors) {
    if (const int added = AddDoor(context, door, self); added != 0) {
      return QStringLiteral("seccomp_rule_add (call %1): ").arg(door.call) + QString::fromLocal8Bit(std::strerror(-added));
    }
  }
  if (writesNothing) {
    if (const int added = AddWriteDoors(context); added != 0) {
      return QStringLiteral("seccomp_rule_add (writes): ") + QString::fromLocal8Bit(std::strerror(-added));
    }
  }
  if (const int loaded = seccomp_load(context); loaded != 0) {
    return QStringLiteral("seccomp_load: ") + QString::fromLocal8Bit(std::strerror(-loaded));
  }
  return {};
}

}  // namespace reader
