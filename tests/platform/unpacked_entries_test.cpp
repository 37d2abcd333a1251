// What a reader leaves in its folder is taken only as plain files and folders: a symbolic link,
// a hard link to a file elsewhere or a FIFO anywhere below the folder is named, never followed;
// too many entries are refused without being walked to the end.

#include "platform/archive/unpacked_entries.h"
#include "tests/support/temp_folders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::TempFolders;

TEST(UnpackedEntries, OnlyPlainFilesAndFoldersPass) {
  const struct {
    const char* name;
    std::function<void(const QString& folder, const QString& outside)> leave;
    std::optional<QString> unsafe;
  } cases[] = {
      {"plain files and folders", [](const QString&, const QString&) {}, std::nullopt},
      {"a symbolic link to a file outside",
       [](const QString& folder, const QString& outside) { QFile::link(outside, folder + "Lib.JPG/00.jpg"); },
       QStringLiteral("Lib.JPG/00.jpg")},
      {"a symbolic link to a folder outside",
       [](const QString& folder, const QString& outside) { QFile::link(QFileInfo(outside).path(), folder + "Lib.wav"); },
       QStringLiteral("Lib.wav")},
      {"a hard link to a file outside",
       [](const QString& folder, const QString& outside) {
         ::link(QFile::encodeName(outside).constData(), QFile::encodeName(folder + "Lib.ini").constData());
       },
       QStringLiteral("Lib.ini")},
      {"a FIFO", [](const QString& folder, const QString&) { ::mkfifo(QFile::encodeName(folder + "Lib.JPG/f").constData(), 0600); },
       QStringLiteral("Lib.JPG/f")},
  };
  for (const auto& c : cases) {
    TempFolders folders;
    const QString folder = folders.libraryFolder() + "files/";
    TempFolders::writeFile(folder + "Lib.abc", "library");
    TempFolders::writeFile(folder + "Lib.JPG/01.jpg", "picture");
    const QString outside = TempFolders::writeFile(folders.profileFolder() + "secret.txt", "the learner's");
    c.leave(folder, outside);
    EXPECT_EQ(platform::FirstUnsafeUnpackedEntry(folder, 100), c.unsafe) << c.name;
  }
  TempFolders folders;
  const QString folder = folders.libraryFolder() + "many/";
  for (int i = 0; i < 5; ++i) TempFolders::writeFile(folder + QString::number(i), "x");
  EXPECT_EQ(platform::FirstUnsafeUnpackedEntry(folder, 4), QString()) << "more entries than allowed";
  EXPECT_EQ(platform::FirstUnsafeUnpackedEntry(folder, 5), std::nullopt);
  EXPECT_EQ(platform::FirstUnsafeUnpackedEntry(folders.libraryFolder() + "missing/", 5), QString());
}

}  // namespace
