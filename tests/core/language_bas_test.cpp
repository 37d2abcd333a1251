/*
 * Checks how interface texts are looked up and applied. GetUIText reads a key from
 * LANG_<letter>.dat in the program folder, and ApplyFormLanguage re-captions the controls of a
 * live form from the same file. The letter comes from g_UILanguage. When that is empty it is
 * expected to come from Settings.ini, and while a library is open ApplyFormLanguage prefers the
 * library's own settings file. LanguageTest gives each test a temporary program folder, and its
 * helpers write the language and settings files each case reads. A missing file or key, an empty
 * value and the value "Error" all count as no entry, and "C" is the fallback letter.
 */
#include "core/language_bas.h"

#include "core/vars_bas.h"
#include "platform/app/folders.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/timer.h"
#include "platform/ini/ini.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using testing_support::TempFolders;

// A localised window's name, so that the walk captions it; never shown, like the tray menu.
class CaptionedForm : public platform::Form {
 public:
  // Builds a form named frmTopList by default, the section ApplyFormLanguage reads. It holds three
  // captioned labels, a picture box and a timer whose entries are never checked, two elements of
  // one label array, and a command under a submenu.
  explicit CaptionedForm(const QString& name = QStringLiteral("frmTopList")) : Form(name) {
    Lbl_A = add<platform::Label>(QStringLiteral("Lbl_A"));
    Lbl_A->setCaption(QStringLiteral("design A"));
    Lbl_B = add<platform::Label>(QStringLiteral("Lbl_B"));
    Lbl_B->setCaption(QStringLiteral("design B"));
    Lbl_C = add<platform::Label>(QStringLiteral("Lbl_C"));
    Lbl_C->setCaption(QStringLiteral("design C"));
    Pic_Box = add<platform::PictureBox>(QStringLiteral("Pic_Box"));
    Tim_Tick = add<platform::Timer>(QStringLiteral("Tim_Tick"));
    // Added by index under one shared name, so the form holds two controls both called Lbl_Array.
    Lbl_Array0 = addIndexed<platform::Label>(QStringLiteral("Lbl_Array"), 0);
    Lbl_Array1 = addIndexed<platform::Label>(QStringLiteral("Lbl_Array"), 1);
    using Kind = platform::MenuItem::Kind;
    // mnuRoot has no parent and so sits at the top; mnuItem hangs under it, and only the item's
    // caption is compared against the file.
    mnuRoot = addMenuItem(QStringLiteral("mnuRoot"), nullptr, Kind::Submenu, QStringLiteral("root"));
    mnuItem = addMenuItem(QStringLiteral("mnuItem"), mnuRoot, Kind::Command, QStringLiteral("item"));
  }
  // Kept so the tests can read each control's caption back after ApplyFormLanguage has run.
  platform::Label* Lbl_A;
  platform::Label* Lbl_B;
  platform::Label* Lbl_C;
  platform::PictureBox* Pic_Box;
  platform::Timer* Tim_Tick;
  platform::Label* Lbl_Array0;
  platform::Label* Lbl_Array1;
  platform::MenuItem* mnuRoot;
  platform::MenuItem* mnuItem;
};

class LanguageTest : public ::testing::Test {
 protected:
  // Set before any lookup, so that LANG_*.dat and Settings.ini are read from this test's own
  // temporary folder.
  void SetUp() override {
    platform::SetProgramFolder(folders_.programFolder());
  }
  void TearDown() override {
    // An empty folder afterwards keeps any later test from reading files out of this test's
    // folder.
    platform::SetProgramFolder(QString());
  }

