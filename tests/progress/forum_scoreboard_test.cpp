// The score board's posting run against a forum served on loopback: writing into the library's
// thread as its owner, starting the thread, and every way a posting can fail without being
// reported as done. The window's Stop ends a stalled posting at once.

#include "core/vars_bas.h"
#include "platform/app/folders.h"
#include "platform/browser/web_browser.h"
#include "platform/ini/ini.h"
#include "progress/scoreboard/forum_posting_run.h"
#include "platform/forms/default_instance.h"
#include "progress/game/frmCampaignButton.h"
#include "progress/scoreboard/frmSendProgress.h"
#include "progress/scoreboard/frmTopList.h"
#include "reader/sanitizer_memory_limit.h"
#include "tests/support/loopback_forum.h"
#include "tests/support/recording_dialogs.h"
#include "tests/support/temp_folders.h"
#include "tests/support/x11_tools.h"

#include "tests/support/forum_process.h"
#include "tests/support/listening_port.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProgressBar>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::LoopbackForum;

const QString kTitle = QStringLiteral("AC01::Words.abc");
const QString kOwner = QStringLiteral("AC01Lxsb");

QStringList Entries(const QString& list) {
  return QString(list).replace(QLatin1Char('\n'), QLatin1Char('\r')).split(QLatin1Char('\r'), Qt::SkipEmptyParts);
}

class ForumScoreboard : public ::testing::Test {
 protected:
  void SetUp() override {
    forum_.addAccount(QStringLiteral("LexScore01"), QStringLiteral("LexScore01"));
  }

  scoreboard::PostingResult post(const QString& identity = QStringLiteral("ann@example.org")) {
    platform::browser::WebBrowser browser;
    browser.setTimeout(std::chrono::milliseconds(2000));
    scoreboard::ForumPostingRun run(browser, forum_.root(), [](const QString&, int) {});
    return run.run(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Words.abc"),
                   {QStringLiteral("7"), QStringLiteral("00:00:50"), identity});
  }

  LoopbackForum forum_;
};

TEST_F(ForumScoreboard, WritesTheRankedListIntoTheLibrarysThread) {
  forum_.addAccount(kOwner, kOwner);
  forum_.addThread(kTitle, kOwner,
                   QStringLiteral("05 00:00:40 bob@*\r\n09 00:01:00 ann@*\r\n12 00:02:00 cat@*\r\n"));
  QElapsedTimer clock;
  clock.start();
  const auto result = post();
  std::printf("full posting run on loopback: %lld ms\n", static_cast<long long>(clock.elapsed()));
  ASSERT_TRUE(result.ok) << result.failure.toStdString();
  const QStringList expected = {"05 00:00:40 bob@*", "07 00:00:50 ann@*", "12 00:02:00 cat@*"};
  EXPECT_EQ(Entries(forum_.threads().at(0).list), expected);
  EXPECT_EQ(Entries(result.list), expected);
}

TEST_F(ForumScoreboard, StartsTheThreadWhenTheLibraryHasNone) {
  forum_.addAccount(kOwner, kOwner);
  forum_.addThread(QStringLiteral("GC01::Other.abc"), QStringLiteral("GC01Lxsb"), QStringLiteral("01 00:00:01 z@*\r\n"));
  const auto result = post();
  ASSERT_TRUE(result.ok) << result.failure.toStdString();
  const auto threads = forum_.threads();
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_EQ(threads[1].title, kTitle);
  EXPECT_EQ(threads[1].owner, kOwner);
  EXPECT_EQ(Entries(threads[1].list), QStringList({"07 00:00:50 ann@*"}));
}

