#pragma once
// A private temporary folder inside another folder: created empty with a name of the program's
// own temporary pattern (see own_temporary_names.h), readable by this user only where the file
// system allows it, and removed with everything in it when the object goes. Being inside the
// destination folder it lies on the same file system, so what is prepared in it can be renamed
// into place atomically. For its whole life the object holds the folder's owner lock
// (owner_lock.h): while it is held no start touches the folder, and once the process ends (killed
// or not) the next start knows from the kernel that the folder is dead. A folder that still holds
// a replacement's journal (entry_swap.h: a replacement this process could not finish or undo) is
// left for the next start, which follows the journal first: the old entries it may hold are not
// thrown away. The next start recognises such a folder by its name and its layout, never by its
// permission bits (a FUSE or network mount may show every folder as 0755 and ignore chmod).

#include "platform/files/file_descriptor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

class PrivateFolder {
 public:
  // Creates the folder inside `parent` (which must exist); see created() and error().
  explicit PrivateFolder(const QString& parent);
  ~PrivateFolder();  // removes the folder, unless a journal is left in it
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool created() const { return !path_.isEmpty(); }
  // The folder's full path, ending in "/" (empty when it could not be created).
  const QString& path() const { return path_; }
  // Why the folder could not be created, in the system's words.
  const QString& error() const { return error_; }
  // The system's error number of that failure (ENOSPC for a full disk), 0 when created.
  int errorNumber() const { return errorNumber_; }

 private:
  QString path_;
  QString error_;
  int errorNumber_ = 0;
  FileDescriptor lock_;
};

// The subfolders a download prepares its entries in ("downloads", "files").
const QStringList& PreparedSubfolders();

// True when `path` (no "/" at its end) is a folder of this user laid out as the download lays its
// private folder out: the download's two subfolders (either may not have been made yet) are this
// user's folders and a replacement's journal (under its name or the one it is written under) this
// user's file. Entries of other names may be there too (a file manager or a synced folder puts
// its own into any folder); the recovery leaves them and says so.
bool IsPrivateFolderLayout(const QByteArray& path);

}  // namespace platform