  // "C" gives LANG_C.dat. The path is joined with no separator, so programFolder() is expected to
  // end in one.
  void writeLanguageFile(const QString& letter, const QByteArray& text) {
    TempFolders::writeFile(folders_.programFolder() + "LANG_" + letter + ".dat", text);
  }
  // A value for WordUILanguage in Settings.ini; nothing leaves the key out.
  void writeProgramLetter(const std::optional<QString>& letter) {
    // The [Global] header is always written, so an absent letter still leaves a readable file that
    // simply lacks the key.
    QByteArray text = "[Global]\n";
    if (letter) text += "WordUILanguage=" + letter->toUtf8() + "\n";
    TempFolders::writeFile(folders_.programFolder() + "Settings.ini", text);
  }
  // Opens a library and gives its settings file a WordUILanguage value (nothing: no key).
  void openLibraryWithLetter(const std::optional<QString>& letter) {
    // A non-empty g_LibraryFileName is what marks a library as open. Its settings file is
    // words.ini beside it, and the letter goes under [Normal] rather than [Global].
    g_LibraryFolder = folders_.libraryFolder();
    g_LibraryFileName = QStringLiteral("words.abc");
    QByteArray text = "[Normal]\n";
    if (letter) text += "WordUILanguage=" + letter->toUtf8() + "\n";
    TempFolders::writeFile(folders_.libraryFolder() + "words.ini", text);
  }
  // Chinese and English files that tell apart which one was read.
  void writeBothLanguageFiles() {
    // Both files carry frmTopList and frmAbout entries, so any caption or text shows which of the
    // two was opened.
    writeLanguageFile("C", "[frmTopList]\nLbl_A=中文 A\n[frmAbout]\nLbl_A=中文 A\n");
    writeLanguageFile("A", "[frmTopList]\nLbl_A=English A\n[frmAbout]\nLbl_A=English A\n");
  }

  TempFolders folders_;
};

// With no file, every lookup is empty. Once LANG_C.dat exists, keys are found per section,
// surrounding quotes are dropped, and a stored "Error", an empty value, an unknown key or an
// unknown section all give an empty string.
TEST_F(LanguageTest, GetUITextReturnsTheValueOrEmptyForAnythingMissing) {
  // Setting the letter first keeps GetUIText from resolving it out of Settings.ini, which this
  // test never writes.
  g_UILanguage = QStringLiteral("C");
  EXPECT_EQ(GetUIText("frmSysMenu", "Tips"), QString());  // no language file

  writeLanguageFile("C",
                    "[frmSysMenu]\nTips=学习中:\nStoredError=Error\nEmpty=\nQuoted=\"Total: \"\n"
                    "[SkolvaneBar]\nTips=other section\n");
  EXPECT_EQ(GetUIText("frmSysMenu", "Tips"), QStringLiteral("学习中:"));
  // The same key in another section gives that section's value.
  EXPECT_EQ(GetUIText("SkolvaneBar", "Tips"), QStringLiteral("other section"));
  EXPECT_EQ(GetUIText("frmSysMenu", "Quoted"), QStringLiteral("Total: "));  // blanks kept inside quotes
  // A stored "Error" reads as missing, so no entry can show the word Error.
  EXPECT_EQ(GetUIText("frmSysMenu", "StoredError"), QString());
  EXPECT_EQ(GetUIText("frmSysMenu", "Empty"), QString());
  EXPECT_EQ(GetUIText("frmSysMenu", "NoSuchKey"), QString());
  EXPECT_EQ(GetUIText("frmNoSuchWindow", "Tips"), QString());
}

// With g_UILanguage cleared, a lookup must fill it from Settings.ini. "A" is taken as stored,
// while a missing key, "Error" or an empty value all fall back to "C".
TEST_F(LanguageTest, GetUITextResolvesAnEmptyLetterFromSettingsOnly) {
  writeBothLanguageFiles();
  struct Case {
    std::optional<QString> stored;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("A"), QStringLiteral("A")},
      {std::nullopt, QStringLiteral("C")},
      {QStringLiteral("Error"), QStringLiteral("C")},
      {QString(), QStringLiteral("C")},  // an empty value would name "LANG_.dat"
  };
  for (const Case& c : cases) {
    // Cleared on every pass, because a letter that is already set is kept, as the lines after the
    // loop check.
    g_UILanguage.clear();
    writeProgramLetter(c.stored);
    // The returned text is ignored; the call is made only for its effect on g_UILanguage.
    GetUIText("frmTopList", "Lbl_A");
    EXPECT_EQ(g_UILanguage, c.expected) << c.stored.value_or("(missing)").toStdString();
  }

  // A letter already chosen is kept whatever Settings.ini says.
  writeProgramLetter(QStringLiteral("C"));
  g_UILanguage = QStringLiteral("A");
  // English A proves the kept letter also chose which file was read, not just the variable's
  // value.
  EXPECT_EQ(GetUIText("frmTopList", "Lbl_A"), QStringLiteral("English A"));
  EXPECT_EQ(g_UILanguage, QStringLiteral("A"));
}

