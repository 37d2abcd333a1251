/*
 * Exercises CFileDownload against a loopback HTTP server. StartDownloading blocks until the
 * transfer ends, reports through OnProgress, and returns whether the target now holds the new
 * file. A failed, refused, oversized or cancelled download must leave an older target untouched
 * and no partial file behind, and LastFailure must name the cause. An optional check sees the
 * complete file under a temporary name beside the target before the rename. The object must also
 * be reusable once idle.
 */
#include "libraries/CFileDownload.h"

#include "platform/files/own_temporary_names.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>

namespace {

using testing_support::LoopbackHttpServer;
using testing_support::TempFolders;

class CFileDownloadTest : public ::testing::Test {
 protected:
  // Resets the limits so the short stall limit set by one test does not carry into the tests after
  // it.
  void TearDown() override { platform::SetDownloadTimeLimits(0, 0); }

  QString target(const QString& name = QStringLiteral("Lib.abc")) const { return folders_.libraryFolder() + name; }
  // Everything in the target folder, hidden files included: no partial download may stay behind.
  QStringList folderEntries() const {
    // Hidden entries are listed as well, so dot-named leftovers also show up in the comparison.
    return QDir(folders_.libraryFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  TempFolders folders_;
  LoopbackHttpServer server_;
};

TEST_F(CFileDownloadTest, StoresTheWholeFileAndReportsProgressOnTheWay) {
  // 300000 bytes is large enough that at least two progress reports are expected for a single
  // file.
  const QByteArray body(300000, 'w');
  server_.serve("/Lib.abc", body);
  CFileDownload download;
  std::int32_t lastProgress = -1;
  int reports = 0;
  // Progress may never go down, and the last report must equal the body size, here 300000.
  download.OnProgress = [&](std::int32_t progress, std::int32_t, std::int32_t, const QString&) {
    EXPECT_GE(progress, lastProgress);
    lastProgress = progress;
    ++reports;
  };

  ASSERT_TRUE(download.StartDownloading(server_.url("/Lib.abc"), target()));
  EXPECT_EQ(TempFolders::readFile(target()), body);
  EXPECT_GE(reports, 2);
  EXPECT_EQ(lastProgress, body.size());
  EXPECT_FALSE(download.downloading());
  EXPECT_EQ(folderEntries(), QStringList{"Lib.abc"});

  // The object is idle again and fetches a second file.
  download.OnProgress = nullptr;
  server_.serve("/Second.abc", "second");
  EXPECT_TRUE(download.StartDownloading(server_.url("/Second.abc"), target("Second.abc")));
  EXPECT_EQ(TempFolders::readFile(target("Second.abc")), "second");
}

// Every case starts from an older target. Only the redirect to a served path replaces it; a 404, a
// redirect to a 404 and a redirect to a file: URL each fail and keep "older".
TEST_F(CFileDownloadTest, FailuresKeepTheOlderFileAndLeaveNothingPartial) {
  server_.serve("/Lib.abc", "new content");
  server_.redirect("/moved.abc", "/Lib.abc");
  server_.redirect("/gone.abc", "/nowhere.abc");
  server_.redirect("/local.abc", "file:///etc/passwd");
  struct Case {
    const char* path;
    bool succeeds;
  };
  const Case cases[] = {
      {"/missing.abc", false},  // 404
      {"/gone.abc", false},     // a redirect to a 404
      {"/local.abc", false},    // a redirect away from the web
      {"/moved.abc", true},     // a redirect is followed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TempFolders::writeFile(target(), "older");
    CFileDownload download;
    EXPECT_EQ(download.StartDownloading(server_.url(c.path), target()), c.succeeds);
    EXPECT_EQ(TempFolders::readFile(target()), c.succeeds ? QByteArray("new content") : QByteArray("older"));
    // A single entry in the folder shows that no temporary file survives either outcome.
    EXPECT_EQ(folderEntries(), QStringList{"Lib.abc"});
  }

  CFileDownload download;
  // A target inside a missing folder fails outright. The loopback address on port 1 has no server
  // started by the test, and that download must not even create its file.
  EXPECT_FALSE(download.StartDownloading(server_.url("/Lib.abc"), folders_.libraryFolder() + "no/such/folder.abc"));
  EXPECT_FALSE(download.StartDownloading(QStringLiteral("http://127.0.0.1:1/closed.abc"), target("closed.abc")));
  EXPECT_FALSE(QFile::exists(target("closed.abc")));
}

// SetMaxBytes caps the body: 4 bytes against the 11 of "new content" gives TooLarge, and 1 << 20
// (1 MiB) lets it through. A 404 is reported as Transfer.
TEST_F(CFileDownloadTest, EachFailureKeepsItsCause) {
  server_.serve("/Lib.abc", "new content");
  using platform::DownloadFailure;
  struct Case {
    const char* path;
    std::int64_t maxBytes;
    DownloadFailure failure;
  };
  const Case cases[] = {
      {"/Lib.abc", 1 << 20, DownloadFailure::None},
      {"/Lib.abc", 4, DownloadFailure::TooLarge},  // a server sending more than the limit is cut off
      {"/missing.abc", 1 << 20, DownloadFailure::Transfer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TempFolders::writeFile(target(), "older");
    CFileDownload download;
    download.SetMaxBytes(c.maxBytes);
    EXPECT_EQ(download.StartDownloading(server_.url(c.path), target()), c.failure == DownloadFailure::None);
    EXPECT_EQ(download.LastFailure(), c.failure);
    EXPECT_EQ(TempFolders::readFile(target()), c.failure == DownloadFailure::None ? "new content" : "older");
    EXPECT_EQ(folderEntries(), QStringList{"Lib.abc"});
  }
}

// The check given to SetCompleteFileCheck runs once the whole body is on disk. It gets a path in
// the target's own folder whose name ParseTemporaryName reads back as Lib.abc. Its answer decides
// whether that file takes the target's name or is dropped with Refused.
TEST_F(CFileDownloadTest, TheCompleteFileIsCheckedUnderItsOneTemporaryNameBeforeItTakesItsName) {
  server_.serve("/Lib.abc", "new content");
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "accepted" : "refused");
    TempFolders::writeFile(target(), "older");
    CFileDownload download;
    QString checked;
    QByteArray seen;
    download.SetCompleteFileCheck([&](const QString& completeFile) {
      checked = completeFile;
      seen = TempFolders::readFile(completeFile);
      return accepted;
    });
    EXPECT_EQ(download.StartDownloading(server_.url("/Lib.abc"), target()), accepted);
    EXPECT_EQ(seen, "new content") << "the whole file";
    // absolutePath has no trailing slash while libraryFolder ends in one, hence the added "/".
    EXPECT_EQ(QFileInfo(checked).absolutePath() + "/", folders_.libraryFolder()) << "beside its file";
    const std::optional<platform::TemporaryName> name = platform::ParseTemporaryName(QFileInfo(checked).fileName());
    ASSERT_TRUE(name) << checked.toStdString();
    // A base name that was itself a temporary name would show the file had been renamed twice.
    EXPECT_EQ(name->baseName, "Lib.abc") << "one level of temporary name";
    EXPECT_EQ(download.LastFailure(), accepted ? platform::DownloadFailure::None : platform::DownloadFailure::Refused);
    EXPECT_EQ(TempFolders::readFile(target()), accepted ? "new content" : "older");
    EXPECT_EQ(folderEntries(), QStringList{"Lib.abc"});
  }
}

// A stalled path keeps the transfer open while OnProgress keeps firing. The handler aborts after
// 300 ms, and StartDownloading must then return false with Cancelled well within 5 s, without the
// nested start ever reaching the server.
TEST_F(CFileDownloadTest, AbortFromTheProgressEventEndsAStalledTransfer) {
  server_.stall("/stall.abc");
  server_.serve("/Lib.abc", "fine");
  CFileDownload download;
  bool nestedResult = true;
  QElapsedTimer clock;
  clock.start();
  download.OnProgress = [&](std::int32_t, std::int32_t, std::int32_t, const QString&) {
    // A second start on a busy object is refused and leaves the running transfer alone.
    nestedResult = download.StartDownloading(server_.url("/Lib.abc"), target());
    // The time is checked on each report, so the abort comes at the first report after 300 ms.
    if (clock.elapsed() > 300) download.AbortDownloading();
  };

  EXPECT_FALSE(download.StartDownloading(server_.url("/stall.abc"), target("stall.abc")));
  EXPECT_EQ(download.LastFailure(), platform::DownloadFailure::Cancelled);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_FALSE(nestedResult);
  // No request for /Lib.abc shows the nested start was turned away before any network use.
  EXPECT_EQ(server_.requests("/Lib.abc"), 0);
  EXPECT_FALSE(download.downloading());
  // Even stall.abc is absent: a cancelled transfer leaves nothing in the folder.
  EXPECT_TRUE(folderEntries().isEmpty());

  download.OnProgress = nullptr;
  // The same object downloads normally once the cancelled transfer is over.
  EXPECT_TRUE(download.StartDownloading(server_.url("/Lib.abc"), target()));
}

TEST_F(CFileDownloadTest, AStalledServerFailsAfterTheStallLimit) {
  // Short time limits make the stalled server fail the download instead of holding it open.
  platform::SetDownloadTimeLimits(2, 1);
  server_.stall("/stall.abc");
  CFileDownload download;
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(download.StartDownloading(server_.url("/stall.abc"), target("stall.abc")));
  // curl averages the speed over the last five seconds, so the bytes sent before the stall keep
  // it above the limit that long.
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_TRUE(folderEntries().isEmpty());
}

}  // namespace
