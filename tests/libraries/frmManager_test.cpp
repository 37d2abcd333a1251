/*
 * Tests the library manager form in-process on a temporary program folder. The fixture copies the
 * shipped program files, writes five sample libraries and a TopicList naming them, and each test
 * drives the manager through its combo box and picture handlers. Each test then checks the list
 * items, the global variables the manager sets, the list file on disk and the messages recorded in
 * place of real dialogs. File choices and message-box answers are queued on the recording dialogs
 * beforehand. TearDown unloads and deletes the forms, clears the program folder and drops the
 * cache variable before the next test.
 */
#include "libraries/frmManager.h"

#include "bar/SkolvaneBar.h"
#include "core/do_loading_bas.h"
#include "core/vars_bas.h"
#include "libraries/frmGetWord.h"
#include "libraries/library_list.h"
#include "platform/app/folders.h"
#include "platform/ini/ini.h"
#include "tests/support/library_files.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using testing_support::LibraryBytes;
using testing_support::TempFolders;

// The manager on a program folder with the shipped pictures and English texts, and a list of
// five libraries, two of them named like command items.
class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    const QDir app(QStringLiteral(LEXORN_APP_DIR));
    // Both ini lists are left out of the copy, so the only library list the manager reads is the
    // one written at the end of SetUp.
    for (const QString& name : app.entryList(QDir::Files)) {
      if (name != "TopicList.ini" && name != "Settings.ini")
        QFile::copy(app.filePath(name), folders.programFolder() + name);
    }
    platform::SetProgramFolder(folders.programFolder());
    // The cache path is pointed into the temporary profile folder, so anything cached during a
    // test stays inside it.
    qputenv("XDG_CACHE_HOME", (folders.profileFolder() + "cache").toUtf8());
    g_UILanguage = "A";
    QByteArray list;
    for (const auto& [header, name] : kLibraries) {
      library(name, header);
      // Each library becomes a section named by the header's two category letters and the name,
      // with "@=" its folder. For example, "{AC}#" and "Dict" give "[AC:Dict]"; the trailing '#'
      // also adds "#=X", which is the entry the tests expect to offer Search instead of Play.
      list += "[" + header.mid(1, 2).toUtf8() + ":" + name.toUtf8() + "]\r\n@=" + folders.libraryFolder().toUtf8() +
              "\r\n" + (header.endsWith('#') ? "#=X\r\n" : "");
    }
    TempFolders::writeFile(TopicListFile(), list);
  }
  void TearDown() override {
    platform::UnloadAllForms();
    platform::DeleteUnloadedForms();
    platform::SetProgramFolder({});
    qunsetenv("XDG_CACHE_HOME");
  }

  QString library(const QString& name, const QString& header) const {
    return TempFolders::writeFile(folders.libraryFolder() + name + ".abc",
                                  LibraryBytes(QStringList{header} + testing_support::SampleWordLines(5)));
  }
  QStringList items() const {
    QStringList texts;
    for (int i = 0; i < manager().Cmb_Library.ListCount(); ++i) texts << manager().Cmb_Library.GetString(i);
    return texts;
  }
  static frmManager& manager() { return frmManager::instance(); }
  // The learner picks an item of the list.
  static void choose(int index) {
    QComboBox* combo = manager().Cmb_Library.widget();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  static void chooseText(const QString& text) { choose(manager().Cmb_Library.widget()->findText(text)); }
  static bool shown(QWidget* widget) { return widget->isVisibleTo(&manager()); }

  // The last two names begin or end like the command items, so the tests can check that they are
  // still treated as plain libraries.
  const std::vector<std::pair<QString, QString>> kLibraries = {
      {"{AC}", "Words"}, {"{GC}", "Verben"}, {"{AC}#", "Dict"}, {"{AC}", "Verbs (Web)"}, {"{AC}", "(X) test"}};
  const QStringList kCommands = {"(O.Add a library from a file...", "(W.Download libraries from the web...",
                                 "(X.Remove the chosen library from the list"};
  TempFolders folders;
  testing_support::ScopedRecordingDialogs dialogs;
};

