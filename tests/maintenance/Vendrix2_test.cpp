// The file-type registration program, run for real in a private home: the desktop's own tools
// must afterwards map a library file to our type and our type to the word bar, and a failing
// tool must never be reported as a registration.

#include "maintenance/Vendrix2/Module1.h"
#include "platform/filetype/filetype.h"
#include "platform/ini/ini.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Outcome of one external tool run: the exit code is -1 when the process crashed or did not exit
// normally, and the output holds standard output and errors merged and trimmed.
struct ToolRun {
  int exitCode = -1;
  QString output;
};

// Each test gets its own temporary home, a copy of the built Vendrix2 in a program folder inside
// it, and an environment that points HOME, USERPROFILE and the XDG data and config folders into
// that home. Every tool started through run() uses that environment, so xdg-mime and
// desktop-file-validate see only this test's registrations.
class Vendrix2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every later path is built from home_, so nothing can go on if the temporary folder was not
    // created.
    ASSERT_TRUE(home_.isValid());
    // A program folder with a blank and an apostrophe, as the shell must quote it.
    programFolder_ = home_.path() + QStringLiteral("/my programs/Corvel's/");
    ASSERT_TRUE(QDir().mkpath(programFolder_));
    // LEXORN_APP_DIR is a string macro pasted before the literal. Vendrix2 is run from this copy,
    // so the folder it registers is the odd one made above.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LEXORN_APP_DIR "/Vendrix2"), programFolder_ + "Vendrix2"));
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("HOME"), home_.path());
    environment_.insert(QStringLiteral("USERPROFILE"), home_.path());
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + "/data");
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + "/config");
    // Without a named desktop or an X display, the xdg tools take their generic path, as in a bare
    // session.
    environment_.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment_.remove(QStringLiteral("DISPLAY"));
  }

  // Waits up to 60 seconds. Because the channels are merged, readAll after the end returns both
  // streams in the order they came.
  ToolRun run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    // A crash is mapped to -1, so an ASSERT_EQ against 0 cannot pass for a crashed process whose
    // raw exit code happens to be 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll()).trimmed()};
  }

  // Reads the key Vendrix2 stores its message in. The default "Error" means a run that wrote
  // nothing reads as "Error", never as an empty success.
  QString linkResult() const {
    return platform::ReadProfileString(home_.path() + "/CORVELSETUP.ini", "VENDRIX", "LINKRESULT",
                                       "Error");
  }

  // In these tests "C" gives the Chinese messages, while "c" or no setting at all gives the
  // English ones.
  void setLanguage(const QString& letter) const {
    platform::WriteProfileString(home_.path() + "/CORVELSETUP.ini", "GLOBAL", "LANGUAGE", letter);
  }

  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
  // returning void.
  QString writeLibrary(const QString& name, const QByteArray& bytes) const {
    const QString path = home_.path() + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  // This is where the tests expect Vendrix2 to install its launcher. The desktop entry's Exec line
  // runs it.
  QString launcher() const { return home_.path() + "/data/corvels-lexorn2/corvels-lexorn2"; }

  // A stand-in for the word bar that prints how it was started: its own path, then its arguments.
  static void writeProgramStub(const QString& folder) {
    // The stub carries the name the launcher starts, so the launcher's chosen target shows in what
    // it prints.
    QFile stub(folder + "Corvel'sLexorn2");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    // printf '%s\n' prints each word on its own line: $0 first, then every argument unsplit. Two
    // lines therefore mean exactly one argument was passed.
    stub.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\"\n");
    stub.close();
    // Only the owner's execute bit is set, which is enough for the launcher to exec it.
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QTemporaryDir home_;
  QString programFolder_;
  QProcessEnvironment environment_;
};

