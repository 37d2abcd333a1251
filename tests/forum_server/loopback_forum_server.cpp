// The loopback forum (tests/support/loopback_forum.h) in a process of its own, for tests that
// measure the program's memory: the forum's copies of its pages and of what is posted to it then
// do not count. Commands, one a line on standard input (tests/support/forum_process.h sends them):
//   account NAME PASSWORD | thread TITLE OWNER LISTFILE | search PAGEFILE | lists-once
//   serve          prints the forum's root address
//   threads FOLDER writes each thread's title, owner and list (UTF-8) to FOLDER/N.title, .owner and
//                  .list, then prints "done N"
// It ends when its input ends.

#include "tests/support/loopback_forum.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace

int main() {
  testing_support::LoopbackForum forum;
  std::string line;
  while (std::getline(std::cin, line)) {
    const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    const QString& command = words[0];
    if (command == QStringLiteral("account") && words.size() == 3) {
      forum.addAccount(words[1], words[2]);
    } else if (command == QStringLiteral("thread") && words.size() == 4) {
      forum.addThread(words[1], words[2], QString::fromUtf8(ReadAll(words[3])));
    } else if (command == QStringLiteral("search") && words.size() == 2) {
      forum.answerSearchWith(ReadAll(words[1]).toStdString());
    } else if (command == QStringLiteral("lists-once")) {
      forum.showListsOnce();
    } else if (command == QStringLiteral("serve")) {
      std::printf("%s\n", forum.root().toUtf8().constData());
    } else if (command == QStringLiteral("threads") && words.size() == 2) {
      const auto threads = forum.threads();
      for (std::size_t i = 0; i < threads.size(); ++i) {
        const QString base = words[1] + QStringLiteral("/%1.").arg(i);
        WriteAll(base + QStringLiteral("title"), threads[i].title.toUtf8());
        WriteAll(base + QStringLiteral("owner"), threads[i].owner.toUtf8());
        WriteAll(base + QStringLiteral("list"), threads[i].list.toUtf8());
      }
      std::printf("done %zu\n", threads.size());
    } else {
      std::printf("unknown\n");
    }
    std::fflush(stdout);
  }
  return 0;
}
