/*
 * Exercises the word library loader and saver through the globals they fill. Most tests write
 * bytes to a temporary library file, call LoadWordLibrary or SaveWordLibrary, then check
 * g_WordLines, the line and group counts, the languages, the bytes on disk and the recorded
 * dialogs. The fixture points g_LibraryPath at a fresh temp folder for every test and captures
 * dialogs so refusals can be counted and read. Other tests call the header probes and
 * LibraryOpenRefusal, which inspect a path without loading it as the library.
 */
#include "core/do_loading_bas.h"

#include "core/vars_bas.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/library_files.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <chrono>

#include <sys/stat.h>

#include <vector>

namespace {

using testing_support::LibraryBytes;
using testing_support::TempFolders;

// Returns slot 0 (the first line) through the last loaded index g_LineCountCopy inclusive, so a
// header plus one word gives two entries.
std::vector<QString> LoadedLines() {
  return {g_WordLines.begin(), g_WordLines.begin() + g_LineCountCopy + 1};
}

// SetUp resets only g_LibraryPath; tests that rely on group headers set g_GroupSymbolStart and
// g_GroupSymbolEnd themselves.
class WordLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_LibraryPath = folders_.libraryFolder() + "Test.abc";
  }

  // Overwrites the file at g_LibraryPath and returns LoadWordLibrary's result, so a test can check
  // both the bool and the globals it left.
  bool loadBytes(const QByteArray& bytes) {
    TempFolders::writeFile(g_LibraryPath, bytes);
    return LoadWordLibrary();
  }
  // LibraryBytes puts the FF FE mark first: the mark test drops it with mid(2) to get an unmarked
  // file.
  bool loadText(const QString& text) { return loadBytes(LibraryBytes(text)); }

  // An empty library still keeps slot 0, present and blank, with both line counts and the group
  // count at zero.
  void expectEmptyLibrary() const {
    EXPECT_EQ(g_LineCount, 0);
    EXPECT_EQ(g_LineCountCopy, 0);
    ASSERT_FALSE(g_WordLines.empty());
    EXPECT_TRUE(g_WordLines[0].isEmpty());
    EXPECT_EQ(g_GroupCount, 0);
  }

  TempFolders folders_;
  // Records dialogs instead of showing them, so tests can count messages and read their text.
  testing_support::ScopedRecordingDialogs dialogs_;
};

// The first line stays at index 0 and its two brace letters become the languages: "{AC}" gives
// source "A" and target "C".
TEST_F(WordLibraryTest, LoadsHeaderAndWordLines) {
  ASSERT_TRUE(loadText("{AC}\r\napple@[ae]apple\r\n"));
  EXPECT_EQ(LoadedLines(), (std::vector<QString>{"{AC}", "apple@[ae]apple"}));
  EXPECT_EQ(g_LineCount, 1);
  EXPECT_EQ(g_LineCountCopy, 1);
  EXPECT_EQ(g_SourceLang, "A");
  EXPECT_EQ(g_TargetLang, "C");
}

