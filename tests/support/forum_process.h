#pragma once
// The loopback forum run as a program of its own (tests/forum_server), driven from a test: the
// forum's memory is then not the test process's, so a test can bound what the program's side of
// a posting costs. Set-up calls block (they are quick); the forum serves on its own meanwhile.

#include "tests/support/loopback_forum.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace testing_support {

class ForumProcess {
 public:
  ForumProcess();
  ~ForumProcess();
  ForumProcess(const ForumProcess&) = delete;
  ForumProcess& operator=(const ForumProcess&) = delete;

  void addAccount(const QString& name, const QString& password);
  void addThread(const QString& title, const QString& owner, const QByteArray& listUtf8);
  void answerSearchWith(const QByteArray& page);
  void showListsOnce();
  // The forum's root address ("http://127.0.0.1:PORT/"); empty when the forum did not start.
  QString root();
  std::vector<LoopbackForum::Thread> threads();

 private:
  QByteArray ask(const QByteArray& command);
  QString file(const QString& name, const QByteArray& bytes);

  QTemporaryDir folder_;
  QProcess process_;
  int files_ = 0;
};

}  // namespace testing_support
