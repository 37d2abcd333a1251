// Reading and replacing a file that another program writes at the same time: a read counts as
// whole only when nothing changed the file across it and for a moment after its last write, and a
// replace checks once more right before its swap, leaving someone else's change in place, also
// one that comes in between that check and the swap. The kernel's read lease tells whether any
// program has the file open for writing, and says "unknown" where it cannot tell.
#include "platform/files/checked_replace.h"
#include "platform/files/read_lease.h"
#include "platform/files/safe_read.h"

#include "tests/support/bindfs_mount.h"
#include "tests/support/folder_on_file_system.h"
#include "tests/support/skip_log.h"
#include "tests/support/temp_folders.h"
#include "tests/support/writer_waiting_for_lease.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using testing_support::TempFolders;
using testing_support::WriterWaitingForLease;

// Both the access and the modification time are set to now minus `age`, in whole seconds, to make
// a file look long untouched.
void SetAge(const QString& path, std::chrono::seconds age) {
  const struct timespec past[2] = {{::time(nullptr) - age.count(), 0}, {::time(nullptr) - age.count(), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), past, 0), 0);
}

// The write's result is not checked; a failed open stops the helper.
void Append(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  file.write(bytes);
}

// One way a file can change around a read, and the status StreamRegularFile must return for it.
struct StreamCase {
  const char* what;
  std::function<void(const QString& path)> before;   // done to the file before the read
  // Done once, at the first block the read receives; a writer that keeps on is left in `writer`.
  std::function<void(const QString& path, std::jthread& writer)> during;
  // The quiet period passed to the read: how long after the file's last write it must stay
  // unchanged.
  std::chrono::milliseconds quiet;
  // When set, the block callback returns false at the first block to stop the read.
  bool stopAtFirstBlock;
  platform::StreamStatus status;
};

