#include "reader/reader_main.h"

#include "platform/archive/archive_mode_arguments.h"
#include "reader/archive_mode.h"

#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>

#include <unistd.h>

namespace reader {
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
  QStringList (*inputs)(const QStringList&);  // the files it reads; none: it reads its input pipe
  int (*run)(const QStringList&, ReaderChannel&);
};
constexpr Mode kModes[] = {
    {ReaderMode::Page, nullptr, nullptr, RunPageMode},
    {ReaderMode::Archive, PrepareArchiveMode, ArchiveInputs, RunArchiveMode},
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

[[noreturn]] void Refuse(const QString& why, int status = platform::reader::kExitCannotConfine) {
  std::fprintf(stderr, "lexorn2-reader: %s\n", why.toLocal8Bit().constData());
  ::_exit(status);
}

}  // namespace

int RunMode(const platform::reader::ReaderInvocation& invocation, ReaderChannel& channel) {
  for (const Mode& mode : kModes) {
    if (mode.mode == invocation.mode) return mode.run(invocation.arguments, channel);
  }
  return 1;
}

int ReaderMain(int argc, char** argv, InPlaceOfTheMode standIn) {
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
    const bool readsPipe = mode.inputs == nullptr;
    const ConfinementPlaces places{mode.mode, invocation->writableFolder,
                                   readsPipe ? QStringList() : mode.inputs(invocation->arguments), readsPipe};
    const ConfinementResult confinement = Confine(invocation->limits, places);
    if (confinement.noFileBound) Refuse(confinement.failure, platform::reader::kExitNoFileBound);
    if (!confinement.confined) Refuse(confinement.failure);
    std::fputs(FileBoundLine(confinement).constData(), stderr);  // for the program
    ReaderChannel channel(STDOUT_FILENO);
    return standIn != nullptr ? standIn(*invocation, confinement, channel) : mode.run(invocation->arguments, channel);
  }
  Refuse(QStringLiteral("no such mode"));
}

}  // namespace reader
