#include "platform/forms/timer.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

int g_holds = 0;
// The timers with a tick held back, to tick once the last hold has gone.
std::vector<QPointer<Timer>>& HeldBack() {
  static std::vector<QPointer<Timer>> timers;
  return timers;
}

}  // namespace

TimerTicksHeld::TimerTicksHeld() { ++g_holds; }

TimerTicksHeld::~TimerTicksHeld() {
  if (--g_holds > 0) return;
  std::vector<QPointer<Timer>> due;
  due.swap(HeldBack());
  for (const QPointer<Timer>& timer : due) {
    // From the event loop: the end of the hold is still inside the procedure that held it.
    if (timer) QTimer::singleShot(0, timer.data(), [timer] { if (timer) timer->tickHeldBack(); });
  }
}

bool TimerTicksAreHeld() { return g_holds > 0; }

Timer::Timer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    // A timer without a handler has nothing to do: it stops waking the program until it is
    // enabled or given an interval again.
    if (!onTimer) {
      timer_.stop();
      return;
    }
    tick();
  });
}

void Timer::setInterval(int milliseconds) {
  interval_ = std::max(0, milliseconds);
  restart();
}

void Timer::setEnabled(bool enabled) {
  enabled_ = enabled;
  restart();
}

void Timer::restart() {
  heldBack_ = false;  // a fresh interval: a tick held back before it is no longer due
  if (enabled_ && interval_ > 0) {
    timer_.start(interval_);
  } else {
    timer_.stop();
  }
}

void Timer::tick() {
  if (!enabled_ || interval_ <= 0 || !onTimer) return;
  if (TimerTicksAreHeld()) {
    if (!heldBack_) HeldBack().emplace_back(this);
    heldBack_ = true;
    return;
  }
  onTimer();
}

void Timer::tickHeldBack() {
  if (!heldBack_) return;
  heldBack_ = false;
  tick();
}

}  // namespace platform