// Vendrix2 runs twice over the same home. The second run must succeed and report a link just as
// the first did. Then the desktop's own tools must detect the library by content and map it to the
// entry.
TEST_F(Vendrix2Test, RegistersLibrariesForTheWordBarTwiceAlike) {
  setLanguage("C");
  // Newer desktops know *.abc as music notation too: the file's first bytes must decide.
  QDir().mkpath(home_.path() + "/data/mime/packages");
  QFile notation(home_.path() + "/data/mime/packages/abc-notation.xml");
  ASSERT_TRUE(notation.open(QIODevice::WriteOnly));
  notation.write(
      "<?xml version=\"1.0\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"text/vnd.abc\"><sub-class-of type=\"text/plain\"/>"
      "<glob pattern=\"*.abc\"/></mime-type>\n</mime-info>\n");
  notation.close();
  // The second pass meets an existing registration and must neither fail nor change the result.
  for (int pass = 0; pass < 2; ++pass) {
    const ToolRun vendrix = run(programFolder_ + "Vendrix2", {});
    ASSERT_EQ(vendrix.exitCode, 0) << vendrix.output.toStdString();
  }
  // With LANGUAGE=C the stored message is the Chinese one. It is read after the second pass, so
  // the repeated run also reports a link.
  EXPECT_EQ(linkResult(), QStringLiteral("扩展名 .abc 已经被关联到 Corvel'sLexorn2.exe!"));

  // xdg-mime must pick the library type from these leading bytes, even though the notation type
  // claims the same name pattern.
  const QString library = writeLibrary("Words.abc", QByteArray::fromHex("fffe7b004100430007d00d000a00"));
  EXPECT_EQ(run("xdg-mime", {"query", "filetype", library}).output,
            "application/x-corvels-lexorn-library");
  EXPECT_EQ(run("xdg-mime", {"query", "default", "application/x-corvels-lexorn-library"}).output,
            "corvels-lexorn2.desktop");
  // A music-notation file of the same name pattern is not taken for a library.
  const QString tune = writeLibrary("Tune.abc", "X:1\nT:Tune\nK:C\nCDEF|\n");
  // Plain text without the library's leading bytes falls back to the name pattern and the notation
  // type.
  EXPECT_EQ(run("xdg-mime", {"query", "filetype", tune}).output, "text/vnd.abc");

  // The entry is valid, and its command, the launcher with the file, needs no quotes.
  const QString entry = home_.path() + "/data/applications/corvels-lexorn2.desktop";
  // desktop-file-validate exits nonzero on an invalid entry, and its messages go into the failure
  // text.
  const ToolRun validate = run("desktop-file-validate", {entry});
  EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
  QFile entryFile(entry);
  ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
  // The launcher path contains no character the Exec syntax reserves, so it stands bare, followed
  // by %f for one file. Compare the last case of DesktopExecLine below.
  EXPECT_TRUE(QString::fromUtf8(entryFile.readAll()).contains("\nExec=" + launcher() + " %f\n"));
}

// The folder names hold %, $, quotes, backticks, a backslash, ; & and *. Whatever the folder, the
// launcher must exec the stub found there with the file as its single argument.
TEST_F(Vendrix2Test, TheLauncherStartsTheProgramOfAnyFolderNameWithTheFileAsItsOneArgument) {
  const QStringList folders = {programFolder_, home_.path() + QStringLiteral("/50%f dir %% $x/"),
                               home_.path() + QStringLiteral("/a \"b\" `c` \\d; e & f*/")};
  for (const QString& folder : folders) {
    SCOPED_TRACE(folder.toStdString());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each folder gets its own copy and stub. Each run re-registers, so the launcher then points
    // at that folder rather than the previous one.
    QFile::copy(QStringLiteral(LEXORN_APP_DIR "/Vendrix2"), folder + "Vendrix2");
    writeProgramStub(folder);
    const ToolRun vendrix = run(folder + "Vendrix2", {});
    ASSERT_EQ(vendrix.exitCode, 0) << vendrix.output.toStdString();
    // Vendrix2 prints the same message it stores, as its last output line.
    EXPECT_EQ(vendrix.output.split('\n').last(), linkResult());
    // No language is set in this test, so the English message is expected.
    EXPECT_EQ(linkResult(), ".abc has been linked to Corvel'sLexorn2.exe!");
    const ToolRun validate = run("desktop-file-validate", {home_.path() + "/data/applications/corvels-lexorn2.desktop"});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();

    // The apostrophe and the $HOME in the file name must reach the program literally, not expanded
    // or split.
    const ToolRun opened = run(launcher(), {home_.path() + "/my words/it's $HOME.abc"});
    EXPECT_EQ(opened.exitCode, 0);
    // The stub's $0 shows the launcher exec'd the program in this folder, and the single following
    // line shows one unaltered argument.
    EXPECT_EQ(opened.output, folder + "Corvel'sLexorn2\n" + home_.path() + "/my words/it's $HOME.abc");
  }
}

