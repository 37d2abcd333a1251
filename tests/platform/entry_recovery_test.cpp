// The recovery of a dead replacement against what the learner did after the kill: an entry that
// no longer looks as its journal recorded it is the learner's and is never deleted, whichever way
// the set goes; and the visible names it gives fit the file system.
#include "platform/files/entry_identity.h"
#include "platform/files/entry_swap.h"
#include "platform/files/own_temporary_names.h"
#include "platform/files/replace_journal.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/stale_entries.h"
#include "tests/support/temp_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <stdio.h>

namespace {

using platform::TemporaryKind;
using testing_support::FolderSnapshot;
using testing_support::TemporaryNameOfProcess;
using testing_support::TempFolders;

// The set, in the order it moves: a picture folder, a dictionary file and the library (the
// commit point).
const char* const kSet[] = {"Big.JPG", "Big.dic", "Big.abc"};

// One scenario for the recovery test: the replacement is laid out as killed before or after its
// commit point, then `make` changes the folder as the learner might have before the next start.
struct Change {
  const char* what;
  bool afterCommit;  // killed after the library moved, else just before
  // Called after the layout and before the start, with the library folder and the private folder
  // that LayOutKilledReplacement returned, both ending in a slash.
  std::function<void(const QString& target, const QString& privateFolder)> make;
  // "name=content" that must be visible afterwards: a name in the folder itself when it holds that
  // name, else a file of that name anywhere in it.
  QStringList learners;
  // Whether the first start must report something; compared with the emptiness of its LeftVisible.
  bool told;
};

// Lays out a replacement killed before or after its commit point: the old entries, the new ones
// exchanged in up to that point, and the journal a dead process left.
QString LayOutKilledReplacement(const QString& target, bool afterCommit) {
  // mine.jpg exists only in the old picture folder, so finding it later shows that the old folder,
  // not the new one, is back at Big.JPG.
  TempFolders::writeFile(target + "Big.JPG/1.jpg", "old picture");
  TempFolders::writeFile(target + "Big.JPG/mine.jpg", "the learner's own picture");
  TempFolders::writeFile(target + "Big.dic", "old dictionary");
  TempFolders::writeFile(target + "Big.abc", "old library");
  // The private folder is named as an Unpack temporary of DeadProcessId, so that a start sees a
  // temporary of a process no longer running.
  const QString privateName =
      TemporaryNameOfProcess(platform::PrivateFolderBaseName(), TemporaryKind::Unpack, testing_support::DeadProcessId());
  const QString privateFolder = target + privateName + "/";
  TempFolders::writeFile(privateFolder + "files/Big.JPG/1.jpg", "new picture");
  TempFolders::writeFile(privateFolder + "files/Big.dic", "new dictionary");
  TempFolders::writeFile(privateFolder + "files/Big.abc", "new library");
  // The pid is read back from the private folder's own name, so the Keep names recorded below
  // carry the same pid as the folder they belong to.
  const long long pid = platform::ParseTemporaryName(privateName)->pid;
  // Entries start empty and are filled in kSet order, the same order the exchanges below follow.
  platform::ReplaceJournal journal{"Big", {}, {}};
  for (const char* name : kSet) {
    const QByteArray old = QFile::encodeName(target + name);
    const QByteArray fresh = QFile::encodeName(privateFolder + "files/" + name);
    // Each entry is recorded before any exchange, so it holds the identity and print each side had
    // at the moment of the kill. The old identity is stored as returned, while the fresh one is
    // dereferenced, so every new entry must already exist here.
    journal.entries.push_back({name, QString("files/") + name, TemporaryNameOfProcess(name, TemporaryKind::Keep, pid),
                               platform::IdentityOf(old), *platform::IdentityOf(fresh), platform::PrintOf(old),
                               platform::PrintOf(fresh)});
  }
  // The journal lands in the private folder before anything moves, so even a kill before the first
  // exchange leaves a journal describing the whole set.
  TempFolders::writeFile(privateFolder + platform::ReplaceJournalName(), platform::JournalText(journal));
  for (const char* name : kSet) {
    // Before the commit the loop stops at the library. For example, with afterCommit false,
    // Big.JPG and Big.dic are exchanged while Big.abc still holds "old library". With afterCommit
    // true, all three are exchanged and the private folder holds every old entry.
    if (QByteArray(name) == "Big.abc" && !afterCommit) break;
    const QByteArray old = QFile::encodeName(target + name);
    const QByteArray fresh = QFile::encodeName(privateFolder + "files/" + name);
    // RENAME_EXCHANGE swaps the two names in one step, so neither name is ever missing. The old
    // entry ends up under files/ in the private folder, and the new one ends up at the visible
    // name.
    EXPECT_EQ(::renameat2(AT_FDCWD, fresh.constData(), AT_FDCWD, old.constData(), RENAME_EXCHANGE), 0);
  }
  return privateFolder;
}

// Whether a file of that name and content is in the folder under a path with no hidden part.
bool VisibleSomewhere(const QMap<QString, QByteArray>& snapshot, const QString& name, const QByteArray& content) {
  // A snapshot value is matched when it ends in a space followed by the content, the same test
  // every check in this file uses on snapshot values.
  for (auto entry = snapshot.begin(); entry != snapshot.end(); ++entry) {
    const QStringList parts = entry.key().split('/');
    // A path counts only when its last part is the name and none of its parts begins with a dot. A
    // copy kept under a hidden folder therefore does not count as visible.
    if (parts.last() == name && entry.value().endsWith(" " + content) &&
        std::none_of(parts.begin(), parts.end(), [](const QString& part) { return part.startsWith('.'); })) {
      return true;
    }
  }
  return false;
}

// A start's clean-up of the folder, as the program runs it: what it told.
platform::LeftVisible StartIn(const QString& target) {
  platform::LeftVisible told;
  // The predicate accepts every parsed temporary name, so each temporary in the folder is handed
  // to the clean-up. Anything the clean-up reports lands in `told`.
  platform::RemoveStaleTemporaryFiles({{target, [](const platform::TemporaryName&) { return true; }}}, &told);
  return told;
}

TEST(EntryRecovery, AnEntryThatNoLongerLooksAsRecordedIsTheLearnersAndIsNeverDeleted) {
  // Opening with Truncate writes into the existing entry instead of putting a new file at the
  // name.
  const auto write = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);  // the same file, written over
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
  };
  const auto nothing = [](const QString&, const QString&) {};
  // Worked case three: the learner edits the exchanged Big.dic. The library had not moved, so the
  // set goes back to the old one. The learner's file keeps Big.dic, and the old dictionary has to
  // come back under the numbered name Big (2).dic.
  const Change changes[] = {
      {"nothing, before the commit", false, nothing, {"mine.jpg=the learner's own picture", "Big.abc=old library"}, false},
      {"nothing, after the commit", true, nothing, {"Big.abc=new library", "Big.dic=new dictionary"}, false},
      {"the new dictionary edited in place, before the commit", false,
       [&](const QString& target, const QString&) { write(target + "Big.dic", "the learner's words"); },
       {"Big.dic=the learner's words", "Big (2).dic=old dictionary", "mine.jpg=the learner's own picture"}, true},
      {"a new picture rewritten with the same size, before the commit", false,
       [&](const QString& target, const QString&) { write(target + "Big.JPG/1.jpg", "NEW PICTURE"); },
       {"1.jpg=NEW PICTURE", "mine.jpg=the learner's own picture"}, true},
      {"a picture taken out of the new folder, before the commit", false,
       [](const QString& target, const QString&) {
         ASSERT_TRUE(QFile::rename(target + "Big.JPG/1.jpg", target + "taken.jpg"));
       },
       {"taken.jpg=new picture", "mine.jpg=the learner's own picture"}, true},
      {"the old dictionary in the private folder edited, after the commit", true,
       [&](const QString&, const QString& privateFolder) { write(privateFolder + "files/Big.dic", "kept words"); },
       {"Big (2).dic=kept words", "Big.dic=new dictionary"}, true},
      {"the old pictures given one more, after the commit", true,
       [](const QString&, const QString& privateFolder) {
         TempFolders::writeFile(privateFolder + "files/Big.JPG/later.jpg", "a later picture");
       },
       {"later.jpg=a later picture", "mine.jpg=the learner's own picture", "Big.abc=new library"}, true},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    TempFolders folders;
    const QString target = folders.libraryFolder();
    // Every scenario gets fresh folders, so nothing left by one case can be seen by the next.
    const QString privateFolder = LayOutKilledReplacement(target, change.afterCommit);
    change.make(target, privateFolder);

    const platform::LeftVisible told = StartIn(target);
    const QMap<QString, QByteArray> after = FolderSnapshot(target);
    for (const QString& learners : change.learners) {
      const QString name = learners.section('=', 0, 0);
      const QByteArray content = learners.section('=', 1).toUtf8();
      // A name that is itself a key of the snapshot is checked there. Otherwise any visible file
      // of that name anywhere in the folder will do, as with mine.jpg inside Big.JPG.
      const bool kept = after.contains(name) ? after.value(name).endsWith(" " + content) : VisibleSomewhere(after, name, content);
      EXPECT_TRUE(kept) << name.toStdString() << " is gone:\n" << testing_support::SnapshotDifference({}, after);
    }
    // Compares whether anything was told with the case's `told` flag; on a mismatch it prints
    // every message.
    EXPECT_EQ(!told.empty(), change.told) << told.all().join('\n').toStdString();
    // No path at any depth may be hidden once the start has run, neither at the top of the folder
    // nor under a subfolder.
    for (const QString& path : after.keys()) EXPECT_FALSE(path.startsWith('.') || path.contains("/.")) << path.toStdString();
    // A second start changes nothing and says nothing.
    const platform::LeftVisible again = StartIn(target);
    EXPECT_TRUE(again.empty());
    // An empty difference between the two snapshots means the second start moved, removed and
    // created nothing.
    EXPECT_EQ(testing_support::SnapshotDifference(after, FolderSnapshot(target)), "");
  }
}