TEST_F(ForumScoreboard, FailuresAreNeverReportedAsDone) {
  const struct {
    const char* name;
    QString ownerPassword;
    bool dropPosts;
    QString identity;
  } cases[] = {
      {"wrong password", QStringLiteral("not-the-name"), false, QStringLiteral("ann@example.org")},
      {"forum loses the post", kOwner, true, QStringLiteral("ann@example.org")},
      {"identity without @", kOwner, false, QStringLiteral("ann")},
  };
  for (const auto& c : cases) {
    LoopbackForum forum;
    forum.addAccount(QStringLiteral("LexScore01"), QStringLiteral("LexScore01"));
    forum.addAccount(kOwner, c.ownerPassword);
    forum.addThread(kTitle, kOwner, QStringLiteral("05 00:00:40 bob@*\r\n"));
    if (c.dropPosts) forum.dropPosts();
    platform::browser::WebBrowser browser;
    scoreboard::ForumPostingRun run(browser, forum.root(), [](const QString&, int) {});
    const auto result = run.run(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Words.abc"),
                                {QStringLiteral("7"), QStringLiteral("00:00:50"), c.identity});
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_FALSE(result.failure.isEmpty()) << c.name;
    if (!c.dropPosts) {
      EXPECT_EQ(Entries(forum.threads().at(0).list), QStringList({"05 00:00:40 bob@*"})) << c.name;
    }
  }
}

TEST_F(ForumScoreboard, AStalledPageTimesOut) {
  forum_.stall("search.php");
  platform::browser::WebBrowser browser;
  browser.setTimeout(std::chrono::milliseconds(300));
  QElapsedTimer clock;
  clock.start();
  scoreboard::ForumPostingRun run(browser, forum_.root(), [](const QString&, int) {});
  const auto result = run.run(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("Words.abc"),
                              {QStringLiteral("7"), QStringLiteral("00:00:50"), QStringLiteral("ann@example.org")});
  EXPECT_FALSE(result.ok);
  EXPECT_LT(clock.elapsed(), 3000);
}

// The score board window as it is used: on the program's settings, with a finished game.
class ScoreboardWindow : public ForumScoreboard {
 protected:
  void SetUp() override {
    ForumScoreboard::SetUp();
    platform::SetProgramFolder(folders_.programFolder());
    platform::WriteProfileString(folders_.programFolder() + "Settings.ini", "Global", "ForumRoot", forum_.root());
    g_UserIdentity = QStringLiteral("ann@example.org");
    g_SourceLang = QStringLiteral("A");
    g_TargetLang = QStringLiteral("C");
    g_LibraryFileName = QStringLiteral("Words.abc");
    frmCampaignButton::instance().LastTurns = 7;
    frmCampaignButton::instance().LastTime = QStringLiteral("00:00:50");
    // The shipped Chinese texts: messages are checked in the learner's language.
    QFile::copy(QStringLiteral(LEXORN_APP_DIR "/LANG_C.dat"), folders_.programFolder() + "LANG_C.dat");
    language_ = g_UILanguage;
    g_UILanguage = QStringLiteral("C");
  }
  void TearDown() override {
    g_UILanguage = language_;
    platform::UnloadAllForms();
    platform::SetProgramFolder(QString());
    ForumScoreboard::TearDown();
  }

  testing_support::TempFolders folders_;
  testing_support::ScopedRecordingDialogs dialogs;
  QString language_;
};

TEST_F(ScoreboardWindow, ShowsTheNewBoardInTheTopList) {
  forum_.addAccount(kOwner, kOwner);
  forum_.addThread(kTitle, kOwner, QStringLiteral("05 00:00:40 bob@*\r\n12 00:02:00 cat@*\r\n"));
  QStringList shown;
  // The top list is shown modally: read it from inside its own event loop, then close it.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!frmTopList::loaded() || !frmTopList::instance().isVisible()) return;
    for (int row = 0; row < frmTopList::kRows; ++row) {
      const auto i = static_cast<std::size_t>(row);
      shown << (frmTopList::instance().Lbl_Seq[i]->caption() + frmTopList::instance().Lbl_Point[i]->caption() +
                QLatin1Char('|') + frmTopList::instance().Lbl_ValueTime[i]->caption() + QLatin1Char('|') +
                frmTopList::instance().Lbl_User[i]->caption());
    }
    frmTopList::instance().Picture2->mouse().onClick();
  });
  poll.start(20);
  frmSendProgress::instance();  // its timer starts the posting
  EXPECT_TRUE(testing_support::WaitUntil([&] { return !shown.isEmpty() && !frmTopList::loaded(); }, std::chrono::seconds(10)));
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(shown, QStringList({"1|05 00:00:40 | bob@*", "2->|07 00:00:50 | ann@*", "3|12 00:02:00 | cat@*", "||", "||"}));
}

