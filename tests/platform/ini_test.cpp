/*
 * Tests the profile reader and writer on real files in the fixture's temporary library folder.
 * Each test writes raw bytes, calls one of the read, write, delete or snapshot functions, then
 * checks either the returned text or the file's exact bytes. Reads match section and key without
 * regard to case, trim blanks, strip one pair of quotes, cut to the caller's buffer and give the
 * default when nothing matches. Writes change only their own line and keep the file's encoding and
 * line ends. A refused or failed write leaves the old bytes in place and returns 0.
 */
#include "platform/ini/ini.h"

#include "tests/support/read_only_folder.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using platform::ReadProfileString;
using platform::ReadProfileStringUnicode;
using platform::WriteProfileString;
using testing_support::TempFolders;

namespace {

// Every helper works on the one file test.ini. gtest builds a new fixture for each test, so
// folders_ is new too. read passes "Error" as the default, so a missing key shows as "Error" and
// an empty value as "".
class IniFileTest : public ::testing::Test {
 protected:
  QString file() const { return folders_.libraryFolder() + "test.ini"; }
  QString write(const QByteArray& bytes) const { return TempFolders::writeFile(file(), bytes); }
  QByteArray contents() const { return TempFolders::readFile(file()); }
  QString read(const QString& section, const QString& key) const {
    return ReadProfileString(file(), section, key, "Error");
  }

