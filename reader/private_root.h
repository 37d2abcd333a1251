#pragma once
// The reader's bound on its reads and writes where the kernel has no Landlock: it moves into a user and
// mount namespace of its own whose root is an empty, read-only file system holding only the folder
// it writes into (writable) and the files it reads (read-only), each at the path it was given. No
// other file of the learner's, no /proc (so no other process's memory) and no /dev are there. The
// reader keeps its own user id (mapped to itself) but gives up every capability the namespace
// lent it (capabilities.h), and its system-call filter then forbids any change of mounts or
// namespaces.
//
// Only kernels that let unprivileged users make user namespaces offer this; a security module may
// let the namespace be made but refuse the mounts in it. So the whole move is first tried in a
// child process: the reader itself moves only when the child managed, and otherwise stays where it
// was, unchanged (and then, without Landlock either, does not read at all).

#include <QString>
#include <QStringList>

namespace reader {

enum class PrivateRoot {
  Entered,  // the reader stands in its private root
  Stayed,   // the trial failed: the reader is where it was
  Failed,   // its folder is missing, or the trial went through but the reader's own move did not
            // (it is half-way): it cannot be bounded as asked
};
struct PrivateRootResult {
  PrivateRoot where = PrivateRoot::Stayed;
  QString why;  // what failed, unless Entered
};

// Moves the calling process (which must have one thread) as described above. `writableFolder`
// empty: nothing is writable. Paths may be relative to the working folder, which stays the same.
// A readable file that is missing is left out (the reader then finds it missing, as it would).
PrivateRootResult EnterPrivateRoot(const QString& writableFolder, const QStringList& readableFiles);

}  // namespace reader