TEST_F(ScoreboardWindow, StopEndsThePostingAtOnce) {
  forum_.stall("search.php");

  // The posting runs inside the window's own timer tick, so Stop is clicked from the event loop
  // the posting keeps running while it waits for the stalled page.
  QElapsedTimer sinceStop;
  QTimer::singleShot(800, [&sinceStop] {
    sinceStop.start();
    frmSendProgress::instance().cmdStop->click();
  });
  frmSendProgress::instance();  // its timer starts the posting
  EXPECT_TRUE(testing_support::WaitUntil([] { return !frmSendProgress::loaded(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(sinceStop.isValid());
  EXPECT_LT(sinceStop.elapsed(), 500);
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_TRUE(dialogs->messages[0].text.startsWith(QStringLiteral("error")));
  EXPECT_TRUE(g_TopListText.isEmpty());
}

// Closing the window while its posting is under way ends the posting: nothing is sent to the
// forum afterwards, no message or top list is shown, and nothing is asked of the closed window.
TEST_F(ScoreboardWindow, ClosingTheWindowEndsItsPosting) {
  const struct {
    const char* name;
    bool stallSearch;  // closed while a page is stalled, else as soon as the first page is asked for
  } cases[] = {{"between pages", false}, {"while a page is stalled", true}};
  for (const auto& c : cases) {
    LoopbackForum forum;
    forum.addAccount(QStringLiteral("LexScore01"), QStringLiteral("LexScore01"));
    forum.addAccount(kOwner, kOwner);
    forum.addThread(kTitle, kOwner, QStringLiteral("05 00:00:40 bob@*\r\n"));
    if (c.stallSearch) forum.stall("search.php");
    platform::WriteProfileString(folders_.programFolder() + "Settings.ini", "Global", "ForumRoot", forum.root());
    dialogs->messages.clear();
    g_TopListText.clear();
    QElapsedTimer sinceClose;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (sinceClose.isValid() || !frmSendProgress::loaded()) return;
      const int reached = frmSendProgress::instance().pb->value();
      if (reached >= (c.stallSearch ? 30 : 20)) {
        if (c.stallSearch) QThread::msleep(300);  // the search page is being waited for
        sinceClose.start();
        frmSendProgress::instance().close();
      }
    });
    closer.start(1);
    frmSendProgress::instance();  // its timer starts the posting
    EXPECT_TRUE(testing_support::WaitUntil([] { return !frmSendProgress::loaded(); }, std::chrono::seconds(10))) << c.name;
    ASSERT_TRUE(sinceClose.isValid()) << c.name;
    EXPECT_LT(sinceClose.elapsed(), 1000) << c.name;
    platform::DeleteUnloadedForms();
    EXPECT_TRUE(dialogs->messages.empty()) << c.name;
    EXPECT_FALSE(frmTopList::loaded()) << c.name;
    EXPECT_TRUE(g_TopListText.isEmpty()) << c.name;
    EXPECT_EQ(Entries(forum.threads().at(0).list), QStringList({"05 00:00:40 bob@*"})) << c.name;
  }
}

// A forum page that leads off the forum is never followed: a redirect, a form or a link to
// another scheme, host or port ends the posting with an error naming the address before anything
// goes there. A listener at that address hears nothing and the forum keeps its list.
TEST_F(ScoreboardWindow, APageLeadingOffTheForumEndsThePostingBeforeAnythingGoesThere) {
  using Lead = LoopbackForum::Lead;
  using testing_support::ListeningPort;
  const struct {
    const char* name;
    Lead where;
    bool otherHost;      // the address is on 127.0.0.2 at the forum's port, else on another port
    const char* scheme;  // of the address; "file" names a local file instead
    const char* path;
  } cases[] = {
      {"a redirect to ftp", Lead::EditPageRedirect, false, "ftp", "/"},
      {"a redirect to a local file", Lead::EditPageRedirect, false, "file", "/etc/passwd"},
      {"a redirect to another port", Lead::EditPageRedirect, false, "http", "/post.php?action=edit&tid=1"},
      {"a redirect to another host", Lead::EditPageRedirect, true, "http", "/post.php?action=edit&tid=1"},
      {"a form sent over ftp", Lead::EditFormAction, false, "ftp", "/"},
      {"a form sent to another port", Lead::EditFormAction, false, "http", "/post.php?action=edit&amp;tid=1"},
      {"a form sent to another host", Lead::EditFormAction, true, "http", "/post.php?action=edit&amp;tid=1"},
      {"an edit link to another port", Lead::EditLink, false, "http", "/post.php?action=edit&amp;tid=1"},
      {"an edit link to another host", Lead::EditLink, true, "http", "/post.php?action=edit&amp;tid=1"},
  };
  for (const auto& c : cases) {
    LoopbackForum forum;
    forum.addAccount(QStringLiteral("LexScore01"), QStringLiteral("LexScore01"));
    forum.addAccount(kOwner, kOwner);
    forum.addThread(kTitle, kOwner, QStringLiteral("05 00:00:40 bob@*\r\n"));
    const ListeningPort otherPort;
    const ListeningPort otherHost("127.0.0.2", QUrl(forum.root()).port());
    ASSERT_TRUE(otherPort.bound() && otherHost.bound()) << c.name;
    const QString scheme = QString::fromLatin1(c.scheme);
    const QString place = scheme == QStringLiteral("file") ? QStringLiteral("file://")
                          : c.otherHost                    ? otherHost.url(scheme)
                                                           : otherPort.url(scheme);
    forum.leadOff(c.where, (place + QString::fromLatin1(c.path)).toStdString());
    platform::WriteProfileString(folders_.programFolder() + "Settings.ini", "Global", "ForumRoot", forum.root());
    dialogs->messages.clear();
    frmSendProgress::instance();  // its timer starts the posting
    EXPECT_TRUE(testing_support::WaitUntil([] { return !frmSendProgress::loaded(); }, std::chrono::seconds(10))) << c.name;
    ASSERT_EQ(dialogs->messages.size(), 1u) << c.name;
    const QString message = dialogs->messages[0].text;
    EXPECT_TRUE(message.startsWith(QStringLiteral("error\n"))) << c.name;
    EXPECT_TRUE(message.contains(QStringLiteral("不是论坛"))) << c.name << ": " << message.toStdString();
    EXPECT_TRUE(message.contains(place)) << c.name << ": " << message.toStdString();
    EXPECT_FALSE(otherPort.heardAnything()) << c.name;
    EXPECT_FALSE(otherHost.heardAnything()) << c.name;
    EXPECT_FALSE(frmTopList::loaded()) << c.name;
    EXPECT_EQ(Entries(forum.threads().at(0).list), QStringList({"05 00:00:40 bob@*"})) << c.name;
  }
}

// A visit to an https site never goes on over http, nor to any other protocol.
TEST(WebBrowserSite, AnHttpsSiteIsNeverContinuedOverAnotherProtocol) {
  const testing_support::ListeningPort port;
  ASSERT_TRUE(port.bound());
  for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("ftp")}) {
    platform::browser::WebBrowser browser;
    ASSERT_TRUE(browser.keepToSite(QUrl(port.url(QStringLiteral("https")) + QStringLiteral("/"))));
    EXPECT_FALSE(browser.Navigate(port.url(scheme) + QStringLiteral("/index.php"))) << scheme.toStdString();
    EXPECT_FALSE(browser.lastError().isEmpty()) << scheme.toStdString();
  }
  EXPECT_FALSE(port.heardAnything());
}

