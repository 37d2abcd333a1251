// The updaters as programs: the real executables in a temporary program folder, started from
// another folder, bring their files up to date from a loopback server (Zembrol2 fetches a new
// Tolbrand2, which then runs) and keep their result keys apart; and the window's timer, ticking
// during a slow run, neither starts a second run nor lets the window close before the run is over.

#include "maintenance/Tolbrand2/Tolbrand2_run.h"
#include "maintenance/updater/Form2.h"

#include "libraries/ServerListFile.h"
#include "platform/app/folders.h"
#include "platform/download/url_download.h"
#include "platform/files/own_temporary_names.h"
#include "platform/ini/ini.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_folders.h"
#include "tests/support/x11_tools.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#include <signal.h>

namespace {

using testing_support::LoopbackHttpServer;
using testing_support::TempFolders;
using testing_support::WaitUntil;
using namespace std::chrono_literals;

// TempFolders supplies the program, profile and library folders, and the loopback server serves
// the update list and files. SetUp writes ServerLocation.ini, from which the updaters take the
// list's address: the server root plus list.ini.
class UpdaterProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TempFolders::writeFile(program("ServerLocation.ini"),
                           "[DOWNLOADFROM]\nNewPath=" + server_.url("/").toUtf8() + "\nNewFileName=list.ini\n");
  }

  QString program(const QString& name) const { return folders_.programFolder() + name; }
  QString result(const QString& section, const QString& key = "RESULT") const {
    return platform::ReadProfileString(folders_.profileFolder() + "CORVELSETUP.ini", section, key, "Error");
  }
  // Runs the program and returns its exit status; what it printed is kept in output_.
  int run(const QString& name) {
    QProcess process;
    process.setWorkingDirectory(folders_.libraryFolder());  // the files must land in the program folder
    // Errors go straight to the test's own output. Only standard output is captured into output_.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program(name), {});
    const bool finished = process.waitForFinished(60000);
    // Output is read even after a timeout, so whatever came before is kept.
    output_ = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // Both a timeout and a crash give -1, which no expected exit code matches.
    if (!finished) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  TempFolders folders_;
  LoopbackHttpServer server_;
  QString output_;
};