// Each case refuses one step of the recovery, either through the move-call seam or through a
// read-only library folder. Two starts must each report the private folder with that cause while
// losing nothing. A third start, no longer refused, must finish the recovery.
TEST(EntryRecovery, ARecoveryTheFileSystemRefusesIsToldWithItsCauseAtEveryStartUntilOneFinishesIt) {
  struct Case {
    const char* what;
    bool afterCommit;
    std::optional<platform::MoveCall> refused;  // none: the library folder is made read-only
    bool exchange;  // false: a file system without the atomic exchange, whose steps need renames
    int error;
  };
  const Case cases[] = {
      {"a file's removal, before the commit", false, platform::MoveCall::Unlink, true, EIO},
      {"a folder's removal, after the commit", true, platform::MoveCall::RemoveFolder, true, EIO},
      {"the journal's removal", false, platform::MoveCall::RemoveJournal, true, EIO},
      {"a rename where the exchange is missing", false, platform::MoveCall::Rename, false, EIO},
      {"a read-only library folder, before the commit", false, std::nullopt, true, EACCES},
      {"a read-only library folder, after the commit", true, std::nullopt, true, EACCES},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    TempFolders folders;
    const QString target = folders.libraryFolder();
    const QString privateFolder = LayOutKilledReplacement(target, test.afterCommit);
    bool refusing = true;
    platform::SetMoveCallSeamForTesting([&](platform::MoveCall call) {
      // A call is refused while `refusing` is set and it is the case's refused call. When
      // `refused` is empty the comparison never matches, so only the read-only folder refuses.
      // Without `exchange`, Exchange is refused on every start, including the final one, which
      // must therefore manage with renames.
      return !(refusing && call == test.refused) && (test.exchange || call != platform::MoveCall::Exchange);
    });
    for (int start = 0; start < 2; ++start) {
      platform::LeftVisible told;
      {
        std::optional<testing_support::ScopedReadOnlyFolder> readOnly;
        // The read-only folder lives only across the start, so the snapshot below and the next
        // start see the folder writable again.
        if (!test.refused) readOnly.emplace(target);
        told = StartIn(target);
      }
      // The report must be exactly one line: the private folder's path without its trailing slash,
      // then the cause's strerror text in parentheses.
      EXPECT_EQ(told.unsettled, QStringList{privateFolder.chopped(1) + " (" + strerror(test.error) + ")"});
      // Nothing of the set the recovery settles to is lost.
      const QMap<QString, QByteArray> now = FolderSnapshot(target);
      // The set the recovery settles to depends only on the commit point: the new set after it,
      // the old set including mine.jpg before it.
      const QStringList kept = test.afterCommit
                                   ? QStringList{"new picture", "new dictionary", "new library"}
                                   : QStringList{"old picture", "the learner's own picture", "old dictionary", "old library"};
      for (const QString& content : kept) {
        EXPECT_TRUE(std::any_of(now.begin(), now.end(), [&](const QByteArray& v) { return v.endsWith(" " + content.toUtf8()); }))
            << content.toStdString() << " is gone:\n" << testing_support::SnapshotDifference({}, now);
      }
    }
    // Only the case's own refusal is lifted here; a missing exchange stays missing.
    refusing = false;
    const platform::LeftVisible told = StartIn(target);
    // The seam is cleared right after the start, before the checks, so a failing check cannot
    // leave it set for later tests.
    platform::SetMoveCallSeamForTesting({});
    EXPECT_TRUE(told.empty()) << told.all().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(privateFolder));
    EXPECT_EQ(TempFolders::readFile(target + "Big.abc"), test.afterCommit ? "new library" : "old library");
    // After the commit the old picture folder, and mine.jpg with it, is expected to be gone, so
    // the read must come back empty.
    EXPECT_EQ(TempFolders::readFile(target + "Big.JPG/mine.jpg"), test.afterCommit ? QByteArray() : "the learner's own picture");
  }
}