// Applies LANG_C.dat to a form that is never shown. Captions with an entry are replaced and an
// empty entry blanks one. "Error", a missing key or an entry in another section keep the design
// caption, and the window title is left alone.
TEST_F(LanguageTest, ApplyFormLanguageCaptionsEveryCaptionedControlOfAHiddenForm) {
  g_UILanguage = QStringLiteral("C");
  // Only the name is passed to ApplyFormLanguage, so the call has to reach this live object
  // through its name alone.
  CaptionedForm form;
  ApplyFormLanguage("frmTopList");  // no language file: the design captions stay
  EXPECT_EQ(form.Lbl_A->caption(), QStringLiteral("design A"));
  EXPECT_EQ(form.mnuItem->caption(), QStringLiteral("item"));

  writeLanguageFile("C",
                    "[frmTopList]\nLbl_A=甲\nLbl_B=\nLbl_C=Error\nPic_Box=ignored\nTim_Tick=ignored\n"
                    "Lbl_Array=数组\nmnuItem=菜单项\n[frmOther]\nLbl_C=wrong section\n");
  ApplyFormLanguage("frmTopList");
  // Captioning must not make the form visible.
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Lbl_A->caption(), QStringLiteral("甲"));
  EXPECT_EQ(form.Lbl_B->caption(), QString());  // an empty entry blanks the caption
  EXPECT_EQ(form.Lbl_C->caption(), QStringLiteral("design C"));  // "Error" is no entry
  EXPECT_EQ(form.Lbl_Array0->caption(), QStringLiteral("数组"));  // array elements share the key
  EXPECT_EQ(form.Lbl_Array1->caption(), QStringLiteral("数组"));
  EXPECT_EQ(form.mnuItem->caption(), QStringLiteral("菜单项"));
  EXPECT_EQ(form.windowTitle(), QString());  // the window's own title is not touched
}

// While a library is open, every call resolves the letter again. The library's words.ini wins; a
// missing, empty or "Error" value there falls through to Settings.ini, and with nothing usable in
// either the letter is "C".
TEST_F(LanguageTest, ApplyFormLanguageTakesTheLibraryLetterFirstWhileALibraryIsOpen) {
  writeBothLanguageFiles();
  struct Case {
    std::optional<QString> library;
    std::optional<QString> program;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("A")},
      {QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("C")},
      {std::nullopt, QStringLiteral("A"), QStringLiteral("A")},
      {QString(), QStringLiteral("A"), QStringLiteral("A")},
      {QStringLiteral("Error"), std::nullopt, QStringLiteral("C")},
      {std::nullopt, QString(), QStringLiteral("C")},
  };
  CaptionedForm form;
  for (const Case& c : cases) {
    // X has no language file, so a call that kept it instead of resolving would fail both checks
    // below.
    g_UILanguage = QStringLiteral("X");  // resolved again on every call
    openLibraryWithLetter(c.library);
    writeProgramLetter(c.program);
    ApplyFormLanguage("frmTopList");
    EXPECT_EQ(g_UILanguage, c.expected);
    // The caption shows which file the chosen letter actually opened.
    EXPECT_EQ(form.Lbl_A->caption(), c.expected == "A" ? QStringLiteral("English A") : QStringLiteral("中文 A"));
  }
}

