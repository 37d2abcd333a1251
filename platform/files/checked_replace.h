#pragma once
// Replacing a file that another program may write or replace too (the open word library, which the
// learner can edit, sync or rewrite elsewhere while the bar runs). The new content is first put on
// disk whole beside the file, in a temporary file of the safe writer (one temporary name, never one
// made for another); only then, immediately before the swap that puts it in place, is the kernel
// asked whether a process holds the file open for writing (a read lease, read_lease.h), and the
// caller whether the file is still the one it read. A change someone made while the content was
// being written and synced is then kept, not overwritten.
//
// The swap is an atomic exchange of the two names, and the lease granted before the check is held
// across it: a writer that opens the old file in between (its open waits for the lease) breaks it,
// and a program that renamed another file over the name in between leaves that file at the
// temporary name. Either way the exchange is undone at once, before the writer's open goes on, so
// what the writer writes lands in the file at its name, and the replace counts as changed
// meanwhile. Otherwise the old file, now at the temporary name, is removed once that name
// verifiably still holds it. Where the file system has no atomic exchange (FUSE mounts, some
// network file systems), where the old file cannot be held (another program holds a lock on it,
// or it cannot be opened), or where nothing is at the name, the new file is renamed over it.
// Where the kernel cannot tell writers (the lease is "unknown"), only the name is checked.
//
// Each of the two files holds an owner lock (owner_lock.h) from the staging until it is in place or
// gone, however long the check waits, so a start of the program meanwhile never takes whatever the
// temporary name holds for a dead run's; after a crash, the temporary name is the start-up
// clean-up's to remove, whichever file it holds (the file at the name is whole either way).

#include "platform/files/safe_read.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

enum class ReplaceResult {
  Replaced,          // the file now holds the bytes
  ChangedMeanwhile,  // a writer had the file open, came in, or the check said it changed: left as it is
  Failed,            // the bytes could not be put on disk (*reason says why); the file is whole
};

// Replaces the file at path with bytes, as WriteFileAtomically does (a symbolic link is followed,
// the file keeps its permission bits, a FIFO, a folder or an unwritable file is refused), but
// only when no process holds it open for writing and `unchanged` still holds right before the
// swap, as above. *written is the version of the file put in place (to compare later changes
// with). No temporary file is left behind either way.
ReplaceResult ReplaceFileUnlessChanged(const QString& path, QByteArrayView bytes, const std::function<bool()>& unchanged,
                                       FileVersion* written = nullptr, QString* reason = nullptr);

// For tests: called between the last check and the swap, to widen the moment in which another
// program may open or replace the file. Empty: none.
void SetSwapSeamForTesting(std::function<void()> seam);

}  // namespace platform
