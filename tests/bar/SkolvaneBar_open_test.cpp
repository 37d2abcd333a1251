// Opening the bar on a library: one bar per library, a stale lock taken over, and the bar shown
// when WordShowMain is off but there is no tray icon to reach the menu by.
#include "bar/SkolvaneBar.h"
#include "bar/SkolvaneBar_open.h"
#include "bar/library_lock.h"
#include "core/do_loading_bas.h"
#include "core/vars_bas.h"
#include "platform/app/folders.h"
#include "platform/ini/ini.h"
#include "tests/support/folder_content.h"
#include "tests/support/library_files.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

namespace {

using testing_support::TempFolders;

class OpenBar : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetProgramFolder(folders.programFolder());
    TempFolders::writeFile(folders.programFolder() + "LANG_A.dat",
                           "[library_lock]\r\nLibraryInUse=Busy: %1\r\n");
    openLibrary("Words.abc", "X");
  }
  void TearDown() override {
    platform::UnloadAllForms();
    UnlockLibrary();
    platform::SetProgramFolder({});
  }

  // Writes a library of that name with English texts and the show flag, and names it open.
  void openLibrary(const QString& name, const QString& showMain) {
    TempFolders::writeFile(folders.libraryFolder() + name, testing_support::LibraryBytes(QStringList{"{AC}", "a@x"}));
    const QString settings = folders.libraryFolder() + name.chopped(4) + ".ini";
    platform::WriteProfileString(settings, "Normal", "WordUILanguage", "A");
    platform::WriteProfileString(settings, "Normal", "WordShowMain", showMain);
    g_LibraryFolder = folders.libraryFolder();
    g_LibraryFileName = name;
    g_LibraryPath = g_LibraryFolder + name;
  }

  TempFolders folders;
  testing_support::ScopedRecordingDialogs dialogs;
};

TEST_F(OpenBar, ALibraryAnotherBarHoldsIsRefusedWithAMessageInTheInterfaceLanguage) {
  QLockFile otherBar(LibraryLockPath(g_LibraryPath));
  ASSERT_TRUE(otherBar.tryLock(0));

  EXPECT_EQ(OpenLibraryBar(), BarOpening::HeldElsewhere);
  EXPECT_FALSE(SkolvaneBar::loaded());
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].text, "Busy: " + g_LibraryPath);

  // Another library opens beside it, and once the other bar has gone this one opens too.
  openLibrary("Other.abc", "X");
  EXPECT_EQ(OpenLibraryBar(), BarOpening::Opened);
  SkolvaneBar::unload();
  otherBar.unlock();
  openLibrary("Words.abc", "X");
  EXPECT_EQ(OpenLibraryBar(), BarOpening::Opened);
  EXPECT_TRUE(SkolvaneBar::instance().isVisible());
  EXPECT_TRUE(QFile::exists(LibraryLockPath(g_LibraryPath)));
  SkolvaneBar::unload();
  EXPECT_FALSE(QFile::exists(LibraryLockPath(g_LibraryPath))) << "the bar's unload gives the library up";
  EXPECT_EQ(dialogs->messages.size(), 1u);
}

