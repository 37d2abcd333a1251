#pragma once
// Opening the word bar on the library the globals name (g_LibraryPath and its parts), for the
// start-up and the library manager alike.

enum class BarOpening {
  Opened,         // the bar is up on the library
  Refused,        // the library cannot be opened: told, nothing made beside it
  HeldElsewhere,  // another running bar holds the library: told
};

// Takes the library's lock and shows the bar on it; the bar stays hidden while WordShowMain is
// off and its tray icon shows. A library path that names no file, a folder, a FIFO or a device,
// a file this program may not read, a file without the byte-order mark, or a library past the
// line or group limits, is refused before anything is made beside it (no lock file, no settings
// file): the library is loaded before its lock is taken. Each
// refusal is told once, on the terminal and in a message box in the interface language, naming
// the path and the reason. When another running bar holds the library, a message says so and
// nothing is opened.
BarOpening OpenLibraryBar();
