// One catalogue item at a time against a loopback server, the way an unlucky or hostile server
// would send it: whatever fails, the target folder is byte for byte what it was, and no temporary
// file or folder is left behind. What succeeds replaces only the item's own files.

#include "core/vars_bas.h"
#include "libraries/catalogue_download.h"
#include "libraries/stale_download_files.h"
#include "platform/app/folders.h"
#include "platform/archive/zip_archive.h"
#include "platform/files/entry_swap.h"
#include "platform/files/own_temporary_names.h"
#include "platform/ini/ini.h"
#include "tests/support/folder_content.h"
#include "tests/support/library_files.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/raw_zip.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/skip_log.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folders.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>
#include <functional>

#include <fcntl.h>
#include <stdio.h>

namespace {

using testing_support::BuildRawZip;
using testing_support::BuildZip;
using testing_support::FolderContent;
using testing_support::LibraryBytes;
using testing_support::LoopbackHttpServer;
using testing_support::ManyEmptyEntries;
using testing_support::RawEnd;
using testing_support::RawEntry;
using testing_support::RawZipEnd;
using testing_support::RawZipEntry;
using testing_support::SmallFileSystem;
using testing_support::TempFolders;
using testing_support::ZipEntry;

// Builds a library from a code in braces and one word line; Library("AC", "old@n. 旧") gives the
// lines {AC} and old@n. 旧.
QByteArray Library(const QString& code, const QString& word) { return LibraryBytes(QStringList{"{" + code + "}", word}); }

// A library of `bytes` bytes of varied words, so that it packs about as well as a real one.
QByteArray LargeLibrary(qsizetype bytes) {
  // A fixed seed makes every run produce the same library and therefore the same archive sizes.
  QRandomGenerator random(24);
  QString text = QStringLiteral("{AC}\r\n");
  // The loop takes two bytes per character as its size estimate and stops once that reaches bytes.
  while (text.size() * 2 < bytes) {
    QString word;
    for (int letter = 0; letter < 8; ++letter) word += QChar(u'a' + random.bounded(26));
    // Each line is an 8-letter word, its first 4 letters in brackets and a random number, so the
    // lines differ but keep one shape.
    text += word + QStringLiteral("@[") + word.left(4) + QStringLiteral("]n. ") + QString::number(random.generate()) +
            QStringLiteral("\r\n");
  }
  return LibraryBytes(text);
}

// A zip whose stored data no longer matches its checksum: one byte of the content flipped.
QByteArray CorruptedZip(const QByteArray& content) {
  QByteArray zip = BuildZip({{"Lib.abc", content}});
  // The 7 skips the name "Lib.abc" itself, so the flipped byte lies 40 bytes past where the name
  // first appears.
  const qsizetype middle = zip.indexOf("Lib.abc") + 7 + 40;
  // XOR with a nonzero mask always changes the byte.
  zip[middle] = static_cast<char>(zip[middle] ^ 0x55);
  return zip;
}

class CatalogueDownloadTest : public ::testing::Test {
 protected:
  // Seeds the library folder with Lib and its settings and pictures, another library with its
  // settings, Victim.abc and Lib.txt, so each test can see what a download may and may not touch.
  // The download writes TopicList.ini and Updatelog2.ini in the program folder.
  void SetUp() override {
    platform::SetProgramFolder(folders_.programFolder());
    target_ = folders_.libraryFolder();
    // Cleared so that a successful download can be seen to set it.
    g_CurrentSection.clear();
    // The learner's folder as it stands: an older Lib with settings and pictures, and another library.
    TempFolders::writeFile(target_ + "Lib.abc", Library("AC", "old@n. 旧"));
    TempFolders::writeFile(target_ + "Lib.ini", "[Statistics]\n20090305=12\n");
    TempFolders::writeFile(target_ + "Lib.JPG/old.jpg", "old picture");
    TempFolders::writeFile(target_ + "Other.abc", Library("AC", "other@n. 别的"));
    TempFolders::writeFile(target_ + "Other.ini", "[Normal]\nWordSpeed=3\n");
    TempFolders::writeFile(target_ + "Victim.abc", Library("AC", "victim@n. 受害者"));
    TempFolders::writeFile(target_ + "Lib.txt", "notes");
  }
  void TearDown() override { platform::SetProgramFolder(QString()); }

