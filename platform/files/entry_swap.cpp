#include "platform/files/entry_swap.h"

#include "platform/files/disk_sync.h"
#include "platform/files/entry_identity.h"
#include "platform/files/entry_steps.h"
#include "platform/files/own_temporary_names.h"
#include "platform/files/owner_lock.h"
#include "platform/files/replace_journal.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace platform {
namespace {

using namespace entry_steps;

void SetReason(QString* reason, const QString& text) {
  if (reason != nullptr) *reason = text;
}

// The dead replacements in `folder` (private folders of other processes) whose journal touches the
// item or one of the names, settled now.
LeftVisible SettleDeadReplacementsOf(const QString& folder, const QString& ownFolder, const QString& item,
                                     const QStringList& names, const AfterCommit& afterCommit) {
  LeftVisible left;
  const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : entries) {
    const std::optional<TemporaryName> parsed = ParseTemporaryName(name);
    if (!parsed || parsed->kind != TemporaryKind::Unpack || parsed->baseName != PrivateFolderBaseName()) continue;
    const QString path = folder + name + QLatin1Char('/');
    if (path == ownFolder) continue;
    ReplaceJournal journal;
    if (ReadJournal(path, parsed->pid, &journal) != JournalState::Whole) continue;
    bool touches = journal.item == item;
    for (const JournalEntry& entry : journal.entries) touches = touches || names.contains(entry.target);
    if (!touches) continue;
    const OwnerLockProbe lock(QFile::encodeName(path.chopped(1)));
    if (lock.liveness() != Liveness::Dead) continue;
    left.append(SettleDeadPrivateFolder(path, parsed->pid, afterCommit).left);
  }
  return left;
}

}  // namespace

EntrySwap::EntrySwap(QString privateFolder, QString item, AfterCommit afterCommit)
    : privateFolder_(Folder(privateFolder)), item_(std::move(item)), afterCommit_(std::move(afterCommit)) {}

EntrySwap::~EntrySwap() { rollback(); }

bool EntrySwap::move(const std::vector<std::pair<QString, QString>>& preparedAndTarget, QString* reason,
                     const QString& note) {
  const QString targetFolder = ParentFolder(privateFolder_);
  QStringList targets;
  for (const auto& entry : preparedAndTarget) targets << entry.second;
  // A replacement a dead process left of the same entries ends before this one begins, so that
  // it never follows its journal over what this one put in place.
  leftByDead_.append(SettleDeadReplacementsOf(targetFolder, privateFolder_, item_, targets, afterCommit_));
  journal_ = {item_, {}, note};
  for (const auto& [prepared, target] : preparedAndTarget) {
    const std::optional<EntryIdentity> fresh =
        prepared.startsWith(privateFolder_) ? IdentityOf(QFile::encodeName(prepared)) : std::nullopt;
    if (!fresh) {
      SetReason(reason, SystemErrorText(ENOENT));
      return false;
    }
    const QByteArray targetPath = QFile::encodeName(targetFolder + target);
    const std::optional<EntryIdentity> old = IdentityOf(targetPath);
    if (old && old->folder != fresh->folder) {
      SetReason(reason, SystemErrorText(old->folder ? EISDIR : ENOTDIR));
      return false;
    }
    QString kept;
    do {
      kept = NewTemporaryName(target, TemporaryKind::Keep);
    } while (Exists(QFile::encodeName(targetFolder + kept)));
    // What each entry looks like now: recovery deletes only an entry that still looks so.
    journal_.entries.push_back({target, prepared.mid(privateFolder_.size()), kept, old, *fresh,
                                old ? PrintOf(targetPath) : std::nullopt, PrintOf(QFile::encodeName(prepared))});
  }
  // What the next start could not follow is not begun.
  if (ParseJournal(JournalText(journal_), ::getpid(), nullptr) != JournalRead::Whole) {
    SetReason(reason, SystemErrorText(EINVAL));
    return false;
  }
  int error = 0;
  if (!Allowed(MoveCall::WriteJournal, EIO)) error = errno;
  if (error != 0 || !WriteJournal(privateFolder_, journal_, &error)) {
    SetReason(reason, SystemErrorText(error));
    return false;
  }
  journalWritten_ = true;
  for (const JournalEntry& entry : journal_.entries) {
    if (PutInPlace(PlacesOf(privateFolder_, journal_, entry))) continue;
    error = errno;
    rollback();
    SetReason(reason, SystemErrorText(error));
    return false;
  }
  return true;
}

bool EntrySwap::rollback() {
  if (!journalWritten_) return true;
  journalWritten_ = false;
  // What could not be undone here stays in the journal for the next start.
  // The prepared entries stay in the private folder: the caller may move them again, or its
  // private folder takes them.
  return RollBackAll(privateFolder_, journal_, leftVisible_) && RemoveJournal(privateFolder_);
}

void EntrySwap::finish() {
  if (!journalWritten_) return;
  journalWritten_ = false;
  // An old entry changed while it was replaced leaves the private folder before the folder goes.
  if (RollForwardAll(privateFolder_, journal_, leftVisible_) && RemoveOwnEntriesInside(privateFolder_, journal_, leftVisible_)) {
    static_cast<void>(RemoveJournal(privateFolder_));
  }
}

}  // namespace platform
