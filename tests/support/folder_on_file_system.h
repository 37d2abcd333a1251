#pragma once
// A test folder on one of the file systems the program meets: the test machine's own disk, a
// tmpfs of its own, or a FUSE mount (bindfs: no atomic exchange, and no lease that tells writers).
// Everything it made goes when it is destroyed.

#include "tests/support/bindfs_mount.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folders.h"

#include <QString>

#include <memory>

namespace testing_support {

class FolderOnFileSystem {
 public:
  // `where`: "local", "tmpfs" or "bindfs".
  explicit FolderOnFileSystem(const QString& where);

  // The folder, ending in "/"; empty when lacking() says why the machine cannot give it.
  const QString& folder() const { return folder_; }
  const QString& lacking() const { return lacking_; }

 private:
  TempFolders folders_;
  std::unique_ptr<SmallFileSystem> tmpfs_;
  std::unique_ptr<BindfsMount> bindfs_;  // unmounted before the folders go
  QString folder_;
  QString lacking_;
};

}  // namespace testing_support
