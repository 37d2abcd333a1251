#include "platform/files/private_folder.h"

#include "platform/files/disk_sync.h"
#include "platform/files/own_temporary_names.h"
#include "platform/files/owner_lock.h"
#include "platform/files/replace_journal.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool IsOwned(const QByteArray& path, bool folder) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0 && info.st_uid == ::geteuid() &&
         (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
}

}  // namespace

const QStringList& PreparedSubfolders() {
  static const QStringList names{QStringLiteral("downloads"), QStringLiteral("files")};
  return names;
}

bool IsPrivateFolderLayout(const QByteArray& path) {
  if (!IsOwned(path, true)) return false;
  const QStringList inside = QDir(QFile::decodeName(path))
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : inside) {
    const QByteArray entry = path + '/' + QFile::encodeName(name);
    const bool journal = name == ReplaceJournalName() || name == UnwrittenJournalName();
    const bool subfolder = PreparedSubfolders().contains(name);
    // Another entry (a file manager's `.DS_Store`) does not make the folder someone else's; it is
    // never deleted.
    if ((journal || subfolder) && !IsOwned(entry, subfolder)) return false;
  }
  return true;
}

PrivateFolder::PrivateFolder(const QString& parent) {
  QString base = parent;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  for (int attempt = 0; attempt < 16; ++attempt) {
    const QByteArray name = QFile::encodeName(base + NewTemporaryName(PrivateFolderBaseName(), TemporaryKind::Unpack));
    // Readable by this user only, whatever the umask, where the file system keeps the bits.
    if (::mkdir(name.constData(), 0700) != 0) {
      errorNumber_ = errno;
      if (errorNumber_ != EEXIST) break;
      continue;
    }
    static_cast<void>(::chmod(name.constData(), 0700));
    FileDescriptor folder(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.valid() && TakeOwnerLock(folder.get(), name)) {
      lock_ = std::move(folder);
      path_ = QFile::decodeName(name) + QLatin1Char('/');
      errorNumber_ = 0;
      return;
    }
    // A start took the empty folder for a dead one meanwhile, or the file system refuses locks.
    errorNumber_ = folder.valid() ? (errno != 0 ? errno : EAGAIN) : errno;
    ::rmdir(name.constData());
    if (!folder.valid()) break;
  }
  error_ = SystemErrorText(errorNumber_);
}

PrivateFolder::~PrivateFolder() {
  if (path_.isEmpty()) return;
  struct stat journal {};
  if (::lstat(QFile::encodeName(path_ + ReplaceJournalName()).constData(), &journal) == 0) return;
  // Removed while the lock is held, so no start settles it at the same time.
  std::error_code ignored;
  std::filesystem::remove_all(QFile::encodeName(path_).toStdString(), ignored);
}

}  // namespace platform
