// The program's side of its reader, against stand-ins for a reader gone wrong: a stream that
// breaks the format (at its first byte, after a whole answer, by announcing an answer too large)
// ends the reader at once and grows the program by nothing of what it keeps writing; a reader
// ended by a signal is judged by who could have sent it.

#include "platform/reader/reader_process.h"
#include "platform/reader/reader_wire.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_folders.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using platform::reader::ReaderEnd;
using platform::reader::ReaderFrameReader;

constexpr qsizetype kBrokenStreamBytes = 32 * 1024 * 1024;
constexpr qsizetype kOneMegabyte = 1024 * 1024;

// A stand-in reader: a shell script that ignores its command line.
QString StandIn(const testing_support::TempFolders& folders, const char* name, const QByteArray& script) {
  const QString path = testing_support::TempFolders::writeFile(folders.programFolder() + name, "#!/bin/sh\n" + script);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

// Fed 32 MiB in the pieces a pipe gives, a stream that breaks is given up at its first broken
// byte: the reader holds no more than a frame head and the answer it announced within the bound.
TEST(ReaderFrames, ABrokenStreamIsGivenUpAtItsFirstBrokenByte) {
  const QByteArray junk(64 * 1024, '\0');
  const QByteArray answer = platform::reader::AnswerFrameHead(1000) + QByteArray(1000, 'a');
  const struct {
    const char* name;
    QByteArray start;
  } cases[] = {
      {"an unknown tag", {}},
      {"bytes after a whole answer", answer},
      {"an answer announced past the bound", platform::reader::AnswerFrameHead(kOneMegabyte + 1)},
  };
  for (const auto& c : cases) {
    ReaderFrameReader frames(kOneMegabyte);
    frames.take(c.start, {});
    qsizetype taken = 0;
    qsizetype largestHeld = 0;
    for (qsizetype fed = 0; fed < kBrokenStreamBytes; fed += junk.size()) {
      if (frames.take(junk, {})) taken += junk.size();
      largestHeld = std::max(largestHeld, frames.heldBytes());
    }
    EXPECT_TRUE(frames.broken()) << c.name;
    EXPECT_EQ(taken, 0) << c.name << ": the first piece breaks the stream";
    EXPECT_LT(largestHeld, kOneMegabyte) << c.name;
    EXPECT_FALSE(frames.answer()) << c.name;
  }
}

// The same through a real process that writes without end: killed at once, the program's memory
// untouched by what it wrote.
TEST(ReaderProcess, AReaderWhoseStreamBreaksIsKilledAtOnce) {
  testing_support::TempFolders folders;
  const struct {
    const char* name;
    QByteArray script;
  } cases[] = {
      {"junk from the first byte", "exec cat /dev/zero\n"},
      {"an endless stream after a whole answer", "printf 'A\\000\\000\\000\\000\\000\\000\\000\\000'\nexec cat /dev/zero\n"},
      {"an answer announced past the bound", "printf 'A\\377\\377\\377\\377\\377\\000\\000\\000'\nexec cat /dev/zero\n"},
  };
  for (const auto& c : cases) {
    platform::reader::ReaderRun run;
    run.program = StandIn(folders, "endless", c.script);
    run.limits.deadline = std::chrono::seconds(10);
    testing_support::ResetPeakResident();
    const double before = testing_support::ResidentMegabytes();
    QElapsedTimer clock;
    clock.start();
    const platform::reader::ReaderOutcome outcome = platform::reader::RunReader(run);
    EXPECT_EQ(outcome.end, ReaderEnd::BrokenStream) << c.name << ": " << outcome.detail.toStdString();
    EXPECT_LT(clock.elapsed(), 1000) << c.name;
    EXPECT_LT(testing_support::PeakResidentMegabytes() - before, 4.0) << c.name;
    EXPECT_TRUE(outcome.answer.isEmpty()) << c.name;
  }
}

// A signal the reader's own limits send is its limit; one only someone outside sends (the
// kernel's out-of-memory killer, a user's kill) is the system's; a fault is a crash.
TEST(ReaderProcess, AReaderEndedByASignalIsJudgedByWhoCouldHaveSentIt) {
  testing_support::TempFolders folders;
  const struct {
    int signal;
    ReaderEnd end;
  } cases[] = {
      {SIGKILL, ReaderEnd::EndedBySystem},
      {SIGTERM, ReaderEnd::EndedBySystem},
      {SIGXCPU, ReaderEnd::OutOfTime},
      {SIGSEGV, ReaderEnd::Crashed},
      {SIGXFSZ, ReaderEnd::Crashed},
  };
  for (const auto& c : cases) {
    platform::reader::ReaderRun run;
    run.program = StandIn(folders, "signalled", "kill -" + QByteArray::number(c.signal) + " $$\nsleep 5\n");
    const platform::reader::ReaderOutcome outcome = platform::reader::RunReader(run);
    EXPECT_EQ(outcome.end, c.end) << "signal " << c.signal << ": " << outcome.detail.toStdString();
  }
}

}  // namespace
