#pragma once
// Moving an item's prepared files and folders into place as one transaction: after a kill at any
// moment, the next start leaves every entry of the set old or every entry new, each whole, and
// never costs an entry the learner had or made meanwhile.
// The entries are prepared in a PrivateFolder inside the target folder (so one file system holds
// both), whose owner lock (owner_lock.h) the replacement holds for its whole life. Before the
// first move, a journal (replace_journal.h) naming every entry, where its new one lies, where its
// old one will be kept, and the identity of both (entry_identity.h) is put on disk in the private
// folder. Then each entry moves, the last one (the item's library) being the commit point:
// - an entry that meets nothing takes its name with a rename that never replaces anything;
// - one that meets its old entry (of its own kind) is exchanged with it atomically, the old entry
//   going to where the prepared one was;
// - where the file system has no atomic exchange (FUSE mounts, some network file systems), the old
//   entry is first kept beside its target under the name the journal gives it (a hard link to an
//   old file, so the name never goes missing; a rename where hard links are refused or for a
//   folder), then the prepared entry is renamed over the target.
// Where each entry stands is read from the disk by identity alone, never by name, so the same
// steps finish or undo a set in this process and at the next start, and running them again after
// a kill meets a state they know. Recovery moves or deletes only an entry whose identity is the
// one recorded, and deletes only one whose print (what it looked like, entry_identity.h) is the
// one recorded too, never judging by the clock; an old entry goes only when its new one verifiably
// holds its name; otherwise it is put back under its name when that is free, and where the
// learner's own entry holds the name it stays in the folder under a visible name of its own. An
// entry changed since it was recorded is the learner's: it stays at its name, or under a visible
// one. All of it is reported, so the learner can be told.

#include "platform/files/replace_journal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace platform {

// Entries a replacement, or the recovery of a dead one, left under names the learner sees, and the
// recoveries it could not finish yet, by why: full paths.
struct LeftVisible {
  QStringList nameTaken;   // an old entry whose own name holds another entry now
  QStringList changed;     // an entry changed after it was recorded, kept at its name or beside it
  QStringList unrecorded;  // a private folder holding entries its journal does not name
  QStringList unreadable;  // a private folder whose journal cannot be followed
  QStringList earlier;     // a private folder whose journal an earlier version of the program wrote
  QStringList unsettled;   // a private folder whose journal a refused step keeps for the next start,
                           // hidden as it is: its path, then the refusal's cause in brackets when known
  bool empty() const;
  void append(const LeftVisible& more);
  QStringList all() const;
};

// Done with a dead replacement's note (ReplaceJournal::afterCommit) once its set stands new in
// `targetFolder`, before its journal goes; false keeps the journal for the next start. It may run
// again for the same note (a start killed after it), so it must do no harm twice.
using AfterCommit = std::function<bool(const QString& targetFolder, const QString& note)>;

class EntrySwap {
 public:
  // `privateFolder` holds the prepared entries and gets the journal; its parent folder is the
  // target. Every entry of the set is named `item` or `item` and a dot and more.
  // `afterCommit` is done for a dead replacement that move() finds and rolls forward.
  EntrySwap(QString privateFolder, QString item, AfterCommit afterCommit = {});
  ~EntrySwap();  // rolls back what was not finished
  EntrySwap(const EntrySwap&) = delete;
  EntrySwap& operator=(const EntrySwap&) = delete;

  // Puts every prepared entry (a path inside the private folder: "files/<name>" or
  // "downloads/<name>") at its name in the target folder, in this order, the last one being the
  // commit point. First settles every dead replacement in the target folder that touched this item
  // or one of these names. Refused before anything moves (false, *reason says why) when a target
  // is an entry of the other kind, a name is no entry of the item, or the journal cannot be put on
  // disk; a move the file system refuses undoes the moves before it (false).
  // `note` is written into the journal as its afterCommit.
  bool move(const std::vector<std::pair<QString, QString>>& preparedAndTarget, QString* reason = nullptr,
            const QString& note = {});
  // Undoes every move, newest first, and removes the journal. True when the set is old again.
  bool rollback();
  // Keeps the moves: the old entries kept beside their names go, then the journal; the old entries
  // exchanged into the private folder go with it.
  void finish();
  // Entries this replacement left under a visible name (its own roll-back or finish), and those a
  // dead replacement settled first left.
  const LeftVisible& leftVisible() const { return leftVisible_; }
  const LeftVisible& leftByDead() const { return leftByDead_; }

 private:
  QString privateFolder_;
  QString item_;
  AfterCommit afterCommit_;
  ReplaceJournal journal_;
  bool journalWritten_ = false;
  LeftVisible leftVisible_;
  LeftVisible leftByDead_;
};

// What following a dead replacement's private folder came to.
enum class Recovery {
  Settled,       // the set is whole (old or new, less what is the learner's now) and its own entries
                 // are gone; the private folder too, or made visible when it holds others
  Again,         // a step the file system refused: the journal stays for the next start, and the
                 // folder is named in `left.unsettled`
  CannotFollow,  // a journal that cannot be followed: nothing was deleted, and the folder now has a
                 // visible name
};
struct RecoveryOutcome {
  Recovery result = Recovery::Settled;
  LeftVisible left;  // what was left under visible names (the folder included)
  QStringList kept;  // the kept names its journal gives (settled or not)
};

// Ends the replacement a dead process left in the private folder `privateFolder`, whose name
// gives `pid`; the caller holds the folder's owner lock (OwnerLockProbe says Dead). No journal
// (or one never given its name) means nothing moved: the download's own subfolders go. Otherwise
// the set is rolled back when its commit point's new entry had not moved, and forward when it
// had, as the header says (`afterCommit` done with the journal's note when the set stands new);
// the replacement's own unchanged entries go, then the journal. The folder goes when nothing else
// is left in it; an entry it did not record (a file manager's `.DS_Store`) stays, and the folder
// with it under a visible name, told once.
RecoveryOutcome SettleDeadPrivateFolder(const QString& privateFolder, long long pid, const AfterCommit& afterCommit = {});

// The kept names the whole journal in `privateFolder` gives, if it has one (for a live
// replacement's kept entries, which are its own to settle).
QStringList KeptNamesOfJournal(const QString& privateFolder, long long pid);

// Gives an entry of the target folder that cannot take its own name `name` a visible name beside
// it, never over anything: a number after its first `stemLength` characters ("Big (2).JPG" for
// "Big.JPG" and 3), or before its last dot when -1, the start shortened at a whole character so
// that the name fits in 255 bytes. The new full path, or empty when none could be given.
QString MoveToVisibleName(const QString& path, const QString& folder, const QString& name, qsizetype stemLength = -1);

// For tests: the file-system calls of a replacement, so that a test can play a file system without
// the atomic exchange or without hard links, and end the process before any one call.
enum class MoveCall { Exchange, Link, Rename, Unlink, RemoveFolder, WriteJournal, RemoveJournal };
// Called before each call; returning false makes the call fail as a file system that lacks it
// (EINVAL for the exchange, EPERM for a link) or refuses it (EIO). Empty: no seam.
void SetMoveCallSeamForTesting(std::function<bool(MoveCall)> seam);

}  // namespace platform
