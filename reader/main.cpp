// The reader: reads one page or unpacks one archive that came from a server, in a process of its
// own that bounds itself (confinement.h) before it reads a byte, and answers the program over its
// standard output (reader_channel.h). Its first line on its error output tells the program what
// bounds its writes. Started by the program (platform/reader/reader_process.h).

#include "platform/archive/archive_mode_arguments.h"
#include "platform/reader/reader_wire.h"
#include "reader/archive_mode.h"
#include "reader/confinement.h"
#include "reader/reader_channel.h"

#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

#include <unistd.h>

namespace {

using platform::reader::ReaderMode;

// The files an archive run reads: the archive (its pipe carries nothing).
QStringList ArchiveInputs(const QStringList& arguments) {
  const std::optional<platform::ArchiveModeArguments> request = platform::ReadArchiveModeArguments(arguments);
  return request ? QStringList{request->archivePath} : QStringList();
}

struct Mode {
  ReaderMode mode;
  void (*prepare)();  // loads what the mode needs before the confinement closes the doors
  QStringList (*inputs)(const QStringList&);  // the files it reads besides its input pipe
  int (*run)(const QStringList&, reader::ReaderChannel&);
};
constexpr Mode kModes[] = {
    {ReaderMode::Page, nullptr, nullptr, reader::RunPageMode},
    {ReaderMode::Archive, reader::PrepareArchiveMode, ArchiveInputs, reader::RunArchiveMode},
};

[[noreturn]] void OutOfMemory() { ::_exit(platform::reader::kExitOutOfMemory); }

// An allocation that fails, in new or in a library that throws for it, is the memory limit.
[[noreturn]] void Terminate() {
  try {
    if (std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  } catch (...) {
  }
  std::abort();
}

[[noreturn]] void Refuse(const QString& why) {
  std::fprintf(stderr, "lexorn2-reader: %s\n", why.toLocal8Bit().constData());
  ::_exit(platform::reader::kExitCannotConfine);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(OutOfMemory);
  std::set_terminate(Terminate);
  std::signal(SIGPIPE, SIG_IGN);  // a program that has gone is a write error, not a death
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
  const std::optional<platform::reader::ReaderInvocation> invocation = platform::reader::ParseReaderArguments(arguments);
  if (!invocation) Refuse(QStringLiteral("not a command line of the program"));
  for (const Mode& mode : kModes) {
    if (mode.mode != invocation->mode) continue;
    if (mode.prepare != nullptr) mode.prepare();
    const reader::ConfinementPlaces places{
        invocation->writableFolder, mode.inputs != nullptr ? mode.inputs(invocation->arguments) : QStringList()};
    const reader::ConfinementResult confinement = reader::Confine(invocation->limits, places);
    if (!confinement.confined) Refuse(confinement.failure);
    std::fputs(reader::WriteBoundLine(confinement).constData(), stderr);  // for the program
    reader::ReaderChannel channel(STDOUT_FILENO);
    return mode.run(invocation->arguments, channel);
  }
  Refuse(QStringLiteral("no such mode"));
}
