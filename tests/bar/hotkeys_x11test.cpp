// The hot keys end to end: the real program under Xvfb on a fixture library, keys typed with
// xdotool, results read from the library file and its settings file and from the bar's pixels.
#include "platform/ini/ini.h"
#include "tests/support/library_files.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folders.h"
#include "tests/support/x_window_image.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

#include <iostream>

namespace {

using namespace testing_support;

constexpr int kWordLines = 40;

// A banner "at once", as a learner sees it: well under a quarter second after the key. What makes
// it at once is that it is drawn before the key's work starts (checked below through the files
// the work writes); the bound leaves a loaded machine, where the X server, xdotool and the
// program share the cores, room for its scheduling delays (up to 70 ms were seen).
constexpr qint64 kAtOnceMs = 250;

// Whether the picture shows the hot keys' banner: a row of "=" running across the bar, so some
// pixel row is mostly ink. No word of the fixture inks half a row.
bool ShowsBanner(const QImage& bar) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < bar.height(); ++y)
    for (int x = 0; x < bar.width(); ++x) ++counts[bar.pixel(x, y)];
  QRgb back = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > counts.value(back)) back = it.key();
  for (int y = 0; y < bar.height(); ++y) {
    int ink = 0;
    for (int x = 0; x < bar.width(); ++x) ink += bar.pixel(x, y) != back ? 1 : 0;
    if (ink * 2 > bar.width()) return true;
  }
  return false;
}

class HotKeysX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.running()) << server_.error().toStdString();
    original_ = QStringList{QStringLiteral("{AC}")} + SampleWordLines(kWordLines);
  }

  // Starts the program on the fixture library with these settings beside the common ones, and
  // lets its word timer show a few words.
  void startWith(const QList<QPair<QString, QString>>& settings) {
    FixtureLibrary library;
    library.lines = original_;
    library.normalSettings = {{"WordSpeed", "1"}, {"WordShowMain", "X"}, {"WordSpeak", "0"}};
    library.normalSettings += settings;
    program_.writeLibrary(library);
    ASSERT_TRUE(program_.start());
    bar_ = program_.waitForWindow();
    ASSERT_FALSE(bar_.isEmpty()) << program_.log().toStdString();
    WaitUntil([] { return false; }, 2500ms);  // two or three word steps
  }

  void key(const QString& name) {
    const CommandResult typed = Xdotool(server_.display(), {QStringLiteral("key"), name});
    ASSERT_TRUE(typed.ok()) << typed.describe().toStdString();
  }

  QString setting(const QString& section, const QString& key) const {
    return platform::ReadProfileString(program_.settingsPath(), section, key, QStringLiteral("Error"));
  }

  QStringList fileLines() const { return LibraryLines(TempFolders::readFile(program_.libraryPath())); }

  // The bar as it first looks different after the key, and when that was.
  struct BarChange {
    qint64 milliseconds = -1;  // from just before the key was sent; -1 when nothing changed
    QImage shown;
  };
  BarChange firstChangeAfter(const QString& name) {
    const XWindowImage screen(server_.display());
    const QImage before = screen.grab(bar_);
    EXPECT_FALSE(before.isNull());
    EXPECT_FALSE(ShowsBanner(before));
    QElapsedTimer clock;
    clock.start();
    key(name);
    while (clock.elapsed() < 2000) {
      const QImage now = screen.grab(bar_);
      if (now != before) return {clock.elapsed(), now};
      QThread::msleep(2);
    }
    return {};
  }

  XvfbServer server_;
  ProgramRun program_{server_};
  QStringList original_;
  QString bar_;
};

