#include "platform/reader/reader_process.h"

#include "platform/app/termination_signals.h"
#include "platform/reader/reader_wire.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <array>
#include <csignal>
#include <memory>

#include <linux/close_range.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::reader {
namespace {

const QString kReaderProgramName = QStringLiteral("lexorn2-reader");
constexpr std::chrono::milliseconds kTick{100};  // how often Cancel and the deadline are looked at
constexpr qsizetype kLastWordsBytes = 2048;      // the end of the reader's error output kept
constexpr qsizetype kInputPiece = 256 * 1024;    // the input is handed over a piece at a time
constexpr qsizetype kOutputPiece = 64 * 1024;    // and the output taken a piece at a time
// Without an event loop (tests, tools) a killed reader is waited for; SIGKILL ends it at once.
constexpr int kKilledWaitMilliseconds = 5000;

// How a reader that a signal ended is judged, by the signal, when the program did not send it
// and is not ending.
struct SignalEnd {
  int signal;
  ReaderEnd end;
};
constexpr SignalEnd kSignalEnds[] = {
    // The soft CPU limit: the reader's own bound.
    {SIGXCPU, ReaderEnd::OutOfTime},
    // Signals only someone outside sends: the kernel's out-of-memory killer, a user's kill. (The
    // hard CPU limit's SIGKILL comes only to a reader that survived SIGXCPU, which the reader
    // never catches.)
    {SIGKILL, ReaderEnd::EndedBySystem},
    {SIGTERM, ReaderEnd::EndedBySystem},
    {SIGHUP, ReaderEnd::EndedBySystem},
    {SIGINT, ReaderEnd::EndedBySystem},
    {SIGQUIT, ReaderEnd::EndedBySystem},
};

ReaderEnd EndOfSignal(int signal) {
  for (const SignalEnd& end : kSignalEnds) {
    if (end.signal == signal) return end.end;
  }
  return ReaderEnd::Crashed;
}

// A process that is still running when its run is over (killed, not yet reaped) is handed to the
// event loop, which reaps it and deletes it; QProcess's own destructor would wait for it. It is
// given to the application too, so one still unreaped when the program ends goes with it.
struct ProcessRelease {
  void operator()(QProcess* process) const {
    if (process->state() == QProcess::NotRunning) {
      delete process;
      return;
    }
    process->disconnect();
    if (QCoreApplication::instance() == nullptr) {
      process->waitForFinished(kKilledWaitMilliseconds);
      delete process;
      return;
    }
    if (process->thread() == QCoreApplication::instance()->thread()) process->setParent(QCoreApplication::instance());
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  }
};

// What the reader's first line on its error output said.
enum class FirstLine { Incomplete, Bounded, NotBounded };

// Takes the reader's first line out of its error output: what bounds its files, written before it
// reads its input. A reader that could not bound itself says why instead; that stays, for the log.
FirstLine TakeFileBound(QByteArray& errors) {
  const qsizetype end = errors.indexOf('\n');
  if (end < 0) return FirstLine::Incomplete;
  if (!errors.startsWith(kFilesBoundBy)) return FirstLine::NotBounded;
  errors.remove(0, end + 1);
  return FirstLine::Bounded;
}

// One run of the reader: the process, what it said, and why the program ended it.
class Run {
 public:
  explicit Run(const ReaderRun& run) : run_(run), frames_(run.maxAnswerBytes) {
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setReadChannel(QProcess::StandardOutput);
    // The reader gets nothing of the program's but its pipes: no variable (the X server's and the
    // session bus's addresses among them) and no descriptor, which close as it starts.
    process_->setProcessEnvironment(QProcessEnvironment());
    // A session of its own: the terminal the program was started from (if any) is not the reader's,
    // so nothing it does can change it, and no terminal signal stops it (or the program with it).
    process_->setChildProcessModifier([] {
      ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
      ::setsid();
    });
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput, [this] { takeOutput(); });
    QObject::connect(process_.get(), &QProcess::readyReadStandardError, [this] { takeErrors(); });
    QObject::connect(process_.get(), &QProcess::bytesWritten, [this] { giveInput(); });
  }

  ReaderOutcome wait() {
    const QString program = run_.program.isEmpty() ? ReaderProgramPath() : run_.program;
    if (!QFileInfo(program).isExecutable()) return {ReaderEnd::CannotStart, {}, program + QStringLiteral(" is missing")};
    clock_.start();
    process_->start(program, ReaderArguments(run_));
    if (!process_->waitForStarted()) return {ReaderEnd::CannotStart, {}, process_->errorString()};
    giveInput();
    if (QCoreApplication::instance() != nullptr) {
      waitInEventLoop();
    } else {
      waitWithoutEventLoop();
    }
    if (process_->state() != QProcess::NotRunning && !killedAs_) {
      // The loop returned before the reader ended: the program is ending.
      kill(ReaderEnd::Cancelled);
    }
    if (!killedAs_) {
      takeOutput();
      takeErrors();
    }
    return outcome();
  }

 private:
  // The program's windows keep painting: the wait is a nested event loop that sleeps on events.
  void waitInEventLoop() {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [this] { look(); });
    QObject::connect(process_.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    loop_ = &loop;
    tick.start(kTick);
    if (process_->state() != QProcess::NotRunning && !killedAs_) loop.exec();
    loop_ = nullptr;
  }

