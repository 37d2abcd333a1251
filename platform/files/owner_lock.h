#pragma once
// Whether the process that made one of the program's temporary entries (a file being written, a
// download, a private folder with a replacement in it) is still at work on it, as the kernel
// knows it: the maker holds an exclusive flock on the entry for as long as it works on it, and the
// kernel drops that lock when the process ends, however it ends (a kill, a crash). Whoever wants
// to settle the entry takes the same lock without waiting: held means a live owner (on this
// machine, or through the file system's locks on another), free means nobody will come back to
// it, and while the taker holds it nobody else settles or resumes it. A process id in a name
// says nothing of this: ids are reused after a reboot and by any other program.

#include "platform/files/file_descriptor.h"

#include <QByteArray>

namespace platform {

// Takes the owner's lock on an entry just made (`fd` open on it, `path` its name) and checks that
// the name still holds that entry: between the making and the lock, a start that found it free
// may have settled it away. False: give the entry up and make another. On a file system that
// refuses locks the entry stays unlocked, and no start ever settles it.
bool TakeOwnerLock(int fd, const QByteArray& path);

enum class Liveness {
  Live,     // its owner's lock is held: leave it alone
  Dead,     // the lock is ours now: settle the entry, then let the lock go
  Unknown,  // it cannot be opened or locked (gone meanwhile, unreadable, locks refused): leave it
};

// The owner's lock of an existing entry, taken without waiting. While this object lives and
// liveness() is Dead, the entry is the holder's to settle.
class OwnerLockProbe {
 public:
  // `path` names a regular file or a folder; a symbolic link is never followed.
  explicit OwnerLockProbe(const QByteArray& path);
  Liveness liveness() const { return liveness_; }

 private:
  FileDescriptor fd_;
  Liveness liveness_ = Liveness::Unknown;
};

}  // namespace platform
