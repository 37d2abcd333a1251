#include "platform/files/checked_replace.h"

#include "platform/files/disk_sync.h"
#include "platform/files/read_lease.h"
#include "platform/files/safe_write.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::function<void()>& SwapSeam() {
  static std::function<void()> seam;
  return seam;
}

void SetReason(QString* reason, const QString& text) {
  if (reason != nullptr) *reason = text;
}

// The name leads to the entry `entry` describes. Both names are in one folder and the entry is held
// open here (the staged file by its owner lock, the old file by HeldFile), so its inode number
// cannot pass to another file meanwhile: the number alone proves it is the same file.
bool NameHolds(const QByteArray& name, const struct stat& entry) {
  struct stat named {};
  return ::lstat(name.constData(), &named) == 0 && named.st_ino == entry.st_ino;
}

// The file about to be replaced, open for reading (which breaks no lease) and under the owner lock
// a temporary file of the program holds, for as long as this lives: once the exchange has put it at
// the temporary name, a start meanwhile leaves it alone. Not valid when nothing regular is at the
// name, it cannot be opened, or another program holds a lock on it.
struct HeldFile {
  FileDescriptor fd;
  struct stat info {};
};

HeldFile HoldOldFile(const QByteArray& targetName) {
  HeldFile held;
  held.fd = FileDescriptor(::open(targetName.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!held.fd.valid()) return held;
  int locked = -1;
  if (::fstat(held.fd.get(), &held.info) == 0 && S_ISREG(held.info.st_mode)) {
    do {
      locked = ::flock(held.fd.get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
  }
  if (locked != 0) held.fd.close();
  return held;
}

bool Exchange(const QByteArray& first, const QByteArray& second) {
  return ::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0;
}

bool ExchangeUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

enum class Swap {
  Done,         // the new file is at the name, the old one at the temporary name
  PutBack,      // someone came in: the old file (or the one renamed in) is back at the name
  Unsupported,  // no exchange on this file system: nothing moved
  Failed,       // the exchange failed otherwise (errno): nothing moved
};

// Exchanges the staged file with the file at the name, then checks that what left the name is the
// old file held, with its lease (when the kernel could grant one) unbroken: nobody opened it for
// writing or truncated it since the check. Otherwise exchanges back.
Swap ExchangeChecked(const QByteArray& stagingName, const QByteArray& targetName, const HeldFile& old,
                     const ReadLease& lease) {
  if (!Exchange(stagingName, targetName)) return ExchangeUnsupported(errno) ? Swap::Unsupported : Swap::Failed;
  const std::optional<FileVersion> leftName = VersionOfFile(QFile::decodeName(stagingName));
  const bool oldFileLeft = NameHolds(stagingName, old.info);
  const bool noWriterCameIn = lease.state() != WriterState::None || (leftName && lease.holdsFor(*leftName));
  if (oldFileLeft && noWriterCameIn) return Swap::Done;
  // Should the file system refuse the same exchange a moment later, the replace stands, as a
  // rename would have left it.
  return Exchange(stagingName, targetName) ? Swap::PutBack : Swap::Done;
}

}  // namespace

void SetSwapSeamForTesting(std::function<void()> seam) { SwapSeam() = std::move(seam); }

ReplaceResult ReplaceFileUnlessChanged(const QString& path, QByteArrayView bytes, const std::function<bool()>& unchanged,
                                       FileVersion* written, QString* reason) {
  if (path.isEmpty()) {
    SetReason(reason, SystemErrorText(ENOENT));
    return ReplaceResult::Failed;
  }
  const QString target = ResolvedWriteTarget(path);
  const QByteArray targetName = QFile::encodeName(target);
  struct stat old {};
  bool exists = false;
  if (!CheckWriteTarget(targetName, &old, &exists, reason)) return ReplaceResult::Failed;

  // The staging file is the safe writer's own temporary file (one temporary name, made for the
  // target's name), so a run that dies before the swap leaves nothing the next start does not
  // clear away. Its owner lock is held until the end: the check below may wait for a long time.
  const WrittenBeside staging = WriteBesideTarget(target, bytes, exists ? &old : nullptr, reason);
  const QByteArray& stagingName = staging.name;
  if (stagingName.isEmpty()) return ReplaceResult::Failed;
  const auto fail = [&](int error) {
    ::unlink(stagingName.constData());
    SetReason(reason, SystemErrorText(error));
    return ReplaceResult::Failed;
  };
  struct stat stagedEntry {};
  if (::fstat(staging.lock.get(), &stagedEntry) != 0) return fail(errno);
  const std::optional<FileVersion> staged = VersionOfFile(QFile::decodeName(stagingName));
  if (!staged) return fail(errno);

  // Asked right before the check and held across the swap: from here on a writer's open of the
  // file breaks it (and waits until it is given back, when this function returns).
  const ReadLease lease(target);
  if (lease.state() == WriterState::Writing || !unchanged()) {
    ::unlink(stagingName.constData());
    return ReplaceResult::ChangedMeanwhile;
  }
  const HeldFile held = HoldOldFile(targetName);
  if (SwapSeam()) SwapSeam()();

  bool swapped = false;
  if (held.fd.valid()) {
    switch (ExchangeChecked(stagingName, targetName, held, lease)) {
      case Swap::Done:
        // The old file goes only while the temporary name verifiably still holds it.
        if (NameHolds(stagingName, held.info)) ::unlink(stagingName.constData());
        swapped = true;
        break;
      case Swap::PutBack:
        if (NameHolds(stagingName, stagedEntry)) ::unlink(stagingName.constData());
        return ReplaceResult::ChangedMeanwhile;
      case Swap::Failed: return fail(errno);
      case Swap::Unsupported: break;
    }
  }
  if (!swapped && ::rename(stagingName.constData(), targetName.constData()) != 0) return fail(errno);
  SyncFolderToDisk(QFileInfo(target).absolutePath());
  if (written != nullptr) {
    // The swap moves the change time; when someone replaced the file again at once, what was
    // put in place is still the staged file.
    const std::optional<FileVersion> now = VersionOfFile(target);
    *written = now && now->inode == staged->inode && now->device == staged->device ? *now : *staged;
  }
  return ReplaceResult::Replaced;
}

}  // namespace platform