TEST_F(HotKeysX11, EscapeKillsTheShownWordAndCountsTheDay) {
  startWith({{"WordLearnMode", "1"}});
  key(QStringLiteral("Escape"));

  QStringList killed;
  const bool marked = WaitUntil(
      [&] {
        killed = fileLines().filter(QRegularExpression(QStringLiteral("^\\*")));
        return !killed.isEmpty();
      },
      5s);
  ASSERT_TRUE(marked) << program_.log().toStdString();
  ASSERT_EQ(killed.size(), 1);
  const QString word = killed.front().mid(1);
  EXPECT_TRUE(original_.mid(1).contains(word)) << "a word line, marked as it stood: " << killed.front().toStdString();
  EXPECT_EQ(fileLines().size(), original_.size()) << "no line lost";

  const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  EXPECT_TRUE(WaitUntil([&] { return setting(QStringLiteral("Statistics"), today) == QLatin1String("1"); }, 3s))
      << setting(QStringLiteral("Statistics"), today).toStdString();
}

// Saying each word aloud holds the program for longer than the word interval. A learner who
// presses Escape again and again, faster than a word is said, still kills words.
TEST_F(HotKeysX11, EscapePressedAgainAndAgainWhileTheWordsAreSaidAloudKills) {
  PrivateSoundServer sound;
  ASSERT_TRUE(sound.running()) << sound.error().toStdString();
  program_.setEnvironment(QStringLiteral("PULSE_SERVER"), sound.address());
  startWith({{"WordSpeak", "1"}, {"WordLearnMode", "1"}});
  for (int press = 0; press < 12; ++press) {
    key(QStringLiteral("Escape"));
    WaitUntil([] { return false; }, 700ms);
  }
  WaitUntil([] { return false; }, 2s);  // the last word said, its key handled
  const qsizetype killed = fileLines().filter(QRegularExpression(QStringLiteral("^\\*"))).size();
  RecordProperty("kills_of_12_presses", static_cast<int>(killed));
  // Presses that find the kill's banner still on the bar kill nothing; the others do.
  EXPECT_GE(killed, 2) << program_.log().toStdString();
}

// The banners are on screen while the key's work still waits, long before the library file or the
// segment is written: the bar's pixels are read from the server every few milliseconds after the
// key.
TEST_F(HotKeysX11, EscapeShowsTheBannerAtOnce) {
  startWith({{"WordWait", "X"}});  // the word stays on the bar until the key
  const QByteArray library = TempFolders::readFile(program_.libraryPath());
  const BarChange change = firstChangeAfter(QStringLiteral("Escape"));
  ASSERT_GE(change.milliseconds, 0) << "the bar never changed";
  RecordProperty("key_to_banner_ms", static_cast<int>(change.milliseconds));
  EXPECT_TRUE(ShowsBanner(change.shown)) << "the first change is not the banner";
  std::cout << "[ figure ] key to banner: " << change.milliseconds << " ms\n";
  EXPECT_LT(change.milliseconds, kAtOnceMs) << "the banner came " << change.milliseconds << " ms after the key";
  EXPECT_TRUE(TempFolders::readFile(program_.libraryPath()) == library) << "the kill ran before the banner showed";
  EXPECT_TRUE(WaitUntil([&] { return TempFolders::readFile(program_.libraryPath()) != library; }, 5s));
}

TEST_F(HotKeysX11, F12ShowsItsBannerAtOnce) {
  startWith({{"WordWait", "X"}, {"WordDoSegment", "X"}, {"WordSegmentNo", "0001"}, {"WordSegmentSize", "30"}});
  const BarChange change = firstChangeAfter(QStringLiteral("F12"));
  ASSERT_GE(change.milliseconds, 0) << "the bar never changed";
  std::cout << "[ figure ] key to banner: " << change.milliseconds << " ms\n";
  EXPECT_LT(change.milliseconds, kAtOnceMs) << "the banner came " << change.milliseconds << " ms after the key";
  EXPECT_EQ(setting(QStringLiteral("Normal"), QStringLiteral("WordSegmentNo")), "0001")
      << "the segment changed before the banner showed";
  EXPECT_TRUE(WaitUntil([&] { return setting(QStringLiteral("Normal"), QStringLiteral("WordSegmentNo")) == "0002"; }, 5s));
}

