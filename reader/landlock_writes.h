#pragma once
// Landlock, where the kernel has it: the reader writes nowhere but beneath the one folder it was
// given (nowhere, without one), and makes no device, socket, pipe or link file anywhere. The
// bound holds for the process and everything it starts, and nothing can lift it. Landlock also
// keeps the reader from tracing, or opening the memory of, any process outside its bound.

#include <QString>

namespace reader {

// The kernel's Landlock version; 0 when it has none (or it is switched off).
int LandlockAbi();

// Sets the bound above for the kernel's Landlock version `abi` (at least 1). Empty on success,
// else what failed.
QString RestrictWritesWithLandlock(int abi, const QString& writableFolder);

}  // namespace reader
