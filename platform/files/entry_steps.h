#pragma once
// The steps of a replacement of an item's entries (entry_swap.h), shared by the replacement at
// work and the recovery of a dead one: the file-system calls (each behind the test seam), where a
// recorded entry stands now (found by its identity, never by its name), one step forward or back
// for each entry, whether an entry is still as recorded (its print), and the journal read back from
// the private folder. Internal to this folder.

#include "platform/files/entry_swap.h"
#include "platform/files/replace_journal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::entry_steps {

// False (errno set as the file system would) where the test seam refuses the call.
bool Allowed(MoveCall call, int refusal);
// The error of the first file-system call the steps could not do without since ClearRefusal()
// (0: none), so that what a recovery could not finish is told with its real cause.
void ClearRefusal();
int FirstRefusal();
// Passes a call's result on; a refused call's error is kept when it is the first since
// ClearRefusal(), unless `fallback` says the steps have another way (a file system without the
// exchange or hard links, a name taken). errno stays as the call left it.
bool Noted(bool done, bool (*fallback)(int) = nullptr);
// A path as a recovery that could not finish tells it: with the refusal's cause in brackets, when
// there is one (`error` not 0).
QString WithCause(const QString& path, int error);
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
// True when the commit point's new entry stands at its name.
bool CommitInPlace(const QString& privateFolder, const ReplaceJournal& journal);
// Every entry back (newest first) or forward; entries that cannot take their names, or were
// changed since they were recorded, are left visible and added to `left`. False when the file
// system refused a step.
bool RollBackAll(const QString& privateFolder, const ReplaceJournal& journal, LeftVisible& left);
bool RollForwardAll(const QString& privateFolder, const ReplaceJournal& journal, LeftVisible& left);
// Once the set is settled: removes the replacement's own entries from the private folder (a new
// one as recorded; an old one as recorded whose new one holds its name), the commit point's last;
// one changed since it was recorded is moved out under a visible name. Entries it did not record
// stay. False when the file system refused a step.
bool RemoveOwnEntriesInside(const QString& privateFolder, const ReplaceJournal& journal, LeftVisible& left);
// Removes the journal once the moves are on disk.
bool RemoveJournal(const QString& privateFolder);

enum class JournalState { None, Whole, Damaged, Earlier };
JournalState ReadJournal(const QString& privateFolder, long long pid, ReplaceJournal* journal);
QStringList KeptNames(const ReplaceJournal& journal);

}  // namespace platform::entry_steps
