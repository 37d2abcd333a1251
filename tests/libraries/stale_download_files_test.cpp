// What the start tells after it settled a replacement an earlier run left: once, in the language
// of the window that opens (the bar's for a library, else the manager's), and the interface letter
// stays as it was.
#include "core/vars_bas.h"
#include "libraries/stale_download_files.h"
#include "platform/app/folders.h"
#include "platform/files/own_temporary_names.h"
#include "platform/files/replace_journal.h"
#include "tests/support/library_files.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/stale_entries.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TempFolders;

TEST(StaleDownloadFiles, AnEarlierVersionsReplacementIsToldOnceInTheLanguageTheLearnerReads) {
  struct Case {
    const char* what;
    const char* libraryLetter;  // the opened library's own; empty: no library opened
    const char* programLetter;
    const char* installerLetter;  // CORVELSETUP.ini's; empty: none
    const char* told;             // the letter of the text told
  };
  const Case cases[] = {
      {"the opened library's language wins", "A", "C", "C", "A"},
      {"the other way round", "C", "A", "A", "C"},
      {"a library without a letter of its own: the bar's Settings.ini", "", "A", "C", "A"},
      {"no library opened: the manager's, the installer's language", nullptr, "A", "C", "C"},
      {"no library opened, no installer's language", nullptr, "A", "", "A"},
  };
  const QString letterBefore = g_UILanguage;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TempFolders folders;
    platform::SetProgramFolder(folders.programFolder());
    for (const char* letter : {"A", "C"}) {
      TempFolders::writeFile(folders.programFolder() + "LANG_" + letter + ".dat",
                             QByteArray("[stale_download_files]\r\nStopped=") + letter + "-stopped\r\nEarlier=" + letter +
                                 "-earlier\r\n");
    }
    TempFolders::writeFile(folders.programFolder() + "Settings.ini",
                           QByteArray("[Global]\r\nWordUILanguage=") + test.programLetter + "\r\n");
    if (*test.installerLetter != 0) {
      TempFolders::writeFile(folders.profileFolder() + "CORVELSETUP.ini",
                             QByteArray("[GLOBAL]\r\nLANGUAGE=") + test.installerLetter + "\r\n");
    }
    const QString folder = folders.libraryFolder();
    const QString library = folder + "Words.abc";
    TempFolders::writeFile(library, testing_support::LibraryBytes(QStringList{"{AC}", "a@x"}));
    if (test.libraryLetter != nullptr && *test.libraryLetter != 0) {
      TempFolders::writeFile(folder + "Words.ini", QByteArray("[Normal]\r\nWordUILanguage=") + test.libraryLetter + "\r\n");
    }
    TempFolders::writeFile(folders.programFolder() + "TopicList.ini", "[AC:Words]\r\n@=" + folder.toUtf8() + "\r\n");
    // A dead replacement whose journal an earlier version wrote: nothing of it is deleted.
    const QString privateName = testing_support::TemporaryNameOfProcess(
        platform::PrivateFolderBaseName(), platform::TemporaryKind::Unpack, testing_support::DeadProcessId());
    TempFolders::writeFile(folder + privateName + "/" + platform::ReplaceJournalName(),
                           "lexorn2-replace 2\nitem\tWords\nend\t0\n");
    TempFolders::writeFile(folder + privateName + "/files/Words.abc", "the earlier version's new library");
    g_UILanguage = "X";

    const testing_support::ScopedRecordingDialogs dialogs;
    const QString opened = test.libraryLetter == nullptr ? QString() : library;
    RemoveStaleDownloadFiles(opened);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    const QString letter = QString::fromLatin1(test.told);
    const QString visible = folder + privateName.mid(1);
    EXPECT_EQ(dialogs->messages[0].text, letter + "-stopped\n\n" + letter + "-earlier\n" + visible);
    EXPECT_EQ(TempFolders::readFile(visible + "/files/Words.abc"), "the earlier version's new library");
    EXPECT_EQ(g_UILanguage, "X");
    // Told once: the folder is visible now, and a later start leaves it.
    RemoveStaleDownloadFiles(opened);
    EXPECT_EQ(dialogs->messages.size(), 1u);
    platform::SetProgramFolder({});
  }
  g_UILanguage = letterBefore;
}

}  // namespace