// Only CR ends a line, LF is removed wherever it stands, and empty lines are dropped:
// "ab\ncd\r\ne" gives "abcd" and "e", and a last line needs no break.
TEST_F(WordLibraryTest, CrEndsLinesLfIsDroppedAndBlankLinesVanish) {
  struct Case {
    QString text;
    std::vector<QString> lines;
  };
  const std::vector<Case> cases = {
      {"{AC}\r\n\r\n\r\nx\r\n", {"{AC}", "x"}},
      {"ab\ncd\r\ne", {"abcd", "e"}},
      {"\n\r\n\ra\r", {"a"}},
      {"{AC}\rlast line, no break", {"{AC}", "last line, no break"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(loadText(c.text));
    EXPECT_EQ(LoadedLines(), c.lines) << c.text.toStdString();
  }
}

// After the mark the text is UTF-16 code units; an odd trailing byte is half a unit and is dropped
// rather than decoded.
TEST_F(WordLibraryTest, FinalLoneByteIsIgnored) {
  ASSERT_TRUE(loadBytes(LibraryBytes("{AC}\r\nword") + QByteArray(1, 'x')));
  EXPECT_EQ(LoadedLines(), (std::vector<QString>{"{AC}", "word"}));
}

// "x{GF}" does not begin with a brace and is ignored; "{DS}" comes after "{AC}" and wins.
TEST_F(WordLibraryTest, LanguagesComeFromTheLastBraceOfLinesBeginningWithABrace) {
  ASSERT_TRUE(loadText("{AC}\r\nx{GF}\r\n{DS}\r\n"));
  EXPECT_EQ(g_SourceLang, "D");
  EXPECT_EQ(g_TargetLang, "S");

  // A one-letter header sets only the source; the target becomes empty.
  ASSERT_TRUE(loadText("{A}\r\n"));
  EXPECT_EQ(g_SourceLang, "A");
  EXPECT_EQ(g_TargetLang, "");

  // A library without a header does not inherit the previous library's languages.
  ASSERT_TRUE(loadText("word@x\r\n"));
  EXPECT_EQ(g_SourceLang, "");
  EXPECT_EQ(g_TargetLang, "");
}

// Groups are numbered from 1; each header counts the word lines after it up to the next header,
// and g_GroupName is left at the last header seen.
TEST_F(WordLibraryTest, GroupHeadersNeedBothSymbols) {
  const QString library = "{AC}\r\n<Unit 1>\r\na@x\r\nb@y\r\n<Unit 2>\r\nc@z\r\n";
  g_GroupSymbolStart = "<";
  g_GroupSymbolEnd = ">";
  ASSERT_TRUE(loadText(library));
  ASSERT_EQ(g_GroupCount, 2);
  EXPECT_EQ(g_Groups[1].lineCount, 2);
  EXPECT_EQ(g_Groups[1].header, "<Unit 1>");
  EXPECT_EQ(g_Groups[2].lineCount, 1);
  EXPECT_EQ(g_Groups[2].header, "<Unit 2>");
  EXPECT_EQ(g_GroupName, "<Unit 2>");

  // A second load starts from an empty table: no count or caption of the first library is left.
  ASSERT_TRUE(loadText("{AC}\r\n<Only>\r\n<Empty>\r\nq@r\r\n"));
  // "<Only>" is followed directly by "<Empty>", so its count is 0; the slot past the count must
  // hold no header or count.
  ASSERT_EQ(g_GroupCount, 2);
  EXPECT_EQ(g_Groups[1].lineCount, 0);
  EXPECT_EQ(g_Groups[1].header, "<Only>");
  EXPECT_EQ(g_Groups[2].lineCount, 1);
  EXPECT_EQ(g_Groups[3].lineCount, 0);
  EXPECT_TRUE(g_Groups[3].header.isEmpty());

  // With the end symbol empty no line qualifies as a group header, so the same text yields no
  // groups and no group name.
  g_GroupSymbolEnd.clear();
  ASSERT_TRUE(loadText(library));
  EXPECT_EQ(g_GroupCount, 0);
  EXPECT_TRUE(g_GroupName.isEmpty());
}

// The saved form is the mark, lines joined by CRLF with no break after the last, then one zero
// byte; the UTF-16 text is even in length, so that byte makes the size odd, and on reload it is
// dropped as a lone final byte.
TEST_F(WordLibraryTest, SaveWritesMarkCrLfLinesAndOneZeroByte) {
  // Chinese, IPA and characters outside the basic plane (surrogate pairs) must survive unchanged.
  const std::vector<QString> lines = {"{AC}", "apple@[ˈæpəl]n. 苹果", "smile@[smaɪl]v. 微笑 😀$n. 笑容 🙂",
                                      "𠀀@[x]rare"};
  // The input holds a blank line and a stray LF that the loaded lines must not show.
  ASSERT_TRUE(loadText(lines[0] + "\r\n" + lines[1] + "\r\n\r\n" + lines[2] + "\n\r\n" + lines[3] + "\r\n"));
  ASSERT_EQ(LoadedLines(), lines);

  ASSERT_EQ(SaveWordLibrary(), LibrarySave::Saved);
  const QByteArray saved = TempFolders::readFile(g_LibraryPath);
  EXPECT_EQ(saved, LibraryBytes(lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n" + lines[3]) +
                       QByteArray(1, '\0'));
  EXPECT_EQ(saved.size() % 2, 1);

  // Replacing the vector with one stale entry shows the reload rebuilds the table from the file.
  g_WordLines.assign(1, "stale");
  ASSERT_TRUE(LoadWordLibrary());
  EXPECT_EQ(LoadedLines(), lines);
}

// Loaded indices are 0 "{AC}", 1 "a@1", 2 "b@2" and 3 the 500-character padding; clearing 1 and
// lowering the last index to 2 leaves "{AC}" and "b@2", and the shorter file must keep none of the
// old tail.
TEST_F(WordLibraryTest, SaveSkipsEmptyEntriesAndLeavesNoTraceOfALongerFile) {
  const QString padding(500, u'p');
  ASSERT_TRUE(loadText("{AC}\r\n\r\n\r\na@1\r\nb@2\r\n" + padding + "\r\n"));
  g_WordLines[1].clear();  // an entry emptied in memory adds nothing to the file
  g_LineCountCopy = 2;      // lines above the kept last index are not written
  ASSERT_EQ(SaveWordLibrary(), LibrarySave::Saved);
  EXPECT_EQ(TempFolders::readFile(g_LibraryPath), LibraryBytes("{AC}\r\nb@2") + QByteArray(1, '\0'));
}

// The read-only folder makes the save fail: the file bytes, the folder listing (no temporary
// file), the in-memory entry and one dialog naming the path are all checked.
TEST_F(WordLibraryTest, FailedSaveKeepsTheOldFileAndTellsTheLearner) {
  ASSERT_TRUE(loadText("{AC}\r\nold@x\r\n"));
  const QByteArray before = TempFolders::readFile(g_LibraryPath);
  g_WordLines[1] = "*old@x";
  {
    testing_support::ScopedReadOnlyFolder readOnly(folders_.libraryFolder());
    EXPECT_EQ(SaveWordLibrary(), LibrarySave::Failed);
  }
  EXPECT_EQ(TempFolders::readFile(g_LibraryPath), before);
  EXPECT_EQ(QDir(folders_.libraryFolder()).entryList(QDir::Files), QStringList{"Test.abc"});
  EXPECT_EQ(g_WordLines[1], "*old@x");
  ASSERT_EQ(dialogs_->messages.size(), 1u);
  EXPECT_TRUE(dialogs_->messages[0].text.contains(g_LibraryPath));
}

TEST_F(WordLibraryTest, MissingEmptyOrShortFilesLoadAsAnEmptyLibrary) {
  // No bytes at all, the mark alone, and the mark followed only by line breaks all load as an
  // empty library and return true, as a missing file does, without any dialog.
  const std::vector<QByteArray> files = {QByteArray(), QByteArray("\xFF\xFE", 2), LibraryBytes("\r\n\n\r\n")};
  for (const QByteArray& bytes : files) {
    g_WordLines.assign(3, "stale");
    EXPECT_TRUE(loadBytes(bytes)) << bytes.toHex().toStdString();
    expectEmptyLibrary();
  }
  QFile::remove(g_LibraryPath);
  EXPECT_TRUE(LoadWordLibrary());
  expectEmptyLibrary();
  EXPECT_TRUE(dialogs_->messages.empty());
}

// An empty string means the path can be opened, even for an empty file; a missing path, a missing
// folder on it, a path through a regular file and the empty path get the missing message; a folder
// or device gets the not-a-file message with its kind.
TEST_F(WordLibraryTest, TheOpenRefusalNamesAPathWithoutAFileAndWhatElseIsThere) {
  TempFolders::writeFile(folders_.libraryFolder() + "Words.abc", LibraryBytes("{AC}\r\na@x"));
  TempFolders::writeFile(folders_.libraryFolder() + "Empty.abc", QByteArray());
  ASSERT_TRUE(QDir().mkpath(folders_.libraryFolder() + "Folder.abc"));
  const QStringList before =
      QDir(folders_.libraryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  const struct {
    QString path;
    QString refusal;
  } cases[] = {
      {folders_.libraryFolder() + "Words.abc", QString()},
      {folders_.libraryFolder() + "Empty.abc", QString()},
      {folders_.libraryFolder() + "NoSuch.abc", LibraryMissingMessage(folders_.libraryFolder() + "NoSuch.abc")},
      {folders_.libraryFolder() + "NoSuch/Words.abc", LibraryMissingMessage(folders_.libraryFolder() + "NoSuch/Words.abc")},
      {folders_.libraryFolder() + "Words.abc/x.abc", LibraryMissingMessage(folders_.libraryFolder() + "Words.abc/x.abc")},
      {QString(), LibraryMissingMessage(QString())},
      {folders_.libraryFolder() + "Folder.abc",
       LibraryNotAFileMessage(folders_.libraryFolder() + "Folder.abc", platform::EntryKind::Folder)},
      {"/dev/zero", LibraryNotAFileMessage("/dev/zero", platform::EntryKind::CharacterDevice)},
  };
  for (const auto& c : cases) EXPECT_EQ(LibraryOpenRefusal(c.path), c.refusal) << c.path.toStdString();
  EXPECT_TRUE(LibraryMissingMessage("/w/NoSuch.abc").contains("\"/w/NoSuch.abc\" was not found"));
  // The listing must match the one taken before, so the checks create nothing.
  EXPECT_EQ(QDir(folders_.libraryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
  EXPECT_TRUE(dialogs_->messages.empty());
}

// For a folder, a FIFO and character devices, load fails and leaves an empty library with one
// message naming the kind; save and reload are refused, and afterwards the FIFO is still a FIFO
// and the folder still empty.
TEST_F(WordLibraryTest, APathThatIsNoFileIsRefusedByNameWithoutBeingOpened) {
  const QString fifo = folders_.libraryFolder() + "Pipe.abc";
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const QString folder = folders_.libraryFolder() + "Folder.abc";
  ASSERT_TRUE(QDir().mkpath(folder));
  const std::vector<std::pair<QString, QString>> cases = {
      {folder, "a folder"},
      {fifo, "a named pipe (FIFO)"},
      {"/dev/zero", "a character device"},
      {"/dev/urandom", "a character device"},
  };
  for (const auto& [path, what] : cases) {
    SCOPED_TRACE(path.toStdString());
    // Cleared per case so each path's message is counted on its own.
    dialogs_->messages.clear();
    g_WordLines.assign(3, "stale");
    g_LibraryPath = path;
    EXPECT_FALSE(LoadWordLibrary());  // a FIFO would block a reader, a device never end
    expectEmptyLibrary();
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_TRUE(dialogs_->messages[0].text.contains("\"" + path + "\" is " + what)) << dialogs_->messages[0].text.toStdString();
    EXPECT_EQ(SaveWordLibrary(), LibrarySave::Failed);
    EXPECT_EQ(ReloadSettledWordLibrary(), LibraryLoad::Refused);
  }
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

// Builds `count` lines: the header plus w1 to w(count-1), joined by CRLF with no final break.
QString NumberedLines(int count) {
  QString text = "{AC}";
  for (int i = 1; i < count; ++i) text += "\r\nw" + QString::number(i);
  return text;
}

TEST_F(WordLibraryTest, HoldsExactlyTheLargestLineCount) {
  // With kMaxLibraryLines lines including the header, the last index is kMaxLibraryLines - 1,
  // which the test pins at 32767.
  ASSERT_TRUE(loadText(NumberedLines(kMaxLibraryLines)));
  EXPECT_EQ(g_LineCountCopy, 32767);
  EXPECT_EQ(g_WordLines[32767], "w32767");
  EXPECT_TRUE(dialogs_->messages.empty());
}

TEST_F(WordLibraryTest, RefusesTooManyLinesOrGroupsAndNeverWritesThem) {
  QString tooManyGroups = "{AC}";
  // The loop runs from 0 to kMaxWordGroups inclusive, one group more than the limit.
  for (int g = 0; g <= kMaxWordGroups; ++g) tooManyGroups += "\r\n<G" + QString::number(g) + ">\r\nw@x";
  const std::vector<std::pair<QString, QString>> cases = {
      {NumberedLines(kMaxLibraryLines + 1), "32,768"},
      {tooManyGroups, "1,000"},
  };
  g_GroupSymbolStart = "<";
  g_GroupSymbolEnd = ">";
  for (const auto& [text, limit] : cases) {
    dialogs_->messages.clear();
    EXPECT_FALSE(loadText(text));
    expectEmptyLibrary();
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_TRUE(dialogs_->messages[0].text.contains(g_LibraryPath));
    // The limit appears as printed with a thousands separator, "32,768" or "1,000".
    EXPECT_TRUE(dialogs_->messages[0].text.contains(limit));

    // After a refused load the save must fail and leave the file as it was, not replace it with
    // the emptied table.
    const QByteArray before = TempFolders::readFile(g_LibraryPath);
    EXPECT_EQ(SaveWordLibrary(), LibrarySave::Failed);
    EXPECT_EQ(TempFolders::readFile(g_LibraryPath), before);
  }
  // The next library that fits is written again.
  ASSERT_TRUE(loadText("{AC}\r\n<G1>\r\nw@x"));
  EXPECT_EQ(SaveWordLibrary(), LibrarySave::Saved);
}

// Only a file that begins with FF FE is a library. Any other text is refused, never read as words,
// and never written: the writer would put a mark in front and spoil its first characters. A kill
// that reads the file again refuses it likewise.
TEST_F(WordLibraryTest, AFileWithoutTheByteOrderMarkIsRefusedAndNeverWritten) {
  const QByteArray utf16 = LibraryBytes("{AC}\r\napple@x\r\n");
  const std::vector<std::pair<const char*, QByteArray>> files = {
      {"UTF-16LE without the mark", utf16.mid(2)},
      {"UTF-8", "{AC}\r\napple@x\r\n"},
      {"UTF-16BE", QByteArray("\xFE\xFF\0{\0A\0C\0}", 10)},
      {"half a mark", QByteArray(1, '\xFF')},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    dialogs_->messages.clear();
    EXPECT_FALSE(loadBytes(bytes));
    expectEmptyLibrary();
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    // All four files get the same not-a-library message, unlike a file holding only FF FE, which
    // loads as empty.
    EXPECT_EQ(dialogs_->messages[0].text, LibraryNotALibraryMessage(g_LibraryPath));
    EXPECT_TRUE(dialogs_->messages[0].text.contains("not a word library")) << dialogs_->messages[0].text.toStdString();
    EXPECT_EQ(SaveWordLibrary(), LibrarySave::Failed);
    EXPECT_EQ(ReloadSettledWordLibrary(), LibraryLoad::Refused);
    EXPECT_EQ(TempFolders::readFile(g_LibraryPath), bytes);
    EXPECT_EQ(QDir(folders_.libraryFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Test.abc"});
  }
  // With its mark the same text is a library, and is written back with it.
  ASSERT_TRUE(loadBytes(utf16));
  EXPECT_EQ(LoadedLines(), (std::vector<QString>{"{AC}", "apple@x"}));
  EXPECT_EQ(SaveWordLibrary(), LibrarySave::Saved);
  EXPECT_EQ(TempFolders::readFile(g_LibraryPath), LibraryBytes("{AC}\r\napple@x") + QByteArray(1, '\0'));
}

TEST_F(WordLibraryTest, ALibraryPastTheLineLimitIsRefusedWithoutReadingTheRest) {
  // The lines past the limit are followed by 4 GB of a hole in the file: read whole, the library
  // would take seconds and gigabytes before its refusal.
  const QByteArray lines = LibraryBytes(NumberedLines(kMaxLibraryLines + 1) + "\r\n");
  TempFolders::writeFile(g_LibraryPath, lines);
  // Resizing past the end adds 4 GiB that reads as zero bytes; the load must stop at the line
  // limit and fail within one second.
  ASSERT_TRUE(QFile::resize(g_LibraryPath, lines.size() + (qint64{4} << 30)));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(LoadWordLibrary());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  expectEmptyLibrary();
  ASSERT_EQ(dialogs_->messages.size(), 1u);
  EXPECT_TRUE(dialogs_->messages[0].text.contains("32,768"));
  EXPECT_EQ(ReloadSettledWordLibrary(), LibraryLoad::Refused);
}

// The header probe takes the text between the first '{' and the next '}', drops line breaks inside
// it and keeps at most two characters: "{ABCD}" gives "AB", "{{A}" gives "{A", and no closing
// brace gives "". The hash probe is true only when '#' directly follows that '}', so a space, a
// line break or a lone trailing byte make it false.
TEST_F(WordLibraryTest, HeaderProbesReadTheFirstBraces) {
  struct Case {
    QByteArray bytes;
    QString header;
    bool hash;
  };
  const std::vector<Case> cases = {
      {LibraryBytes("{AC}#\r\nx@y"), "AC", true},
      {LibraryBytes("{ABCD}\r\n"), "AB", false},
      {LibraryBytes("{AC}\r\n#"), "AC", false},
      {LibraryBytes("{AC} #"), "AC", false},
      {LibraryBytes("no braces"), "", false},
      {LibraryBytes("{AC"), "", false},
      {LibraryBytes("{}#"), "", true},
      {LibraryBytes("x}{\r\nA\nC}"), "AC", false},
      {LibraryBytes("{{A}"), "{A", false},
      {LibraryBytes("{AC}") + QByteArray(1, '#'), "AC", false},
      {QByteArray(), "", false},
  };
  for (const Case& c : cases) {
    // writeFile returns the path it wrote, which both probes then read.
    const QString path = TempFolders::writeFile(folders_.libraryFolder() + "Probe.abc", c.bytes);
    EXPECT_EQ(ReadLibraryHeader(path), c.header) << c.bytes.toHex().toStdString();
    EXPECT_EQ(LibraryHasHashAfterHeader(path), c.hash) << c.bytes.toHex().toStdString();
  }
  // A missing file gives an empty header and no hash rather than an error.
  EXPECT_EQ(ReadLibraryHeader(folders_.libraryFolder() + "Missing.abc"), "");
  EXPECT_FALSE(LibraryHasHashAfterHeader(folders_.libraryFolder() + "Missing.abc"));
}

TEST_F(WordLibraryTest, HeaderProbeFindsBracesBeyondTheFirstBlock) {
  // 5000 UTF-16 characters put the braces 10000 bytes after the mark, so the probes must search
  // past the start of the file.
  const QString path = TempFolders::writeFile(folders_.libraryFolder() + "Late.abc",
                                              LibraryBytes(QString(5000, u'x') + "{FG}#"));
  EXPECT_EQ(ReadLibraryHeader(path), "FG");
  EXPECT_TRUE(LibraryHasHashAfterHeader(path));
}

// Loads the sample libraries from the source tree: every word line of the plain sample holds "@[",
// and the grouped sample has 4 groups of 10 word lines, with its first group header at slot 1.
TEST_F(WordLibraryTest, ShippedSamplesLoad) {
  g_LibraryPath = LEXORN_SOURCE_DIR "/data/samples/English-Chinese.abc";
  ASSERT_TRUE(LoadWordLibrary());
  EXPECT_GE(g_LineCountCopy, 120);
  EXPECT_EQ(g_SourceLang + g_TargetLang, "AC");
  for (int i = 1; i <= g_LineCountCopy; ++i) EXPECT_TRUE(g_WordLines[i].contains("@[")) << i;

  g_LibraryPath = LEXORN_SOURCE_DIR "/data/samples/English-Chinese-Groups.abc";
  g_GroupSymbolStart = "<";
  g_GroupSymbolEnd = ">";
  ASSERT_TRUE(LoadWordLibrary());
  EXPECT_EQ(g_WordLines[1], "<Unit 1 Food>");
  ASSERT_EQ(g_GroupCount, 4);
  for (int g = 1; g <= g_GroupCount; ++g) EXPECT_EQ(g_Groups[g].lineCount, 10) << g;
}

}  // namespace
