/*
 * Walks an unpacked folder depth first with a stack of open directory streams, each opened by
 * descriptor below its parent with O_NOFOLLOW. It stops at the first entry that is neither a
 * regular file of one link nor a folder, or that takes the entry or byte count past the bounds.
 * OpenBelow turns a descriptor into an owned stream, and CheckUnpackedEntries keeps one per level
 * of the current path, dropping a level once readdir has nothing more.
 */
#include "platform/archive/unpacked_entries.h"

#include "platform/files/file_descriptor.h"

#include <QFile>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct DirectoryCloser {
  void operator()(DIR* directory) const { ::closedir(directory); }
};

// An open folder of the walk and its path inside the top folder.
struct OpenFolder {
  std::unique_ptr<DIR, DirectoryCloser> stream;
  QString path;
};

std::optional<OpenFolder> OpenBelow(FileDescriptor descriptor, QString path) {
  DIR* stream = ::fdopendir(descriptor.get());
  if (stream == nullptr) return std::nullopt;
  // The stream's closedir closes this descriptor, so the FileDescriptor must stop owning it.
  descriptor.release();  // the stream owns it now
  return OpenFolder{std::unique_ptr<DIR, DirectoryCloser>(stream), std::move(path)};
}

}  // namespace

UnpackedCheck CheckUnpackedEntries(const QString& folder, const UnpackedBounds& bounds) {
  using Verdict = UnpackedCheck::Verdict;
  // Each folder is opened below its parent's descriptor, never through a link, and walked at
  // once: the walk holds one descriptor per level.
  std::vector<OpenFolder> open;
  // A top folder that is a symbolic link or cannot be opened fails here and is reported as
  // NotPlain with an empty entry.
  if (auto top = OpenBelow(FileDescriptor(::open(QFile::encodeName(folder).constData(),
                                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
                           QString())) {
    open.push_back(std::move(*top));
  } else {
    return {Verdict::NotPlain, QString()};
  }
  std::int64_t entries = 0;
  std::int64_t bytes = 0;
  while (!open.empty()) {
    DIR* stream = open.back().stream.get();
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      open.pop_back();
      continue;
    }
    const QByteArray name(entry->d_name);
    if (name == "." || name == "..") continue;
    // Folders count as entries too, and the count is taken before the entry is looked at: with
    // bounds.entries 3, the fourth name seen ends the walk.
    if (++entries > bounds.entries) return {Verdict::TooManyEntries, QString()};
    const QString inside = open.back().path + QFile::decodeName(name);
    struct stat info {};
    if (::fstatat(::dirfd(stream), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return {Verdict::NotPlain, inside};
    // A regular file with more than one link does not stop here; it falls through to the NotPlain
    // return below.
    if (S_ISREG(info.st_mode) && info.st_nlink == 1) {
      bytes += info.st_size;
      if (bytes > bounds.bytes) return {Verdict::TooManyBytes, QString()};
      continue;
    }
    if (!S_ISDIR(info.st_mode)) return {Verdict::NotPlain, inside};
    auto sub = OpenBelow(FileDescriptor(::openat(::dirfd(stream), name.constData(),
                                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
                         inside + QLatin1Char('/'));
    if (!sub) return {Verdict::NotPlain, inside};
    open.push_back(std::move(*sub));
  }
  return {};
}

}  // namespace platform
