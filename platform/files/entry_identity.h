#pragma once
// Which entry a name leads to, in a form that survives a rename and a reboot: the inode number,
// with the birth time where the file system gives it (statx), and whether it is a folder. The
// device number is never part of it: the same file system can come back under another one (btrfs
// subvolumes, LVM, the order disks are found in, a FUSE mount of it). A replacement's journal
// records the identity of each old entry and each prepared new one, so that recovery acts only on
// an entry it can prove is the one it recorded, never on one the learner made under the same name
// afterwards (a file system may give a new entry the inode number of one just deleted; its birth
// time then tells them apart).
// Beside the identity the journal records each entry's print: what it looked like when prepared
// (a file's size and modification time to the nanosecond; for a folder, the names, identities,
// sizes and modification times of everything inside it). An entry whose print differs from the
// one recorded was changed afterwards (the learner edited a file in place, added a picture, or
// made a folder again that got the same inode number on a file system without birth times): it
// is the learner's, whatever the clock says, and recovery never deletes it.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace platform {

struct EntryIdentity {
  std::uint64_t inode = 0;
  bool folder = false;
  bool hasBirth = false;  // false where the file system keeps no birth time (FUSE, some others)
  std::int64_t birthSeconds = 0;
  std::uint32_t birthNanoseconds = 0;
  bool operator==(const EntryIdentity&) const = default;
};

// The identity of the entry `path` names, without following a symbolic link; nothing when there
// is none (or it cannot be read).
std::optional<EntryIdentity> IdentityOf(const QByteArray& path);

// What an entry looked like. A folder's own size and times are left out (a rename into another
// folder may change them); what is inside it is summed up in a digest.
struct EntryPrint {
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::uint32_t modifiedNanoseconds = 0;
  QByteArray inside;  // a folder's: the digest of its listing, in hex; empty for a file
  bool operator==(const EntryPrint&) const = default;
};

// The most entries, and the deepest level, a folder's print looks at; a folder beyond them has no
// print, so that nothing in it is ever taken for unchanged.
constexpr int kMostEntriesPrinted = 100000;
constexpr int kDeepestPrinted = 16;

// The print of the entry `path` names, without following a symbolic link; nothing when it cannot
// be read whole.
std::optional<EntryPrint> PrintOf(const QByteArray& path);

// The print as one field of text ("1234:1700000000.5:" for a file, "0:0.0:<hex>" for a folder),
// "-" for none, and back; nothing for any other text.
QByteArray PrintText(const std::optional<EntryPrint>& print);
std::optional<std::optional<EntryPrint>> PrintFromText(const QByteArray& text);

// True when `found` is the entry recorded as `recorded`: the same inode number and kind, and the
// same birth time where both sides have one.
bool IsSameEntry(const EntryIdentity& recorded, const EntryIdentity& found);

// The identity as one field of text ("d123:1700000000.5" for a folder with a birth time,
// "f123:-" for a file without), and back; nothing for any other text.
QByteArray IdentityText(const EntryIdentity& identity);
std::optional<EntryIdentity> IdentityFromText(const QByteArray& text);

}  // namespace platform