// Zembrol2 handles the SELF_UPDATE section and fetches Tolbrand2. The fetched Tolbrand2 then
// handles SERVER_LEATEST_2. A second Zembrol2 run finds everything current.
TEST_F(UpdaterProgramsTest, Zembrol2BringsTolbrand2UpToDateAndTheNewTolbrand2Runs) {
  // The installed file is a day old and the list's build time is 60 seconds later than that, so
  // Tolbrand2 is due.
  const QDateTime installed = QDateTime::currentDateTime().addDays(-1);
  const QByteArray updater = TempFolders::readFile(LEXORN_APP_DIR "/Tolbrand2");
  ASSERT_FALSE(updater.isEmpty());
  ASSERT_TRUE(QFile::copy(LEXORN_APP_DIR "/Zembrol2", program("Zembrol2")));
  // The installed updater is older than the list's and cannot run: only the fetched one can.
  {
    // The old updater is a script that exits 7, so a passing Tolbrand2 run below proves the
    // fetched binary replaced it. Leaving the block closes the file.
    QFile old(TempFolders::writeFile(program("Tolbrand2"), "#!/bin/sh\nexit 7\n"));
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(installed, QFileDevice::FileModificationTime));
    ASSERT_TRUE(old.setPermissions(old.permissions() | QFile::ExeOwner));
  }
  // Produces the list's time format, the same text IsUpdateDue compares against.
  const QByteArray later = BuildTimeText(installed.addSecs(60)).toUtf8();
  server_.serve("/list.ini", "[SELF_UPDATE]\nFROM_FILENAME00=Tolbrand2\nTO_FILENAME00=Tolbrand2\n"
                             "FILENAME00_BUILD_TIME=" + later + "\n"
                             "[SERVER_LEATEST_2]\nFROM_FILENAME01=words.dat\nTO_FILENAME01=Words.dat\n"
                             "FILENAME01_BUILD_TIME=" + later + "\n");
  server_.serve("/Tolbrand2", updater);
  server_.serve("/words.dat", "words");
  // The keys written beforehand must be overwritten, kept or removed exactly as the checks below
  // expect.
  TempFolders::writeFile(folders_.profileFolder() + "CORVELSETUP.ini",
                         "[GLOBAL]\nLANGUAGE=C\n[VENDRIX]\nLINKRESULT=linked\nRESULT=earlier\n");

  ASSERT_EQ(run("Zembrol2"), 0);
  // LANGUAGE=C gives the Chinese message, with the count of one fetched item.
  EXPECT_EQ(output_, "更新成功！（共1项）");
  // The fetched bytes replace the script exactly.
  EXPECT_EQ(TempFolders::readFile(program("Tolbrand2")), updater);
  // The VENDRIX result records the fetch as from-name->to-name.
  EXPECT_EQ(result("VENDRIX"), "Tolbrand2->Tolbrand2");
  EXPECT_EQ(result("Zembrol2"), "更新成功！（共1项）");
  // Zembrol2 leaves Tolbrand2's section unwritten.
  EXPECT_EQ(result("ServerUpdate2"), "Error");

  ASSERT_EQ(run("Tolbrand2"), 0);
  // The file is fetched under the list's FROM name and stored under its TO name.
  EXPECT_EQ(TempFolders::readFile(program("Words.dat")), "words");
  EXPECT_EQ(result("ServerUpdate2"), "更新成功！（共1项）");
  // Two sections after the two files fetched across both programs.
  EXPECT_EQ(platform::ReadProfileSectionNames(program("Updatelog2.ini")).size(), 2);
  // Nothing landed in the working folder.
  EXPECT_FALSE(QFile::exists(folders_.libraryFolder() + "ServerUpdate2.ini"));

  // Now current: Zembrol2 removes its record of a fetch and leaves every other key alone.
  ASSERT_EQ(run("Zembrol2"), 0);
  // The fetched Tolbrand2 is now newer than the list's time. The current run removes
  // VENDRIX/RESULT, which therefore reads as the default.
  EXPECT_EQ(result("VENDRIX"), "Error");
  EXPECT_EQ(result("Zembrol2"), "已经是最新");
  EXPECT_EQ(result("VENDRIX", "LINKRESULT"), "linked");
  EXPECT_EQ(result("ServerUpdate2"), "更新成功！（共1项）");
  EXPECT_EQ(result("GLOBAL", "LANGUAGE"), "C");
  // A single request shows the current run fetched nothing.
  EXPECT_EQ(server_.requests("/Tolbrand2"), 1);
}

TEST_F(UpdaterProgramsTest, WithTheServerDownNeitherWritesAnythingAndBothSayTheyFailed) {
  ASSERT_TRUE(QFile::copy(LEXORN_APP_DIR "/Zembrol2", program("Zembrol2")));
  ASSERT_TRUE(QFile::copy(LEXORN_APP_DIR "/Tolbrand2", program("Tolbrand2")));
  // Port 1 on loopback: nothing listens, the connection is refused at once.
  TempFolders::writeFile(program("ServerLocation.ini"), "[DOWNLOADFROM]\nNewPath=http://127.0.0.1:1/\nNewFileName=list.ini\n");
  const QByteArray settings = "[GLOBAL]\nLANGUAGE=A\n[VENDRIX]\nRESULT=Tolbrand2->Tolbrand2\n[Zembrol2]\nRESULT=earlier\n"
                             "[ServerUpdate2]\nRESULT=It is latest\n";
  TempFolders::writeFile(folders_.profileFolder() + "CORVELSETUP.ini", settings);

  // Both programs print this same message, which holds the list's full address and the reason.
  const QString failed =
      "The update list could not be fetched; no file was updated, http://127.0.0.1:1/list.ini (download failed)";
  EXPECT_EQ(run("Zembrol2"), 1);
  EXPECT_EQ(output_, failed);
  // The profile file is byte for byte unchanged: a failed run writes no result.
  EXPECT_EQ(TempFolders::readFile(folders_.profileFolder() + "CORVELSETUP.ini"), settings);

  EXPECT_EQ(run("Tolbrand2"), 1);
  EXPECT_EQ(output_, failed);
  EXPECT_EQ(TempFolders::readFile(folders_.profileFolder() + "CORVELSETUP.ini"), settings);
}

