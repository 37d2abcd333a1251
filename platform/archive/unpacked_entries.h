#pragma once
// What the reader left in its folder, checked before the program takes any of it: only regular
// files of one link and folders, looked at without following anything (a symbolic link, a hard
// link to a file elsewhere, a FIFO that would hang whoever opens it, a device are what a reader
// gone wrong could leave there instead). The reader has ended when this runs, so nothing changes
// the folder between the check and the program's use of it.

#include <QString>

#include <optional>

namespace platform {

// The first entry below `folder` that is not a plain file or folder, by its path inside the folder,
// or "" when there are more than `maxEntries` entries; nothing when every entry is plain.
std::optional<QString> FirstUnsafeUnpackedEntry(const QString& folder, int maxEntries);

}  // namespace platform