  // Without an application there is nothing to paint: the wait blocks a tick at a time.
  void waitWithoutEventLoop() {
    while (!killedAs_ && !process_->waitForFinished(static_cast<int>(kTick.count()))) {
      if (process_->state() == QProcess::NotRunning) break;
      takeOutput();
      takeErrors();
      look();
    }
  }

  // Ends the reader on Cancel, when the deadline has passed and when the program is ending.
  void look() {
    if (killedAs_) return;
    if ((run_.cancelled && run_.cancelled()) || TerminationRequested()) {
      kill(ReaderEnd::Cancelled);
    } else if (clock_.elapsed() > run_.limits.deadline.count()) {
      kill(ReaderEnd::Deadline);
    }
  }

  // Kills the reader and stops listening to it; it is reaped later (ProcessRelease).
  void kill(ReaderEnd why) {
    if (killedAs_) return;
    killedAs_ = why;
    process_->kill();
    process_->closeReadChannel(QProcess::StandardOutput);
    process_->closeReadChannel(QProcess::StandardError);
    process_->closeWriteChannel();
    if (loop_) loop_->quit();
  }

  // The next piece of the input once the last one has gone into the pipe.
  void giveInput() {
    if (killedAs_ || inputDone_ || process_->bytesToWrite() > 0) return;
    const qsizetype piece = std::min(kInputPiece, run_.input.size() - inputGiven_);
    if (piece > 0) {
      process_->write(run_.input.constData() + inputGiven_, piece);
      inputGiven_ += piece;
      return;
    }
    inputDone_ = true;
    process_->closeWriteChannel();
  }

  void takeOutput() {
    std::array<char, kOutputPiece> piece{};
    while (!killedAs_) {
      const qint64 got = process_->read(piece.data(), static_cast<qint64>(piece.size()));
      if (got <= 0) return;
      const bool intact = frames_.take(QByteArrayView(piece.data(), static_cast<qsizetype>(got)),
                                       [this](std::int64_t done, std::int64_t total) {
                                         if (run_.onProgress) run_.onProgress(done, total);
                                       });
      if (!intact) kill(ReaderEnd::BrokenStream);
    }
  }

  void takeErrors() {
    if (killedAs_) return;
    lastWords_ += process_->readAllStandardError();
    if (firstLine_ == FirstLine::Incomplete) firstLine_ = TakeFileBound(lastWords_);
    if (lastWords_.size() > kLastWordsBytes) lastWords_ = lastWords_.right(kLastWordsBytes);
  }

  // How it ended; what it said goes to the log.
  QString detail(const QString& what) const {
    if (!lastWords_.isEmpty()) {
      qWarning("lexorn2-reader %s: %s", qPrintable(what), qPrintable(QString::fromLocal8Bit(lastWords_).trimmed()));
    }
    return what;
  }

  ReaderOutcome outcome() {
    if (killedAs_) {
      return {*killedAs_, {}, detail(*killedAs_ == ReaderEnd::BrokenStream ? QStringLiteral("killed: its output broke the format")
                                                                              : QStringLiteral("killed"))};
    }
    if (process_->exitStatus() == QProcess::CrashExit) {
      // Qt reports the signal that ended the process as its exit code.
      const int signal = process_->exitCode();
      const QString what = QStringLiteral("ended by signal %1").arg(signal);
      // A reader the program's own end took with it (a signal to the whole process group).
      if (TerminationRequested()) return {ReaderEnd::Cancelled, {}, detail(what)};
      return {EndOfSignal(signal), {}, detail(what)};
    }
    const int code = process_->exitCode();
    if (code == kExitOutOfMemory) return {ReaderEnd::OutOfMemory, {}, detail(QStringLiteral("out of memory"))};
    // Only a reader that did not get as far as bounding itself can have found no bound (code that
    // took a bounded reader over may end it with any status).
    if (code == kExitNoFileBound && firstLine_ != FirstLine::Bounded) {
      return {ReaderEnd::NoFileBound, {}, detail(QStringLiteral("no file bound"))};
    }
    if (code != 0) return {ReaderEnd::NoAnswer, {}, detail(QStringLiteral("exit status %1").arg(code))};
    if (!frames_.answered() || frames_.broken()) return {ReaderEnd::NoAnswer, {}, detail(QStringLiteral("no complete answer"))};
    return {ReaderEnd::Answered, frames_.takeAnswer(), detail(QString())};
  }

  const ReaderRun& run_;
  std::unique_ptr<QProcess, ProcessRelease> process_{new QProcess};
  QElapsedTimer clock_;
  ReaderFrameReader frames_;
  QByteArray lastWords_;
  FirstLine firstLine_ = FirstLine::Incomplete;
  std::optional<ReaderEnd> killedAs_;
  QEventLoop* loop_ = nullptr;
  qsizetype inputGiven_ = 0;
  bool inputDone_ = false;
};

}  // namespace

ReaderOutcome RunReader(const ReaderRun& run) { return Run(run).wait(); }

QString ReaderProgramPath() {
  const QString folder = QCoreApplication::instance() != nullptr
                             ? QCoreApplication::applicationDirPath()
                             : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2);
  return folder + QLatin1Char('/') + kReaderProgramName;
}

}  // namespace platform::reader