  TempFolders folders_;
};

// Puts the FF FE mark first, then each UTF-16 unit low byte first, so 'A' (0x0041) becomes 41 00.
// A character outside the BMP is already two units in a QString, so it comes out as a surrogate
// pair.
QByteArray Utf16LeWithBom(const QString& text) {
  QByteArray bytes("\xFF\xFE");
  for (const QChar c : text) bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  return bytes;
}

TEST_F(IniFileTest, MatchesSectionAndKeyWithoutRegardToCaseAndTrimsBlanks) {
  // Blanks and tabs around section names, keys and values are trimmed. The ';' inside "Arial;0:12"
  // stays part of the value, because only a line that starts with ';' is a comment here.
  write("; settings\n[ Normal ]\n  WordSpeed =  5 \nWordFont\t=\tArial;0:12\t\n[Other]\nWordSpeed=9\n");
  EXPECT_EQ(read("normal", "wordspeed"), "5");
  EXPECT_EQ(read("NORMAL", "WORDFONT"), "Arial;0:12");
  EXPECT_EQ(read("Other", "WordSpeed"), "9");
}

TEST_F(IniFileTest, StripsOnePairOfDoubleQuotes) {
  // Only the outermost pair is removed: B keeps its inner quotes. A lone opening quote (C) or a
  // single quote (D) is no pair and stays. Blanks inside the quotes (E) survive the trim.
  write("[Normal]\nA=\"quoted value\"\nB=\"\"twice\"\"\nC=\"open\nD=\"\nE=\" padded \"\n");
  EXPECT_EQ(read("Normal", "A"), "quoted value");
  EXPECT_EQ(read("Normal", "B"), "\"twice\"");
  EXPECT_EQ(read("Normal", "C"), "\"open");
  EXPECT_EQ(read("Normal", "D"), "\"");
  EXPECT_EQ(read("Normal", "E"), " padded ");
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
  // Read before the fixture has written anything, so the file does not exist yet.
  EXPECT_EQ(read("Normal", "WordSpeed"), "Error");
  // Each line is a near miss for [Normal]/WordSpeed. The key sits before any section, the key is
  // WordSpeak, the line is a comment, the line has no '=', or the key is in [Global].
  write("WordSpeed=1\n[Normal]\nWordSpeak=2\n; WordSpeed=3\nWordSpeed\n[Global]\nWordSpeed=4\n");
  EXPECT_EQ(read("Normal", "WordSpeed"), "Error") << "keys before any section, comments and lines without = "
                                                     "are not keys of the section";
  EXPECT_EQ(read("Missing", "WordSpeak"), "Error");
  EXPECT_EQ(ReadProfileString(file(), "Normal", "Nope", "fallback"), "fallback");
}

TEST_F(IniFileTest, EmptyValueIsFoundAndNotTheDefault) {
  // A key with nothing after '=' still counts as found.
  write("[Normal]\nWordShowHour=\n");
  EXPECT_EQ(read("Normal", "WordShowHour"), "");
}

TEST_F(IniFileTest, FirstOfDuplicateSectionsAndKeysWins) {
  write("[Normal]\nA=1\nA=2\n[Normal]\nA=3\nB=4\n");
  EXPECT_EQ(read("Normal", "A"), "1");
  EXPECT_EQ(read("Normal", "B"), "4");
  // B exists only in the second [Normal] block. The write updates that line in place instead of
  // adding a new B to the first block.
  ASSERT_NE(WriteProfileString(file(), "Normal", "B", "5"), 0);
  EXPECT_EQ(contents(), "[Normal]\nA=1\nA=2\n[Normal]\nA=3\nB=5\n");
}

TEST_F(IniFileTest, CutsLongValuesToTheBufferAtACharacterBoundary) {
  const QString ascii(300, 'a');
  QString chinese;
  for (int i = 0; i < 100; ++i) chinese += QString::fromUtf8("中");  // three bytes each
  write("[Normal]\nA=" + ascii.toUtf8() + "\nC=" + chinese.toUtf8() + "\n");

  // With the default buffer, 254 bytes are returned, so 300 'a' become 254.
  EXPECT_EQ(read("Normal", "A"), ascii.left(254));
  // Each character takes 3 UTF-8 bytes: 254 / 3 = 84 whole characters, with 2 bytes left over that
  // would split the 85th.
  EXPECT_EQ(read("Normal", "C"), chinese.left(84)) << "254 bytes hold 84 whole characters";
  // A buffer of 8 leaves 7 bytes, which hold two 3-byte characters.
  EXPECT_EQ(ReadProfileString(file(), "Normal", "C", "Error", 8), chinese.left(2));
  // The default is cut by the same rule: size 4 leaves 3 bytes of "Error".
  EXPECT_EQ(ReadProfileString(file(), "Normal", "Missing", "Error", 4), "Err");
  // Size 0 leaves no room at all, so even a found value comes back empty.
  EXPECT_EQ(ReadProfileString(file(), "Normal", "A", "Error", 0), "");
}

TEST_F(IniFileTest, AGbkFileIsCutByItsOwnBytes) {
  QString chinese;
  for (int i = 0; i < 200; ++i) chinese += QString::fromUtf8("中");
  // The same value stored as GBK, two bytes a character: 254 bytes hold 127 of them.
  write("[AC]\nDESC_C01=" + QByteArray("\xD6\xD0").repeated(200) + "\nA=x" + QByteArray("\xD6\xD0").repeated(3) + "\n");
  EXPECT_EQ(read("AC", "DESC_C01"), chinese.left(127));
  // Size 5 leaves 4 bytes. "x" takes 1 and one GBK character takes 2; a second character would
  // need 5.
  EXPECT_EQ(ReadProfileString(file(), "AC", "A", "Error", 5), "x" + chinese.left(1));
  // The snapshot applies the same GBK byte cut as the reader.
  EXPECT_EQ(platform::ProfileSnapshot(file()).read("AC", "DESC_C01", "Error"), chinese.left(127));
}

TEST_F(IniFileTest, ReadsANonUtf8FileAsGbkAndWritesItBackAsUtf8) {
  write("[Normal]\r\nTitle=\xD6\xD0\xCE\xC4\r\n; \xB4\xCA\xBB\xE3\r\n");
  EXPECT_EQ(read("Normal", "Title"), QString::fromUtf8("中文"));

  ASSERT_NE(WriteProfileString(file(), "Normal", "WordSpeed", "3"), 0);
  // After a write, the whole file is UTF-8, including the GBK comment line. The CRLF line ends
  // stay, and the new key goes after the section's last line.
  EXPECT_EQ(contents(), QString::fromUtf8("[Normal]\r\nTitle=中文\r\n; 词汇\r\nWordSpeed=3\r\n").toUtf8());
}

TEST_F(IniFileTest, UnicodeReaderReadsUtf16FilesAndFallsBackToTheAnsiRule) {
  const QString value = QString::fromUtf8("词汇 ") + QString(200, 'x');
  write(Utf16LeWithBom("[Dict]\r\nPath=" + value + "\r\n"));
  // The Unicode reader counts UTF-16 units: a buffer of 128 holds 127 of them, and matching still
  // ignores case.
  EXPECT_EQ(ReadProfileStringUnicode(file(), "dict", "path", "Error", 128), value.left(127));
  EXPECT_EQ(ReadProfileString(file(), "Dict", "Path", "Error"), value) << "the ANSI reader reads it too";

  write(QString::fromUtf8("[Dict]\nPath=词汇\n").toUtf8());
  // Without a BOM, the Unicode reader decodes the bytes as the ANSI reader does.
  EXPECT_EQ(ReadProfileStringUnicode(file(), "Dict", "Path", "Error", 128), QString::fromUtf8("词汇"));
  EXPECT_EQ(ReadProfileStringUnicode(file(), "Dict", "None", "Error", 128), "Error");
}

TEST_F(IniFileTest, UnicodeReaderNeverSplitsASurrogatePair) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
  write(Utf16LeWithBom("[S]\nK=ab" + emoji + "\n"));
  // A buffer of 4 leaves 3 units. The emoji would need units 3 and 4, so it is dropped whole
  // rather than split.
  EXPECT_EQ(ReadProfileStringUnicode(file(), "S", "K", "Error", 4), "ab");
  EXPECT_EQ(ReadProfileStringUnicode(file(), "S", "K", "Error", 5), "ab" + emoji);
}