  // Serves body under /lib/<to> and runs one fresh CatalogueDownload for an item whose name on the
  // server and on disk are both to. A to holding .part1 is given two parts by the caller.
  ItemOutcome download(const QString& to, const QByteArray& body, int parts = 1) {
    server_.serve("/lib/" + to, body);
    CatalogueDownload run(server_.url("/lib/"), target_);
    return run.download(WebLibItem{"1", to, to, "Item " + to, parts});
  }
  QString topic(const QString& section) const {
    // Reads the @ key of a section in TopicList.ini, or "Error" when it is absent; a registered
    // library holds its folder there.
    return platform::ReadProfileString(folders_.programFolder() + "TopicList.ini", section, "@", "Error");
  }

  TempFolders folders_;
  LoopbackHttpServer server_;
  QString target_;
};

// Each case serves one bad item and expects its own ItemFailure, a byte-for-byte unchanged folder
// and no AC:Lib entry. After all cases no update log may exist.
TEST_F(CatalogueDownloadTest, EveryFailureLeavesTheTargetFolderByteForByte) {
  QByteArray manyEntries;
  {
    std::vector<ZipEntry> entries{{"Lib.abc", Library("AC", "new@n. 新")}};
    // With the library this makes 10002 entries, enough for the TooManyEntries case.
    for (int i = 0; i < 10001; ++i) entries.push_back({QStringLiteral("Lib.JPG/%1.jpg").arg(i), "j"});
    manyEntries = BuildZip(entries);
  }
  const QByteArray goodLibrary = Library("AC", "new@n. 新");
  const QByteArray bigLibrary = LargeLibrary(200000);
  QByteArray truncated = BuildZip({{"Lib.abc", bigLibrary}});
  // Halving the archive cuts off its end, where a zip keeps its central directory.
  truncated.truncate(truncated.size() / 2);
  struct Case {
    const char* what;
    QString to;
    QByteArray body;
    ItemFailure failure;
  };
  // The cases cover the body's type, archive integrity, names leaving the folder, duplicate names,
  // kind clashes with existing files, the unpack ratio (a zip bomb of 30 MiB of zeros), the entry
  // count, a set whose second part is never served, an unsafe item name and a code ("]C") the list
  // cannot hold.
  const Case cases[] = {
      {"five bytes are no library", "Lib.abc", "hello", ItemFailure::NotALibrary},
      {"a page is no library", "Lib.abc", LibraryBytes(QStringLiteral("<html>")), ItemFailure::NotALibrary},
      {"damaged checksum", "Lib.zip", CorruptedZip(bigLibrary), ItemFailure::Damaged},
      {"cut-off archive", "Lib.zip", truncated, ItemFailure::Damaged},
      {"not a zip", "Lib.zip", "<html>404</html>", ItemFailure::Damaged},
      {"other libraries instead", "Lib.zip",
       BuildZip({{"Other.abc", Library("AC", "evil")}, {"Other.ini", "evil"}}), ItemFailure::NoLibraryFile},
      {"archived non-library", "Lib.zip", BuildZip({{"Lib.abc", "plain text"}}), ItemFailure::NotALibrary},
      {"entry leaving the folder", "Lib.zip",
       BuildZip({{"Lib.abc", goodLibrary}, {"../Other.abc", "evil"}}), ItemFailure::UnsafeArchive},
      {"two entries of one name", "Lib.zip",
       BuildZip({{"Lib.abc", goodLibrary}, {"Lib.abc", Library("AC", "second")}}), ItemFailure::DuplicateEntry},
      {"a folder in place of a file", "Lib.zip",
       BuildZip({{"Lib.abc", goodLibrary}, {"Lib.txt/", {}, ZipEntry::Folder}}), ItemFailure::KindClash},
      {"a file in place of a folder", "Lib.zip",
       BuildZip({{"Lib.abc", goodLibrary}, {"Lib.JPG", "file"}}), ItemFailure::KindClash},
      {"zip bomb", "Lib.zip", BuildZip({{"Lib.abc", goodLibrary}, {"Lib.dat", QByteArray(30 << 20, 0)}}),
       ItemFailure::RatioTooHigh},
      {"too many entries", "Lib.zip", manyEntries, ItemFailure::TooManyEntries},
      {"missing second part", "Lib.part1.zip", BuildZip({{"Lib.abc", goodLibrary}}), ItemFailure::Download},
      {"unsafe name", "../Lib.abc", goodLibrary, ItemFailure::BadFileName},
      {"a code the list cannot hold", "Lib.abc", Library("]C", "x"), ItemFailure::ListWriteFailed},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const QMap<QString, QByteArray> before = FolderContent(target_);
    // A ".part1" name makes a two-part set, so the unserved Lib.part2.zip fails it as Download.
    const ItemOutcome outcome = download(test.to, test.body, test.to.contains(".part1") ? 2 : 1);
    EXPECT_EQ(outcome.failure, test.failure) << outcome.detail.toStdString();
    EXPECT_EQ(FolderContent(target_), before);
    EXPECT_EQ(topic("AC:Lib"), "Error");
  }
  EXPECT_FALSE(QFile::exists(folders_.programFolder() + "Updatelog2.ini"));
}

// An archive of 12001 entries must be refused whatever its end record claims: the true count, a
// lowered count, zero, a zip64 record, or a record behind a comment, stray bytes or junk. A
// two-entry archive with zip64 and a comment still goes through.
TEST_F(CatalogueDownloadTest, AnArchiveOverTheEntryLimitIsRefusedWhateverItsEndRecordSaysAndChangesNothing) {
  const QByteArray newLibrary = Library("AC", "new@n. 新");
  std::vector<RawZipEntry> many = ManyEmptyEntries(12000, "Lib.JPG/");
  many.insert(many.begin(), RawEntry("Lib.abc", newLibrary));
  const std::vector<RawZipEntry> few{RawEntry("Lib.abc", newLibrary), RawEntry("Lib.JPG/new.jpg", "new picture")};
  struct Case {
    const char* what;
    // Held by reference; many and few outlive the case array.
    const std::vector<RawZipEntry>& entries;
    RawZipEnd end;
    ItemFailure failure;
  };
  const Case cases[] = {
      {"the record counts them", many, RawEnd({}, {}, false), ItemFailure::TooManyEntries},
      {"a zip64 record counts them", many, RawEnd({}, {}, true), ItemFailure::TooManyEntries},
      {"a comment and stray bytes follow", many, RawEnd({}, {}, false, "comment", QByteArray(20000, 'x')),
       ItemFailure::TooManyEntries},
      {"the record lowers the count", many, RawEnd(10, {}, false), ItemFailure::TooManyEntries},
      {"the zip64 record lowers count and size", many, RawEnd(10, 460, true), ItemFailure::TooManyEntries},
      {"the record declares no entries", many, RawEnd(0, {}, false), ItemFailure::TooManyEntries},
      {"junk before the directory", many, RawEnd({}, {}, false, {}, {}, "junk"), ItemFailure::TooManyEntries},
      {"within the limit, zip64 and a comment", few, RawEnd({}, {}, true, "comment"), ItemFailure::None},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    QMap<QString, QByteArray> expected = FolderContent(target_);
    const QByteArray zip = BuildRawZip(test.entries, test.end);
    const ItemOutcome outcome = download("Lib.zip", zip);
    EXPECT_EQ(outcome.failure, test.failure) << outcome.detail.toStdString();
    // On success Lib.JPG is replaced as a whole, so old.jpg goes, and the archive stays beside the
    // library.
    if (outcome.ok()) {
      expected["Lib.abc"] = newLibrary;
      expected.remove("Lib.JPG/old.jpg");
      expected["Lib.JPG/new.jpg"] = "new picture";
      expected["Lib.zip"] = zip;
    }
    EXPECT_EQ(FolderContent(target_), expected);
  }
}

// One GBK-named archive updates Lib: its library and pictures replace the old ones. Its own
// Lib.ini, Other.abc and Victim.abc folder are not applied, so the learner's Lib.ini, Other and
// Victim stay as they were. The item is then registered, made current and logged.
TEST_F(CatalogueDownloadTest, AnUpdateReplacesOnlyTheItemsOwnFilesAndKeepsTheLearnersSettings) {
  const QByteArray newLibrary = Library("AC", "new@n. 新");
  const QByteArray zip = BuildZip({{"Lib.abc", newLibrary},
                                   {"Lib.ini", "[Normal]\nWordSpeed=9\n"},
                                   {"Lib.JPG/", {}, ZipEntry::Folder},
                                   {"Lib.JPG/new.jpg", "new picture"},
                                   {"Lib.JPG/新图.jpg", "named in GBK"},
                                   {"Other.abc", Library("AC", "evil")},
                                   {"Victim.abc/", {}, ZipEntry::Folder}},
                                  testing_support::ZipNames::Gbk);
  QMap<QString, QByteArray> expected = FolderContent(target_);
  const ItemOutcome outcome = download("Lib.zip", zip);
  ASSERT_TRUE(outcome.ok()) << outcome.detail.toStdString();

  expected["Lib.abc"] = newLibrary;
  // The picture folder is swapped whole rather than merged, so the old picture disappears.
  expected.remove("Lib.JPG/old.jpg");
  expected["Lib.JPG/new.jpg"] = "new picture";
  expected["Lib.JPG/新图.jpg"] = "named in GBK";
  expected["Lib.zip"] = zip;  // kept, so the catalogue can tell the item is current
  EXPECT_EQ(FolderContent(target_), expected);
  EXPECT_EQ(topic("AC:Lib"), target_);
  EXPECT_EQ(g_CurrentSection, "AC:Lib");
  // The log names the archive in a File=Lib.zip-> line.
  EXPECT_TRUE(TempFolders::readFile(folders_.programFolder() + "Updatelog2.ini").contains("File=Lib.zip->"));
}

// 123 ASCII bytes plus 41 three-byte UTF-8 characters make 246 bytes, and ".abc" brings the name
// to 250. The second pass refuses Exchange moves, so the old files must be replaced by another
// kind of move.
TEST_F(CatalogueDownloadTest, ALibraryWhoseFileNameIs250BytesIsDownloadedOverItsOldFilesWithAndWithoutTheExchange) {
  const QString name = QString(123, u'w') + QString(41, u'词');  // "<name>.abc": 250 bytes
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "with the exchange" : "without the exchange");
    // The seam is asked before each move. Returning false for Exchange in the second pass turns
    // that kind of move down.
    platform::SetMoveCallSeamForTesting([exchange](platform::MoveCall call) {
      return exchange || call != platform::MoveCall::Exchange;
    });
    TempFolders::writeFile(target_ + name + ".abc", Library("AC", "old@n. 旧"));
    TempFolders::writeFile(target_ + name + ".JPG/old.jpg", "old picture");
    const QByteArray newLibrary = Library("AC", "new@n. 新");
    const QByteArray zip = BuildZip({{name + ".abc", newLibrary}, {name + ".JPG/new.jpg", "new picture"}});
    QMap<QString, QByteArray> expected = FolderContent(target_);
    server_.serve("/lib/long.zip", zip);
    const ItemOutcome outcome =
        CatalogueDownload(server_.url("/lib/"), target_).download(WebLibItem{"1", "long.zip", name + ".zip", "Long", 1});
    // Reset before the ASSERT, so a failure cannot leave the seam set for later tests.
    platform::SetMoveCallSeamForTesting({});
    ASSERT_TRUE(outcome.ok()) << outcome.detail.toStdString();
    expected[name + ".abc"] = newLibrary;
    expected.remove(name + ".JPG/old.jpg");
    expected[name + ".JPG/new.jpg"] = "new picture";
    expected[name + ".zip"] = zip;
    EXPECT_EQ(FolderContent(target_), expected);
  }
}

