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
QStringList SettleDeadReplacementsOf(const QString& folder, const QString& ownFolder, const QString& item,
                                     const QStringList& names) {
  QStringList notPutBack;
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
    notPutBack << SettleDeadPrivateFolder(path, parsed->pid).notPutBack;
  }
  return notPutBack;
}

}  // namespace

EntrySwap::EntrySwap(QString privateFolder, QString item)
    : privateFolder_(Folder(privateFolder)), item_(std::move(item)) {}

EntrySwap::~EntrySwap() { rollback(); }

bool EntrySwap::move(const std::vector<std::pair<QString, QString>>& preparedAndTarget, QString* reason) {
  const QString targetFolder = ParentFolder(privateFolder_);
  QStringList targets;
  for (const auto& entry : preparedAndTarget) targets << entry.second;
  // A replacement a dead process left of the same entries ends before this one begins, so that
  // it never follows its journal over what this one put in place.
  notPutBack_ << SettleDeadReplacementsOf(targetFolder, privateFolder_, item_, targets);
  journal_ = {item_, {}};
  for (const auto& [prepared, target] : preparedAndTarget) {
    const std::optional<EntryIdentity> fresh =
        prepared.startsWith(privateFolder_) ? IdentityOf(QFile::encodeName(prepared)) : std::nullopt;
    if (!fresh) {
      SetReason(reason, SystemErrorText(ENOENT));
      return false;
    }
    const std::optional<EntryIdentity> old = IdentityOf(QFile::encodeName(targetFolder + target));
    if (old && old->folder != fresh->folder) {
      SetReason(reason, SystemErrorText(old->folder ? EISDIR : ENOTDIR));
      return false;
    }
    QString kept;
    do {
      kept = NewTemporaryName(target, TemporaryKind::Keep);
    } while (Exists(QFile::encodeName(targetFolder + kept)));
    journal_.entries.push_back({target, prepared.mid(privateFolder_.size()), kept, old, *fresh});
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
  return RollBackAll(privateFolder_, journal_, notPutBack_) && RemoveJournal(privateFolder_);
}

void EntrySwap::finish() {
  if (!journalWritten_) return;
  journalWritten_ = false;
  if (RollForwardAll(privateFolder_, journal_, notPutBack_)) static_cast<void>(RemoveJournal(privateFolder_));
}

}  // namespace platform
