/*
 * Tests the program's start routine SubMain::Main and its helpers: turning the command line into a
 * library path, the first-start hand-over through CORVELSETUP.ini in the profile folder, copying
 * and merging TopicList.ini, picking the interface language letter from locale variables, and
 * naming the computer's section. Each StartUp test points the program folder at a temporary one,
 * puts a command line into g_CommandLine and calls Main. It then checks which form loaded (the bar
 * or the manager), which globals were set, which files were written byte for byte, and how many
 * messages the recording dialogs caught.
 */
#include "bar/SkolvaneBar.h"
#include "bar/SubMain.h"
#include "bar/SubMain_library_list.h"
#include "core/vars_bas.h"
#include "libraries/frmManager.h"
#include "platform/app/folders.h"
#include "platform/ini/ini.h"
#include "tests/support/library_files.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testing_support::TempFolders;

class StartUp : public ::testing::Test {
 protected:
  // Settings.ini, TopicList.ini and the LANG files are then read and written in the test's
  // temporary program folder.
  void SetUp() override {
    platform::SetProgramFolder(folders.programFolder());
  }
  // Forms are unloaded before the folder is cleared, so the next test's loaded() checks start with
  // nothing open.
  void TearDown() override {
    platform::UnloadAllForms();
    platform::SetProgramFolder({});
  }

  // The hand-over file sits in the profile folder; the tests set and read its GLOBAL keys ISNEW
  // and LANGUAGE.
  QString installerFile() const { return folders.profileFolder() + "CORVELSETUP.ini"; }
  // A library of the test's own: the bar's start puts its lock file beside it.
  QString quotedLibrary() const {
    // The file is rewritten on each call, so a second start in the same test still finds a library
    // to open.
    TempFolders::writeFile(folders.libraryFolder() + "Verbs.abc", testing_support::LibraryBytes(QStringList{"{AC}", "a@x"}));
    return "\"" + folders.libraryFolder() + "Verbs.abc\"";
  }
  // Main takes its command line from the global, not from arguments. Globals left over from
  // earlier calls, such as g_UILanguage, carry into the start.
  void start(const QString& commandLine) {
    g_CommandLine = commandLine;
    SubMain::Main();
  }

  TempFolders folders;
  testing_support::ScopedRecordingDialogs dialogs;
};

TEST_F(StartUp, QuotedLibraryPathOpensTheBarWithTheSplitPath) {
  const QString folder = folders.libraryFolder() + "Words/";
  TempFolders::writeFile(folder + "Verbs.abc", testing_support::LibraryBytes(QStringList{"{AC}", "a@x"}));
  // The quoted path is split into a folder with a trailing slash and a bare file name, and the
  // title is the file name.
  start("\"" + folder + "Verbs.abc\"");
  EXPECT_EQ(g_LibraryPath, folder + "Verbs.abc");
  EXPECT_EQ(g_LibraryFolder, folder);
  EXPECT_EQ(g_LibraryFileName, "Verbs.abc");
  EXPECT_EQ(g_LibraryTitle, "Verbs.abc");
  EXPECT_TRUE(SkolvaneBar::loaded());
  EXPECT_FALSE(frmManager::loaded());
  EXPECT_FALSE(g_ComputerSection.isEmpty());
}

TEST_F(StartUp, UnquotedPathStillOpens) {
  const QString path = folders.libraryFolder() + "My Words/Verbs.abc";
  TempFolders::writeFile(path, testing_support::LibraryBytes(QStringList{"{AC}", "a@x"}));
  // The path has a space and no quotes: the whole line is still taken as one path.
  start(path);
  EXPECT_EQ(g_LibraryPath, path);
  EXPECT_EQ(g_LibraryFileName, "Verbs.abc");
  EXPECT_TRUE(SkolvaneBar::loaded());
  EXPECT_EQ(SubMain::LibraryPathFromCommandLine("\""), "\"");  // one character: nothing to cut
  // The first argument, the program's own name, is dropped, and an argument containing a space
  // stays whole.
  EXPECT_EQ(SubMain::CommandLineFromArguments({"prog", "/a b/c.abc"}), "/a b/c.abc");
}

