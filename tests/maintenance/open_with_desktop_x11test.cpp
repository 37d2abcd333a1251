// Opening a word library the way the desktop does, after Vendrix2 registered the type from a
// program folder whose path holds a blank and an apostrophe: xdg-open on a bare X session (no
// desktop environment: xdg-utils' own generic opener), xdg-open in a GNOME session (which hands
// over to gio) and gio open itself must each start the real word bar on that library. Everything
// lives in a private home: XDG_DATA_HOME, XDG_CONFIG_HOME, HOME and USERPROFILE point into it.
#include "tests/support/library_files.h"
#include "tests/support/temp_folders.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

namespace {

using namespace testing_support;

struct Finished {
  int exitCode = -1;
  QString output;
};

// Runs a program to its end with the given environment, its output and errors together.
Finished RunToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(program, arguments);
  const bool ended = process.waitForFinished(60000);
  if (!ended) process.kill();
  process.waitForFinished();
  return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAll()).trimmed()};
}

// A program folder of its own, with every program and shipped file of the build.
QString CopyProgramFolder(const QString& folder) {
  QDir().mkpath(folder);
  const QDir app(QStringLiteral(LEXORN_APP_DIR));
  for (const QString& name : app.entryList(QDir::Files)) {
    if (name == QLatin1String("Settings.ini")) continue;
    QFile::copy(app.filePath(name), folder + name);
  }
  TempFolders::writeFile(folder + "Settings.ini", "[Global]\nWordShowMain=X\nWordSpeak=0\nWordUILanguage=A\n");
  return folder;
}

// The process that shows a visible window named after the library, or 0.
qint64 BarProcess(const XvfbServer& server) {
  const CommandResult found = server.run("xdotool", {"search", "--onlyvisible", "--name", "Words"});
  for (const QString& window : found.output.split('\n', Qt::SkipEmptyParts)) {
    const qint64 pid = server.run("xdotool", {"getwindowpid", window.trimmed()}).output.trimmed().toLongLong();
    if (pid > 0) return pid;
  }
  return 0;
}

struct Opener {
  const char* what;
  QStringList command;   // run in the library's folder, the library's name last
  QString desktop;       // XDG_CURRENT_DESKTOP; empty: unset
};

TEST(OpenWithDesktopX11, XdgOpenAndGioStartTheBarOnTheLibraryWithAndWithoutADesktopEnvironment) {
  XvfbServer server;
  ASSERT_TRUE(server.running()) << server.error().toStdString();
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString home = root.path() + "/home";
  const QString programFolder = CopyProgramFolder(root.path() + "/my programs/Corvel's Lexorn/");
  const QString libraryFolder = root.path() + "/library";
  TempFolders::writeFile(libraryFolder + "/Words.abc", LibraryBytes(QStringList{"{AC}"} + SampleWordLines(10)));
  TempFolders::writeFile(home + "/CORVELSETUP.ini", "[GLOBAL]\nISNEW=\nLANGUAGE=A\n");

  QProcessEnvironment environment = server.environment();
  for (const char* name : {"HOME", "USERPROFILE"}) environment.insert(name, home);
  environment.insert("XDG_DATA_HOME", home + "/data");
  environment.insert("XDG_CONFIG_HOME", home + "/config");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  // No session of any desktop: neither named nor found on a session bus.
  for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION",
                           "MATE_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP"})
    environment.remove(name);
  environment.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");

  const Finished registered = RunToEnd(programFolder + "Vendrix2", {}, environment);
  ASSERT_EQ(registered.exitCode, 0) << registered.output.toStdString();
  const Finished valid =
      RunToEnd("desktop-file-validate", {home + "/data/applications/corvels-lexorn2.desktop"}, environment);
  EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();

  ASSERT_FALSE(QStandardPaths::findExecutable("gio").isEmpty()) << "gio (package libglib2.0-bin) is needed";
  const std::vector<Opener> openers = {
      {"xdg-open without a desktop environment", {"xdg-open"}, {}},
      {"xdg-open in a GNOME session", {"xdg-open"}, "GNOME"},
      {"gio open", {"gio", "open"}, {}},
  };
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.what);
    QProcessEnvironment openerEnvironment = environment;
    if (!opener.desktop.isEmpty()) openerEnvironment.insert("XDG_CURRENT_DESKTOP", opener.desktop);
    // As typed in a terminal in the library's folder: the library by its bare name.
    const QString log = root.path() + "/opener.log";
    QFile::remove(log);
    const QStringList inLibraryFolder{"-c", "cd \"$0\" && exec \"$@\"", libraryFolder};
    BackgroundProcess open("/bin/sh", inLibraryFolder + opener.command + QStringList{"Words.abc"}, openerEnvironment,
                           log);
    ASSERT_TRUE(open.started()) << open.error().toStdString();

    qint64 bar = 0;
    ASSERT_TRUE(WaitUntil([&] { return (bar = BarProcess(server)) > 0; }, 15s))
        << TempFolders::readFile(log).toStdString();
    // The bar is the program of that folder, opened on that library.
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(bar)).symLinkTarget(), programFolder + "Corvel'sLexorn2");
    EXPECT_TRUE(QFile::exists(libraryFolder + "/.Words.abc.lock"));

    // Ended as a logout ends it; xdg-open's own opener waited for it and reports its success.
    ASSERT_EQ(::kill(static_cast<pid_t>(bar), SIGTERM), 0);
    EXPECT_TRUE(WaitUntil(
        [&] { return !QFile::exists(libraryFolder + "/.Words.abc.lock") && BarProcess(server) == 0; }, 10s));
    EXPECT_TRUE(open.waitForExit(10s));
    EXPECT_EQ(open.exitCode(), 0) << TempFolders::readFile(log).toStdString();
  }
}

}  // namespace
