// The real program asked to end (SIGTERM) while a kill waits for another program to finish
// writing the library: an editor saving it in place in steps a second apart. The end cuts every
// wait of the event loop short, and a kill must never take that for the wait it needed: it gives
// up, the program ends with status 0, and the library is exactly what the editor wrote (no half of
// it, no mark), the day count unwritten, no file left behind. Where the kernel tells the program
// that the editor has the file open (a local disk), the kill is in its wait for the writer; where
// it cannot (another user's file read without CAP_LEASE, a FUSE mount written from behind), in its
// wait for a quiet file.
#include "tests/support/library_read_elsewhere.h"
#include "tests/support/library_files.h"
#include "tests/support/library_writers.h"
#include "tests/support/program_run.h"
#include "tests/support/skip_log.h"
#include "tests/support/temp_folders.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMap>

#include <iostream>

#include <signal.h>
#include <unistd.h>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// Where the library is, and so which wait the kill is in when the signal comes: where the kernel
// sees the editor's open file (a local disk), the wait for the writer; elsewhere the quiet check.
struct EndCase {
  const char* what;
  LibraryPlace place;
};

TEST(KillAtProgramEndX11, AKillWaitingForAnotherProgramGivesUpAndTheLibraryStaysAsThatProgramWroteIt) {
  const EndCase cases[] = {
      {"the wait for the writer, local disk", LibraryPlace::LocalDisk},
      {"the quiet check, another user's file", LibraryPlace::OtherOwner},
      {"the quiet check, behind FUSE", LibraryPlace::BehindFuse},
  };
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error().toStdString();
  QStringList lackedMounts;
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun program(server);
    PlacedBar placed;
    if (!StartBarOnPlacedLibrary(program, c.place, placed, lackedMounts)) continue;
    const FixtureLibrary& library = placed.library;
    const QString& folder = placed.folder;
    QMap<QString, QByteArray> before = FilesIn(folder);
    before.remove(".Words.abc.lock");  // the bar's lock goes with the program

    // Five steps a second apart: the kill cannot take the file for four seconds.
    const QStringList edited = library.lines + QStringList{"edited@[e]"};
    InPlaceRewriter editor(program.libraryPath(), LibraryBytes(edited), 32 * 1024, 1s);
    WaitUntil([] { return false; }, 500ms);
    ASSERT_TRUE(Xdotool(server.display(), {"key", "Escape"}).ok());
    WaitUntil([] { return false; }, 1200ms);  // the hot key's pause, then the kill is waiting
    ASSERT_FALSE(editor.done()) << "the signal must come while the editor writes";
    QElapsedTimer ending;
    ending.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.process()->processId()), SIGTERM), 0);
    ASSERT_TRUE(program.process()->waitForExit(10s)) << "still running";
    std::cout << "[ figure ] " << c.what << ": signal to program ended: " << ending.elapsed() << " ms\n";
    EXPECT_EQ(program.process()->exitCode(), 0) << program.log().toStdString();
    editor.finish();

    const QStringList lines = LibraryLines(TempFolders::readFile(program.libraryPath()));
    EXPECT_TRUE(lines == edited) << lines.size() << " lines, " << edited.size()
                                 << " expected: the editor's work whole, without a mark";
    EXPECT_TRUE(TempFolders::readFile(program.libraryPath()) == LibraryBytes(edited)) << "byte for byte";
    QMap<QString, QByteArray> after = FilesIn(folder);
    after.remove("Words.abc");
    before.remove("Words.abc");
    EXPECT_TRUE(after == before) << "no day count, no file left behind: "
                                 << QStringList(after.keys()).join(' ').toStdString();
  }
  if (!lackedMounts.isEmpty()) SKIP_AS_THE_MACHINE_LACKS("a bindfs mount: " << lackedMounts.join("; ").toStdString());
}

}  // namespace