// A folder at the path of TopicList.ini or Updatelog2.ini makes that write fail after the files
// were moved in. The download must then move the old files back, and each blocked file gives its
// own failure.
TEST_F(CatalogueDownloadTest, AListOrLogThatCannotBeWrittenPutsTheOldLibraryBack) {
  for (const QString blocked : {"TopicList.ini", "Updatelog2.ini"}) {
    SCOPED_TRACE(blocked.toStdString());
    QDir().mkpath(folders_.programFolder() + blocked);  // a folder where the file belongs: writes fail
    const QMap<QString, QByteArray> before = FolderContent(target_);
    const ItemOutcome outcome = download("Lib.abc", Library("AC", "new@n. 新"));
    EXPECT_EQ(outcome.failure, blocked == "TopicList.ini" ? ItemFailure::ListWriteFailed : ItemFailure::LogWriteFailed);
    EXPECT_EQ(FolderContent(target_), before);
    EXPECT_EQ(topic("AC:Lib"), "Error");
    // Removed so that the next pass has only its own blocker.
    QDir(folders_.programFolder() + blocked).removeRecursively();
  }
}

TEST_F(CatalogueDownloadTest, AnOldEntryItsOwnRollBackCannotPutBackIsToldAsADownloadThatDidNotFinish) {
  // The list cannot be written, so the download undoes its moves; meanwhile the learner replaced
  // the new picture folder with one of their own, so the old one cannot take its name again.
  QDir().mkpath(folders_.programFolder() + "TopicList.ini");
  int exchanges = 0;
  // On the third Exchange the seam puts a learner's own Lib.JPG in place. The rollback then cannot
  // return the old folder to its name, and the old pictures end up as Lib (2).JPG.
  platform::SetMoveCallSeamForTesting([&](platform::MoveCall call) {
    if (call == platform::MoveCall::Exchange && ++exchanges == 3) {
      QDir(target_ + "Lib.JPG").removeRecursively();
      TempFolders::writeFile(target_ + "Lib.JPG/own.jpg", "the learner's own");
    }
    return true;
  });
  // Records dialogs instead of showing them, so the message text can be checked.
  const testing_support::ScopedRecordingDialogs dialogs;
  const ItemOutcome outcome =
      download("Lib.zip", BuildZip({{"Lib.abc", Library("AC", "new@n. 新")}, {"Lib.JPG/new.jpg", "new picture"}}));
  platform::SetMoveCallSeamForTesting({});
  EXPECT_EQ(outcome.failure, ItemFailure::ListWriteFailed);
  EXPECT_EQ(TempFolders::readFile(target_ + "Lib.JPG/own.jpg"), "the learner's own");
  EXPECT_EQ(TempFolders::readFile(target_ + "Lib (2).JPG/old.jpg"), "old picture");
  ASSERT_EQ(dialogs->messages.size(), 1u);
  const QString& text = dialogs->messages[0].text;
  EXPECT_TRUE(text.startsWith("The download could not finish")) << text.toStdString();
  // The message speaks of a download that could not finish, not one the learner stopped, and ends
  // with the path the old pictures were left at.
  EXPECT_FALSE(text.contains("stopped")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("\n" + target_ + "Lib (2).JPG")) << text.toStdString();
  QDir(folders_.programFolder() + "TopicList.ini").removeRecursively();
}