TEST_F(Manager, ListsTheRegisteredLibrariesThenTheCommandsAndFiltersByCategory) {
  EXPECT_EQ(manager().size(), QSize(416, 168));
  EXPECT_EQ(items(), QStringList({"AC:Words", "GC:Verben", "AC:Dict", "AC:Verbs (Web)", "AC:(X) test"}) + kCommands);
  // "[-1]" is the text while nothing is chosen; once something is chosen the list index leads, as
  // in "[ 0]AC:Words".
  EXPECT_EQ(manager().Cmb_Library.GetText(), "[-1]");
  EXPECT_EQ(manager().Lbl_List->caption(), "All libraries");

  // Picture 6 filters to category G: only Verben is left above the three commands, which are
  // always listed.
  manager().Pic_Click(6);  // G
  EXPECT_EQ(items(), QStringList{"GC:Verben"} + kCommands);
  EXPECT_EQ(manager().Lbl_List->caption(), "German");
  EXPECT_EQ(g_CategoryFilter, "G");
  manager().Pic_Click(9);  // K: no library
  EXPECT_EQ(items(), kCommands);
  // The mixed picture lifts the filter: 5 libraries plus 3 commands give 8 items, and the filter
  // becomes "X".
  manager().Pic_Mix_Click();
  EXPECT_EQ(items().size(), 8);
  EXPECT_EQ(g_CategoryFilter, "X");
}

// A file reply is queued so that a wrongly run Add would register "Other"; the unchanged list
// file, item count and message list prove no command ran.
TEST_F(Manager, ChoosingALibraryShowsItsFolderAndPlayOrSearchAndNeverRunsACommand) {
  const QByteArray list = TempFolders::readFile(TopicListFile());
  dialogs->fileReply = library("Other", "{FC}");
  for (const QString& name : QStringList{"AC:Words", "AC:Verbs (Web)", "AC:(X) test"}) {
    chooseText(name);
    EXPECT_EQ(manager().TxtFileLocation->toPlainText(), folders.libraryFolder());
    EXPECT_TRUE(shown(manager().Picture_Play[0]));
    EXPECT_FALSE(shown(manager().Picture_Search[0]));
  }
  EXPECT_EQ(items().size(), 8);
  EXPECT_EQ(TempFolders::readFile(TopicListFile()), list);
  EXPECT_TRUE(dialogs->messages.empty());

  chooseText("AC:Dict");
  EXPECT_TRUE(shown(manager().Picture_Search[0]));
  EXPECT_FALSE(shown(manager().Picture_Play[0]));
  // The remembered item text keeps the index prefix; Dict is the third item, index 2.
  EXPECT_EQ(g_ComboItemText, "[ 2]AC:Dict");
}

TEST_F(Manager, AddRegistersTheChosenFileShowsAllCategoriesAndSelectsIt) {
  manager().Pic_Click(6);
  dialogs->fileReply = library("Mots", "{FC}");
  // The file is renamed to an upper-case ".ABC", so Add is shown to accept the extension in that
  // case too.
  QFile::rename(dialogs->fileReply, folders.libraryFolder() + "Mots.ABC");
  dialogs->fileReply = folders.libraryFolder() + "Mots.ABC";
  // With only Verben listed under G, index 1 is Add. Afterwards the filter is back to all, and
  // Mots is the sixth library, index 5.
  choose(1);  // Add, below the one German library
  EXPECT_EQ(platform::ReadProfileString(TopicListFile(), "FC:Mots", "@", "Error"), folders.libraryFolder());
  EXPECT_EQ(g_CategoryFilter, "X");
  EXPECT_EQ(manager().Cmb_Library.GetText(), "[ 5]FC:Mots");
  EXPECT_EQ(manager().TxtFileLocation->toPlainText(), folders.libraryFolder());

  dialogs->fileReply = TempFolders::writeFile(folders.libraryFolder() + "notes.txt", "x");
  chooseText(kCommands[0]);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].text, "\"" + dialogs->fileReply + "\" is not a word library file (.abc); it was not added.");
  dialogs->fileReply.clear();  // Cancel
  chooseText(kCommands[0]);
  // 6 libraries plus 3 commands: the cancelled Add registered nothing and showed no message.
  EXPECT_EQ(items().size(), 9);
  EXPECT_EQ(dialogs->messages.size(), 1u);
}