TEST(FileWrittenElsewhere, AReadIsWholeOnlyWhenNothingWritesTheFileAcrossItOrJustBefore) {
  const auto old = [](const QString& path) { SetAge(path, 60s); };
  const auto nothing = [](const QString&) {};
  const auto idle = [](const QString&, std::jthread&) {};
  const StreamCase cases[] = {
      {"left alone for a minute", old, idle, 200ms, false, platform::StreamStatus::Whole},
      {"written just now, then left alone", nothing, idle, 200ms, false, platform::StreamStatus::Whole},
      {"written just now, no quiet period asked", nothing, idle, 0ms, false, platform::StreamStatus::Whole},
      {"grows while it is read", old, [](const QString& p, std::jthread&) { Append(p, "more"); }, 0ms, false,
       platform::StreamStatus::Changing},
      {"replaced while it is read", old,
       [](const QString& p, std::jthread&) {
         TempFolders::writeFile(p + ".new", "other");
         ::rename(QFile::encodeName(p + ".new").constData(), QFile::encodeName(p).constData());
       },
       0ms, false, platform::StreamStatus::Changing},
      {"written again in the quiet period", nothing,
       [](const QString& p, std::jthread& writer) {
         // The writer waits 60 ms, inside the 200 ms quiet period, and then appends, so the read
         // has to see it as Changing.
         writer = std::jthread([p] {
           std::this_thread::sleep_for(60ms);
           Append(p, "step");
         });
       },
       200ms, false, platform::StreamStatus::Changing},
      {"stopped by the reader", old, idle, 200ms, true, platform::StreamStatus::Stopped},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolders folders;
    // 200,000 bytes is large enough that the stop case relies on the read arriving in more than
    // one block.
    const QString path = TempFolders::writeFile(folders.libraryFolder() + "Words.abc", QByteArray(200'000, 'w'));
    c.before(path);
    QByteArray got;
    bool first = true;
    // Declared after `folders`, so at the end of each round the jthread is destroyed first,
    // joining any writer before the folder is removed.
    std::jthread writer;
    platform::FileVersion version;
    const auto start = std::chrono::steady_clock::now();
    const platform::StreamStatus status = platform::StreamRegularFile(
        path,
        [&](QByteArrayView block) {
          got += block;
          // `during` runs only once, at the first block, so the change always falls in the middle
          // of the read.
          if (first) c.during(path, writer);
          first = false;
          return !c.stopAtFirstBlock;
        },
        c.quiet, &version);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(status, c.status);
    if (status == platform::StreamStatus::Whole) {
      EXPECT_EQ(got, QByteArray(200'000, 'w'));
      // A whole read must report the version the file still has afterwards.
      EXPECT_EQ(platform::VersionOfFile(path), version);
      // For a 200 ms quiet period, the read must finish within 350 ms: it waits out the period
      // once and does not retry.
      EXPECT_LT(took, c.quiet + 150ms) << "waits out the quiet period, no more";
    }
    if (c.stopAtFirstBlock) {
      EXPECT_LT(got.size(), 200'000) << "the rest is not read";
    }
  }
}

// The pause is injected, so a pause cut short can be imitated. A quiet period only counts once the
// whole asked time has been waited.
TEST(FileWrittenElsewhere, AQuietPeriodThePauseCutShortNeverCountsAsQuiet) {
  // The pause a window thread passes returns at once once the program is asked to end.
  struct PauseCase {
    const char* what;
    double share;  // of the asked time the pause really waits
    platform::StreamStatus status;
  };
  const PauseCase cases[] = {
      {"returns at once", 0.0, platform::StreamStatus::Changing},
      {"returns halfway", 0.5, platform::StreamStatus::Changing},
      {"waits the whole time", 1.0, platform::StreamStatus::Whole},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolders folders;
    const QString path = TempFolders::writeFile(folders.libraryFolder() + "Words.abc", QByteArray(20'000, 'w'));
    SetAge(path, 60s);
    const platform::Pause pause = [&c](std::chrono::nanoseconds time) {
      std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::nanoseconds>(time * c.share));
    };
    const platform::StreamStatus status =
        platform::StreamRegularFile(path, [](QByteArrayView) { return true; }, 200ms, nullptr, pause);
    EXPECT_EQ(status, c.status);
  }
}

// Each kind of entry that is not a regular file must be classified by KindOfEntry, reported by the
// read as Missing, and given no version. Opening a fifo for reading blocks until a writer appears,
// and /dev/zero never ends.
TEST(FileWrittenElsewhere, ANonRegularFileIsNeverOpened) {
  const TempFolders folders;
  const QString fifo = folders.libraryFolder() + "Pipe.abc";
  QDir().mkpath(folders.libraryFolder());
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const std::pair<QString, platform::EntryKind> kinds[] = {
      {fifo, platform::EntryKind::Fifo},
      {folders.libraryFolder(), platform::EntryKind::Folder},
      {"/dev/zero", platform::EntryKind::CharacterDevice},
      {folders.libraryFolder() + "None.abc", platform::EntryKind::Missing},
  };
  for (const auto& [path, kind] : kinds) {
    EXPECT_EQ(platform::KindOfEntry(path), kind) << path.toStdString();
    const platform::StreamStatus status = platform::StreamRegularFile(path, [](QByteArrayView) { return true; }, 200ms);
    EXPECT_EQ(status, platform::StreamStatus::Missing) << path.toStdString();
    EXPECT_FALSE(platform::VersionOfFile(path));
  }
}

QStringList FilesIn(const QString& folder) {
  // Hidden and system entries are listed too, so a leftover temporary beside the file cannot go
  // unseen.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The replace goes through a symbolic link. The test counts its checks, looks for the temporary
// beside the file during the check, and afterwards checks content, permissions, leftovers and the
// link.
TEST(FileWrittenElsewhere, AReplaceLeavesAChangeMadeBeforeItsRenameInPlace) {
  struct ReplaceCase {
    const char* what;
    bool outsideChange;  // another program replaces the file while the new content is being written
    platform::ReplaceResult result;
  };
  const ReplaceCase cases[] = {
      {"nobody else writes", false, platform::ReplaceResult::Replaced},
      {"someone replaces it meanwhile", true, platform::ReplaceResult::ChangedMeanwhile},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolders folders;
    const QString path = TempFolders::writeFile(folders.libraryFolder() + "Words.abc", "old");
    // Mode 0604 is set so that the permission check below can show the replacement kept it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    const QString link = folders.libraryFolder() + "Link.abc";
    ASSERT_TRUE(QFile::link(path, link));
    const std::optional<platform::FileVersion> read = platform::VersionOfFile(path);
    int checks = 0;
    platform::FileVersion written;
    const platform::ReplaceResult result = platform::ReplaceFileUnlessChanged(
        link, "new content",
        [&] {
          ++checks;
          // The new content is already on disk beside the file when the check runs.
          EXPECT_EQ(FilesIn(folders.libraryFolder()).size(), 3);
          // The check runs under the replace's lease: a writer opening the file would wait for
          // it, so the other program replaces the file by a rename.
          if (c.outsideChange) {
            EXPECT_EQ(::rename(QFile::encodeName(TempFolders::writeFile(path + ".new", "the other program's")).constData(),
                               QFile::encodeName(path).constData()),
                      0);
          }
          // The check reports whether the file still has the version read before the replace
          // began.
          return platform::VersionOfFile(path) == read;
        },
        &written);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(TempFolders::readFile(path), c.outsideChange ? "the other program's" : "new content");
    // Whichever way the replace went, the folder again holds only the link and the file.
    EXPECT_EQ(FilesIn(folders.libraryFolder()), (QStringList{"Link.abc", "Words.abc"})) << "nothing left behind";
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link is followed, not replaced";
    if (result == platform::ReplaceResult::Replaced) {
      // These flags spell out 0604; Qt's Owner and User flags both refer to the current user, who
      // owns the file here.
      EXPECT_EQ(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                              QFile::ReadOther);
      EXPECT_EQ(platform::VersionOfFile(path), written);
    }
  }
}

// Runs a change through the swap seam, in the moment after the last check and before the swap, on
// each available file system. A writer that waits for the lease keeps its append on the old
// content, and a rename keeps its file at the name.
TEST(FileWrittenElsewhere, AWriterOrARenameInTheSwapsLastMomentKeepsItsWorkAtTheName) {
  struct SwapCase {
    const char* where;
    const char* what;
    // Done in the moment between the last check and the swap; a writer is left in `writer`.
    std::function<void(const QString& path, std::unique_ptr<WriterWaitingForLease>& writer)> meanwhile;
    platform::ReplaceResult result;
    QByteArray content;  // the file's afterwards
  };
  const auto nothing = [](const QString&, std::unique_ptr<WriterWaitingForLease>&) {};
  // Its open waits for the replace's lease.
  const auto appender = [](const QString& path, std::unique_ptr<WriterWaitingForLease>& writer) {
    writer = std::make_unique<WriterWaitingForLease>(path, " and the writer's");
    EXPECT_TRUE(writer->waited());
  };
  const auto renamer = [](const QString& path, std::unique_ptr<WriterWaitingForLease>&) {
    ASSERT_EQ(::rename(QFile::encodeName(TempFolders::writeFile(path + ".new", "the renamer's")).constData(),
                       QFile::encodeName(path).constData()),
              0);
  };
  // The bindfs case only covers nobody coming in, where the replace has to fall back to a plain
  // rename.
  const SwapCase cases[] = {
      {"local", "nobody comes in", nothing, platform::ReplaceResult::Replaced, "new"},
      {"local", "a writer opens it", appender, platform::ReplaceResult::ChangedMeanwhile, "old and the writer's"},
      {"local", "a program renames its own file over it", renamer, platform::ReplaceResult::ChangedMeanwhile,
       "the renamer's"},
      {"tmpfs", "nobody comes in", nothing, platform::ReplaceResult::Replaced, "new"},
      {"tmpfs", "a writer opens it", appender, platform::ReplaceResult::ChangedMeanwhile, "old and the writer's"},
      {"bindfs", "nobody comes in (no exchange: a rename)", nothing, platform::ReplaceResult::Replaced, "new"},
  };
  QStringList lacking;
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(std::string(c.where) + ": " + c.what);
    const testing_support::FolderOnFileSystem place(c.where);
    // A file system this machine cannot provide is noted and its cases are skipped, so the
    // remaining ones still run. The skip is reported once at the end.
    if (!place.lacking().isEmpty()) {
      lacking << place.lacking();
      continue;
    }
    const QString path = TempFolders::writeFile(place.folder() + "Words.abc", "old");
    const std::optional<platform::FileVersion> read = platform::VersionOfFile(path);
    std::unique_ptr<WriterWaitingForLease> writer;
    // The seam captures this round's `writer`, so a writer started in the seam outlives the
    // replace call.
    platform::SetSwapSeamForTesting([&] { c.meanwhile(path, writer); });
    const platform::ReplaceResult result = platform::ReplaceFileUnlessChanged(
        path, "new", [&] { return platform::VersionOfFile(path) == read; });
    platform::SetSwapSeamForTesting({});
    // The writer is destroyed before the file is read, as the expected content already includes
    // its append.
    writer.reset();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(TempFolders::readFile(path), c.content);
    EXPECT_EQ(FilesIn(place.folder()), QStringList{"Words.abc"}) << "nothing left behind";
  }
  if (!lacking.isEmpty()) SKIP_AS_THE_MACHINE_LACKS(lacking.join("; ").toStdString());
}

// Runs `body` on a thread without CAP_LEASE, as in a program of an ordinary user: capabilities
// belong to a thread, so the rest of the test process keeps its own.
void WithoutLeaseCapability(const std::function<void()>& body) {
  // Capabilities are changed on a new thread that is joined before returning, so the caller's
  // thread keeps CAP_LEASE.
  std::thread([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
    ASSERT_EQ(::syscall(SYS_capget, &header, caps), 0);
    // Only the effective bit is cleared; the permitted and inheritable sets are written back as
    // read.
    caps[CAP_TO_INDEX(CAP_LEASE)].effective &= ~CAP_TO_MASK(CAP_LEASE);
    ASSERT_EQ(::syscall(SYS_capset, &header, caps), 0);
    body();
  }).join();
}

// Each case asks a new ReadLease for the file's writer state. The file may be open for writing by
// this process or handed to another owner, and the lease may be asked for without CAP_LEASE. Then
// a missing file and a FUSE mount are checked.
TEST(FileWrittenElsewhere, TheKernelTellsWhetherAnyProgramHasTheFileOpenForWriting) {
  struct LeaseCase {
    const char* what;
    bool openForWriting;     // by this very program
    bool ownedByAnother;     // another user's file
    bool withoutCapability;  // asked from a thread without CAP_LEASE
    platform::WriterState state;
  };
  const LeaseCase cases[] = {
      {"nobody has it open for writing", false, false, false, platform::WriterState::None},
      {"this very program has it open for writing", true, false, false, platform::WriterState::Writing},
      {"a reader without CAP_LEASE, its own file", false, false, true, platform::WriterState::None},
      {"a reader without CAP_LEASE, another user's file", false, true, true, platform::WriterState::Unknown},
  };
  for (const LeaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolders folders;
    const QString path = TempFolders::writeFile(folders.libraryFolder() + "Words.abc", "library");
    QFile writer(path);
    // The file is opened for appending only in the case that asks for it; otherwise the condition
    // is true at once.
    EXPECT_TRUE(!c.openForWriting || writer.open(QIODevice::Append));
    // Changing the owner needs privilege, so this case expects the test to run with it.
    EXPECT_TRUE(!c.ownedByAnother || ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
    std::optional<platform::WriterState> state;
    const auto ask = [&] { state = platform::ReadLease(path).state(); };
    // Taking a lease on a file one does not own needs CAP_LEASE. Without it, a reader of its own
    // file still gets None, but another user's file yields Unknown.
    c.withoutCapability ? WithoutLeaseCapability(ask) : ask();
    EXPECT_EQ(state, c.state);
  }
  const TempFolders folders;
  EXPECT_EQ(platform::ReadLease(folders.libraryFolder() + "None.abc").state(), platform::WriterState::Missing);
  const QString source = folders.libraryFolder();
  TempFolders::writeFile(source + "Words.abc", "library");
  const testing_support::BindfsMount mount(source);
  // Without a bindfs mount the rest is skipped and reported as lacking.
  if (!mount.error().isEmpty()) SKIP_AS_THE_MACHINE_LACKS("a bindfs mount: " << mount.error().toStdString());
  EXPECT_EQ(platform::ReadLease(mount.folder() + "Words.abc").state(), platform::WriterState::Unknown)
      << "on FUSE a writer behind the mount is unseen";
}

// A lease is held while another thread changes the file. After 150 ms the test checks whether the
// lease still holds for the file's current version and whether the thread has finished.
TEST(FileWrittenElsewhere, AGrantedLeaseHoldsOnlyWhileNoWriterComesInAndKeepsWritersWaiting) {
  struct HoldCase {
    const char* what;
    std::function<void(const QString& path)> meanwhile;  // done by another thread while the lease is held
    bool holds;
    bool waits;  // the other thread waits until the lease is given back
  };
  const HoldCase cases[] = {
      {"left alone", [](const QString&) {}, true, false},
      {"opened for writing", [](const QString& p) { QFile(p).open(QIODevice::Append); }, false, true},
      {"truncated", [](const QString& p) { ::truncate(QFile::encodeName(p).constData(), 0); }, false, true},
      {"replaced by a rename",
       [](const QString& p) { ::rename(QFile::encodeName(TempFolders::writeFile(p + ".new", "new")).constData(),
                                       QFile::encodeName(p).constData()); },
       false, false},
  };
  for (const HoldCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolders folders;
    const QString path = TempFolders::writeFile(folders.libraryFolder() + "Words.abc", "library");
    platform::ReadLease lease(path);
    ASSERT_EQ(lease.state(), platform::WriterState::None);
    std::atomic<bool> done{false};
    // Declared after `lease`, so it is joined before the lease is destroyed. A thread still
    // waiting would block that join unless release() had come first.
    std::jthread other([&] {
      c.meanwhile(path);
      done = true;
    });
    // 150 ms gives the other thread time to finish, or to be seen still blocked on the lease.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(lease.holdsFor(*platform::VersionOfFile(path)), c.holds);
    EXPECT_EQ(done, !c.waits);
    lease.release();
  }
}

}  // namespace
