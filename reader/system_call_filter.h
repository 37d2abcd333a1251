#pragma once
// The reader's system-call filter (seccomp), loaded last in its set-up and kept until it ends: the
// doors code running in the reader could use to reach past its pipes and its folder. It opens no
// socket of any family and uses none it inherited; starts no program and no process (threads stay
// allowed); signals no process but itself; reads and writes no other process's memory (ptrace,
// process_vm_*, shared memory segments, message queues); touches no keyring; changes no mount or
// namespace (the private root it may stand in stays as it is); and types nothing into a terminal.
// A reader given no folder to write into also writes no file anywhere, on any kernel. Calls for
// another processor's instruction set end the reader.

#include <QString>

#include <sys/types.h>

namespace reader {

// Loads the filter for every thread of the process; `self` is the process's own id, the only one
// its signals may go to; `writesNothing`: no file is written either. Empty on success, else what
// failed.
QString FilterSystemCalls(pid_t self, bool writesNothing);

}  // namespace reader
