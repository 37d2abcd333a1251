/*
 * Builds a Landlock ruleset that handles write, remove, make and execute rights, and applies it to
 * the calling process; the only rule grants the write rights beneath the given folder. Reads stay
 * unhandled, so they stay allowed everywhere. The version from LandlockAbi decides which newer
 * rights are added, since a kernel refuses a ruleset naming rights it does not know. Each failure
 * returns the step's name with errno's text.
 */
#include "reader/landlock_writes.h"

#include "reader/file_descriptor.h"

#include <QFile>

#include <linux/landlock.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace reader {
namespace {

// Rights newer than the system's headers.
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

QString SystemWords(const char* what, int error) {
  return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

// With no attributes and the version flag, the call returns the kernel's ABI; a failure (no
// Landlock, or switched off) becomes 0.
int LandlockAbi() {
  const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return abi > 0 ? static_cast<int>(abi) : 0;
}

QString RestrictWritesWithLandlock(int abi, const QString& writableFolder) {
  __u64 writes = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                 LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG;
  // Truncate exists from ABI 3 on.
  if (abi >= 3) writes |= LANDLOCK_ACCESS_FS_TRUNCATE;
  // Execute and the special-file kinds are handled but granted by no rule, so they are refused
  // everywhere.
  __u64 handled = writes | LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_SOCK |
                  LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
  // Refer, from ABI 2, is granted by no rule, so no file is linked or moved into another folder.
  if (abi >= 2) handled |= LANDLOCK_ACCESS_FS_REFER;
  landlock_ruleset_attr attributes{};
  attributes.handled_access_fs = handled;
  const FileDescriptor ruleset(
      static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0)));
  if (!ruleset.valid()) return SystemWords("landlock_create_ruleset", errno);
  // With no folder the ruleset has no rule, and every handled right is refused everywhere.
  if (!writableFolder.isEmpty()) {
    const FileDescriptor folder(::open(QFile::encodeName(writableFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return SystemWords("open the writable folder", errno);
    landlock_path_beneath_attr beneath{};
    beneath.allowed_access = writes;
    beneath.parent_fd = folder.get();
    if (::syscall(SYS_landlock_add_rule, ruleset.get(), LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) != 0) {
      return SystemWords("landlock_add_rule", errno);
    }
  }
  if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0) return SystemWords("landlock_restrict_self", errno);
  return {};
}

}  // namespace reader
