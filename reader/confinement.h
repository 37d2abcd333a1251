#pragma once
// The reader's bounds on itself, set before it reads a byte of its input and kept until it ends
// (nothing can lift them), so that code running in it after its set-up can only read its input,
// write its answer and read and write inside the one folder it was given:
// - a session of its own with no controlling terminal, and no terminal among its standard
//   descriptors (a terminal there is replaced by /dev/null, and so is standard input in a mode
//   that reads no input from it);
// - it lets go of everything it inherited: every descriptor but its three standard ones, its
//   environment (the program starts it with none, and it keeps none whoever starts it) and every
//   capability (capabilities.h);
// - its files: Landlock where the kernel has it, else a private root (private_root.h) where the
//   kernel lets it make one: it reads its input files and its folder and nothing else, and writes
//   only in its folder. Where the system offers neither, it does not read at all: it says what the
//   system lacks and ends (the program tells the learner);
// - process limits on memory (address space), CPU time, the size of any file it writes and the
//   number of open files, and no core file;
// - a system-call filter naming the calls its mode needs (system_call_filter.h).
// Everything the reader needs later (libraries, its locale, code page converters) is loaded before.

#include "platform/reader/reader_process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace reader {

// What bounds the reader's files.
enum class FileBound {
  Landlock,
  PrivateRoot,
};

struct ConfinementResult {
  bool confined = false;    // every bound holds
  bool noFileBound = false;  // not confined because the system offers neither file bound
  FileBound files = FileBound::Landlock;
  int landlockAbi = 0;  // the kernel's Landlock version; 0: none
  QString failure;      // what could not be set (what the system lacks), when not confined
};

// What the reader is given to work on.
struct ConfinementPlaces {
  platform::reader::ReaderMode mode = platform::reader::ReaderMode::Page;
  QString writableFolder;     // the only folder it reads and writes in; empty: none
  QStringList readableFiles;  // the files it reads besides its input pipe
  bool readsStandardInput = true;  // its input comes on standard input
};

// Bounds the calling process, which must still have one thread, as described above. In builds
// with the address sanitizer, whose shadow memory takes terabytes of address space, the memory
// limit is left to the sanitizer's own allocator limit instead.
ConfinementResult Confine(const platform::reader::ReaderLimits& limits, const ConfinementPlaces& places);

// The line the reader writes first on its error output once it is confined, for the program.
QByteArray FileBoundLine(const ConfinementResult& confinement);

}  // namespace reader