// A missing file and a folder named like a library both end in one message and the manager.
TEST_F(StartUp, ALibraryThatCannotBeOpenedIsToldAndTheManagerOpensAsWithoutOne) {
  platform::WriteProfileString(installerFile(), "GLOBAL", "LANGUAGE", "A");
  const QString missing = folders.libraryFolder() + "NoSuch.abc";
  const QString folder = folders.libraryFolder() + "Folder.abc";
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& path : {missing, folder}) {
    SCOPED_TRACE(path.toStdString());
    dialogs->messages.clear();
    // With the letter cleared, the check below shows that the language still comes from the
    // hand-over file after the refusal.
    g_UILanguage.clear();
    start("\"" + path + "\"");
    EXPECT_TRUE(frmManager::loaded());
    EXPECT_FALSE(SkolvaneBar::loaded());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].text.contains("\"" + path + "\"")) << dialogs->messages[0].text.toStdString();
    // From here on the program is a start without a library: the bar's Exit returns to the manager.
    EXPECT_TRUE(g_CommandLine.isEmpty());
    EXPECT_TRUE(g_LibraryPath.isEmpty());
    EXPECT_EQ(g_UILanguage, "A");
    platform::UnloadAllForms();
  }
  // The only entry left is the folder made above: neither start put a lock file or a settings file
  // beside a library it refused.
  EXPECT_EQ(QDir(folders.libraryFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Folder.abc"});
}

// With no language chosen yet, the manager's language is the hand-over file's LANGUAGE.
TEST_F(StartUp, EmptyCommandLineShowsTheManagerAndTakesTheInstallerLanguage) {
  platform::WriteProfileString(installerFile(), "GLOBAL", "LANGUAGE", "A");
  start("");
  EXPECT_TRUE(frmManager::loaded());
  EXPECT_FALSE(SkolvaneBar::loaded());
  EXPECT_EQ(g_UILanguage, "A");
  EXPECT_TRUE(g_LibraryPath.isEmpty());
}

TEST_F(StartUp, LanguageAlreadyChosenIsKept) {
  platform::WriteProfileString(installerFile(), "GLOBAL", "LANGUAGE", "A");
  // A letter already set wins over the hand-over file's LANGUAGE.
  g_UILanguage = "C";
  start("");
  EXPECT_EQ(g_UILanguage, "C");
}

// ISNEW=1 marks a first start: defaults go into Settings.ini, the mark is emptied, and the
// profile's list replaces the program folder's "old" one.
TEST_F(StartUp, FirstStartWritesDefaultsClearsTheMarkAndInstallsTheLibraryList) {
  platform::WriteProfileString(installerFile(), "GLOBAL", "ISNEW", "1");
  TempFolders::writeFile(folders.profileFolder() + "TopicList.ini", "[AC_Verbs]\n@=/lib/\n");
  TempFolders::writeFile(folders.programFolder() + "TopicList.ini", "old");

  start(quotedLibrary());
  // The "Error" default tells a missing key apart from an empty value.
  EXPECT_EQ(platform::ReadProfileString(folders.programFolder() + "Settings.ini", "Global", "WindowW", "Error"), "400");
  EXPECT_EQ(platform::ReadProfileString(installerFile(), "GLOBAL", "ISNEW", "Error"), "");
  EXPECT_EQ(TempFolders::readFile(folders.programFolder() + "TopicList.ini"), "[AC_Verbs]\n@=/lib/\n");
  EXPECT_TRUE(dialogs->messages.empty());

  // The next start skips the hand-over: a changed list in the profile is not copied again.
  TempFolders::writeFile(folders.profileFolder() + "TopicList.ini", "changed");
  platform::UnloadAllForms();
  // The mark was emptied by the first start, so this start does no hand-over.
  start(quotedLibrary());
  EXPECT_EQ(TempFolders::readFile(folders.programFolder() + "TopicList.ini"), "[AC_Verbs]\n@=/lib/\n");
}

TEST_F(StartUp, FailedListCopyIsReportedAndKeepsTheOldList) {
  // Any non-empty mark counts as set. The profile has no TopicList.ini here, so the copy fails.
  platform::WriteProfileString(installerFile(), "GLOBAL", "ISNEW", "yes");
  TempFolders::writeFile(folders.programFolder() + "TopicList.ini", "old");
  start(quotedLibrary());
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_TRUE(dialogs->messages[0].text.contains("TopicList.ini"));
  EXPECT_EQ(TempFolders::readFile(folders.programFolder() + "TopicList.ini"), "old");
  // The mark is emptied even though the copy failed.
  EXPECT_EQ(platform::ReadProfileString(installerFile(), "GLOBAL", "ISNEW", "Error"), "");
}

TEST_F(StartUp, AFailedFirstStartKeepsTheInstallersLanguageForTheManager) {
  platform::WriteProfileString(installerFile(), "GLOBAL", "ISNEW", "1");
  platform::WriteProfileString(installerFile(), "GLOBAL", "LANGUAGE", "A");
  TempFolders::writeFile(folders.profileFolder() + "TopicList.ini", "[AC_Verbs]\n");
  TempFolders::writeFile(folders.programFolder() + "TopicList.ini", "old");
  {
    // Neither Settings.ini nor the list can be written; the report of it must not fix the
    // language the manager then opens in.
    testing_support::ScopedReadOnlyFolder readOnly(folders.programFolder());
    // The start runs inside the scope, so the program folder is read-only only while it runs.
    start("");
  }
  EXPECT_EQ(dialogs->messages.size(), 1u);
  // One message for the failed writes, and the manager still opens in the installer's language A.
  EXPECT_EQ(g_UILanguage, "A");
  EXPECT_TRUE(frmManager::loaded());
}

TEST_F(StartUp, EmptyMarkMeansNoFirstStart) {
  platform::WriteProfileString(installerFile(), "GLOBAL", "ISNEW", "");
  start(quotedLibrary());
  // No Settings.ini at all shows that no defaults were written.
  EXPECT_FALSE(QFile::exists(folders.programFolder() + "Settings.ini"));
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(StartUp, AProfileNoInstallerSawGetsTheFirstStartOnceAndKeepsItsFilesAfterwards) {
  const QByteArray shippedList = "[AC_Verbs]\n@=/lib/\n";
  TempFolders::writeFile(folders.programFolder() + "TopicList.ini", shippedList);
  // No CORVELSETUP.ini exists: the start writes one, with an empty mark and the locale's letter,
  // and writes the defaults.
  start("");
  EXPECT_TRUE(frmManager::loaded());
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(platform::ReadProfileString(installerFile(), "GLOBAL", "ISNEW", "Error"), "");
  EXPECT_EQ(platform::ReadProfileString(installerFile(), "GLOBAL", "LANGUAGE", "Error"), SubMain::LanguageLetterOfLocale());
  EXPECT_EQ(g_UILanguage, SubMain::LanguageLetterOfLocale());
  // Here the copy goes the other way: the program folder's list is put into the profile.
  EXPECT_EQ(TempFolders::readFile(folders.profileFolder() + "TopicList.ini"), shippedList);
  EXPECT_EQ(TempFolders::readFile(folders.programFolder() + "TopicList.ini"), shippedList);
  const QString settings = folders.programFolder() + "Settings.ini";
  EXPECT_EQ(platform::ReadProfileString(settings, "Global", "WordShowMain", "Error"), "X");
  EXPECT_EQ(platform::ReadProfileString(settings, "Global", "WordUILanguage", "Error"), SubMain::LanguageLetterOfLocale());

  // A second start writes nothing: every file keeps its bytes.
  const QByteArray settingsBytes = TempFolders::readFile(settings);
  const QByteArray handOverBytes = TempFolders::readFile(installerFile());
  platform::UnloadAllForms();
  // Clearing the letter makes the second start read it again, which would expose any rewrite of
  // the files.
  g_UILanguage.clear();
  start("");
  EXPECT_EQ(TempFolders::readFile(settings), settingsBytes);
  EXPECT_EQ(TempFolders::readFile(installerFile()), handOverBytes);
  EXPECT_TRUE(dialogs->messages.empty());
}

// Each row gives the hand-over file and Settings.ini before one start and what they hold after it.
// A second start must then leave both files unchanged.
TEST_F(StartUp, EveryProfileStateEndsWithTheMarkEmptiedAndALanguageAndASecondStartWritesNothing) {
  const QString L = SubMain::LanguageLetterOfLocale();
  const QString settings = folders.programFolder() + "Settings.ini";
  const struct {
    const char* what;
    const char* handOver;  // CORVELSETUP.ini before the start; nullptr: no file
    const char* settings;  // Settings.ini before the start; nullptr: no file
    QString handOverAfter;
    bool defaultsWritten;
    QString uiLanguage;  // WordUILanguage in Settings.ini after the start
  } cases[] = {
      {"no file", nullptr, nullptr, "[GLOBAL]\nISNEW=\nLANGUAGE=" + L + "\n", true, L},
      {"a mark without a language (an earlier version cut between its keys)", "[GLOBAL]\nISNEW=1\n", nullptr,
       "[GLOBAL]\nISNEW=\nLANGUAGE=" + L + "\n", true, L},
      {"an emptied mark without a language, its defaults written without one", "[GLOBAL]\nISNEW=\n",
       "[Global]\nWindowW=555\nWordUILanguage=Error\n", "[GLOBAL]\nISNEW=\nLANGUAGE=" + L + "\n", false, L},
      {"an emptied mark without a language, a language chosen since", "[GLOBAL]\nISNEW=\n",
       "[Global]\nWindowW=555\nWordUILanguage=C\n", "[GLOBAL]\nISNEW=\nLANGUAGE=" + L + "\n", false, "C"},
      {"a language and no mark", "[GLOBAL]\nLANGUAGE=C\n", nullptr, "[GLOBAL]\nLANGUAGE=C\n", false, "Error"},
      {"a language and a set mark", "[GLOBAL]\nISNEW=1\nLANGUAGE=C\n", nullptr,
       "[GLOBAL]\nISNEW=\nLANGUAGE=C\n", true, "C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(installerFile());
    QFile::remove(settings);
    if (c.handOver) TempFolders::writeFile(installerFile(), c.handOver);
    if (c.settings) TempFolders::writeFile(settings, c.settings);
    // Both folders get the same list, so a copy made by any row changes no bytes.
    for (const QString& folder : {folders.programFolder(), folders.profileFolder()})
      TempFolders::writeFile(folder + "TopicList.ini", "[AC:Shipped]\n@=/lib/\n");
    dialogs->messages.clear();
    g_UILanguage.clear();
    start("");
    EXPECT_EQ(TempFolders::readFile(installerFile()), c.handOverAfter.toUtf8());
    // WordShowMain is "X" only where the row says defaults were written.
    EXPECT_EQ(platform::ReadProfileString(settings, "Global", "WordShowMain", "Error"), c.defaultsWritten ? "X" : "Error");
    // For the "a language chosen since" row, no defaults are written and a Settings.ini is given,
    // so WindowW keeps its 555. With no file given and no defaults written, the key is absent and
    // the default is read.
    EXPECT_EQ(platform::ReadProfileString(settings, "Global", "WindowW", "Error"),
              c.defaultsWritten ? "400" : c.settings ? "555" : "Error");
    EXPECT_EQ(platform::ReadProfileString(settings, "Global", "WordUILanguage", "Error"), c.uiLanguage);
    EXPECT_TRUE(dialogs->messages.empty());

    const QByteArray handOverBytes = TempFolders::readFile(installerFile());
    const QByteArray settingsBytes = TempFolders::readFile(settings);
    platform::UnloadAllForms();
    start("");
    EXPECT_EQ(TempFolders::readFile(installerFile()), handOverBytes) << "a second start writes nothing";
    EXPECT_EQ(TempFolders::readFile(settings), settingsBytes);
    platform::UnloadAllForms();
  }
}

TEST_F(StartUp, AnEnglishLocaleGivesTheManagerItsEnglishCaptions) {
  for (const char* file : {"LANG_A.dat", "LANG_C.dat"})
    QFile::copy(QStringLiteral(LEXORN_APP_DIR "/") + file, folders.programFolder() + file);
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<QByteArray>> saved;
  // An unset variable is saved as nullopt, so it is unset again rather than set to empty.
  for (const char* name : names) saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  // With LC_ALL and LC_MESSAGES unset, LANG decides the letter.
  qputenv("LANG", "en_US.UTF-8");
  g_UILanguage.clear();
  start("");
  // The environment is put back before the ASSERT, which would otherwise return early and leave it
  // changed for later tests.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) qputenv(names[i], *saved[i]);
    else qunsetenv(names[i]);
  }
  ASSERT_TRUE(frmManager::loaded());
  EXPECT_EQ(frmManager::instance().Lbl_List->caption(), "All libraries");
}

TEST_F(StartUp, AnInstallersFileIsNeverRewritten) {
  // The file has a LANGUAGE and no ISNEW key, so no first start runs. Its comment line and CRLF
  // endings must survive byte for byte.
  const QByteArray installed = "; written by an installer\r\n[GLOBAL]\r\nLANGUAGE=C\r\nLIBPATH=/srv/words\r\n";
  TempFolders::writeFile(installerFile(), installed);
  start(quotedLibrary());
  EXPECT_EQ(TempFolders::readFile(installerFile()), installed);
  EXPECT_FALSE(QFile::exists(folders.programFolder() + "Settings.ini"));
  EXPECT_FALSE(QFile::exists(folders.profileFolder() + "TopicList.ini"));
}

TEST_F(StartUp, AnUnwritableProfileIsReportedOnceAndTheProgramStillStarts) {
  {
    // The hand-over file cannot be written in a read-only profile folder, which gives the one
    // reported message.
    testing_support::ScopedReadOnlyFolder readOnly(folders.profileFolder());
    start("");
  }
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_TRUE(dialogs->messages[0].text.contains("CORVELSETUP.ini"));
  EXPECT_TRUE(frmManager::loaded());
  EXPECT_FALSE(QFile::exists(folders.programFolder() + "Settings.ini"));  // no first start without its mark
}

TEST_F(StartUp, AFileWithOnlyTheMaintenanceProgramsResultsStillGetsTheFirstStart) {
  // The file has no GLOBAL section, only other sections. The first start still runs and keeps
  // those sections and their values.
  const QByteArray results = "[VENDRIX]\nLINKRESULT=linked\n[ServerUpdate2]\nRESULT=It is latest\n";
  TempFolders::writeFile(installerFile(), results);
  TempFolders::writeFile(folders.programFolder() + "TopicList.ini", "[AC:Shipped]\n@=data/samples/\n");
  start("");
  EXPECT_EQ(platform::ReadProfileString(installerFile(), "GLOBAL", "LANGUAGE", "Error"), SubMain::LanguageLetterOfLocale());
  EXPECT_EQ(platform::ReadProfileString(installerFile(), "GLOBAL", "ISNEW", "Error"), "");
  EXPECT_EQ(platform::ReadProfileString(folders.programFolder() + "Settings.ini", "Global", "WordShowMain", "Error"), "X");
  EXPECT_EQ(platform::ReadProfileString(installerFile(), "VENDRIX", "LINKRESULT", "Error"), "linked");
  EXPECT_EQ(platform::ReadProfileString(installerFile(), "ServerUpdate2", "RESULT", "Error"), "It is latest");
  EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(StartUp, ARepeatedFirstStartKeepsEveryLibraryEitherListNames) {
  const QString programList = folders.programFolder() + "TopicList.ini";
  const QString profileList = folders.profileFolder() + "TopicList.ini";
  TempFolders::writeFile(programList, "[AC:Shipped]\n@=data/samples/\n");
  start("");
  // Since then: a library added, the shipped one deleted.
  platform::WriteProfileString(programList, "AC:Added", "@", "/home/learner/words/");
  platform::WriteProfileString(programList, "AC:Shipped", "@", "XXX");
  const QByteArray registered = TempFolders::readFile(programList);

  // Started afresh (no CORVELSETUP.ini): the program folder's list stays as it is.
  QFile::remove(installerFile());
  platform::UnloadAllForms();
  start("");
  // Without a hand-over file the program's list is kept, and the profile gets an identical copy.
  EXPECT_EQ(TempFolders::readFile(programList), registered);
  EXPECT_EQ(TempFolders::readFile(profileList), registered);

  // An installer's list is installed over it; the libraries it lacks stay.
  TempFolders::writeFile(profileList, "[AC:Shipped]\n@=/opt/words/\n[EC:New]\n@=/opt/words/\n");
  platform::WriteProfileString(installerFile(), "GLOBAL", "ISNEW", "1");
  platform::UnloadAllForms();
  start("");
  // The profile's list comes first, in its order and with its paths. AC:Added, which only the
  // program's list names, follows it with its own lines.
  EXPECT_EQ(TempFolders::readFile(programList),
            "[AC:Shipped]\n@=/opt/words/\n[EC:New]\n@=/opt/words/\n[AC:Added]\n@=/home/learner/words/\n");
  EXPECT_TRUE(dialogs->messages.empty());
}

// LibrarySectionsMissingFrom returns the other list's sections whose names the preferred list
// lacks, each with its lines. The cases show that names match regardless of letter case and
// surrounding spaces, and that a name repeated later in the other list adds nothing. Lines before
// the first section and a byte-order mark are dropped, a blank line inside a section is kept, and
// a last line without an ending gets the list's CRLF ending.
TEST(LibraryListMerge, TheSectionsTheOtherListAddsKeepTheirLines) {
  const struct {
    const char* name;
    QByteArray preferred;
    QByteArray other;
    QByteArray missing;
  } cases[] = {
      {"nothing new", "[AC:A]\n@=/a/\n", "[AC:A]\n@=/elsewhere/\n", ""},
      {"letter case of the name", "[ac:a]\n", "[ AC:A ]\n@=/a/\n", ""},
      {"a new library with its lines", "[AC:A]\n", "[AC:A]\n@=/a/\n[AC:B]\n@=/b/\n#=X\n\n[AC:A]\n@=/c/\n",
       "[AC:B]\n@=/b/\n#=X\n\n"},
      {"lines before the first section", "", "; comment\n@=/x/\n[AC:B]\r\n@=/b/", "[AC:B]\r\n@=/b/\r\n"},
      {"a byte-order mark", "[AC:A]\n", "\xEF\xBB\xBF[AC:B]\n", "[AC:B]\n"},
      {"an empty other list", "[AC:A]\n", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SubMain::LibrarySectionsMissingFrom(c.preferred, c.other), c.missing) << c.name;
  }
}

// The first non-empty variable among LC_ALL, LC_MESSAGES and LANG decides. In these cases a zh_
// value gives C and any other value, or none at all, gives A. For example, LC_ALL is empty and
// LC_MESSAGES is zh_HK.UTF-8, so LANG de_DE is never looked at and the letter is C. The check is
// case-sensitive: ZH_cn gives A.
TEST(LanguageOfLocale, TheFirstVariableSetDecides) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* letter;
  };
  const Case cases[] = {
      {"", "", "zh_CN.UTF-8", "C"}, {"", "", "zh_TW", "C"},          {"", "", "en_US.UTF-8", "A"},
      {"", "", "C.UTF-8", "A"},     {"", "", "", "A"},               {"en_GB.UTF-8", "", "zh_CN.UTF-8", "A"},
      {"zh_CN.UTF-8", "en_US", "en_US", "C"}, {"", "zh_HK.UTF-8", "de_DE", "C"}, {"", "", "ZH_cn", "A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubMain::LanguageLetterFromLocale(c.lcAll, c.lcMessages, c.lang), c.letter)
        << c.lcAll << "|" << c.lcMessages << "|" << c.lang;
  }
}

// The name is used as an ini section, so it must be the same on each call and must hold no bracket
// or equals sign, which would break a section header or key line.
TEST(ComputerSection, IsStableAndAValidSectionName) {
  const QString name = SubMain::ComputerSectionName();
  EXPECT_EQ(name, SubMain::ComputerSectionName());
  EXPECT_GT(name.size(), 3);
  EXPECT_FALSE(name.contains(']'));
  EXPECT_FALSE(name.contains('['));
  EXPECT_FALSE(name.contains('='));
}

}  // namespace
