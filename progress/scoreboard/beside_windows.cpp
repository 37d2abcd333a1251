#include "progress/scoreboard/beside_windows.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>

namespace scoreboard {
namespace {

constexpr int kLookMilliseconds = 20;

}  // namespace

std::optional<QString> RunBesideWindows(const StoppableWork& work, const std::function<bool()>& stopped) {
  std::atomic<bool> stop{false};
  if (QCoreApplication::instance() == nullptr) return work(stop);
  std::optional<QString> result;
  const std::unique_ptr<QThread> thread(QThread::create([&] { result = work(stop); }));
  QEventLoop loop;
  QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (stopped && stopped()) stop = true;
  });
  look.start(kLookMilliseconds);
  thread->start();
  loop.exec();
  // The loop also returns when the program is ending: the work is told to give up, and it does
  // within a few thousand lines.
  if (!thread->isFinished()) stop = true;
  thread->wait();
  if (stop) return std::nullopt;
  return result;
}

}  // namespace scoreboard
