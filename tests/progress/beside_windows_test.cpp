// Work done beside the windows: the window thread goes on handling its events meanwhile, the work's
// result comes back, and a stop asked for ends the wait as soon as the work gives up.

#include "progress/scoreboard/beside_windows.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(BesideWindows, TheWindowThreadRunsWhileTheWorkRunsAndStopEndsIt) {
  const struct {
    const char* name;
    int stopAfterMilliseconds;  // -1: never
    std::optional<QString> result;
  } cases[] = {
      {"finished", -1, QStringLiteral("done")},
      {"stopped", 100, std::nullopt},
  };
  for (const auto& c : cases) {
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    QElapsedTimer clock;
    clock.start();
    // The work takes 400 ms unless it is stopped, looking at its flag every millisecond.
    const std::optional<QString> result = scoreboard::RunBesideWindows(
        [](const std::atomic<bool>& stop) -> std::optional<QString> {
          for (int i = 0; i < 400; ++i) {
            if (stop) return std::nullopt;
            QThread::msleep(1);
          }
          return QStringLiteral("done");
        },
        [&] { return c.stopAfterMilliseconds >= 0 && clock.elapsed() >= c.stopAfterMilliseconds; });
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_GE(ticks, elapsed / 10 / 2) << c.name << ": the window thread's timer ran meanwhile";
    if (c.stopAfterMilliseconds >= 0) {
      EXPECT_LT(elapsed, c.stopAfterMilliseconds + 150) << c.name;
    }
  }
}

}  // namespace