TEST_F(HotKeysX11, F9StepsTheLearnMode) {
  startWith({{"WordLearnMode", "1"}});
  key(QStringLiteral("F9"));
  EXPECT_TRUE(WaitUntil([&] { return setting(QStringLiteral("Normal"), QStringLiteral("WordLearnMode")) == "2"; }, 5s))
      << program_.log().toStdString();

  QThread::msleep(1200);  // one action a second
  key(QStringLiteral("F9"));
  EXPECT_TRUE(WaitUntil([&] { return setting(QStringLiteral("Normal"), QStringLiteral("WordLearnMode")) == "0"; }, 5s))
      << program_.log().toStdString();
}

TEST_F(HotKeysX11, F12GoesToTheNextSegment) {
  startWith({{"WordDoSegment", "X"}, {"WordSegmentNo", "0001"}, {"WordSegmentSize", "30"}});
  key(QStringLiteral("F12"));
  EXPECT_TRUE(WaitUntil([&] { return setting(QStringLiteral("Normal"), QStringLiteral("WordSegmentNo")) == "0002"; }, 5s))
      << program_.log().toStdString();

  // The last segment: F12 has nowhere to go, F11 goes back.
  QThread::msleep(1200);
  key(QStringLiteral("F12"));
  QThread::msleep(800);
  EXPECT_EQ(setting(QStringLiteral("Normal"), QStringLiteral("WordSegmentNo")), "0002");
  key(QStringLiteral("F11"));
  EXPECT_TRUE(WaitUntil([&] { return setting(QStringLiteral("Normal"), QStringLiteral("WordSegmentNo")) == "0001"; }, 5s))
      << program_.log().toStdString();
}

// Alt+F12 three times, each a second and a half after the last: the banner on the bar names the
// segment the bar went to, and it still names it, pixel for pixel, while it stays up. A learner
// lets go of Alt before F12 as often as not; that release is part of the same stroke and must not
// put up the banner of the segment after it. The bar's pixels are read at 0.15 s and 0.6 s after
// each key: the banners of the three keys differ from each other and from the word before them,
// and each stays the same between the two reads.
TEST_F(HotKeysX11, AltF12BannersNameTheSegmentGoneToForAsLongAsTheyAreUp) {
  original_ = QStringList{QStringLiteral("{AC}")} + SampleWordLines(150);
  startWith({{"WordSpeed", "3"}, {"WordDoSegment", "X"}, {"WordSegmentNo", "0001"}, {"WordSegmentSize", "30"}});
  const XWindowImage screen(server_.display());
  const QImage word = screen.grab(bar_);
  std::vector<QImage> early;
  std::vector<QImage> late;
  for (int press = 1; press <= 3; ++press) {
    SCOPED_TRACE(press);
    QElapsedTimer clock;
    clock.start();
    // Alt let go before F12, as xdotool's "alt+F12" does not: press and release one by one.
    ASSERT_TRUE(Xdotool(server_.display(), {"keydown", "alt", "keydown", "F12", "keyup", "alt", "keyup", "F12"}).ok());
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 150 - clock.elapsed())));
    early.push_back(screen.grab(bar_));
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 600 - clock.elapsed())));
    late.push_back(screen.grab(bar_));
    const QString segment = QStringLiteral("%1").arg(press + 1, 4, 10, QLatin1Char('0'));
    EXPECT_TRUE(WaitUntil([&] { return setting(QStringLiteral("Normal"), QStringLiteral("WordSegmentNo")) == segment; }, 5s))
        << program_.log().toStdString();
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, 1500 - clock.elapsed())));
  }
  EXPECT_EQ(setting(QStringLiteral("Normal"), QStringLiteral("WordSegmentNo")), "0004") << "one step a key";
  for (size_t i = 0; i < early.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NE(early[i], word) << "no banner 0.15 s after the key";
    EXPECT_TRUE(early[i] == late[i]) << "the banner changed between 0.15 s and 0.6 s";
    if (i > 0) {
      EXPECT_NE(early[i], early[i - 1]) << "two keys, one banner";
    }
  }
}