// The launcher keeps pointing at the registered folder. After a move it must fail with a message
// naming the old path. A new Vendrix2 run from the moved folder points it at the new place.
TEST_F(Vendrix2Test, AMovedProgramFolderIsToldByTheLauncherUntilVendrix2RunsFromItsNewPlace) {
  writeProgramStub(programFolder_);
  ASSERT_EQ(run(programFolder_ + "Vendrix2", {}).exitCode, 0);
  const QString moved = home_.path() + "/moved/";
  ASSERT_TRUE(QDir().rename(programFolder_, moved));

  const ToolRun gone = run(launcher(), {"/w/Words.abc"});
  // 127 is the shell's usual code for a command that cannot be found, and the launcher is expected
  // to end with it here.
  EXPECT_EQ(gone.exitCode, 127);
  EXPECT_TRUE(gone.output.contains(programFolder_ + "Corvel'sLexorn2")) << gone.output.toStdString();
  EXPECT_TRUE(gone.output.contains("run Vendrix2 from the program's new folder")) << gone.output.toStdString();

  // Running the moved copy rewrites the launcher for the new folder. No new stub is needed,
  // because the rename carried the old one along.
  ASSERT_EQ(run(moved + "Vendrix2", {}).exitCode, 0);
  const ToolRun opened = run(launcher(), {"/w/Words.abc"});
  EXPECT_EQ(opened.exitCode, 0);
  EXPECT_EQ(opened.output, moved + "Corvel'sLexorn2\n/w/Words.abc");
}

// A tool that fails on the PATH must make Vendrix2 exit 1 and store a message naming the tool and
// its exit code. This holds in both languages and never with a success phrase.
TEST_F(Vendrix2Test, AFailingToolIsReportedAndNeverCalledLinked) {
  // A tool on the PATH that fails, as a broken installation's would.
  const QString tools = home_.path() + "/tools";
  ASSERT_TRUE(QDir().mkpath(tools));
  QFile broken(tools + "/update-desktop-database");
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The script writes to errors and exits 3. That 3 must appear in the stored message.
  broken.write("#!/bin/sh\necho cache folder is read-only >&2\nexit 3\n");
  broken.close();
  broken.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The broken tool is put first so it shadows any system copy. run() reads environment_ on each
  // call, so this change applies to the runs below.
  environment_.insert("PATH", tools + ":" + environment_.value("PATH"));

  for (const QString& letter : {QStringLiteral("C"), QStringLiteral("c")}) {
    setLanguage(letter);
    const ToolRun vendrix = run(programFolder_ + "Vendrix2", {});
    EXPECT_EQ(vendrix.exitCode, 1);
    const QString result = linkResult();
    EXPECT_FALSE(result.contains("已经被关联") || result.contains("has been linked")) << result.toStdString();
    EXPECT_TRUE(result.contains("update-desktop-database failed (exit 3)")) << result.toStdString();
    // The English message must start with the failure prefix exactly when the letter is not "C".
    EXPECT_EQ(result.startsWith(".abc could not be linked"), letter != "C") << result.toStdString();
  }
}

TEST(DesktopExecLine, QuotesEveryCharacterTheExecSyntaxReservesAndNothingElse) {
  const struct {
    const char* program;
    const char* exec;
  } cases[] = {
      {"/opt/lexorn/Corvel'sLexorn2", "\"/opt/lexorn/Corvel'sLexorn2\" %f"},
      {"/home/a b/Corvel'sLexorn2", "\"/home/a b/Corvel'sLexorn2\" %f"},
      {"/x/\"q\"/$HOME/`id`/back\\slash", "\"/x/\\\"q\\\"/\\$HOME/\\`id\\`/back\\\\slash\" %f"},
      {"/x/50%f dir/%%/Corvel'sLexorn2", "\"/x/50%%f dir/%%%%/Corvel'sLexorn2\" %f"},
      {"/x/50%/corvels-lexorn2", "\"/x/50%%/corvels-lexorn2\" %f"},
      {"/home/learner/.local/share/corvels-lexorn2/corvels-lexorn2",
       "/home/learner/.local/share/corvels-lexorn2/corvels-lexorn2 %f"},
      {"/home/\xe5\xad\xa6/corvels-lexorn2", "/home/\xe5\xad\xa6/corvels-lexorn2 %f"},
  };
  // Both sides are built from UTF-8, so the last case checks that non-ASCII bytes pass through
  // unchanged and unquoted.
  for (const auto& c : cases) {
    EXPECT_EQ(platform::DesktopExecLine(QString::fromUtf8(c.program)), QString::fromUtf8(c.exec));
  }
}

}  // namespace