// Tolbrand2 gets SIGTERM while the second item is stalled. It must end itself with code 1, keep
// the item that already came, and leave the profile untouched.
TEST_F(UpdaterProgramsTest, ASignalStopsTheRunAtOnceKeepsWhatCameAndWritesNoResult) {
  ASSERT_TRUE(QFile::copy(LEXORN_APP_DIR "/Tolbrand2", program("Tolbrand2")));
  const QByteArray settings = "[GLOBAL]\nLANGUAGE=A\n[ServerUpdate2]\nRESULT=earlier\n";
  TempFolders::writeFile(folders_.profileFolder() + "CORVELSETUP.ini", settings);
  server_.serve("/list.ini", "[SERVER_LEATEST_2]\nFROM_FILENAME01=words.dat\nTO_FILENAME01=Words.dat\n"
                             "FROM_FILENAME02=slow.dat\nTO_FILENAME02=Slow.dat\n");
  server_.serve("/words.dat", "words");
  // The response for slow.dat is kept unfinished, so the run is still in its transfer when the
  // signal comes.
  server_.stall("/slow.dat");
  QProcess process;
  process.start(program("Tolbrand2"), {});
  // words.dat is listed first, so once slow.dat has been requested, Words.dat is already in place.
  ASSERT_TRUE(WaitUntil([&] { return server_.requests("/slow.dat") > 0; }, 20s));
  QElapsedTimer stopping;
  stopping.start();
  ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
  // Far below the stall limit: the signal, not the stall, ended the transfer.
  ASSERT_TRUE(process.waitForFinished(10000));
  // The elapsed time is only printed, not checked.
  std::cout << "[ figure ] Tolbrand2 signal to program ended: " << stopping.elapsed() << " ms\n";

  // A normal exit means the program handled the signal and ended itself, rather than being killed
  // by it.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            "The update was interrupted; 1 Items were updated");
  EXPECT_EQ(TempFolders::readFile(folders_.profileFolder() + "CORVELSETUP.ini"), settings);
  // The listing includes hidden files, so it shows that no temporary file of the stalled item was
  // left.
  EXPECT_EQ(QDir(folders_.programFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"ServerLocation.ini", "ServerUpdate2.ini", "Tolbrand2", "Updatelog2.ini", "Words.dat"}));
  EXPECT_EQ(platform::ReadProfileSectionNames(program("Updatelog2.ini")).size(), 1);
}

// The program folder's hidden entries: the program's own temporary files.
QStringList HiddenEntries(const QString& folder) {
  // Hidden and System flags are needed to list dot names at all. The filter then keeps only those
  // names.
  QStringList hidden = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  hidden.removeIf([](const QString& name) { return !name.startsWith('.'); });
  return hidden;
}

