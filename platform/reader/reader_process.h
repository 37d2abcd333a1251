#pragma once
// Running the reader: the program's own helper program ("lexorn2-reader", beside the running
// program in the program folder) that parses or unpacks what came from a server in a process of
// its own. The reader is started in a session of its own (no controlling terminal) with an empty
// environment and no descriptor but its pipes, and bounds itself before it reads a byte (memory,
// CPU time, file size, open files, no core file; no capability; only the system calls its mode
// needs, those acting on a process acting on itself only; reads only its input and writes only
// inside the one folder it was given, through Landlock or else a private root in a namespace of
// its own), so whatever a page or an archive makes the parsing library do, the program itself
// never crashes, freezes or grows, and nothing of the learner's but that input is read. Where the
// system offers neither file bound the reader reads nothing, and the run ends as NoFileBound.
//
// RunReader starts the reader, hands it its input, and waits without blocking the program's event
// loop: windows keep painting, `onProgress` hears what the reader reports, and `cancelled` is
// asked at least every 100 ms. The reader is killed on Cancel, when the wall-clock deadline
// passes, when the program is ending, and the moment its output breaks the frame format: nothing
// more of it is read then, so no reader can make the program hold more than its largest answer.
// A killed reader is reaped in the background: ending it never holds the window thread. Only a
// complete answer counts: a reader that was killed, crashed or ended without one is a refusal
// whose cause the outcome names.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform::reader {

// What the reader is asked to do; each mode is one command word on its command line.
enum class ReaderMode {
  Page,     // parse one HTML page (its bytes on the reader's input) into the element list
  Archive,  // unpack one zip archive into the writable folder
};

// The bounds the reader puts on itself, and the program's deadline for it.
struct ReaderLimits {
  std::int64_t memoryBytes = std::int64_t{512} << 20;  // address space (relaxed in sanitizer builds)
  int cpuSeconds = 5;
  std::int64_t fileBytes = 0;  // the largest file it may write; 0: none
  int openFiles = 32;
  std::chrono::milliseconds deadline{std::chrono::seconds(10)};
};

struct ReaderRun {
  ReaderMode mode = ReaderMode::Page;
  // The largest answer taken: what the largest input the mode accepts can make. A reader that
  // announces more is killed.
  std::int64_t maxAnswerBytes = 64 * 1024;
  QStringList arguments;   // the mode's own arguments, after the mode word
  QByteArray input;        // written to the reader's standard input, then closed
  QString writableFolder;  // the only folder it may write into (empty: none)
  ReaderLimits limits;
  // The reader's reports: work done so far and the total it expects (0 while unknown).
  std::function<void(std::int64_t done, std::int64_t total)> onProgress;
  // Asked while waiting; true kills the reader and ends the run as Cancelled.
  std::function<bool()> cancelled;
  // The program run as the reader; empty: the reader beside the program (ReaderProgramPath). Tests
  // put a reader gone wrong in its place.
  QString program;
};

// How a run ended.
enum class ReaderEnd {
  Answered,      // the reader ended normally with a complete answer (which may be a refusal of its own)
  OutOfMemory,   // it met its memory limit
  OutOfTime,     // it used up its CPU time
  Deadline,      // the wall-clock deadline passed; it was killed
  Cancelled,     // the caller cancelled, or the program is ending; it was killed
  EndedBySystem, // a signal the program did not send ended it (the kernel's out-of-memory killer, kill)
  Crashed,       // it died of another signal (a fault, an abort, the file size limit)
  BrokenStream,  // its output broke the frame format or announced too large an answer; it was killed
  NoAnswer,      // it ended without a complete answer
  CannotStart,   // the reader program is missing or could not be started
  NoFileBound,   // the system offers neither Landlock nor user namespaces: the reader read nothing
};

struct ReaderOutcome {
  ReaderEnd end = ReaderEnd::CannotStart;
  QByteArray answer;  // the reader's answer (Answered only)
  QString detail;     // for the log and tests: exit status or signal (the reader's last words go to the log)
  bool answered() const { return end == ReaderEnd::Answered; }
};

// Runs the reader once, as described above.
ReaderOutcome RunReader(const ReaderRun& run);

// The reader program's full path: beside the running program.
QString ReaderProgramPath();

}  // namespace platform::reader
