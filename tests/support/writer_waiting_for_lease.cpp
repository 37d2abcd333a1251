#include "tests/support/writer_waiting_for_lease.h"

#include <QFile>

#include <chrono>

#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {
namespace {

// The kernel's word on what the thread does: the number of the system call it is blocked in.
bool BlockedInOpen(pid_t thread) {
  QFile file(QStringLiteral("/proc/self/task/%1/syscall").arg(thread));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray call = file.readAll().split(' ').value(0).trimmed();
  return call == QByteArray::number(SYS_openat) || call == QByteArray::number(SYS_open);
}

}  // namespace

WriterWaitingForLease::WriterWaitingForLease(const QString& path, const QByteArray& bytes) {
  thread_ = std::jthread([this, path, bytes] {
    thread_id_ = static_cast<pid_t>(::syscall(SYS_gettid));
    QFile file(path);
    if (file.open(QIODevice::Append)) file.write(bytes);
    done_ = true;
  });
  using namespace std::chrono_literals;
  const auto giveUp = std::chrono::steady_clock::now() + 5s;
  while (!done_ && std::chrono::steady_clock::now() < giveUp) {
    if (thread_id_ != 0 && BlockedInOpen(thread_id_)) {
      // Seen twice a moment apart: not just passing through its open.
      std::this_thread::sleep_for(20ms);
      waited_ = !done_ && BlockedInOpen(thread_id_);
      if (waited_) return;
    }
    std::this_thread::sleep_for(2ms);
  }
}

}  // namespace testing_support