// While an item is on its way, the folder must hold exactly one hidden file: its parsed name gives
// Slow.dat as the base, the download kind and the downloader's process id. It must go, and
// Slow.dat must not appear, once the program is ended by SIGTERM.
TEST_F(UpdaterProgramsTest, AFileOnItsWayLiesUnderOneTemporaryNameBesideItsFileAndGoesWithTheEnd) {
  struct ProgramCase {
    const char* program;
    QByteArray list;  // the update list: one item, the stalled Slow.dat
  };
  const ProgramCase cases[] = {
      {"Tolbrand2", "[SERVER_LEATEST_2]\nFROM_FILENAME01=slow.dat\nTO_FILENAME01=Slow.dat\n"},
      {"Zembrol2", "[SELF_UPDATE]\nFROM_FILENAME00=slow.dat\nTO_FILENAME00=Slow.dat\n"},
  };
  server_.stall("/slow.dat");
  TempFolders::writeFile(folders_.profileFolder() + "CORVELSETUP.ini", "[GLOBAL]\nLANGUAGE=A\n");
  for (const ProgramCase& c : cases) {
    SCOPED_TRACE(c.program);
    ASSERT_TRUE(QFile::copy(LEXORN_APP_DIR "/" + QString(c.program), program(c.program)));
    server_.serve("/list.ini", c.list);
    // The server counts requests across both cases, so the count before the start is the baseline.
    const int requested = server_.requests("/slow.dat");
    QProcess process;
    process.start(program(c.program), {});
    ASSERT_TRUE(WaitUntil([&] { return server_.requests("/slow.dat") > requested; }, 20s));
    // The first bytes have come: the file is open under its temporary name.
    ASSERT_TRUE(WaitUntil([&] { return !HiddenEntries(folders_.programFolder()).isEmpty(); }, 5s));
    const QStringList hidden = HiddenEntries(folders_.programFolder());
    ASSERT_EQ(hidden.size(), 1) << hidden.join(' ').toStdString();
    const std::optional<platform::TemporaryName> name = platform::ParseTemporaryName(hidden[0]);
    ASSERT_TRUE(name) << hidden[0].toStdString();
    // The temporary name must wrap the target name once, not wrap another temporary name.
    EXPECT_EQ(name->baseName, "Slow.dat") << "one level: " << hidden[0].toStdString();
    EXPECT_EQ(name->kind, platform::TemporaryKind::Download);
    EXPECT_EQ(name->pid, process.processId());

    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_TRUE(HiddenEntries(folders_.programFolder()).isEmpty());
    EXPECT_FALSE(QFile::exists(program("Slow.dat")));
    // QFile::copy fails when the target exists, so the copy is removed before the next case copies
    // its program.
    QFile::remove(program(c.program));
  }
}

// Form2 runs in this process with Tolbrand2Run as its run. Two seconds in, while the download is
// stalled, the test reads the label and asks the window to close.
TEST_F(UpdaterProgramsTest, TicksDuringTheRunNeitherRunAgainNorCloseTheWindow) {
  // The in-process run uses the temporary program folder. It is reset after the loop.
  platform::SetProgramFolder(folders_.programFolder());
  // The stalled item fails after some seconds (curl averages the speed over five), a tick each.
  platform::SetDownloadTimeLimits(1, 1);
  server_.serve("/list.ini", "[SERVER_LEATEST_2]\nFROM_FILENAME01=slow.dat\nTO_FILENAME01=Slow.dat\n"
                             "FILENAME01_BUILD_TIME=20991231_23:59:59\n");
  server_.stall("/slow.dat");

  Form2::instance().setUpdateRun(&Tolbrand2Run);
  Form2::instance().show();
  QString shownDuringRun;
  bool openAfterClose = false;
  // At two seconds the item is still stalled. The label should name it, and the close request must
  // leave the window loaded and visible.
  QTimer::singleShot(2000, [&] {
    // If the window is already gone, nothing is recorded, and both expectations on these values
    // fail.
    if (!Form2::loaded()) return;
    shownDuringRun = Form2::instance().Lbl_Desc->caption();
    Form2::instance().close();
    openAfterClose = Form2::loaded() && Form2::instance().isVisible();
  });
  const QDeadlineTimer deadline(20000);
  // Events are processed until the window unloads at the end of the run, for at most 20 seconds.
  while (Form2::loaded() && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  // Unloaded forms are deleted first, then the global download limits and program folder are
  // restored, so later tests start from defaults.
  platform::DeleteUnloadedForms();
  platform::SetDownloadTimeLimits(0, 0);
  platform::SetProgramFolder({});

  EXPECT_FALSE(Form2::loaded()) << "the window closes when the run is over";
  EXPECT_EQ(shownDuringRun, "Slow.dat");
  EXPECT_TRUE(openAfterClose) << "a close request during the run is refused";
  // One request each shows that no tick started a second run.
  EXPECT_EQ(server_.requests("/list.ini"), 1);
  EXPECT_EQ(server_.requests("/slow.dat"), 1);
  // The stalled item's failure is stored as the run's result.
  EXPECT_EQ(result("ServerUpdate2"), "Update failed！（Total 1 Items）: Slow.dat (download failed)");
  // A failed download leaves nothing under the target name.
  EXPECT_FALSE(QFile::exists(program("Slow.dat")));
}

}  // namespace
