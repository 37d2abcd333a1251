#pragma once
// The reader's system-call filter (seccomp), loaded last in its set-up and kept until it ends. It
// names the calls each mode makes after its set-up and refuses every other one: no socket, no
// program, no process or thread, no other process's memory, no terminal, no change of mounts,
// namespaces, modes, owners, times or extended attributes, no anonymous memory files, no keys.
// The page mode reads its pipe and writes its answer and nothing more (it opens no file at all);
// the archive mode also opens, makes folders in and syncs what its file bound (Landlock or the
// private root) lets it reach. Where a call can act on a process, the filter lets it act on the
// reader itself only.
//
// A refused call fails with EPERM rather than ending the reader: nothing is gained by ending it
// (the call did not happen), a library's refused call ends in the reader's own error paths and an
// answer the program can tell, and every call number can be tried in one process to show what the
// filter decides. Calls for another processor's instruction set end the reader.

#include "platform/reader/reader_process.h"

#include <QString>

#include <array>
#include <cerrno>
#include <cstdint>
#include <span>

#include <sys/types.h>

namespace reader {

// What a refused call returns.
inline constexpr int kRefusedCallError = EPERM;

// How the filter looks at an allowed call's arguments.
enum class ArgumentCheck {
  Any,
  OwnProcess,      // argument 0 is 0 or the reader's own process id (the call acts on the reader)
  OwnProcessOnly,  // argument 0 is the reader's own process id (0 would name its process group)
  Equals,          // the low 32 bits of argument `index` are `value` (a command word)
};

struct AllowedCall {
  int call;
  bool page;     // allowed in the page mode
  bool archive;  // allowed in the archive mode
  ArgumentCheck check = ArgumentCheck::Any;
  unsigned index = 0;
  std::uint64_t value = 0;
};

// The table the filter is built from.
std::span<const AllowedCall> AllowedCalls();

using CallArguments = std::array<std::uint64_t, 6>;

// Whether the filter, loaded for `mode` by the process `self`, lets the call through with these
// arguments (what the kernel then does with it is the kernel's matter).
bool FilterAllows(platform::reader::ReaderMode mode, pid_t self, int call, const CallArguments& arguments);

// Loads the filter for `mode` for every thread of the process; `self` is the process's own id.
// Empty on success, else what failed.
QString FilterSystemCalls(platform::reader::ReaderMode mode, pid_t self);

}  // namespace reader