// What the program does while the reader reads a page: how often the window painted (a timer
// asks for a paint every 50 ms), the longest wait between two paints, and the program's own peak
// memory from the start of the watch.
class ReadingWatch : public QObject {
 public:
  ReadingWatch() {
    // Makes the kernel's peak resident size start again from the present one.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    baseline_ = StatusKilobytes("VmRSS:");
    canvas_.resize(64, 64);
    canvas_.installEventFilter(this);
    canvas_.show();
    QObject::connect(&tick_, &QTimer::timeout, &canvas_, qOverload<>(&QWidget::update));
    tick_.start(50);
    sincePaint_.start();
  }
  int paints() const { return paints_; }
  qint64 longestWait() const { return std::max(longest_, sincePaint_.elapsed()); }
  long peakGrowthKilobytes() const { return StatusKilobytes("VmHWM:") - baseline_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints_;
      longest_ = std::max(longest_, sincePaint_.restart());
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static long StatusKilobytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith(field)) return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ')[0].toLong();
    }
    return 0;
  }

  QWidget canvas_;
  QTimer tick_;
  QElapsedTimer sincePaint_;
  qint64 longest_ = 0;
  int paints_ = 0;
  long baseline_ = 0;
};

// The process id of a reader this process started and that is still running; 0 when none is.
pid_t RunningReader() {
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile children(tasks.filePath(task + QStringLiteral("/children")));
    if (!children.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& pid : children.readAll().split(' ')) {
      QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid.trimmed())));
      if (!pid.trimmed().isEmpty() && name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "lexorn2-reader") {
        return static_cast<pid_t>(pid.trimmed().toInt());
      }
    }
  }
  return 0;
}

