#pragma once
// What the reader left in its folder, checked before the program takes any of it: only regular
// files of one link and folders, looked at without following anything (a symbolic link, a hard
// link to a file elsewhere, a FIFO that would hang whoever opens it, a device are what a reader
// gone wrong could leave there instead), and no more of them than the reader promised to unpack:
// entries and bytes are counted as the walk goes, and the walk stops at the first one over the
// bounds, so a folder of a million entries costs no more than the bounds' worth of reading. The
// reader has ended when this runs, so nothing changes the folder between the check and the
// program's use of it.

#include <QString>

#include <cstdint>

namespace platform {

// How much a folder may hold: entries (files and folders) and bytes (the files' lengths together).
struct UnpackedBounds {
  std::int64_t entries = 0;
  std::int64_t bytes = 0;

  UnpackedBounds& operator+=(const UnpackedBounds& more) {
    entries += more.entries;
    bytes += more.bytes;
    return *this;
  }
};

struct UnpackedCheck {
  enum class Verdict {
    Plain,           // plain files and folders, within the bounds
    NotPlain,        // `entry` is not a plain file or folder, or the folder cannot be walked
    TooManyEntries,  // more entries than the bounds allow
    TooManyBytes,    // more bytes than the bounds allow
  };
  Verdict verdict = Verdict::Plain;
  QString entry;  // NotPlain: the entry by its path inside the folder; "" for the folder itself
};

UnpackedCheck CheckUnpackedEntries(const QString& folder, const UnpackedBounds& bounds);

}  // namespace platform