// Three calls that keep or only fill the letter. For frmManager a set letter survives an open
// library; with no library the set letter beats Settings.ini; an empty letter is filled from
// Settings.ini.
TEST_F(LanguageTest, ApplyFormLanguageKeepsTheLetterForTheManagerAndWithoutLibrary) {
  writeBothLanguageFiles();
  writeProgramLetter(QStringLiteral("C"));
  openLibraryWithLetter(QStringLiteral("C"));
  g_UILanguage = QStringLiteral("A");
  ApplyFormLanguage("frmManager");
  EXPECT_EQ(g_UILanguage, QStringLiteral("A"));

  // Clearing only the file name is enough to count as no library, though g_LibraryFolder still
  // holds a path.
  g_LibraryFileName.clear();
  CaptionedForm form;
  ApplyFormLanguage("frmTopList");
  EXPECT_EQ(g_UILanguage, QStringLiteral("A"));
  EXPECT_EQ(form.Lbl_A->caption(), QStringLiteral("English A"));

  // A letter the start-up left empty is taken from Settings.ini, so captions and texts agree.
  g_UILanguage.clear();
  writeProgramLetter(QStringLiteral("A"));
  ApplyFormLanguage("frmManager");
  EXPECT_EQ(g_UILanguage, QStringLiteral("A"));
}

// frmAbout is not among the windows that get captioned. The letter is still resolved from the open
// library, but the form keeps its design captions even though LANG_A.dat holds an frmAbout entry
// for Lbl_A.
TEST_F(LanguageTest, ApplyFormLanguageForAnUnlistedWindowOnlyResolvesTheLetter) {
  writeBothLanguageFiles();
  CaptionedForm about(QStringLiteral("frmAbout"));
  openLibraryWithLetter(QStringLiteral("A"));
  g_UILanguage = QStringLiteral("C");
  ApplyFormLanguage("frmAbout");
  EXPECT_EQ(g_UILanguage, QStringLiteral("A"));
  EXPECT_EQ(about.Lbl_A->caption(), QStringLiteral("design A"));
}

// Reads the LANG_C.dat and LANG_A.dat shipped in the folder named by the compile-time
// LEXORN_APP_DIR, and requires every bar and manager key to be present in both.
TEST(ShippedLanguageFiles, HoldTheBarAndManagerTexts) {
  const QStringList barKeys = {"Lbl_SysInfo",   "Lbl_Counter",   "Lbl_SysInfo_A", "Lbl_SysInfo_B", "Lbl_SysInfo_C",
                               "Lbl_SysInfo_D", "Lbl_SysInfo_E", "Lbl_SysInfo_F", "Lbl_SysInfo_G"};
  for (const char* letter : {"C", "A"}) {
    const QString file = QStringLiteral(LEXORN_APP_DIR "/LANG_%1.dat").arg(QLatin1String(letter));
    for (const QString& key : barKeys) {
      // "Error" as the default means a key counts as present whenever the read returns anything
      // else, so a key stored as Error counts as missing.
      EXPECT_NE(platform::ReadProfileString(file, "SkolvaneBar", key, "Error"), "Error")
          << letter << " " << key.toStdString();
    }
    QStringList managerKeys = {"Lbl_List", "Tips_X", "ToolTipText", "Combo_Add", "Combo_Web", "Combo_Delete",
                               "Dlg_AddTitle", "Dlg_AddFilter", "Msg_DeleteConfirm",
                               "Msg_ListWriteFailed", "Msg_NotALibrary"};
    // Each category adds Lbl_List_<c> and Tips_<c>: twelve categories give 24 keys beside the
    // eleven fixed ones, 35 in all.
    for (const char* category : {"A", "B", "C", "D", "F", "G", "I", "J", "K", "P", "R", "S"})
      managerKeys << QStringLiteral("Lbl_List_") + category << QStringLiteral("Tips_") + category;
    for (const QString& key : managerKeys) {
      EXPECT_NE(platform::ReadProfileString(file, "frmManager", key, "Error"), "Error")
          << letter << " " << key.toStdString();
    }
  }
}

}  // namespace