// The last word of a segment killed: the bar says that every word of the segment is learned, in
// place of the kill's banner. Segment mode comes from the settings (the kill rebuilds the cycle)
// or is chosen in the tray menu (the kill keeps the cycle the menu built). What the bar shows is
// compared with the bar of a program started on the killed library, which shows that text at once.
TEST_F(HotKeysX11, KillingTheLastWordOfASegmentShowsThatTheSegmentIsLearned) {
  // 31 words in segments of 30: segment 0002 holds the last word alone.
  original_ = QStringList{QStringLiteral("{AC}")} + SampleWordLines(31);
  const QList<QPair<QString, QString>> common = {{"WordWait", "X"}, {"WordSegmentNo", "0002"}, {"WordSegmentSize", "30"}};
  const struct {
    const char* how;
    bool fromMenu;
  } cases[] = {{"segment mode from the settings", false}, {"segment mode chosen in the tray menu", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    XvfbServer& server = server_;
    ProgramRun program(server);
    FixtureLibrary library;
    library.lines = original_;
    library.normalSettings = QList<QPair<QString, QString>>{{"WordShowMain", "X"}, {"WordSpeak", "0"},
                                                             {"WordDoSegment", c.fromMenu ? "" : "X"}} + common;
    program.writeLibrary(library);
    ASSERT_TRUE(program.start());
    const QString bar = program.waitForWindow();
    ASSERT_FALSE(bar.isEmpty()) << program.log().toStdString();
    const auto xdotool = [&](const QStringList& arguments) { return Xdotool(server.display(), arguments).ok(); };
    if (c.fromMenu) {
      const QString icon = program.waitForTrayIcon();
      ASSERT_FALSE(icon.isEmpty()) << program.log().toStdString();
      ASSERT_TRUE(xdotool({"mousemove", "--window", icon, "8", "8", "click", "3"}));
      ASSERT_TRUE(WaitUntil([&] { return program.desktopWindows().size() > 1; }, 5s)) << "no menu";
      // The whole-library/segments submenu is the seventh item; segments its second item.
      for (const char* key : {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "Down", "Return"})
        ASSERT_TRUE(xdotool({"key", key}));
      ASSERT_TRUE(WaitUntil([&] { return platform::ReadProfileString(program.settingsPath(), "Normal", "WordDoSegment",
                                                                     "Error") == "X"; }, 5s));
    }
    WaitUntil([] { return false; }, 1500ms);  // the word on the bar, held there
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(WaitUntil([&] { return LibraryLines(TempFolders::readFile(program.libraryPath())).contains(
                                           "*" + original_.last()); }, 5s)) << program.log().toStdString();
    WaitUntil([] { return false; }, 1500ms);
    const XWindowImage screen(server.display());
    const QImage shown = screen.grab(bar);

    ProgramRun learned(server);
    FixtureLibrary killed;
    killed.lines = LibraryLines(TempFolders::readFile(program.libraryPath()));
    killed.normalSettings = QList<QPair<QString, QString>>{{"WordShowMain", "X"}, {"WordSpeak", "0"},
                                                            {"WordDoSegment", "X"}} + common;
    program.process()->stop();
    learned.writeLibrary(killed);
    ASSERT_TRUE(learned.start());
    const QString learnedBar = learned.waitForWindow();
    ASSERT_FALSE(learnedBar.isEmpty()) << learned.log().toStdString();
    WaitUntil([] { return false; }, 1500ms);
    const QImage expected = screen.grab(learnedBar);
    EXPECT_FALSE(ShowsBanner(shown)) << "the kill's banner is still up";
    EXPECT_TRUE(shown == expected) << "the bar does not show that the segment is learned";
  }
}

}  // namespace
