#include "reader/landlock_files.h"

#include "reader/file_descriptor.h"

#include <QFile>

#include <linux/landlock.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace reader {
namespace {

// The access rights by the Landlock version that brought them (the system's headers may be older
// than the kernel, so they are written out here).
constexpr std::uint64_t kWriteFile = 1ULL << 1;
constexpr std::uint64_t kReadFile = 1ULL << 2;
constexpr std::uint64_t kReadDir = 1ULL << 3;
constexpr std::uint64_t kRemoveDir = 1ULL << 4;
constexpr std::uint64_t kRemoveFile = 1ULL << 5;
constexpr std::uint64_t kMakeDir = 1ULL << 7;
constexpr std::uint64_t kMakeReg = 1ULL << 8;
constexpr std::uint64_t kTruncate = 1ULL << 14;
constexpr std::uint64_t kTcpBind = 1ULL << 0;
constexpr std::uint64_t kTcpConnect = 1ULL << 1;
constexpr std::uint64_t kAbstractSockets = 1ULL << 0;
constexpr std::uint64_t kSignals = 1ULL << 1;

struct Rights {
  int abi;              // the first version that has them
  std::uint64_t files;  // file system rights it added
  std::uint64_t network;
  std::uint64_t scopes;
};
constexpr Rights kRightsByVersion[] = {
    {1, (1ULL << 13) - 1, 0, 0},         // execute, read, write, remove, make every kind of file
    {2, 1ULL << 13, 0, 0},               // move or link a file to another folder
    {3, kTruncate, 0, 0},                // truncate
    {4, 0, kTcpBind | kTcpConnect, 0},   // TCP ports
    {5, 1ULL << 15, 0, 0},               // device ioctls
    {6, 0, 0, kAbstractSockets | kSignals},
};

// What the reader may do beneath its folder, and with the files it reads.
constexpr std::uint64_t kInFolder =
    kReadFile | kReadDir | kWriteFile | kRemoveDir | kRemoveFile | kMakeDir | kMakeReg | kTruncate;
constexpr std::uint64_t kOnReadableFile = kReadFile;

// landlock_ruleset_attr as the newest kernels read it; an older kernel takes the fields it knows
// and requires the rest to be zero.
struct RulesetAttributes {
  std::uint64_t files = 0;
  std::uint64_t network = 0;
  std::uint64_t scopes = 0;
};

QString SystemWords(const char* what, int error) {
  return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

QString AddRule(int ruleset, const QString& path, int openFlags, std::uint64_t allowed, const char* what) {
  const FileDescriptor place(::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC | openFlags));
  if (!place.valid()) return errno == ENOENT && openFlags == 0 ? QString() : SystemWords(what, errno);
  landlock_path_beneath_attr beneath{};
  beneath.allowed_access = allowed;
  beneath.parent_fd = place.get();
  if (::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) != 0) {
    return SystemWords("landlock_add_rule", errno);
  }
  return {};
}

}  // namespace

int LandlockAbi() {
  const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  return abi > 0 ? static_cast<int>(abi) : 0;
}

QString RestrictFilesWithLandlock(int abi, const QStringList& readableFiles, const QString& writableFolder) {
  RulesetAttributes attributes;
  for (const Rights& rights : kRightsByVersion) {
    if (rights.abi > abi) continue;
    attributes.files |= rights.files;
    attributes.network |= rights.network;
    attributes.scopes |= rights.scopes;
  }
  const FileDescriptor ruleset(
      static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0)));
  if (!ruleset.valid()) return SystemWords("landlock_create_ruleset", errno);
  for (const QString& file : readableFiles) {
    if (file.isEmpty()) continue;
    if (QString failed = AddRule(ruleset.get(), file, 0, kOnReadableFile & attributes.files, "open an input");
        !failed.isEmpty()) {
      return failed;
    }
  }
  if (!writableFolder.isEmpty()) {
    if (QString failed =
            AddRule(ruleset.get(), writableFolder, O_DIRECTORY, kInFolder & attributes.files, "open the writable folder");
        !failed.isEmpty()) {
      return failed;
    }
  }
  if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0) return SystemWords("landlock_restrict_self", errno);
  return {};
}

}  // namespace reader
