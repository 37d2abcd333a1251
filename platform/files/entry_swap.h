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
// one recorded; an old entry goes only when its new one verifiably holds its name; otherwise it is
// put back under its name when that is free, and where the learner's own entry holds the name it
// stays in the folder under a visible name of its own (reported, so the learner can be told).

#include "platform/files/replace_journal.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace platform {

class EntrySwap {
 public:
  // `privateFolder` holds the prepared entries and gets the journal; its parent folder is the
  // target. Every entry of the set is named `item` or `item` and a dot and more.
  EntrySwap(QString privateFolder, QString item);
  ~EntrySwap();  // rolls back what was not finished
  EntrySwap(const EntrySwap&) = delete;
  EntrySwap& operator=(const EntrySwap&) = delete;

  // Puts every prepared entry (a path inside the private folder: "files/<name>" or
  // "downloads/<name>") at its name in the target folder, in this order, the last one being the
  // commit point. First settles every dead replacement in the target folder that touched this item
  // or one of these names. Refused before anything moves (false, *reason says why) when a target
  // is an entry of the other kind, a name is no entry of the item, or the journal cannot be put on
  // disk; a move the file system refuses undoes the moves before it (false).
  bool move(const std::vector<std::pair<QString, QString>>& preparedAndTarget, QString* reason = nullptr);
  // Undoes every move, newest first, and removes the journal. True when the set is old again.
  bool rollback();
  // Keeps the moves: the old entries kept beside their names go, then the journal; the old entries
  // exchanged into the private folder go with it.
  void finish();
  // Old entries (of this replacement or of a dead one settled first) left in the target folder
  // under a visible name, because their own name held an entry they could not be proved to give
  // way to: full paths.
  const QStringList& notPutBack() const { return notPutBack_; }

 private:
  QString privateFolder_;
  QString item_;
  ReplaceJournal journal_;
  bool journalWritten_ = false;
  QStringList notPutBack_;
};

// What following a dead replacement's private folder came to.
enum class Recovery {
  Settled,       // the set is whole (old or new) and the private folder is gone
  Again,         // a step the file system refused: everything stays for the next start
  CannotFollow,  // a journal that cannot be followed, or an entry in the private folder that is not
                 // the one recorded: nothing was deleted, and the folder now has a visible name
};
struct RecoveryOutcome {
  Recovery result = Recovery::Settled;
  QStringList notPutBack;  // full paths of entries left under visible names (the folder included)
  QStringList kept;        // the kept names its journal gives (settled or not)
};

// Ends the replacement a dead process left in the private folder `privateFolder`, whose name
// gives `pid`; the caller holds the folder's owner lock (OwnerLockProbe says Dead). No journal
// (or one never given its name) means nothing moved: the folder goes. Otherwise the set is rolled
// back when its commit point's new entry had not moved, and forward when it had, as the header
// says; then the folder goes.
RecoveryOutcome SettleDeadPrivateFolder(const QString& privateFolder, long long pid);

// The kept names the whole journal in `privateFolder` gives, if it has one (for a live
// replacement's kept entries, which are its own to settle).
QStringList KeptNamesOfJournal(const QString& privateFolder, long long pid);

// Gives an entry of the target folder that cannot take its own name `name` a visible name beside
// it, never over anything: a number after its first `stemLength` characters ("Big (2).JPG" for
// "Big.JPG" and 3), or before its last dot when -1. The new full path, or empty when none could
// be given.
QString MoveToVisibleName(const QString& path, const QString& folder, const QString& name, qsizetype stemLength = -1);

// For tests: the file-system calls of a replacement, so that a test can play a file system without
// the atomic exchange or without hard links, and end the process before any one call.
enum class MoveCall { Exchange, Link, Rename, Unlink, RemoveFolder, WriteJournal, RemoveJournal };
// Called before each call; returning false makes the call fail as a file system that lacks it
// (EINVAL for the exchange, EPERM for a link) or refuses it (EIO). Empty: no seam.
void SetMoveCallSeamForTesting(std::function<bool(MoveCall)> seam);

}  // namespace platform
