// The real program under Xvfb, started without a library: the library manager lists the
// registered library, and Play opens the word bar on it; Play on a listed library whose file has
// gone since is told, and the list stays as it is.
#include "tests/support/library_files.h"
#include "tests/support/message_windows.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folders.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using namespace testing_support;

// Asks xdotool for the visible windows of the program's process id and returns one X window id per
// output line, with blank lines dropped; no match yields an empty list.
QStringList VisibleWindows(const XvfbServer& server, const ProgramRun& program) {
  const CommandResult found =
      server.run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program.process()->processId())});
  return found.output.split('\n', Qt::SkipEmptyParts);
}

// Title of one X window id as xdotool prints it, trimmed of its trailing newline.
QString WindowName(const XvfbServer& server, const QString& window) {
  return server.run("xdotool", {"getwindowname", window}).output.trimmed();
}

TEST(ManagerX11, ListsTheRegisteredLibraryAndPlayOpensTheBarOnIt) {
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error().toStdString();
  ProgramRun program(server);
  FixtureLibrary library;
  library.lines = QStringList{"{AC}"} + SampleWordLines(20);
  library.normalSettings = {{"WordShowMain", "X"}, {"WordSpeak", "0"}, {"WordWait", "X"}};
  program.writeLibrary(library);
  // Strips the file name but keeps the slash, so "/t/lib/Words.abc" becomes "/t/lib/", the folder
  // the list entry below points at.
  const QString folder = program.libraryPath().chopped(QStringLiteral("Words.abc").size());
  // The library list names that folder under "[AC:Words]", which is what the manager lists for the
  // learner to pick.
  TempFolders::writeFile(program.programFolder() + "/TopicList.ini", "[AC:Words]\r\n@=" + folder.toUtf8() + "\r\n");

  ASSERT_TRUE(program.startWithoutLibrary());
  const QString manager = program.waitForWindow();
  ASSERT_FALSE(manager.isEmpty()) << program.log().toStdString();
  const CommandResult geometry = server.run("xdotool", {"getwindowgeometry", manager});
  // The clicks below use fixed offsets inside the manager (215,55 and 384,58), so they rely on
  // this 416x168 layout.
  EXPECT_TRUE(geometry.output.contains("Geometry: 416x168")) << geometry.output.toStdString();

  // The learner opens the list, closes it again and steps onto its first entry with the keyboard.
  ASSERT_TRUE(Xdotool(server.display(), {"mousemove", "--window", manager, "215", "55", "click", "1"}).ok());
  // A second visible window of the same process means the drop-down opened.
  ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(server, program).size() > 1; }, 3s));  // the drop-down
  ASSERT_TRUE(Xdotool(server.display(), {"key", "Escape"}).ok());
  // Back to exactly one window: Escape closed only the drop-down, and the manager is still up.
  ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(server, program).size() == 1; }, 3s));
  ASSERT_TRUE(Xdotool(server.display(), {"key", "Down"}).ok());
  QTemporaryDir shots;
  ASSERT_TRUE(Screenshot(server.display(), shots.filePath("manager.png")).ok());

  ASSERT_TRUE(Xdotool(server.display(), {"mousemove", "--window", manager, "384", "58", "click", "1"}).ok());
  QString bar;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const QStringList windows = VisibleWindows(server, program);
        // While the manager is still visible the step has not finished, even if a bar already
        // shows.
        if (windows.contains(manager)) return false;
        for (const QString& window : windows)
          if (WindowName(server, window).contains("Words")) bar = window;
        return !bar.isEmpty();
      },
      5s))
      << program.log().toStdString();
  // The program must still be running after the switch from the manager to the bar.
  EXPECT_TRUE(program.process()->running());
}

TEST(ManagerX11, PlayOnALibraryWhoseFileHasGoneTellsItAndKeepsTheList) {
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error().toStdString();
  ProgramRun program(server);
  FixtureLibrary library;
  library.lines = QStringList{"{AC}"} + SampleWordLines(20);
  program.writeLibrary(library);
  const QString folder = program.libraryPath().chopped(QStringLiteral("Words.abc").size());
  const QString list = program.programFolder() + "/TopicList.ini";
  TempFolders::writeFile(list, "[AC:Words]\r\n@=" + folder.toUtf8() + "\r\n");
  // Gives the program an installer file with LANGUAGE=A, so the message it shows has a fixed
  // language.
  TempFolders::writeFile(program.profileFolder() + "/CORVELSETUP.ini", "[GLOBAL]\nISNEW=\nLANGUAGE=A\n");

  ASSERT_TRUE(program.startWithoutLibrary());
  const QString manager = program.waitForWindow();
  ASSERT_FALSE(manager.isEmpty()) << program.log().toStdString();
  ASSERT_TRUE(Xdotool(server.display(), {"mousemove", "--window", manager, "215", "55", "click", "1"}).ok());
  ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(server, program).size() > 1; }, 3s));
  ASSERT_TRUE(Xdotool(server.display(), {"key", "Escape"}).ok());
  ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(server, program).size() == 1; }, 3s));
  ASSERT_TRUE(Xdotool(server.display(), {"key", "Down"}).ok());

  // The file goes while the manager lists it (moved away in a file manager, say).
  ASSERT_TRUE(QFile::remove(program.libraryPath()));
  // These snapshots are taken after the file is removed, so the checks at the end cover only what
  // Play changes.
  const QByteArray listBefore = TempFolders::readFile(list);
  const QStringList folderBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  ASSERT_TRUE(Xdotool(server.display(), {"mousemove", "--window", manager, "384", "58", "click", "1"}).ok());
  QStringList messages;
  ASSERT_TRUE(WaitUntil(
      [&] {
        // Polled on every try, so messages ends up holding the windows from the last call.
        messages = MessageWindows(server.display(), program.process()->processId());
        messages.removeAll(manager);  // it bears the program's title too
        return !messages.isEmpty();
      },
      5s))
      << program.log().toStdString();
  const QString told = "The word library \"" + program.libraryPath() + "\" was not found";
  // count() counts every occurrence of the text in the log, so a message that is logged twice
  // fails here as well.
  EXPECT_EQ(program.log().count(told), 1) << program.log().toStdString();
  // Only the first message window is closed; the wait below then needs the manager to be the only
  // visible window left.
  ASSERT_TRUE(CloseMessage(server.display(), messages[0]));
  EXPECT_TRUE(WaitUntil([&] { return VisibleWindows(server, program) == QStringList{manager}; }, 5s))
      << "the manager stays, and no bar opened";
  EXPECT_TRUE(program.process()->running());
  // The list file must keep the same bytes: Play on a missing file must not drop the entry.
  EXPECT_EQ(TempFolders::readFile(list), listBefore);
  // The folder listing must be unchanged, so Play creates nothing in the folder and removes
  // nothing from it.
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), folderBefore);
}

}  // namespace
