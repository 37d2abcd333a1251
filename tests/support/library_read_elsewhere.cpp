/*
 * Writes a fixture library, places it on local disk, under another owner or behind a bindfs mount,
 * starts the bar on the path the program should read, and lets words pass; FilesIn then takes a
 * byte snapshot of a folder that a test can compare afterwards.
 */
#include "tests/support/library_read_elsewhere.h"

#include "tests/support/temp_folders.h"
#include "tests/support/x11_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <chrono>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support {

using namespace std::chrono_literals;

bool StartBarOnPlacedLibrary(ProgramRun& program, LibraryPlace place, PlacedBar& placed, QStringList& lackedMounts) {
  placed.library.lines = QStringList{QStringLiteral("{AC}")} + SampleWordLines(3001);
  placed.library.normalSettings = {
      {"WordSpeed", "1"}, {"WordShowMain", "X"}, {"WordSpeak", "0"}, {"WordUILanguage", "A"}};
  program.writeLibrary(placed.library);
  placed.folder = QFileInfo(program.libraryPath()).absolutePath();
  QString opened = program.libraryPath();
  if (place == LibraryPlace::BehindFuse) {
    placed.mount.emplace(placed.folder);
    // A mount that could not be made is not recorded as a test failure: its reason goes to
    // lackedMounts, so the caller can tell a machine without FUSE from a broken start.
    if (!placed.mount->error().isEmpty()) {
      lackedMounts << placed.mount->error();
      return false;
    }
    // Behind the mount the program opens the file through the mount's folder, while placed.folder
    // stays the real folder underneath, where the test's writer writes.
    opened = placed.mount->folder() + QStringLiteral("Words.abc");
  }
  if (place == LibraryPlace::OtherOwner) {
    if (::chown(QFile::encodeName(program.libraryPath()).constData(), 65534, 65534) != 0) {
      ADD_FAILURE() << "cannot give the library to another user";
      return false;
    }
    // Dropping CAP_LEASE from the bounding set in the started program's setup keeps it from
    // holding that capability, so it cannot take a lease on a file it does not own.
    program.setChildSetup([] { ::prctl(PR_CAPBSET_DROP, CAP_LEASE, 0, 0, 0); });
  }
  if (!program.startOn(opened) || program.waitForWindow().isEmpty()) {
    ADD_FAILURE() << "the bar did not come: " << program.log().toStdString();
    return false;
  }
  // The predicate is never true, so this just waits the full 2.5 s; at one word a second that is
  // about two words.
  WaitUntil([] { return false; }, 2500ms);  // a few word steps, so a word is on the bar
  return true;
}

QMap<QString, QByteArray> FilesIn(const QString& folder) {
  QMap<QString, QByteArray> files;
  // Subfolders are left out; Hidden and System add dot files and special files such as sockets and
  // fifos.
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    files.insert(file.fileName(), TempFolders::readFile(file.filePath()));
  return files;
}

}  // namespace testing_support