bool ReaderRunning() { return RunningReader() != 0; }

std::string Repeat(const char* unit, int times) { return QByteArray(unit).repeated(times).toStdString(); }

// The hostile pages below, built when their test runs (the largest is 8 MB).
std::string TemplateTrap() { return "<html><body><template/><col><title>"; }
std::string ManyAttributes() {
  std::string page = TemplateTrap() + "<b";
  for (int i = 0; i < 80000; ++i) page += " a" + std::to_string(i);
  return page + ">";
}
std::string Paragraphs() {
  std::string page = "<html><body><svg></svg>";
  while (page.size() + 3 <= 8 * 1024 * 1024) page += "<p>";
  return page;
}

struct HostilePage {
  const char* name;
  std::string (*page)();
  std::vector<QString> causes;  // the message names one of these
  bool stop;                    // Stop is clicked while the reader works
  bool killFromOutside = false; // the reader is killed (SIGKILL) while it works, as the kernel's OOM killer does
};
void PrintTo(const HostilePage& page, std::ostream* out) { *out << page.name; }

// Search pages the forum must never be trusted with, each of which once crashed the program, took
// its memory or froze its window: the reader refuses each within its bounds, the posting ends
// with an error that names the cause in the learner's language, the window paints all the while,
// the program itself stays small, and nothing is written to the forum. Where the reading takes
// long enough to be stopped, Stop is heard within half a second.
class HostileSearchPage : public ScoreboardWindow, public ::testing::WithParamInterface<HostilePage> {};