// A 3 MB tmpfs holds a 1 MiB library. Both an unpack to 2.5 MB and a 4 MiB plain file (4 << 20)
// must fail as NoSpace and leave the disk as it was.
TEST_F(CatalogueDownloadTest, AFullDiskIsReportedAsSuchAndChangesNothing) {
  SmallFileSystem disk(3 * 1024);
  // Without a tmpfs of its own this machine cannot run the case, so it is skipped rather than
  // failed.
  if (!disk.mounted()) SKIP_AS_THE_MACHINE_LACKS("a tmpfs mount of its own: " << disk.error().toStdString());
  target_ = disk.folder();
  TempFolders::writeFile(target_ + "Lib.abc", LargeLibrary(1 << 20));
  const QMap<QString, QByteArray> before = FolderContent(target_);
  // Unpacks to 2.5 MB next to the 1 MB library: more than the 3 MB disk holds.
  const ItemOutcome unpacked = download("Lib.zip", BuildZip({{"Lib.abc", LargeLibrary(2560 * 1024)}}));
  EXPECT_EQ(unpacked.failure, ItemFailure::NoSpace) << unpacked.detail.toStdString();
  EXPECT_EQ(FolderContent(target_), before);
  // A file announced larger than the free space is refused before it fills the disk.
  const ItemOutcome fetched = download("Big.abc", QByteArray(4 << 20, 'x'));
  EXPECT_EQ(fetched.failure, ItemFailure::NoSpace);
  EXPECT_EQ(FolderContent(target_), before);
}