TEST_F(IniFileTest, WriteCreatesTheFileAndTheSection) {
  ASSERT_NE(WriteProfileString(file(), "Normal", "WordSpeed", "5"), 0);
  // A new file gets LF line ends.
  EXPECT_EQ(contents(), "[Normal]\nWordSpeed=5\n");
  ASSERT_NE(WriteProfileString(file(), "Statistics", "20240101", "3"), 0);
  // A missing section is added at the end of the file with its key.
  EXPECT_EQ(contents(), "[Normal]\nWordSpeed=5\n[Statistics]\n20240101=3\n");
  EXPECT_EQ(read("statistics", "20240101"), "3");
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLineByteForByte) {
  const QByteArray before =
      "\xEF\xBB\xBF; comment line\r\n"
      "odd line without equals\r\n"
      "[Normal]\r\n"
      "  WordSpeed = 5  \r\n"
      "WordFont=Arial;0:12\r\n"
      "\r\n"
      "[Global]\r\n"
      "WordSpeed=9\r\n";
  write(before);

  // Matching ignores case, but the line keeps its leading blanks and its own key spelling. Only
  // the value and its trailing blanks are replaced, and the BOM stays.
  ASSERT_NE(WriteProfileString(file(), "NORMAL", "wordspeed", "7"), 0);
  QByteArray expected = before;
  expected.replace("  WordSpeed = 5  \r\n", "  WordSpeed = 7\r\n");
  EXPECT_EQ(contents(), expected);

  ASSERT_NE(WriteProfileString(file(), "Normal", "WordWait", "X"), 0);
  expected.replace("WordFont=Arial;0:12\r\n", "WordFont=Arial;0:12\r\nWordWait=X\r\n");
  EXPECT_EQ(contents(), expected) << "a new key goes after the section's last line, before the blank line";
  EXPECT_EQ(read("Normal", "WordWait"), "X");
  EXPECT_EQ(read("Global", "WordSpeed"), "9");
}

