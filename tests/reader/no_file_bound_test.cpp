// On a system with neither Landlock nor user namespaces, nothing bounds the reader's files, so the
// program's reader reads nothing: a forum page is refused and an archive is not unpacked, each
// with the cause that names what the system lacks, while the same program on the same machine
// reads and unpacks them where the system has what it needs. A seccomp filter makes such a
// system: it is inherited by every process started after it and cannot be taken off, so the child
// half runs in a process of its own (this test binary again).

#include "platform/archive/zip_archive.h"
#include "platform/browser/web_browser.h"
#include "tests/support/kernel_without_file_bounds.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folders.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace {

using platform::UnpackResult;
using platform::browser::PageRefusal;
using testing_support::LoopbackHttpServer;
using testing_support::TempFolders;

constexpr char kChildTest[] = "ReaderWithoutFileBoundChild.DISABLED_ReadsAndUnpacksNothing";

struct Tried {
  PageRefusal page = PageRefusal::None;
  UnpackResult archive = UnpackResult::Unpacked;
  QStringList unpacked;
};

Tried TryAPageAndAnArchive() {
  TempFolders folders;
  LoopbackHttpServer server;
  server.serve("/board.html", "<html><body><p>scores</p></body></html>");
  const QString archive = TempFolders::writeFile(
      folders.programFolder() + "Lib.zip",
      testing_support::BuildZip({{QStringLiteral("词库.abc"), "words"}}, testing_support::ZipNames::Gbk));
  const QString folder = folders.libraryFolder() + "staging/";
  QDir().mkpath(folder);
  Tried tried;
  platform::browser::WebBrowser browser;
  browser.Navigate(server.url("/board.html"));
  tried.page = browser.document().refusalReason();
  platform::UnpackRequest request;
  request.archivePath = archive;
  request.folder = folder;
  tried.archive = platform::UnpackZipArchive(request).result;
  tried.unpacked = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  return tried;
}

// The child half: runs only when the parent starts it.
TEST(ReaderWithoutFileBoundChild, DISABLED_ReadsAndUnpacksNothing) {
  ASSERT_TRUE(testing_support::PretendTheKernelLacksFileBounds(true));
  const Tried tried = TryAPageAndAnArchive();
  EXPECT_EQ(tried.page, PageRefusal::NoFileBound);
  EXPECT_EQ(tried.archive, UnpackResult::NoFileBound);
  EXPECT_TRUE(tried.unpacked.isEmpty()) << tried.unpacked.join(", ").toStdString();
}

TEST(ReaderWithoutFileBound, ThePageIsRefusedAndNothingUnpackedSayingWhatTheSystemLacks) {
  const Tried here = TryAPageAndAnArchive();
  ASSERT_EQ(here.page, PageRefusal::None);
  ASSERT_EQ(here.archive, UnpackResult::Unpacked);
  QProcess child;
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + kChildTest, "--gtest_also_run_disabled_tests"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString said = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
  EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
  // The words the learner reads name what is missing.
  EXPECT_TRUE(platform::browser::PageRefusalText(PageRefusal::NoFileBound).contains("Landlock"));
}

}  // namespace
