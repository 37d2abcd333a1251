// The recovery of a replacement a dead process left (entry_swap.h).
#include "platform/files/entry_swap.h"

#include "platform/files/disk_sync.h"
#include "platform/files/entry_steps.h"
#include "platform/files/private_folder.h"

#include <QFile>
#include <QFileInfo>

namespace platform {
namespace {

using namespace entry_steps;

// The private folder's own name, made visible (without its leading dot).
RecoveryOutcome CannotFollow(const QString& privateFolder, RecoveryOutcome outcome) {
  outcome.result = Recovery::CannotFollow;
  const QString path = Folder(privateFolder).chopped(1);
  const QString name = QFileInfo(path).fileName();
  const QString folder = ParentFolder(privateFolder);
  const QString shown = name.startsWith(QLatin1Char('.')) ? name.mid(1) : name;
  QString visible = folder + shown;
  if (!RenameNew(QFile::encodeName(path), QFile::encodeName(visible))) visible = MoveToVisibleName(path, folder, shown);
  outcome.notPutBack << (visible.isEmpty() ? path : visible);
  return outcome;
}

}  // namespace

QStringList KeptNamesOfJournal(const QString& privateFolder, long long pid) {
  ReplaceJournal journal;
  return ReadJournal(privateFolder, pid, &journal) == JournalState::Whole ? KeptNames(journal) : QStringList();
}

RecoveryOutcome SettleDeadPrivateFolder(const QString& privateFolder, long long pid) {
  RecoveryOutcome outcome;
  ReplaceJournal journal;
  const JournalState state = ReadJournal(privateFolder, pid, &journal);
  if (state == JournalState::Damaged || !IsPrivateFolderLayout(QFile::encodeName(Folder(privateFolder).chopped(1)))) {
    return CannotFollow(privateFolder, outcome);
  }
  if (state == JournalState::Whole) {
    outcome.kept = KeptNames(journal);
    // Forward once the commit point's new entry has left the private folder, else back.
    const bool whole = CommitReached(privateFolder, journal) ? RollForwardAll(privateFolder, journal, outcome.notPutBack)
                                                             : RollBackAll(privateFolder, journal, outcome.notPutBack);
    if (!whole) {
      outcome.result = Recovery::Again;
      return outcome;
    }
    if (!OnlyOwnEntriesInside(privateFolder, journal)) return CannotFollow(privateFolder, outcome);
    SyncFolderToDisk(ParentFolder(privateFolder));
  }
  if (!CallRemove(QFile::encodeName(Folder(privateFolder).chopped(1)), true)) outcome.result = Recovery::Again;
  return outcome;
}

}  // namespace platform
