#pragma once
// The steps of a replacement of an item's entries (entry_swap.h), shared by the replacement at
// work and the recovery of a dead one: the file-system calls (each behind the test seam), where a
// recorded entry stands now (found by its identity, never by its name), one step forward or back
// for each entry, and the journal read back from the private folder. Internal to this folder.

#include "platform/files/entry_swap.h"
#include "platform/files/replace_journal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::entry_steps {

// False (errno set as the file system would) where the test seam refuses the call.
bool Allowed(MoveCall call, int refusal);
bool CallRemove(const QByteArray& path, bool folder);
// Renames without replacing anything.
bool RenameNew(const QByteArray& from, const QByteArray& to);
bool Exists(const QByteArray& path);

QString Folder(const QString& path);
QString ParentFolder(const QString& privateFolder);

// One entry's three places, as the system names them, and what the journal recorded of it.
struct Places {
  QByteArray target;
  QByteArray prepared;
  QByteArray kept;
  const JournalEntry* entry;
  qsizetype itemLength;  // the item's name starts the target's
};
Places PlacesOf(const QString& privateFolder, const ReplaceJournal& journal, const JournalEntry& entry);

// Puts the new entry at the target, keeping the old one (the one recorded) in the private folder
// or beside the target. Refused when the target holds anything but the old entry.
bool PutInPlace(const Places& places);
// True when the commit point's new entry has left the private folder.
bool CommitReached(const QString& privateFolder, const ReplaceJournal& journal);
// Every entry back (newest first) or forward; old entries that cannot take their names are left
// visible, their paths added to `notPutBack`. False when the file system refused a step.
bool RollBackAll(const QString& privateFolder, const ReplaceJournal& journal, QStringList& notPutBack);
bool RollForwardAll(const QString& privateFolder, const ReplaceJournal& journal, QStringList& notPutBack);
// The private folder may go when every entry in it is one of the replacement's own that may be
// lost: a new entry nothing inside which changed after the journal was written (else the learner
// used it while it stood at its name), or an old one whose new one holds its name.
bool OnlyOwnEntriesInside(const QString& privateFolder, const ReplaceJournal& journal);
// Removes the journal once the moves are on disk.
bool RemoveJournal(const QString& privateFolder);

enum class JournalState { None, Whole, Damaged };
JournalState ReadJournal(const QString& privateFolder, long long pid, ReplaceJournal* journal);
QStringList KeptNames(const ReplaceJournal& journal);

}  // namespace platform::entry_steps