TEST_F(IniFileTest, WriteHandlesAFileWithoutFinalLineEnd) {
  write("[Normal]\nA=1");
  ASSERT_NE(WriteProfileString(file(), "Normal", "A", "2"), 0);
  // The last line had no line end, and it still has none after the value changes.
  EXPECT_EQ(contents(), "[Normal]\nA=2");
  ASSERT_NE(WriteProfileString(file(), "Normal", "B", "3"), 0);
  // Appending after such a line adds a line end to it and one to the new line.
  EXPECT_EQ(contents(), "[Normal]\nA=2\nB=3\n");

  write("[Normal]\r\nA=1");
  // CRLF is taken from the existing line, and the new section uses it too.
  ASSERT_NE(WriteProfileString(file(), "Global", "B", "3"), 0);
  EXPECT_EQ(contents(), "[Normal]\r\nA=1\r\n[Global]\r\nB=3\r\n");
}

TEST_F(IniFileTest, WriteStopsAtNulAndRefusesTextThatWouldBreakTheFile) {
  write("[Normal]\nA=1\n");
  // A line break in a value would start a new key, '=' in a key would split it, and ']' would end
  // the section name early. An empty section name or a blank key is refused as well.
  EXPECT_EQ(WriteProfileString(file(), "Normal", "A", "x\ny=2"), 0);
  EXPECT_EQ(WriteProfileString(file(), "Normal", "A=B", "1"), 0);
  EXPECT_EQ(WriteProfileString(file(), "No]rmal", "A", "1"), 0);
  EXPECT_EQ(WriteProfileString(file(), "", "A", "1"), 0);
  EXPECT_EQ(WriteProfileString(file(), "Normal", " ", "1"), 0);
  EXPECT_EQ(contents(), "[Normal]\nA=1\n");

  // A NUL ends the value: "junk" is never stored.
  ASSERT_NE(WriteProfileString(file(), "Normal", "A", QString("Arial;0:12") + QChar(u'\0') + "junk"), 0);
  EXPECT_EQ(read("Normal", "A"), "Arial;0:12");
}

TEST_F(IniFileTest, WriteToAUtf16FileKeepsItUtf16) {
  write(Utf16LeWithBom(QString::fromUtf8("[Dict]\r\nWord=词\r\n")));
  // Writing to a UTF-16 file keeps the BOM and UTF-16LE encoding.
  ASSERT_NE(WriteProfileString(file(), "Dict", "Word", QString::fromUtf8("汇")), 0);
  EXPECT_EQ(contents(), Utf16LeWithBom(QString::fromUtf8("[Dict]\r\nWord=汇\r\n")));

  // An odd byte count cannot be whole UTF-16 units, so the write is refused and the file's bytes
  // stay as they were.
  const QByteArray odd = Utf16LeWithBom("[Dict]\r\nWord=a\r\n") + "\x01";  // a stray last byte
  write(odd);
  EXPECT_EQ(WriteProfileString(file(), "Dict", "Word", "b"), 0) << "a rewrite would drop the stray byte";
  EXPECT_EQ(contents(), odd);
}

