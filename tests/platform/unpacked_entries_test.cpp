// What a reader leaves in its folder is taken only as plain files and folders: a symbolic link,
// a hard link to a file elsewhere or a FIFO anywhere below the folder is named, never followed;
// more entries or bytes than the bounds allow are refused, folders counted as entries too.

#include "platform/archive/unpacked_entries.h"
#include "tests/support/temp_folders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::TempFolders;
using Verdict = platform::UnpackedCheck::Verdict;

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
    const platform::UnpackedCheck check = platform::CheckUnpackedEntries(folder, {100, 1000});
    EXPECT_EQ(check.verdict, c.unsafe ? Verdict::NotPlain : Verdict::Plain) << c.name;
    EXPECT_EQ(check.entry, c.unsafe.value_or(QString())) << c.name;
  }
}

TEST(UnpackedEntries, EntriesAndBytesAreHeldToTheirBounds) {
  TempFolders folders;
  const QString folder = folders.libraryFolder() + "files/";
  // Five entries, a folder among them, and eight bytes.
  for (int i = 0; i < 4; ++i) TempFolders::writeFile(folder + "Lib.JPG/" + QString::number(i), "xy");
  const struct {
    const char* name;
    QString folder;
    platform::UnpackedBounds bounds;
    Verdict verdict;
  } cases[] = {
      {"at both bounds", folder, {5, 8}, Verdict::Plain},
      {"an entry over", folder, {4, 8}, Verdict::TooManyEntries},
      {"a byte over", folder, {5, 7}, Verdict::TooManyBytes},
      {"a folder that is not there", folders.libraryFolder() + "missing/", {5, 8}, Verdict::NotPlain},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::CheckUnpackedEntries(c.folder, c.bounds).verdict, c.verdict) << c.name;
}

}  // namespace
