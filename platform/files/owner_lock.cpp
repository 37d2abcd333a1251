#include "platform/files/owner_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace platform {
namespace {

// The name still leads to the entry open on `fd` (not removed, not replaced by another).
bool NameHolds(int fd, const QByteArray& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_nlink > 0 &&
         open.st_ino == named.st_ino && open.st_dev == named.st_dev;
}

int LockWithoutWaiting(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

bool TakeOwnerLock(int fd, const QByteArray& path) {
  const int error = LockWithoutWaiting(fd);
  // A file system without locks (some network mounts) lets the entry be made unlocked: no start
  // can take its lock either, so none ever settles it (OwnerLockProbe says Unknown).
  if (error == EWOULDBLOCK) return false;
  return NameHolds(fd, path);
}

OwnerLockProbe::OwnerLockProbe(const QByteArray& path) {
  // Read-only is enough for flock; a file without read permission for its owner is left alone.
  // O_NONBLOCK: a FIFO put in the entry's place never holds the start up.
  fd_ = FileDescriptor(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd_.valid()) return;
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))) return;
  const int error = LockWithoutWaiting(fd_.get());
  if (error == EWOULDBLOCK) {
    liveness_ = Liveness::Live;
  } else if (error == 0 && NameHolds(fd_.get(), path)) {
    liveness_ = Liveness::Dead;
  }
}

}  // namespace platform
