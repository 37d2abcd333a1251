#pragma once
// A form timer with the program's semantics: an interval of 0 never ticks, enabling restarts the
// interval, and a new interval while enabled restarts the count.
//
// Form timers drive the program's own actions (the word step, the hot-key dispatch, a posting run,
// a download's start). A procedure that lets the event loop run while it waits, but inside which
// no such action may run (a kill waiting for another program to finish writing the library, then
// rewriting it), holds the ticks of every form timer for as long as it runs; windows keep painting.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace platform {

// Holds back the tick handlers of every form timer while it lives; holds nest. A tick that comes
// due meanwhile is not lost: once the last hold has gone, the timer ticks once from the event loop
// (unless it was stopped or restarted meanwhile), and then at its interval as before.
class TimerTicksHeld {
 public:
  TimerTicksHeld();
  ~TimerTicksHeld();
  TimerTicksHeld(const TimerTicksHeld&) = delete;
  TimerTicksHeld& operator=(const TimerTicksHeld&) = delete;
};

// Whether a TimerTicksHeld lives.
bool TimerTicksAreHeld();

class Timer : public QObject {
  Q_OBJECT

 public:
  explicit Timer(QObject* parent);

  int interval() const { return interval_; }
  void setInterval(int milliseconds);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // The tick handler. Set it before the first tick: a timer that ticks without one goes quiet
  // until it is enabled or given an interval again.
  std::function<void()> onTimer;

 private:
  friend class TimerTicksHeld;

  void restart();
  void tick();
  // The tick held back by a hold, from the event loop once the holds are gone.
  void tickHeldBack();

  QTimer timer_;
  int interval_ = 0;
  bool enabled_ = false;
  bool heldBack_ = false;  // a tick came due while ticks were held
};

}  // namespace platform