TEST_P(HostileSearchPage, IsRefusedWhileTheWindowPaints) {
  const HostilePage& c = GetParam();
  LoopbackForum forum;
  forum.addAccount(QStringLiteral("LexScore01"), QStringLiteral("LexScore01"));
  forum.addAccount(kOwner, kOwner);
  forum.addThread(QStringLiteral("GC01::Other.abc"), QStringLiteral("GC01Lxsb"), QStringLiteral("01 00:00:01 z@*\r\n"));
  forum.answerSearchWith(c.page());
  platform::WriteProfileString(folders_.programFolder() + "Settings.ini", "Global", "ForumRoot", forum.root());
  // The forum's ordinary pages are read in well under a second: a reader still at work after one
  // is reading the hostile page.
  QElapsedTimer readerAtWork;
  qint64 longestReading = 0;
  QElapsedTimer sinceStop;
  QTimer watchReader;
  QObject::connect(&watchReader, &QTimer::timeout, [&] {
    if (!ReaderRunning()) {
      readerAtWork.invalidate();
      return;
    }
    if (!readerAtWork.isValid()) readerAtWork.start();
    longestReading = std::max(longestReading, readerAtWork.elapsed());
    if (sinceStop.isValid() || readerAtWork.elapsed() < 300 || !frmSendProgress::loaded()) return;
    if (c.killFromOutside) {
      sinceStop.start();
      ::kill(RunningReader(), SIGKILL);
    } else if (c.stop) {
      sinceStop.start();
      frmSendProgress::instance().cmdStop->click();
    }
  });
  watchReader.start(20);
  const ReadingWatch watch;
  frmSendProgress::instance();  // its timer starts the posting
  ASSERT_TRUE(testing_support::WaitUntil([] { return !frmSendProgress::loaded(); }, std::chrono::seconds(40)));
  const auto deadline = platform::browser::PageReaderRun({}).limits.deadline;
  EXPECT_GT(longestReading, 0);
  EXPECT_LT(longestReading, (deadline + std::chrono::seconds(1)).count());
  // The address sanitizer keeps freed memory in quarantine (256 MB by default) before it reuses
  // it, so there the bound only tells a runaway from the page's own copies.
  EXPECT_LT(watch.peakGrowthKilobytes(), (reader::kSanitizerReservesAddressSpace ? 512 : 128) * 1024);
  EXPECT_GT(watch.paints(), 0);
  EXPECT_LT(watch.longestWait(), 1000);  // a busy machine may hold the window back a little
  ASSERT_EQ(dialogs->messages.size(), 1u);
  const QString message = dialogs->messages[0].text;
  EXPECT_TRUE(message.startsWith(QStringLiteral("error")));
  if (c.stop) {
    ASSERT_TRUE(sinceStop.isValid());
    EXPECT_LT(sinceStop.elapsed(), 500);
    EXPECT_TRUE(message.contains(QStringLiteral("do_search: stopped"))) << message.toStdString();
  } else {
    EXPECT_TRUE(std::any_of(c.causes.begin(), c.causes.end(), [&](const QString& cause) { return message.contains(cause); }))
        << message.toStdString();
  }
  EXPECT_FALSE(frmTopList::loaded());
  EXPECT_EQ(forum.threads().size(), 1u) << "no second thread is started";
  std::printf("%s: reader at work %lld ms, program grew %ld KB, longest paint wait %lld ms: %s\n", c.name,
              static_cast<long long>(longestReading), watch.peakGrowthKilobytes(),
              static_cast<long long>(watch.longestWait()), qPrintable(message.simplified()));
}

// Which limit stops a page first can depend on how busy the machine is: where two can, either
// cause is right.
const QString kTooDeep = QStringLiteral("嵌套超过 1000 层");
const QString kTooManyElements = QStringLiteral("元素超过 200000 个");
const QString kOutOfTime = QStringLiteral("限定时间");
const QString kOutOfMemory = QStringLiteral("内存超过允许的上限");
const QString kEndedBySystem = QStringLiteral("被系统终止（可能是内存不足）");

INSTANTIATE_TEST_SUITE_P(
    Families, HostileSearchPage,
    ::testing::Values(
        HostilePage{"Deep", [] { return "<html><body>" + Repeat("<div>", 20000); }, {kTooDeep}, false},
        HostilePage{"TemplateTree", [] { return TemplateTrap() + Repeat("<template>", 300000); }, {kTooDeep}, false},
        HostilePage{"ColumnsWithAnAttribute", [] { return TemplateTrap() + Repeat("<col a>", 1000000); },
                    {kTooManyElements, kOutOfMemory, kOutOfTime}, false},
        HostilePage{"ColumnsWithAnAttributeStopped", [] { return TemplateTrap() + Repeat("<col a>", 1000000); }, {}, true},
        HostilePage{"ManyAttributes", ManyAttributes, {kOutOfTime, QStringLiteral("属性超过 256 个")}, false},
        HostilePage{"ManyAttributesStopped", ManyAttributes, {}, true},
        HostilePage{"MisnestedMenuItems", [] { return Repeat("<menuitem><span></menuitem>", 99000); },
                    {kOutOfTime, kTooDeep}, false},
        HostilePage{"MisnestedMenuItemsStopped", [] { return Repeat("<menuitem><span></menuitem>", 99000); }, {}, true},
        HostilePage{"Wide", Paragraphs, {kTooManyElements, kOutOfMemory, kOutOfTime}, false},
        HostilePage{"ManyAttributesReaderKilledFromOutside", ManyAttributes, {kEndedBySystem}, false, true}),
    [](const ::testing::TestParamInfo<HostilePage>& info) { return std::string(info.param.name); });