TEST_F(OpenBar, ALibraryWhoseNameFillsTheFileSystemLimitIsLockedApartFromItsNeighbour) {
  // 250 bytes each: 82 Chinese characters and ".abc"; the two differ only in their last character.
  const QString start(81, QChar(0x8BCD));
  const QString neighbour = start + QChar(0x4E8C) + ".abc";
  openLibrary(neighbour, "X");
  const QString neighbourLock = LibraryLockPath(g_LibraryPath);
  openLibrary(start + QChar(0x4E00) + ".abc", "X");
  ASSERT_EQ(g_LibraryFileName.toUtf8().size(), 250);

  ASSERT_EQ(OpenLibraryBar(), BarOpening::Opened);
  EXPECT_TRUE(QFile::exists(LibraryLockPath(g_LibraryPath))) << "the library is held";
  QLockFile neighbourBar(neighbourLock);
  EXPECT_TRUE(neighbourBar.tryLock(0)) << "its neighbour is not";
  SkolvaneBar::unload();
  EXPECT_FALSE(QFile::exists(LibraryLockPath(g_LibraryPath)));
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(OpenBar, ALockLeftByACrashedBarIsTakenOver) {
  // A bar that died without unlocking: its lock names a process that no longer runs, or was cut
  // short before it named any.
  for (const QByteArray& content :
       {QByteArray("4194000\nCorvel'sLexorn2\n") + QSysInfo::machineHostName().toUtf8() + "\n", QByteArray()}) {
    TempFolders::writeFile(LibraryLockPath(g_LibraryPath), content);
    EXPECT_EQ(OpenLibraryBar(), BarOpening::Opened) << content.toStdString();
    SkolvaneBar::unload();
  }
  EXPECT_TRUE(dialogs->messages.empty());
}

// Every refusal is told once, with the library's folder exactly as it was both while the message
// is up and after it: no lock file is ever made beside a library that does not open.
TEST_F(OpenBar, ALibraryThatIsNoFileNoLibraryOrPastItsLimitsOpensNoBarAndMakesNothingBesideIt) {
  TempFolders::writeFile(folders.programFolder() + "LANG_A.dat",
                         "[do_loading_bas]\r\nNotAFile=No file: %1 is %2\r\nKindFolder=a folder\r\n"
                         "TooManyLines=Too long: %1 (%2)\r\nNotALibrary=No library: %1\r\n");
  QStringList tooLong{"{AC}"};
  for (int i = 1; i < kMaxLibraryLines; ++i) tooLong << "w@x";
  const QByteArray library = testing_support::LibraryBytes(QStringList{"{AC}", "apple@x", "pear@y"});
  const struct {
    const char* name;
    QByteArray bytes;  // null: a folder in its place
    const char* told;
  } cases[] = {
      {"Folder.abc", QByteArray(), "No file: %1 is a folder"},
      {"Long.abc", testing_support::LibraryBytes(tooLong + QStringList{"one more@x"}), "Too long: %1 (32,768)"},
      {"NoMark.abc", library.mid(2), "No library: %1"},
      {"Utf8.abc", "{AC}\r\napple@x\r\npear@y\r\n", "No library: %1"},
      {"OneByte.abc", QByteArray(1, '\xFF'), "No library: %1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openLibrary(c.name, "X");
    if (c.bytes.isNull()) {
      QFile::remove(g_LibraryPath);
      ASSERT_TRUE(QDir().mkpath(g_LibraryPath));
    } else {
      TempFolders::writeFile(g_LibraryPath, c.bytes);
    }
    const auto before = testing_support::FolderContent(folders.libraryFolder());
    dialogs->messages.clear();
    int messagesUp = 0;
    dialogs->whileMessageShown = [&](const QString&) {
      ++messagesUp;
      EXPECT_EQ(testing_support::FolderContent(folders.libraryFolder()), before) << "while the message is up";
    };

    EXPECT_EQ(OpenLibraryBar(), BarOpening::Refused);
    EXPECT_FALSE(SkolvaneBar::loaded());
    EXPECT_EQ(messagesUp, 1);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].text, QString::fromUtf8(c.told).arg(g_LibraryPath));
    EXPECT_EQ(testing_support::FolderContent(folders.libraryFolder()), before);
  }
  dialogs->whileMessageShown = nullptr;
}

TEST_F(OpenBar, AMistypedLibraryPathIsToldInTheBarLanguageAndNothingIsMadeBesideIt) {
  TempFolders::writeFile(folders.programFolder() + "LANG_A.dat", "[do_loading_bas]\r\nMissing=Not found: %1\r\n");
  TempFolders::writeFile(folders.programFolder() + "LANG_C.dat", "[do_loading_bas]\r\nMissing=C: %1\r\n");
  TempFolders::writeFile(folders.programFolder() + "Settings.ini", "[Global]\r\nWordUILanguage=A\r\n");
  const QStringList before = QDir(folders.libraryFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  g_LibraryFileName = "NoSuch.abc";
  g_LibraryPath = g_LibraryFolder + g_LibraryFileName;
  g_UILanguage = "C";

  EXPECT_EQ(OpenLibraryBar(), BarOpening::Refused);
  EXPECT_FALSE(SkolvaneBar::loaded());
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].text, "Not found: " + g_LibraryPath);
  EXPECT_EQ(g_UILanguage, "C") << "the bar's letter is not kept: no bar opened";
  EXPECT_EQ(QDir(folders.libraryFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
      << "no lock file, no settings file";
}

TEST_F(OpenBar, WithWordShowMainOffAndNoTrayIconTheBarStillShows) {
  // Without a tray (this test's platform has none) the bar is the only way to its menu.
  openLibrary("Hidden.abc", "");
  ASSERT_EQ(OpenLibraryBar(), BarOpening::Opened);
  EXPECT_FALSE(g_ShowMain);
  EXPECT_TRUE(SkolvaneBar::instance().isVisible());
}

}  // namespace
