#pragma once
// The bar started on a library that another program is about to write, with the library placed
// where the kernel can or cannot tell the program about that writer: on a local disk (a read
// lease sees every writer), a file of another user read without CAP_LEASE, or behind a bindfs
// mount whose writer writes the folder underneath. The kill tests that race such a writer share
// this start; each then brings its own writer and checks the library afterwards.

#include "tests/support/bindfs_mount.h"
#include "tests/support/library_files.h"
#include "tests/support/program_run.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace testing_support {

enum class LibraryPlace {
  LocalDisk,   // the kernel sees every writer
  OtherOwner,  // a file of another user, the program without CAP_LEASE
  BehindFuse,  // the program reads through a bindfs mount, the writer writes the folder behind it
};

struct PlacedBar {
  FixtureLibrary library;            // 3,001 words, one a second, not spoken, English interface
  QString folder;                    // the folder the library file lies in (behind any mount)
  std::optional<BindfsMount> mount;  // the mount the program reads through, for BehindFuse
};

// Writes the library for `program`, places it as `place` says, starts the bar on it and lets a few
// words pass, so a word is on the bar. False when the bar did not come: a test failure is recorded,
// or, where the machine cannot make the FUSE mount, its reason is added to `lackedMounts`.
bool StartBarOnPlacedLibrary(ProgramRun& program, LibraryPlace place, PlacedBar& placed, QStringList& lackedMounts);

// The files directly in `folder`, hidden ones included, with their bytes.
QMap<QString, QByteArray> FilesIn(const QString& folder);

}  // namespace testing_support