// The largest pages the forum may send, with what makes a page costly to the program: text and
// values that escape to several times their size, and score lists of millions of lines. The
// forum runs in a process of its own here, so the program's growth is what the program itself
// holds.
QByteArray Filled(const std::string& head, const std::string& unit, const std::string& tail) {
  std::string page = head;
  while (page.size() + unit.size() + tail.size() <= static_cast<std::size_t>(platform::browser::kMaxPageBytes) - 2048) {
    page += unit;
  }
  return QByteArray::fromStdString(page + tail);
}
// A score list that fills a thread page whose skeleton takes about a kilobyte.
QByteArray ListOf(const std::function<std::string(int)>& line, int lines) {
  std::string list;
  for (int i = 0; i < lines; ++i) list += line(i) + "\n";
  return QByteArray::fromStdString(list);
}

struct LargePage {
  const char* name;
  QByteArray (*searchPage)();  // the search result page, or nothing: the thread holds the list
  QByteArray (*list)();        // the thread's list
  bool posted;                 // the posting ends with the top list shown
  int listedEntries;           // entries of the list the forum holds afterwards
};
void PrintTo(const LargePage& page, std::ostream* out) { *out << page.name; }

class LargeForumPage : public ScoreboardWindow, public ::testing::WithParamInterface<LargePage> {};

