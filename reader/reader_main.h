#pragma once
// The reader program's whole run: it reads its command line, loads what its mode needs, bounds
// itself (confinement.h), writes the line that tells the program what bounds its files, and runs
// its mode. The reader's main() is this; so is the main() of its test build, which hands in a
// stand-in for the mode, run exactly where the mode would run: after the set-up, as code that a
// page or an archive took over would run.

#include "platform/reader/reader_wire.h"
#include "reader/confinement.h"
#include "reader/reader_channel.h"

namespace reader {

// Runs in place of the mode; returns the exit status.
using InPlaceOfTheMode = int (*)(const platform::reader::ReaderInvocation& invocation,
                                 const ConfinementResult& confinement, ReaderChannel& channel);

// The exit status of the run. `standIn`: nothing in the reader itself.
int ReaderMain(int argc, char** argv, InPlaceOfTheMode standIn = nullptr);

// The mode's own work, for a stand-in that does it too.
int RunMode(const platform::reader::ReaderInvocation& invocation, ReaderChannel& channel);

}  // namespace reader
