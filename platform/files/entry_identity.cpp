/*
 * Turns what statx reports about one entry into two records and into text that can be stored and
 * read back. StatOf feeds IdentityFromStat (inode, kind, birth time) and PrintOf (size and
 * modification time, or for a folder a SHA-256 digest that InsideDigest builds from sorted
 * ListingLine output). PrintText and IdentityText write the records as one field each.
 * PrintFromText and IdentityFromText parse such fields strictly through Digits, and refuse
 * anything malformed.
 */
#include "platform/files/entry_identity.h"

#include <QCryptographicHash>
#include <QList>

#include <algorithm>
#include <limits>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

// Only a non-empty run of ASCII digits, at most `longest` long, is taken, so signs or spaces that
// toULongLong would accept are refused. `ok` still catches a 20-digit field above 2^64-1, such as
// "99999999999999999999".
std::optional<std::uint64_t> Digits(const QByteArray& field, int longest) {
  if (field.isEmpty() || field.size() > longest) return std::nullopt;
  for (const char digit : field) {
    if (digit < '0' || digit > '9') return std::nullopt;
  }
  bool ok = false;
  const qulonglong value = field.toULongLong(&ok);
  return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
}

// The entry's status, without following a link; false unless the file system gave all of `needed`
// (a birth time is asked for too, where there is one).
bool StatOf(const char* path, struct statx& info,
            unsigned needed = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME) {
  // The birth time is asked for but never required: only the bits of `needed` must come back in
  // stx_mask.
  return ::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, needed | STATX_BTIME, &info) == 0 &&
         (info.stx_mask & needed) == needed;
}

EntryIdentity IdentityFromStat(const struct statx& info) {
  EntryIdentity identity;
  identity.inode = info.stx_ino;
  identity.folder = S_ISDIR(info.stx_mode);
  // A file system without birth times may still set the bit with a zero time (an old FUSE).
  identity.hasBirth = (info.stx_mask & STATX_BTIME) != 0 && info.stx_btime.tv_sec > 0;
  if (identity.hasBirth) {
    identity.birthSeconds = info.stx_btime.tv_sec;
    identity.birthNanoseconds = info.stx_btime.tv_nsec;
  }
  return identity;
}

QByteArray Number(std::int64_t value) { return QByteArray::number(static_cast<qlonglong>(value)); }

// One line of a folder's listing: the entry's path below the folder, kind and inode number, and
// for anything but a folder its size and modification time (a folder's own change shows in its
// entries). Birth times are left out: the same file system seen through a FUSE mount shows none.
QByteArray ListingLine(const std::string& relative, const struct statx& info) {
  // The NUL byte cannot occur in a path, so it ends the name unambiguously. For example, "a/b\0f42
  // 10 1700000000.5" is a file with inode 42, 10 bytes and 5 nanoseconds past that second.
  QByteArray line = QByteArray::fromStdString(relative) + '\0' + (S_ISDIR(info.stx_mode) ? 'd' : 'f') +
                    QByteArray::number(static_cast<qulonglong>(info.stx_ino));
  if (!S_ISDIR(info.stx_mode)) {
    line += ' ' + Number(static_cast<std::int64_t>(info.stx_size)) + ' ' + Number(info.stx_mtime.tv_sec) + '.' +
            QByteArray::number(info.stx_mtime.tv_nsec);
  }
  return line;
}

std::optional<QByteArray> InsideDigest(const QByteArray& folder) {
  std::vector<QByteArray> lines;
  std::error_code error;
  const std::filesystem::path root(folder.toStdString());
  std::filesystem::recursive_directory_iterator entries(root, error);
  // increment(error) is used rather than ++, so an unreadable subfolder ends the walk with an
  // error instead of an exception. The check after the loop turns that error into no digest.
  for (; !error && entries != std::filesystem::recursive_directory_iterator(); entries.increment(error)) {
    // The check runs before each entry is added, so up to kMostEntriesPrinted entries pass.
    // depth() is 0 for direct children, so an entry at depth 16 already fails.
    if (lines.size() >= static_cast<std::size_t>(kMostEntriesPrinted) || entries.depth() >= kDeepestPrinted) {
      return std::nullopt;
    }
    struct statx info {};
    if (!StatOf(entries->path().c_str(), info)) return std::nullopt;
    lines.push_back(ListingLine(entries->path().lexically_relative(root).string(), info));
  }
  if (error) return std::nullopt;
  // The directory gives entries in no fixed order, so the lines are sorted. This makes the same
  // contents always give the same digest.
  std::sort(lines.begin(), lines.end());
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QByteArray& line : lines) hash.addData(line + '\n');
  // The hex of a SHA-256 digest is 64 lowercase characters, which is what PrintFromText accepts as
  // the third field.
  return hash.result().toHex();
}

}  // namespace