TEST_F(Manager, DeleteAsksThenMarksTheEntryAndSelectsTheFirstItem) {
  chooseText(kCommands[2]);  // nothing chosen yet: nothing to delete
  EXPECT_TRUE(dialogs->messages.empty());

  chooseText("GC:Verben");
  // The replies are used one per question: the first Cancel keeps the entry, Ok removes it, and
  // the last Cancel answers the third question below.
  dialogs->replies = {platform::MsgBoxResult::Cancel, platform::MsgBoxResult::Ok, platform::MsgBoxResult::Cancel};
  chooseText(kCommands[2]);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].text, "Remove [ 1]GC:Verben from the library list?");
  EXPECT_EQ(dialogs->messages[0].buttons, platform::MsgBoxButtons::OkCancel);
  EXPECT_EQ(platform::ReadProfileString(TopicListFile(), "GC:Verben", "@", "Error"), folders.libraryFolder());

  chooseText("GC:Verben");
  chooseText(kCommands[2]);
  // Removal marks the entry's folder "XXX" rather than deleting the section, and the entry leaves
  // the list.
  EXPECT_EQ(platform::ReadProfileString(TopicListFile(), "GC:Verben", "@", "Error"), "XXX");
  EXPECT_FALSE(items().contains("GC:Verben"));
  EXPECT_EQ(manager().Cmb_Library.GetText(), "[ 0]AC:Words");
  EXPECT_EQ(g_ComboItemText, "AC:Words");

  // After a removal the first item is remembered without its index prefix, so the question names
  // it without one.
  chooseText(kCommands[2]);  // the first item is now remembered, without a list index
  ASSERT_EQ(dialogs->messages.size(), 3u);
  EXPECT_EQ(dialogs->messages[2].text, "Remove AC:Words from the library list?");
  // Refilling with all categories gives 4 libraries plus 3 commands: the marked entry stays out.
  manager().FillLibraryCombo("X");
  EXPECT_EQ(items().size(), 7);
}

TEST_F(Manager, PlayOpensTheBarOnTheChosenLibraryAndTheBarsExitReturnsHere) {
  manager().show();
  manager().Picture_Play_Click();  // nothing chosen: nothing happens
  EXPECT_FALSE(SkolvaneBar::loaded());

  chooseText("AC:Words");
  manager().Picture_Play_Click();
  EXPECT_EQ(g_LibraryPath, folders.libraryFolder() + "Words.abc");
  EXPECT_EQ(g_LibraryFolder, folders.libraryFolder());
  EXPECT_EQ(g_LibraryFileName, "Words.abc");
  EXPECT_EQ(g_LibraryTitle, "Words.abc");
  ASSERT_TRUE(SkolvaneBar::loaded());
  EXPECT_EQ(g_SourceLang, "A");
  EXPECT_FALSE(manager().isVisible());

  SkolvaneBar::unload();
  // After the bar is unloaded, the return shows the manager again with the library that was played
  // still chosen.
  ReturnToLibraryManager();
  EXPECT_TRUE(manager().isVisible());
  EXPECT_EQ(manager().Cmb_Library.GetText(), "[ 0]AC:Words");

  // A library file that went away is refused with a message: the bar never opens on it.
  QFile::remove(folders.libraryFolder() + "Words.abc");
  manager().Picture_Play_Click();
  EXPECT_FALSE(SkolvaneBar::loaded());
  EXPECT_TRUE(manager().isVisible());
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_TRUE(dialogs->messages[0].text.contains(folders.libraryFolder() + "Words.abc"));

  // A file without the byte-order mark is no library: refused, left as it is, nothing beside it.
  const QByteArray noMark = testing_support::LibraryBytes(QStringList{"{AC}", "a@x"}).mid(2);
  testing_support::TempFolders::writeFile(folders.libraryFolder() + "Words.abc", noMark);
  // The folder's files are listed before Play, so the check below shows that no copy or other file
  // appears next to the refused library.
  const QStringList entries = QDir(folders.libraryFolder()).entryList(QDir::Files | QDir::Hidden);
  manager().Picture_Play_Click();
  EXPECT_FALSE(SkolvaneBar::loaded());
  EXPECT_TRUE(manager().isVisible());
  ASSERT_EQ(dialogs->messages.size(), 2u);
  EXPECT_EQ(dialogs->messages[1].text, LibraryNotALibraryMessage(folders.libraryFolder() + "Words.abc"));
  EXPECT_EQ(testing_support::TempFolders::readFile(folders.libraryFolder() + "Words.abc"), noMark);
  EXPECT_EQ(QDir(folders.libraryFolder()).entryList(QDir::Files | QDir::Hidden), entries);

  // Search hands a dictionary over to the look-up pop-up, which takes the manager's place.
  chooseText("AC:Dict");
  manager().Picture_Search_Click();
  EXPECT_EQ(g_LibraryPath, folders.libraryFolder() + "Dict.abc");
  EXPECT_TRUE(frmGetWord::loaded());
  EXPECT_FALSE(manager().isVisible());
}

}  // namespace
