/*
 * Builds the folder on the asked file system: a tmpfs made by SmallFileSystem(1024), a bindfs
 * mount over the local library folder, or otherwise that folder itself. A failed mount leaves
 * folder_ empty and lacking_ saying why.
 */
#include "tests/support/folder_on_file_system.h"

#include <QDir>

namespace testing_support {

FolderOnFileSystem::FolderOnFileSystem(const QString& where) {
  const QString local = folders_.libraryFolder();
  QDir().mkpath(local);
  if (where == QLatin1String("tmpfs")) {
    tmpfs_ = std::make_unique<SmallFileSystem>(1024);
    if (!tmpfs_->mounted()) lacking_ = QStringLiteral("a tmpfs mount of its own: ") + tmpfs_->error();
    else folder_ = tmpfs_->folder();
  } else if (where == QLatin1String("bindfs")) {
    bindfs_ = std::make_unique<BindfsMount>(local);
    if (!bindfs_->error().isEmpty()) lacking_ = QStringLiteral("a bindfs mount: ") + bindfs_->error();
    else folder_ = bindfs_->folder();
  } else {
    folder_ = local;
  }
}

}  // namespace testing_support