std::optional<EntryPrint> PrintOf(const QByteArray& path) {
  struct statx info {};
  if (!StatOf(path.constData(), info)) return std::nullopt;
  EntryPrint print;
  // A folder's print keeps size and times at zero; only `inside` tells one folder's print from
  // another's.
  if (S_ISDIR(info.stx_mode)) {
    const std::optional<QByteArray> inside = InsideDigest(path);
    if (!inside) return std::nullopt;
    print.inside = *inside;
    return print;
  }
  print.size = static_cast<std::int64_t>(info.stx_size);
  print.modifiedSeconds = info.stx_mtime.tv_sec;
  print.modifiedNanoseconds = info.stx_mtime.tv_nsec;
  return print;
}

QByteArray PrintText(const std::optional<EntryPrint>& print) {
  if (!print) return "-";
  return Number(print->size) + ':' + Number(print->modifiedSeconds) + '.' +
         QByteArray::number(print->modifiedNanoseconds) + ':' + print->inside;
}

std::optional<std::optional<EntryPrint>> PrintFromText(const QByteArray& text) {
  if (text == "-") return std::optional<EntryPrint>();
  const QList<QByteArray> parts = text.split(':');
  // The third field is empty for a file, or at most 64 lowercase hex characters.
  if (parts.size() != 3 || parts[2].size() > 64) return std::nullopt;
  for (const char digit : parts[2]) {
    if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) return std::nullopt;
  }
  const qsizetype dot = parts[1].indexOf('.');
  if (dot < 0) return std::nullopt;
  // The sign is taken off before Digits, which accepts none. For example, "-5.0" reads 5 and then
  // negates it.
  const bool negative = parts[1].startsWith('-');  // a time before 1970 (a clock set wrong)
  const std::optional<std::uint64_t> size = Digits(parts[0], 19);
  // At most 18 digits keeps the seconds inside int64 after the cast and negation. The size may
  // have 19 digits, so it is checked against kLargest below.
  const std::optional<std::uint64_t> seconds = Digits(parts[1].mid(negative ? 1 : 0, dot - (negative ? 1 : 0)), 18);
  const std::optional<std::uint64_t> nanoseconds = Digits(parts[1].mid(dot + 1), 9);
  constexpr std::uint64_t kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!size.has_value() || !seconds.has_value() || !nanoseconds.has_value()) return std::nullopt;
  if (size.value() > kLargest || nanoseconds.value() > 999999999) return std::nullopt;
  EntryPrint print;
  print.size = static_cast<std::int64_t>(size.value());
  print.modifiedSeconds = (negative ? -1 : 1) * static_cast<std::int64_t>(seconds.value());
  print.modifiedNanoseconds = static_cast<std::uint32_t>(nanoseconds.value());
  print.inside = parts[2];
  return std::optional<EntryPrint>(print);
}

std::optional<EntryIdentity> IdentityOf(const QByteArray& path) {
  struct statx info {};
  // Only the type and inode are required here; a missing birth time just leaves hasBirth false.
  if (!StatOf(path.constData(), info, STATX_TYPE | STATX_INO)) return std::nullopt;
  return IdentityFromStat(info);
}

bool IsSameEntry(const EntryIdentity& recorded, const EntryIdentity& found) {
  if (recorded.inode != found.inode || recorded.folder != found.folder) return false;
  // When either side lacks a birth time, the inode and kind alone decide. This covers the same
  // file system seen once with birth times and once without.
  if (!recorded.hasBirth || !found.hasBirth) return true;
  return recorded.birthSeconds == found.birthSeconds && recorded.birthNanoseconds == found.birthNanoseconds;
}

QByteArray IdentityText(const EntryIdentity& identity) {
  QByteArray text = (identity.folder ? "d" : "f") + QByteArray::number(static_cast<qulonglong>(identity.inode)) + ':';
  if (!identity.hasBirth) return text + '-';
  return text + QByteArray::number(static_cast<qlonglong>(identity.birthSeconds)) + '.' +
         QByteArray::number(identity.birthNanoseconds);
}

std::optional<EntryIdentity> IdentityFromText(const QByteArray& text) {
  const qsizetype colon = text.indexOf(':');
  // The shortest valid text is "f1:-". colon < 2 demands at least one inode digit after the kind
  // letter.
  if (text.size() < 4 || colon < 2 || (text[0] != 'f' && text[0] != 'd')) return std::nullopt;
  const std::optional<std::uint64_t> inode = Digits(text.mid(1, colon - 1), 20);
  if (!inode) return std::nullopt;
  EntryIdentity identity;
  identity.inode = *inode;
  identity.folder = text[0] == 'd';
  const QByteArray birth = text.mid(colon + 1);
  if (birth == "-") return identity;
  const qsizetype dot = birth.indexOf('.');
  if (dot < 0) return std::nullopt;
  // No sign is accepted here: IdentityFromStat sets hasBirth only for positive seconds, so
  // IdentityText never writes a negative birth time.
  const std::optional<std::uint64_t> seconds = Digits(birth.left(dot), 18);
  const std::optional<std::uint64_t> nanoseconds = Digits(birth.mid(dot + 1), 9);
  if (!seconds || !nanoseconds || *nanoseconds > 999999999) return std::nullopt;
  identity.hasBirth = true;
  identity.birthSeconds = static_cast<std::int64_t>(*seconds);
  identity.birthNanoseconds = static_cast<std::uint32_t>(*nanoseconds);
  return identity;
}

}  // namespace platform