TEST_F(IniFileTest, SeveralKeysInOneWriteEndAsTheKeysWrittenOneByOneInEveryEncoding) {
  // "ISNEW" and "isnew" name the same key, so the last write wins and ISNEW reads "2".
  const QList<std::pair<QString, QString>> keys = {{"ISNEW", "1"}, {"LANGUAGE", "A"}, {"isnew", "2"}};
  const struct {
    const char* what;
    bool exists;
    QByteArray bytes;
  } cases[] = {
      {"no file", false, {}},
      {"another section only", true, "[VENDRIX]\r\nLINKRESULT=linked"},
      {"one key there, one new", true, "[GLOBAL]\nLANGUAGE=C\n\n[Other]\nISNEW=x\n"},
      {"lines in neither UTF-8 nor GBK", true, "[GLOBAL]\nbad \xFF\xFE\x80 bytes\nISNEW=\n"},
      {"UTF-16", true, Utf16LeWithBom(QString::fromUtf8("[GLOBAL]\r\nLIBPATH=词\r\n"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(file());
    if (c.exists) write(c.bytes);
    // The result of writing the keys one by one becomes the reference for the batch write on the
    // same starting bytes.
    for (const auto& [key, value] : keys) ASSERT_NE(WriteProfileString(file(), "GLOBAL", key, value), 0);
    const QByteArray oneByOne = contents();
    QFile::remove(file());
    if (c.exists) write(c.bytes);
    ASSERT_NE(platform::WriteProfileStrings(file(), "GLOBAL", keys), 0);
    EXPECT_EQ(contents(), oneByOne);
    EXPECT_EQ(read("GLOBAL", "ISNEW"), "2");

    // One key that cannot be stored: nothing is written.
    const QByteArray before = contents();
    // The batch is all or nothing: the bad second value also blocks the valid LANGUAGE change.
    EXPECT_EQ(platform::WriteProfileStrings(file(), "GLOBAL", {{"LANGUAGE", "C"}, {"ISNEW", "a\nb"}}), 0);
    EXPECT_EQ(contents(), before);
  }
}

TEST_F(IniFileTest, DeleteRemovesOnlyTheKeysLineInAnyEncoding) {
  write("; top\r\n[VENDRIX]\r\nLINKRESULT=linked\r\n  result = a->b\r\n\r\n[Other]\r\nRESULT=stays\r\n");
  // Only whole keys match after trimming and ignoring case. "LINKRESULT" stays, "  result = a->b"
  // goes, and RESULT in [Other] is outside the section.
  ASSERT_NE(platform::DeleteProfileKey(file(), "vendrix", "RESULT"), 0);
  EXPECT_EQ(contents(), "; top\r\n[VENDRIX]\r\nLINKRESULT=linked\r\n\r\n[Other]\r\nRESULT=stays\r\n");
  // Removing what is not there succeeds and changes nothing.
  ASSERT_NE(platform::DeleteProfileKey(file(), "VENDRIX", "RESULT"), 0);
  ASSERT_NE(platform::DeleteProfileKey(file(), "Missing", "RESULT"), 0);
  EXPECT_EQ(contents(), "; top\r\n[VENDRIX]\r\nLINKRESULT=linked\r\n\r\n[Other]\r\nRESULT=stays\r\n");
  const QString missing = folders_.libraryFolder() + "missing.ini";
  // Deleting from a missing file succeeds without creating the file.
  ASSERT_NE(platform::DeleteProfileKey(missing, "VENDRIX", "RESULT"), 0);
  EXPECT_FALSE(QFile::exists(missing));

  write(Utf16LeWithBom(QString::fromUtf8("[Dict]\r\nWord=词\r\nNext=汇\r\n")));
  ASSERT_NE(platform::DeleteProfileKey(file(), "Dict", "Word"), 0);
  EXPECT_EQ(contents(), Utf16LeWithBom(QString::fromUtf8("[Dict]\r\nNext=汇\r\n")));
}

TEST_F(IniFileTest, GarbageNeverCrashesAndAWriteKeepsItsBytes) {
  QByteArray garbage;
  // Because 131 is odd, (131 * i + 7) mod 256 takes every byte value once in each run of 256, so
  // the 4096 bytes hold each value 16 times.
  for (int i = 0; i < 4096; ++i) garbage.append(char((i * 131 + 7) % 256));
  write(garbage);
  EXPECT_EQ(read("Normal", "A"), "Error");
  EXPECT_EQ(ReadProfileStringUnicode(file(), "Normal", "A", "Error", 128), "Error");

  // Neither UTF-8 nor GBK: lines are taken one by one and a write touches only its own line.
  const QByteArray mixed = "[Normal]\nA=1\nbad \xFF\xFE\x80 bytes\nName=\xE4\xB8\xAD\n";
  write(mixed);
  EXPECT_EQ(read("Normal", "Name"), QString::fromUtf8("中"));
  ASSERT_NE(WriteProfileString(file(), "Normal", "A", "2"), 0);
  // Only the A line changes; the line of invalid bytes is copied through unchanged.
  EXPECT_EQ(contents(), QByteArray(mixed).replace("A=1", "A=2"));
}

TEST_F(IniFileTest, HandlesAOneMegabyteLine) {
  const QByteArray longValue(1 << 20, 'v');
  write("[Normal]\nLong=" + longValue + "\nAfter=1");
  // A 1 MiB value is cut to 254 bytes, and the key after it is still found.
  EXPECT_EQ(read("Normal", "Long").size(), 254);
  EXPECT_EQ(read("Normal", "After"), "1");
  ASSERT_NE(WriteProfileString(file(), "Normal", "After", "2"), 0);
  // The write copies the long line as it is and keeps the missing final line end.
  EXPECT_EQ(contents(), "[Normal]\nLong=" + longValue + "\nAfter=2");
}

TEST_F(IniFileTest, FailedWriteInAReadOnlyFolderKeepsTheOldFile) {
  const QByteArray before = "[Normal]\nA=1\n";
  write(before);
  {
    testing_support::ScopedReadOnlyFolder readOnly(folders_.libraryFolder());
    EXPECT_EQ(WriteProfileString(file(), "Normal", "A", "2"), 0);
    // A new file in the read-only folder also fails.
    EXPECT_EQ(WriteProfileString(folders_.libraryFolder() + "new.ini", "Normal", "A", "2"), 0);
  }
  EXPECT_EQ(contents(), before);
  // The listing shows that a failed write leaves only test.ini in the folder.
  EXPECT_EQ(QDir(folders_.libraryFolder()).entryList(QDir::Files), QStringList{"test.ini"})
      << "no temporary file is left behind";
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails) {
  EXPECT_EQ(WriteProfileString(folders_.libraryFolder() + "no/such/folder.ini", "Normal", "A", "1"), 0);
  // An empty path fails just like a missing folder.
  EXPECT_EQ(WriteProfileString("", "Normal", "A", "1"), 0);
}

}  // namespace

namespace {

// The snapshot reads a file once and must answer every look-up as the reader does.
TEST_F(IniFileTest, SnapshotAnswersLikeTheReaderAndListsSectionsInFileOrder) {
  // The names include "[ Blank ]" with padding, a value that looks like a section header, a GBK
  // section and key, and a last line without a line end.
  write("[First]\r\n  Key = \"quoted\" \r\n;Key=comment\r\n[second]\nkey=1\n[FIRST]\nkey=late\nOther=2\n"
        "[ Blank ]\nx=[not a section]\n[\xD6\xD0\xCE\xC4]\n\xD6\xD0=\xCE\xC4\n[Last]\nk=v");
  const platform::ProfileSnapshot snapshot(file());
  // Names are trimmed and listed in file order. Names that differ only in case are listed
  // separately.
  EXPECT_EQ(snapshot.sectionNames(),
            (QStringList{"First", "second", "FIRST", "Blank", QString::fromUtf8("中文"), "Last"}));
  // The lookups include a case-insensitive match across the duplicate First blocks, the GBK names,
  // and a missing section, key, empty section and empty key.
  const QList<QPair<QString, QString>> lookups = {
      {"first", "KEY"}, {"First", "Other"}, {"SECOND", "key"}, {"Blank", "x"},     {QString::fromUtf8("中文"), QString::fromUtf8("中")},
      {"Last", "k"},    {"Missing", "key"}, {"First", "none"}, {"", "key"},        {"First", ""},
  };
  for (const auto& [section, key] : lookups) {
    EXPECT_EQ(snapshot.read(section, key, "Error"), read(section, key)) << section.toStdString() << "/" << key.toStdString();
    // A buffer of 3 checks that the snapshot cuts values exactly as the reader does.
    EXPECT_EQ(snapshot.read(section, key, "Error", 3), ReadProfileString(file(), section, key, "Error", 3));
  }
  // A missing file gives a snapshot with no sections.
  EXPECT_TRUE(platform::ProfileSnapshot(folders_.libraryFolder() + "missing.ini").sectionNames().isEmpty());
}

}  // namespace
