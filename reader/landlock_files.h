#pragma once
// Landlock, where the kernel has it: the reader reads only the files it was given and reads and
// writes only beneath the one folder it was given (nothing, without them); it executes nothing,
// makes no device, socket, pipe or link file anywhere, and (where the kernel's Landlock knows them)
// makes no TCP connection, reaches no abstract socket and signals no process outside itself. Every
// access right the kernel's version handles is handled, so whatever the bound does not name is
// refused. The bound holds for the process and everything it starts, and nothing can lift it.
// Landlock also keeps the reader from tracing, or opening the memory of, any process outside it.

#include <QString>
#include <QStringList>

namespace reader {

// The kernel's Landlock version; 0 when it has none (or it is switched off).
int LandlockAbi();

// Sets the bound above for the kernel's Landlock version `abi` (at least 1). A readable file that
// is missing is left out (the reader then finds it missing, as it would). Empty on success, else
// what failed.
QString RestrictFilesWithLandlock(int abi, const QStringList& readableFiles, const QString& writableFolder);

}  // namespace reader
