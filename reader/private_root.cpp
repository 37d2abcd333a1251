#include "reader/private_root.h"

#include "reader/capabilities.h"
#include "reader/file_descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace reader {
namespace {

// Where the new root is put together: a folder every system has, covered in the reader's own
// mount namespace only (the folders beneath it are reached through descriptors opened before).
constexpr char kBase[] = "/tmp";

struct Place {
  std::string path;  // absolute, without "." and ".." steps
  bool directory = false;
  bool writable = false;
};

struct Plan {
  std::vector<Place> places;
  std::string workingFolder;
  uid_t user = 0;
  gid_t group = 0;
};

std::string Failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string AbsolutePath(const QString& path) {
  return QFile::encodeName(QDir::cleanPath(QDir::current().absoluteFilePath(path))).toStdString();
}

bool Beneath(const std::string& path, const std::string& folder) {
  return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                            (folder.back() == '/' || path[folder.size()] == '/'));
}

std::string WriteProcessFile(const char* path, const std::string& text) {
  const FileDescriptor file(::open(path, O_WRONLY | O_CLOEXEC));
  if (!file.valid()) return Failure(path);
  if (::write(file.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) return Failure(path);
  return {};
}

// The user and group keep their own numbers inside the namespace.
std::string MapIdentity(const Plan& plan) {
  // Kernels before 3.19 have no setgroups file and need none.
  if (std::string failed = WriteProcessFile("/proc/self/setgroups", "deny"); !failed.empty() && errno != ENOENT) {
    return failed;
  }
  if (std::string failed = WriteProcessFile("/proc/self/uid_map", std::to_string(plan.user) + ' ' +
                                                                       std::to_string(plan.user) + " 1");
      !failed.empty()) {
    return failed;
  }
  return WriteProcessFile("/proc/self/gid_map", std::to_string(plan.group) + ' ' + std::to_string(plan.group) + " 1");
}

// Makes `path` (beneath the new root) and the folders above it; a file is made empty.
std::string MakeMountPoint(const std::string& path, bool directory) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (::mkdir(path.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST) return Failure("mkdir");
  }
  if (directory) {
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return Failure("mkdir");
    return {};
  }
  const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  return file.valid() ? std::string() : Failure("create a mount point");
}

// The flags of a mount that a namespace may not clear (the kernel locks them), plus those every
// place in the new root gets.
unsigned long KeptFlags(const std::string& path) {
  struct statvfs status {};
  unsigned long flags = MS_NOSUID | MS_NODEV | MS_NOEXEC;
  if (::statvfs(path.c_str(), &status) != 0) return flags;
  if (status.f_flag & ST_RDONLY) flags |= MS_RDONLY;
  if (status.f_flag & ST_NOATIME) flags |= MS_NOATIME;
  if (status.f_flag & ST_NODIRATIME) flags |= MS_NODIRATIME;
  if (status.f_flag & ST_RELATIME) flags |= MS_RELATIME;
  return flags;
}

// Binds the place (opened as `source`) at its own path beneath the new root.
std::string MountPlace(const Place& place, int source) {
  const std::string inside = kBase + place.path;
  if (std::string failed = MakeMountPoint(inside, place.directory); !failed.empty()) return failed;
  const std::string from = "/proc/self/fd/" + std::to_string(source);
  if (::mount(from.c_str(), inside.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return Failure("bind");
  const unsigned long flags = KeptFlags(inside) | (place.writable ? 0 : MS_RDONLY);
  if (::mount(nullptr, inside.c_str(), nullptr, MS_REMOUNT | MS_BIND | flags, nullptr) != 0) return Failure("remount");
  return {};
}

// The whole move; in plain system calls, as it runs in a forked child too.
std::string Move(const Plan& plan) {
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Failure("unshare");
  if (std::string failed = MapIdentity(plan); !failed.empty()) return failed;
  // Nothing done below reaches the namespace the reader came from.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Failure("make the mounts private");
  // A bind takes its source from this namespace: opened now, before the base is covered.
  std::vector<FileDescriptor> sources;
  sources.reserve(plan.places.size());
  for (const Place& place : plan.places) {
    sources.emplace_back(::open(place.path.c_str(), O_PATH | O_CLOEXEC | (place.directory ? O_DIRECTORY : 0)));
    if (!sources.back().valid()) return Failure(place.writable ? "open the writable folder" : "open an input");
  }
  if (::mount("tmpfs", kBase, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, "mode=0755,size=1m") != 0) {
    return Failure("mount the new root");
  }
  if (std::string failed = MakeMountPoint(kBase + plan.workingFolder, true); !failed.empty()) return failed;
  for (std::size_t i = 0; i < plan.places.size(); ++i) {
    if (std::string failed = MountPlace(plan.places[i], sources[i].get()); !failed.empty()) return failed;
  }
  if (::mount(nullptr, kBase, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) !=
      0) {
    return Failure("make the new root read-only");
  }
  // The old root goes on top of the new one and is then taken away whole.
  if (::chdir(kBase) != 0) return Failure("chdir");
  if (::syscall(SYS_pivot_root, ".", ".") != 0) return Failure("pivot_root");
  if (::umount2(".", MNT_DETACH) != 0) return Failure("let go of the old root");
  if (::chdir(plan.workingFolder.c_str()) != 0) return Failure("chdir");
  return DropCapabilities();
}

Plan MakePlan(const QString& writableFolder, const QStringList& readableFiles) {
  Plan plan;
  plan.user = ::getuid();
  plan.group = ::getgid();
  plan.workingFolder = AbsolutePath(QStringLiteral("."));
  std::string folder;
  if (!writableFolder.isEmpty()) {
    folder = AbsolutePath(writableFolder);
    plan.places.push_back({folder, true, true});
  }
  for (const QString& file : readableFiles) {
    if (!QFileInfo(file).isFile()) continue;
    const std::string path = AbsolutePath(file);
    if (folder.empty() || !Beneath(path, folder)) plan.places.push_back({path, false, false});
  }
  return plan;
}

// Runs the move in a child process; empty when it went through there.
std::string Try(const Plan& plan) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return Failure("pipe");
  const FileDescriptor reading(ends[0]);
  FileDescriptor writing(ends[1]);
  const pid_t child = ::fork();
  if (child < 0) return Failure("fork");
  if (child == 0) {
    const std::string failed = Move(plan);
    if (!failed.empty() && ::write(writing.get(), failed.data(), failed.size()) < 0) ::_exit(2);
    ::_exit(failed.empty() ? 0 : 1);
  }
  writing.reset();  // the child's end only: the read below ends when the child does
  char words[256];
  const ssize_t got = ::read(reading.get(), words, sizeof words);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  return got > 0 ? std::string(words, static_cast<std::size_t>(got)) : std::string("the trial move failed");
}

}  // namespace

PrivateRootResult EnterPrivateRoot(const QString& writableFolder, const QStringList& readableFiles) {
  if (!writableFolder.isEmpty() && !QFileInfo(writableFolder).isDir()) {
    return {PrivateRoot::Failed, QStringLiteral("the writable folder is missing")};
  }
  const Plan plan = MakePlan(writableFolder, readableFiles);
  if (const std::string failed = Try(plan); !failed.empty()) {
    return {PrivateRoot::Stayed, QString::fromLocal8Bit(failed)};
  }
  if (const std::string failed = Move(plan); !failed.empty()) {
    return {PrivateRoot::Failed, QStringLiteral("half-way into a private root: ") + QString::fromLocal8Bit(failed)};
  }
  return {PrivateRoot::Entered, {}};
}

}  // namespace reader
