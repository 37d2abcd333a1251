#pragma once
// The reader's bounds on itself, set before it reads a byte of its input and kept until it ends
// (nothing can lift them), so that code running in it after its set-up can only read its input,
// write its answer and write inside the one folder it was given:
// - it lets go of everything it inherited: every descriptor but its three pipes, and its
//   environment (the program starts it with none, and it keeps none whoever starts it);
// - process limits on memory (address space), CPU time, the size of any file it writes and the
//   number of open files, and no core file;
// - its writes: Landlock where the kernel has it, else a private root (private_root.h) where the
//   kernel lets it make one; given no folder, it writes no file at all on any kernel; else nothing
//   bounds them (the reader says so, see WriteBoundLine, and the program tells the terminal);
// - a system-call filter (system_call_filter.h): no socket, no program, no process, no signal but
//   to itself, no other process's memory.
// Everything the reader needs later (libraries, its locale) is loaded before.

#include "platform/reader/reader_process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace reader {

// What bounds the reader's writes.
enum class WriteBound {
  Landlock,
  PrivateRoot,
  SystemCallFilter,  // given no folder, it writes no file at all (reads stay as they were)
  Nothing,
};

struct ConfinementResult {
  bool confined = false;  // every required bound holds (the write bound may still be Nothing)
  WriteBound writes = WriteBound::Nothing;
  int landlockAbi = 0;  // the kernel's Landlock version; 0: none
  QString failure;      // what could not be set, when not confined
  QString unbounded;    // why nothing bounds the writes, when nothing does
};

// What the reader is given to work on.
struct ConfinementPlaces {
  QString writableFolder;     // the only folder it writes into; empty: none
  QStringList readableFiles;  // files beside its input pipe it reads (all it sees in a private root)
};

// Bounds the calling process, which must still have one thread, as described above. In builds
// with the address sanitizer, whose shadow memory takes terabytes of address space, the memory
// limit is left to the sanitizer's own allocator limit instead.
ConfinementResult Confine(const platform::reader::ReaderLimits& limits, const ConfinementPlaces& places);

// The line the reader writes first on its error output once it is confined, for the program.
QByteArray WriteBoundLine(const ConfinementResult& confinement);

}  // namespace reader
