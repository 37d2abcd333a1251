#pragma once
// Another program's writer that opens a file while this process holds a read lease on it: its
// open waits until the lease is given back, then it appends its bytes. The object is made once the
// writer is seen waiting in its open (so a test knows the writer came in at that moment, not
// later), and joins the writer when destroyed.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

#include <sys/types.h>

namespace testing_support {

class WriterWaitingForLease {
 public:
  // Starts the writer and waits (at most a few seconds) until it waits in its open.
  WriterWaitingForLease(const QString& path, const QByteArray& bytes);
  WriterWaitingForLease(const WriterWaitingForLease&) = delete;
  WriterWaitingForLease& operator=(const WriterWaitingForLease&) = delete;

  // Whether the writer was seen waiting in its open (false: it opened at once, or did not get there).
  bool waited() const { return waited_; }

 private:
  std::atomic<pid_t> thread_id_{0};
  std::atomic<bool> done_{false};
  bool waited_ = false;
  std::jthread thread_;
};

}  // namespace testing_support
