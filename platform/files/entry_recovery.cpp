// The recovery of a replacement a dead process left (entry_swap.h).
#include "platform/files/entry_swap.h"

#include "platform/files/entry_steps.h"
#include "platform/files/private_folder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <unistd.h>

namespace platform {
namespace {

using namespace entry_steps;

// Gives the private folder a visible name (its own without the leading dot) and adds it to `told`.
void MakeVisible(const QString& privateFolder, QStringList& told) {
  const QString path = Folder(privateFolder).chopped(1);
  const QString name = QFileInfo(path).fileName();
  const QString folder = ParentFolder(privateFolder);
  const QString shown = name.startsWith(QLatin1Char('.')) ? name.mid(1) : name;
  QString visible = folder + shown;
  if (!RenameNew(QFile::encodeName(path), QFile::encodeName(visible))) visible = MoveToVisibleName(path, folder, shown);
  told << (visible.isEmpty() ? path : visible);
}

RecoveryOutcome CannotFollow(const QString& privateFolder, RecoveryOutcome outcome, JournalState state) {
  outcome.result = Recovery::CannotFollow;
  MakeVisible(privateFolder, state == JournalState::Earlier ? outcome.left.earlier : outcome.left.unreadable);
  return outcome;
}

// Removes the private folder once the replacement's own entries are gone; one that still holds
// entries the replacement did not record is made visible instead. False when the file system
// refused a step.
bool RemoveEmptied(const QString& privateFolder, RecoveryOutcome& outcome) {
  const QString folder = Folder(privateFolder);
  for (const QString& sub : PreparedSubfolders()) {
    if (::rmdir(QFile::encodeName(folder + sub).constData()) != 0 && errno != ENOENT && errno != ENOTEMPTY &&
        errno != EEXIST) {
      return Noted(false);
    }
  }
  if (Allowed(MoveCall::RemoveFolder, EIO) && ::rmdir(QFile::encodeName(folder.chopped(1)).constData()) == 0) return true;
  if (errno != ENOTEMPTY && errno != EEXIST) return Noted(false);
  MakeVisible(privateFolder, outcome.left.unrecorded);
  return true;
}

}  // namespace

bool LeftVisible::empty() const { return all().isEmpty(); }

void LeftVisible::append(const LeftVisible& more) {
  nameTaken << more.nameTaken;
  changed << more.changed;
  unrecorded << more.unrecorded;
  unreadable << more.unreadable;
  earlier << more.earlier;
  unsettled << more.unsettled;
}

QStringList LeftVisible::all() const { return nameTaken + changed + unrecorded + unreadable + earlier + unsettled; }

QStringList KeptNamesOfJournal(const QString& privateFolder, long long pid) {
  ReplaceJournal journal;
  return ReadJournal(privateFolder, pid, &journal) == JournalState::Whole ? KeptNames(journal) : QStringList();
}

RecoveryOutcome SettleDeadPrivateFolder(const QString& privateFolder, long long pid, const AfterCommit& afterCommit) {
  RecoveryOutcome outcome;
  ReplaceJournal journal;
  const JournalState state = ReadJournal(privateFolder, pid, &journal);
  if (state == JournalState::Damaged || state == JournalState::Earlier ||
      !IsPrivateFolderLayout(QFile::encodeName(Folder(privateFolder).chopped(1)))) {
    return CannotFollow(privateFolder, outcome, state);
  }
  ClearRefusal();
  // Told at every start until a start finishes it: the learner may free the disk or mend it.
  const auto again = [&outcome, &privateFolder] {
    outcome.result = Recovery::Again;
    outcome.left.unsettled << WithCause(Folder(privateFolder).chopped(1), FirstRefusal());
    return outcome;
  };
  if (state == JournalState::Whole) {
    outcome.kept = KeptNames(journal);
    // Forward once the commit point's new entry has left the private folder, else back.
    const bool whole = CommitReached(privateFolder, journal) ? RollForwardAll(privateFolder, journal, outcome.left)
                                                             : RollBackAll(privateFolder, journal, outcome.left);
    if (!whole || !RemoveOwnEntriesInside(privateFolder, journal, outcome.left)) return again();
    // What follows the commit point is done before the journal that names it goes.
    if (afterCommit && !journal.afterCommit.isEmpty() && CommitInPlace(privateFolder, journal) &&
        !afterCommit(ParentFolder(privateFolder), journal.afterCommit)) {
      return again();
    }
    if (!RemoveJournal(privateFolder)) return again();
  } else {
    // Nothing moved: what the download fetched or unpacked never stood at a name of the learner's.
    for (const QString& sub : PreparedSubfolders()) {
      if (!CallRemove(QFile::encodeName(Folder(privateFolder) + sub), true)) return again();
    }
    ::unlink(QFile::encodeName(Folder(privateFolder) + UnwrittenJournalName()).constData());
  }
  if (!RemoveEmptied(privateFolder, outcome)) return again();
  return outcome;
}

}  // namespace platform
