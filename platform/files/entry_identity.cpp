#include "platform/files/entry_identity.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

std::optional<std::uint64_t> Digits(const QByteArray& field, int longest) {
  if (field.isEmpty() || field.size() > longest) return std::nullopt;
  for (const char digit : field) {
    if (digit < '0' || digit > '9') return std::nullopt;
  }
  bool ok = false;
  const qulonglong value = field.toULongLong(&ok);
  return ok ? std::optional<std::uint64_t>(value) : std::nullopt;
}

}  // namespace

std::optional<EntryIdentity> IdentityOf(const QByteArray& path) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &info) != 0 ||
      (info.stx_mask & (STATX_TYPE | STATX_INO)) != (STATX_TYPE | STATX_INO)) {
    return std::nullopt;
  }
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

bool IsSameEntry(const EntryIdentity& recorded, const EntryIdentity& found) {
  if (recorded.inode != found.inode || recorded.folder != found.folder) return false;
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
  const std::optional<std::uint64_t> seconds = Digits(birth.left(dot), 18);
  const std::optional<std::uint64_t> nanoseconds = Digits(birth.mid(dot + 1), 9);
  if (!seconds || !nanoseconds || *nanoseconds > 999999999) return std::nullopt;
  identity.hasBirth = true;
  identity.birthSeconds = static_cast<std::int64_t>(*seconds);
  identity.birthNanoseconds = static_cast<std::uint32_t>(*nanoseconds);
  return identity;
}

}  // namespace platform
