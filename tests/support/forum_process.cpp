/*
 * Drives the forum server as a child process through its standard input, one command per line.
 * Bulky content goes into numbered files in a temporary folder and only their paths are sent.
 * Set-up commands are written without waiting, while ask() writes its command, waits for the
 * buffered bytes to go out, and then reads one reply line.
 */
#include "tests/support/forum_process.h"

#include "tests/support/temp_folders.h"

#include <QCoreApplication>

namespace testing_support {
namespace {

// Bounds every wait in ask() and in the destructor to ten seconds, so a hung server fails a test
// instead of hanging it.
constexpr int kAnswerMilliseconds = 10000;

}  // namespace

ForumProcess::ForumProcess() {
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/loopback_forum_server"), {});
  process_.waitForStarted();
}

ForumProcess::~ForumProcess() {
  // Closing its input ends the server's commands; if it has not finished within the bound it is
  // killed and waited on once more.
  process_.closeWriteChannel();
  if (!process_.waitForFinished(kAnswerMilliseconds)) process_.kill();
  process_.waitForFinished(kAnswerMilliseconds);
}

QString ForumProcess::file(const QString& name, const QByteArray& bytes) {
  // The counter is shared by every kind of file, so repeated names stay apart: addThread,
  // answerSearchWith, then addThread write 0.list, 1.page and 2.list.
  return TempFolders::writeFile(folder_.path() + QStringLiteral("/%1.%2").arg(files_++).arg(name), bytes);
}

QByteArray ForumProcess::ask(const QByteArray& command) {
  process_.write(command + '\n');
  process_.waitForBytesWritten(kAnswerMilliseconds);
  // Waits until a whole line is buffered or a wait times out, so readLine may return an empty or
  // partial line after a timeout.
  while (!process_.canReadLine() && process_.waitForReadyRead(kAnswerMilliseconds)) {
  }
  return process_.readLine().trimmed();
}

void ForumProcess::addAccount(const QString& name, const QString& password) {
  process_.write(("account " + name + QLatin1Char(' ') + password + QLatin1Char('\n')).toUtf8());
}

void ForumProcess::addThread(const QString& title, const QString& owner, const QByteArray& listUtf8) {
  process_.write(("thread " + title + QLatin1Char(' ') + owner + QLatin1Char(' ') + file("list", listUtf8) +
                  QLatin1Char('\n'))
                     .toUtf8());
}

void ForumProcess::answerSearchWith(const QByteArray& page) {
  process_.write(("search " + file("page", page) + QLatin1Char('\n')).toUtf8());
}

void ForumProcess::showListsOnce() { process_.write("lists-once\n"); }

QString ForumProcess::root() { return QString::fromUtf8(ask("serve")); }

std::vector<LoopbackForum::Thread> ForumProcess::threads() {
  const QString out = folder_.path() + QStringLiteral("/threads");
  QDir().mkpath(out);
  const QByteArray done = ask(("threads " + out).toUtf8());
  std::vector<LoopbackForum::Thread> threads;
  // Any reply other than "done N" yields no threads. For "done 2", the files 0.title through
  // 1.list are read, and the threads get ids 1 and 2.
  const int count = done.startsWith("done ") ? done.mid(5).toInt() : 0;
  for (int i = 0; i < count; ++i) {
    const QString base = out + QStringLiteral("/%1.").arg(i);
    LoopbackForum::Thread thread;
    thread.id = i + 1;
    thread.title = QString::fromUtf8(TempFolders::readFile(base + QStringLiteral("title")));
    thread.owner = QString::fromUtf8(TempFolders::readFile(base + QStringLiteral("owner")));
    thread.list = QString::fromUtf8(TempFolders::readFile(base + QStringLiteral("list")));
    threads.push_back(std::move(thread));
  }
  return threads;
}

}  // namespace testing_support