// A Keep temporary of a dead process, with no private folder or journal, stands for an old entry
// set aside. A read-only folder keeps it from moving back to Big.abc on two starts, and each start
// reports it with EACCES. The third start must return it.
TEST(EntryRecovery, AnOldEntryKeptAsideThatCannotGoBackIsToldWithTheCauseUntilItDoes) {
  TempFolders folders;
  const QString target = folders.libraryFolder();
  const QString kept = target + TemporaryNameOfProcess("Big.abc", TemporaryKind::Keep, testing_support::DeadProcessId());
  TempFolders::writeFile(kept, "old library");
  for (int start = 0; start < 2; ++start) {
    platform::LeftVisible told;
    {
      const testing_support::ScopedReadOnlyFolder readOnly(target);
      told = StartIn(target);
    }
    EXPECT_EQ(told.all(), QStringList{kept + " (" + strerror(EACCES) + ")"});
    EXPECT_EQ(TempFolders::readFile(kept), "old library");
  }
  const platform::LeftVisible told = StartIn(target);
  EXPECT_TRUE(told.empty()) << told.all().join('\n').toStdString();
  EXPECT_EQ(TempFolders::readFile(target + "Big.abc"), "old library");
  EXPECT_FALSE(QFileInfo::exists(kept));
}

// Each case asks MoveToVisibleName for a long name, one, two or three times, and checks each
// result's byte length, whole characters, number and extension.
TEST(EntryRecovery, AVisibleNameFitsIn255BytesCutAtAWholeCharacterWithItsExtensionKept) {
  struct Case {
    const char* what;
    QString name;
    int taken;  // visible names already there: the number goes up
  };
  // é takes two bytes in UTF-8; the next line's character takes three.
  const QString e = QString::fromUtf8("\u00e9");  // two bytes
  const QString word = QString::fromUtf8("\u8a9e");  // three bytes
  const Case cases[] = {
      {"250 bytes", QString(123, e.at(0)) + ".JPG", 0},
      {"252 bytes", QString(124, e.at(0)) + ".JPG", 0},
      {"254 bytes, three-byte characters", QString(83, word.at(0)) + "x.JPG", 1},
      {"255 bytes", QString(125, e.at(0)) + "x.JPG", 0},
      {"255 bytes, number 3", QString(125, e.at(0)) + "x.JPG", 1},
      {"255 bytes without an extension", QString(85, word.at(0)), 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_LE(test.name.toUtf8().size(), 255);
    TempFolders folders;
    const QString folder = folders.libraryFolder();
    const QString from = TempFolders::writeFile(folder + ".hidden", "content");
    QString previous;
    // Round zero expects " (2)", and each later round the next number, because the names moved
    // earlier still occupy the folder.
    for (int number = 0; number <= test.taken; ++number) {
      const QString visible = platform::MoveToVisibleName(from, folder, test.name);
      ASSERT_FALSE(visible.isEmpty());
      const QString name = QFileInfo(visible).fileName();
      EXPECT_LE(name.toUtf8().size(), 255);
      EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);  // whole characters
      const qsizetype dot = test.name.lastIndexOf('.');
      // The extension is taken from the last dot, but only when that dot is not the first
      // character; the last case, with no dot, keeps nothing.
      const QString rest = dot > 0 ? test.name.mid(dot) : QString();
      EXPECT_TRUE(name.endsWith(QString(" (%1)").arg(number + 2) + rest)) << name.toStdString();
      // The part before the last " (" has to be a prefix of the asked name, so any cut comes off
      // the end of the stem and never off the extension.
      EXPECT_TRUE(test.name.startsWith(name.left(name.lastIndexOf(" ("))));
      EXPECT_EQ(TempFolders::readFile(visible), "content");
      EXPECT_NE(visible, previous);
      previous = visible;
      // The move took the hidden file away, so it is written again to give the next round
      // something to move.
      if (number < test.taken) TempFolders::writeFile(from, "content");
    }
  }
}

}  // namespace