// Aborts from the progress handler once a staging folder (*.unpack-*) holds a non-empty
// files/Lib.abc, midway through unpacking an 8 MiB library. The result must be Cancelled with the
// folder unchanged.
TEST_F(CatalogueDownloadTest, CancelDuringTheUnpackingLeavesTheFolderAsItWas) {
  server_.serve("/lib/Lib.zip", BuildZip({{"Lib.abc", LargeLibrary(8 << 20)}}));
  const QMap<QString, QByteArray> before = FolderContent(target_);
  CatalogueDownload run(server_.url("/lib/"), target_);
  run.onProgress = [&](std::int64_t, std::int64_t) {
    QDirIterator it(target_, {"*.unpack-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (it.hasNext() && QFileInfo(it.next() + "/files/Lib.abc").size() > 0) run.abort();
  };
  EXPECT_EQ(run.download(WebLibItem{"1", "Lib.zip", "Lib.zip", "Lib", 1}).failure, ItemFailure::Cancelled);
  EXPECT_EQ(FolderContent(target_), before);
}

// What a reader gone wrong could leave beside an archive's own entries, put into the staging
// folder while the item is under way: the program counts what the unpacking left against what
// its archives may unpack to, so an item over that fails with its own message and changes
// nothing, while each part of a set adds its own share.
TEST_F(CatalogueDownloadTest, WhatTheUnpackingLeftIsHeldToWhatItsArchivesMayUnpackTo) {
  const QByteArray newLibrary = Library("AC", "new@n. 新");
  const QByteArray zip = BuildZip({{"Lib.abc", newLibrary}});
  const platform::UnpackLimits limits;
  // One byte more than the first archive may unpack to, its own bytes left aside.
  const QByteArray overOneShare(static_cast<qsizetype>(limits.maxRatio * zip.size() + 1), 'z');
  const std::function<void(const QString&)> manyEntries = [&limits](const QString& files) {
    // limits.maxEntries empty files under Zed/, on top of the archive's own entry.
    for (int i = 0; i < limits.maxEntries; ++i) TempFolders::writeFile(files + "Zed/" + QString::number(i), {});
  };
  const std::function<void(const QString&)> manyBytes = [&overOneShare](const QString& files) {
    TempFolders::writeFile(files + "Zed.dat", overOneShare);
  };
  const struct {
    const char* what;
    QString to;
    int parts;
    int leftDuringPart;  // the part under way when the extra entries appear
    const std::function<void(const QString&)>& leave;
    ItemFailure failure;
  } cases[] = {
      {"more entries than the archive may hold", "Lib.zip", 1, 1, manyEntries, ItemFailure::UnpackLeftTooManyEntries},
      {"more bytes than the archive may unpack to", "Lib.zip", 1, 1, manyBytes, ItemFailure::UnpackLeftTooLarge},
      {"more than one part's share in a set of two", "Lib.part1.zip", 2, 2, manyBytes, ItemFailure::None},
  };
  server_.serve("/lib/Lib.zip", zip);
  server_.serve("/lib/Lib.part1.zip", zip);
  server_.serve("/lib/Lib.part2.zip", BuildZip({{"Lib.JPG/new.jpg", "new picture"}}));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QMap<QString, QByteArray> before = FolderContent(target_);
    CatalogueDownload run(server_.url("/lib/"), target_);
    // part follows the status messages; a status of the form "part N" sets it, so leftDuringPart
    // can choose when to act.
    int part = 1;
    bool left = false;
    run.onStatus = [&part](const QString& status) {
      // mid(5) skips the five characters of "part ".
      if (status.startsWith(QStringLiteral("part "))) part = status.mid(5).toInt();
    };
    run.onProgress = [&](std::int64_t, std::int64_t) {
      QDirIterator staging(target_, {"*.unpack-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
      // left makes the extra files appear only once. The third case waits for part 2, where the
      // shares of two archives together cover one archive's share plus a byte.
      if (left || part != c.leftDuringPart || !staging.hasNext()) return;
      c.leave(staging.next() + "/files/");
      left = true;
    };
    const ItemOutcome outcome = run.download(WebLibItem{"1", c.to, c.to, "Lib", c.parts});
    // Fails the case outright if no staging folder was ever seen, since then nothing was tested.
    ASSERT_TRUE(left);
    EXPECT_EQ(outcome.failure, c.failure) << outcome.detail.toStdString();
    if (!outcome.ok()) {
      EXPECT_EQ(FolderContent(target_), before);
      EXPECT_EQ(topic("AC:Lib"), "Error");
    } else {
      EXPECT_EQ(TempFolders::readFile(target_ + "Lib.abc"), newLibrary);
      // Zed.dat sat only in staging, so it must not reach the target.
      EXPECT_FALSE(QFile::exists(target_ + "Zed.dat")) << "what the item does not own stays out";
    }
  }
}

// The child half of the next test: unpacks the served archive into the folder it is given, until
// the parent kills it. Disabled, so that only the parent runs it.
TEST(CatalogueDownloadChild, DISABLED_UnpacksUntilKilled) {
  // Both values come from the parent test through the environment, and an empty target stops a
  // direct run.
  const QString target = qEnvironmentVariable("LEXORN_CHILD_TARGET");
  ASSERT_FALSE(target.isEmpty()) << "runs only as the child of KilledDuringUnpack";
  CatalogueDownload run(qEnvironmentVariable("LEXORN_CHILD_URL"), target);
  run.download(WebLibItem{"1", "Lib.zip", "Lib.zip", "Lib", 1});
}

// Runs the child test in its own process and sends it SIGKILL once the library has bytes in
// staging. The old files must stay whole with one top-level .unpack- folder left over, and
// RemoveStaleDownloadFiles removes it once TopicList.ini names this folder.
TEST_F(CatalogueDownloadTest, KilledDuringUnpackTheOldLibraryStaysWholeAndTheNextStartRemovesTheDebris) {
  // 48 MiB keeps the unpacking going long enough for the poll to catch it.
  server_.serve("/lib/Lib.zip", BuildZip({{"Lib.abc", LargeLibrary(48 << 20)}}));
  const QMap<QString, QByteArray> before = FolderContent(target_);
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LEXORN_CHILD_TARGET", target_);
  environment.insert("LEXORN_CHILD_URL", server_.url("/lib/"));
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=CatalogueDownloadChild.DISABLED_UnpacksUntilKilled", "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(child.waitForStarted());

  // Killed at a write: as soon as the unpacked library has bytes in the private folder.
  bool killed = false;
  QElapsedTimer clock;
  clock.start();
  // Polls every 200 microseconds for at most 60 s, and stops early if the child ends on its own.
  while (!killed && clock.elapsed() < 60000 && child.state() == QProcess::Running) {
    QDirIterator it(target_, {"*.unpack-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
      if (QFileInfo(it.next() + "/files/Lib.abc").size() > 0) {
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        killed = true;
        break;
      }
    }
    QThread::usleep(200);
  }
  child.waitForFinished();
  ASSERT_TRUE(killed) << "the child finished before it could be killed";

  QMap<QString, QByteArray> after = FolderContent(target_);
  QStringList debris;
  // Entries inside a staging folder are left out of the comparison; only the top-level folder
  // counts as debris.
  for (auto it = after.begin(); it != after.end();) {
    if (it.key().contains(".unpack-")) {
      if (!it.key().contains('/')) debris << it.key();
      it = after.erase(it);
    } else {
      ++it;
    }
  }
  EXPECT_EQ(after, before);  // the old library is whole
  ASSERT_EQ(debris.size(), 1);
  // The next start looks in the folders of the libraries it knows.
  platform::WriteProfileString(folders_.programFolder() + "TopicList.ini", "AC:Other", "@", target_);
  // Returns 1 for the single staging folder it removed.
  EXPECT_EQ(RemoveStaleDownloadFiles(), 1);
  EXPECT_EQ(FolderContent(target_), before);
}

// The child half of the next test: downloads the served library over the old one and is killed
// just after the exchange that puts it in place, before it registers it.
TEST(CatalogueDownloadChild, DISABLED_DownloadsUntilKilledAfterTheCommit) {
  const QString target = qEnvironmentVariable("LEXORN_CHILD_TARGET");
  ASSERT_FALSE(target.isEmpty()) << "runs only as the child of KilledAfterTheCommit";
  platform::SetProgramFolder(qEnvironmentVariable("LEXORN_CHILD_PROGRAM"));
  // At the first Exchange the seam swaps the prepared library with Lib.abc itself via renameat2
  // with RENAME_EXCHANGE. If that succeeds the child kills itself, leaving the swap done but the
  // library not yet registered. it.next() needs a staging folder to exist by then.
  platform::SetMoveCallSeamForTesting([target](platform::MoveCall call) {
    if (call != platform::MoveCall::Exchange) return true;
    QDirIterator it(target, {"*.unpack-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray prepared = QFile::encodeName(it.next() + "/downloads/Lib.abc");
    const QByteArray library = QFile::encodeName(target + "Lib.abc");
    if (::renameat2(AT_FDCWD, prepared.constData(), AT_FDCWD, library.constData(), RENAME_EXCHANGE) == 0) ::raise(SIGKILL);
    return false;
  });
  CatalogueDownload run(qEnvironmentVariable("LEXORN_CHILD_URL"), target);
  run.download(WebLibItem{"1", "Lib.abc", "Lib.abc", "Lib", 1});
}

// After the child dies between the swap and the registration, AC:Lib is still absent.
// RemoveStaleDownloadFiles then finishes the item: Lib is registered, the new library stays, and
// no dot-named entry matching .*lexorn2* remains.
TEST_F(CatalogueDownloadTest, KilledAfterTheCommitTheNextStartFinishesItAndListsTheLibrary) {
  server_.serve("/lib/Lib.abc", Library("AC", "new@n. 新"));
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LEXORN_CHILD_TARGET", target_);
  environment.insert("LEXORN_CHILD_PROGRAM", folders_.programFolder());
  environment.insert("LEXORN_CHILD_URL", server_.url("/lib/"));
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CatalogueDownloadChild.DISABLED_DownloadsUntilKilledAfterTheCommit",
                                                        "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(child.waitForFinished(60000));
  // CrashExit shows the child ended by its own SIGKILL rather than by finishing.
  ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(topic("AC:Lib"), "Error");  // killed before it registered the library

  // The cleanup only searches folders listed in TopicList.ini, so another library's entry points
  // it here.
  platform::WriteProfileString(folders_.programFolder() + "TopicList.ini", "AC:Other", "@", target_);
  EXPECT_EQ(RemoveStaleDownloadFiles(), 1);
  EXPECT_EQ(topic("AC:Lib"), target_);
  EXPECT_EQ(TempFolders::readFile(target_ + "Lib.abc"), Library("AC", "new@n. 新"));
  EXPECT_TRUE(QDir(target_).entryList({".*lexorn2*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

}  // namespace