TEST_P(LargeForumPage, CostsTheProgramASmallMultipleOfThePageWhileTheWindowPaints) {
  const LargePage& c = GetParam();
  testing_support::ForumProcess forum;
  forum.addAccount(QStringLiteral("LexScore01"), QStringLiteral("LexScore01"));
  forum.addAccount(kOwner, kOwner);
  forum.showListsOnce();
  forum.addThread(kTitle, kOwner, c.list ? c.list() : QByteArray("05 00:00:40 bob@*\n"));
  if (c.searchPage) forum.answerSearchWith(c.searchPage());
  const QString root = forum.root();
  ASSERT_FALSE(root.isEmpty());
  platform::WriteProfileString(folders_.programFolder() + "Settings.ini", "Global", "ForumRoot", root);
  bool topListShown = false;
  QTimer closeTopList;
  QObject::connect(&closeTopList, &QTimer::timeout, [&] {
    if (!frmTopList::loaded() || !frmTopList::instance().isVisible()) return;
    topListShown = frmTopList::instance().Lbl_Point[0]->caption() == QStringLiteral("->") ||
                   frmTopList::instance().Lbl_Point[1]->caption() == QStringLiteral("->");
    frmTopList::instance().Picture2->mouse().onClick();
  });
  closeTopList.start(20);
  const ReadingWatch watch;
  frmSendProgress::instance();  // its timer starts the posting
  ASSERT_TRUE(testing_support::WaitUntil([] { return !frmSendProgress::loaded() && !frmTopList::loaded(); },
                                         std::chrono::seconds(60)));
  const long growth = watch.peakGrowthKilobytes();
  const QString message = dialogs->messages.empty() ? QString() : dialogs->messages[0].text;
  std::printf("%s: program grew %ld KB (%.1f times the page limit), longest paint wait %lld ms: %s\n", c.name, growth,
              static_cast<double>(growth) * 1024 / static_cast<double>(platform::browser::kMaxPageBytes),
              static_cast<long long>(watch.longestWait()), qPrintable(message.simplified().left(200)));
  // The address sanitizer keeps freed memory in quarantine before it reuses it, and its build,
  // unoptimised and checking every access, runs the window thread's share several times slower.
  EXPECT_LT(growth, (reader::kSanitizerReservesAddressSpace ? 64 : 8) * platform::browser::kMaxPageBytes / 1024);
  EXPECT_LT(watch.longestWait(), reader::kSanitizerReservesAddressSpace ? 1000 : 250);
  EXPECT_EQ(topListShown, c.posted) << message.toStdString();
  EXPECT_EQ(dialogs->messages.empty(), c.posted) << message.toStdString();
  if (c.listedEntries > 0) {
    const auto threads = forum.threads();
    ASSERT_EQ(threads.size(), 1u);
    const QString& list = threads[0].list;
    EXPECT_TRUE(list.startsWith(QStringLiteral("07 00:00:50 ann@*\r\n"))) << list.left(40).toStdString();
    EXPECT_EQ(list.count(QStringLiteral("\r\n")), c.listedEntries);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Families, LargeForumPage,
    ::testing::Values(
        // An 8 MB attribute of quotes, each of which its markup writes as &quot;.
        LargePage{"AttributeOfQuotes", [] { return Filled("<html><body><a title='", "\"", "'>x</a>"); }, nullptr,
                  false, 0},
        // 8 MB of ampersands, each of which its markup writes as &amp;.
        LargePage{"Ampersands", [] { return Filled("<html><body><p>", "&", "</p>"); }, nullptr, false, 0},
        LargePage{"AmpersandEntities", [] { return Filled("<html><body><p>", "&amp;", "</p>"); }, nullptr, false, 0},
        // The new list (every line end a CR LF) no longer fits the page the forum answers with.
        LargePage{"TopListOfOneCharacterLines", nullptr, [] { return ListOf([](int) { return "x"; }, 4100000); },
                  false, 4100001},
        LargePage{"TopListOfEmptyLines", nullptr, [] { return ListOf([](int) { return ""; }, 8300000); }, true, 1},
        LargePage{"TopListOfOrdinaryLines", nullptr,
                  [] {
                    return ListOf([](int i) { return QStringLiteral("%1 00:%2:%3 u%4@*").arg(10 + i / 10000).arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).arg(i).toStdString(); }, 340000);
                  },
                  true, 340001}),
    [](const ::testing::TestParamInfo<LargePage>& info) { return std::string(info.param.name); });

// Ordinary pages that are not the forum's: the posting ends with an error and writes nothing.
TEST_F(ScoreboardWindow, AStrangeOrEndlessSearchPageEndsThePostingWithError) {
  const struct {
    const char* name;
    std::string page;  // empty: a page that never ends
  } cases[] = {
      {"a page that never ends", {}},
      {"no element 63", "<html><body><a href=\"logging.php?action=logout&amp;formhash=f\">退出</a></body></html>"},
  };
  for (const auto& c : cases) {
    LoopbackForum forum;
    forum.addAccount(QStringLiteral("LexScore01"), QStringLiteral("LexScore01"));
    forum.addAccount(kOwner, kOwner);
    forum.addThread(QStringLiteral("GC01::Other.abc"), QStringLiteral("GC01Lxsb"), QStringLiteral("01 00:00:01 z@*\r\n"));
    if (c.page.empty()) {
      forum.answerSearchEndlessly();
    } else {
      forum.answerSearchWith(c.page);
    }
    platform::WriteProfileString(folders_.programFolder() + "Settings.ini", "Global", "ForumRoot", forum.root());
    dialogs->messages.clear();
    frmSendProgress::instance();  // its timer starts the posting
    EXPECT_TRUE(testing_support::WaitUntil([] { return !frmSendProgress::loaded(); }, std::chrono::seconds(30))) << c.name;
    ASSERT_EQ(dialogs->messages.size(), 1u) << c.name;
    EXPECT_TRUE(dialogs->messages[0].text.startsWith(QStringLiteral("error"))) << c.name;
    EXPECT_FALSE(frmTopList::loaded()) << c.name;
    EXPECT_EQ(forum.threads().size(), 1u) << c.name << ": no second thread is started";
  }
}

}  // namespace
