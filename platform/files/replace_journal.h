#pragma once
// The journal of one replacement of an item's entries (a library, its picture folder, its other
// files), kept in the replacement's private folder. It is written whole under a name of its own,
// put on disk and only then given its name (the file and its folder synced), all before the first
// entry moves: a journal found under its name was written whole, and one that does not read whole
// was damaged afterwards (a bad disk block, a copy of the folder made mid-replace). Each entry is
// named three times: its name in the target folder, where its new entry was prepared inside the
// private folder ("files/<name>" or "downloads/<name>"), and the name its old entry is kept under
// beside the target while it is replaced (a temporary name of the kind Keep); with the identity
// (entry_identity.h) of the old entry the target held when the journal was written (none when it
// held none) and of the new one as prepared, and the print of each (what it looked like then:
// recovery deletes nothing whose print differs). The last entry is the commit point: once it has
// moved, the set goes forward. The journal may also name what the caller does once the set is in
// place (an item's registration in the library list), so that a start which finishes the set
// does it too.
//
// At the next start the journal is outside input (a damaged disk, another program, a learner's
// edit), so its reader holds it to limits: its size, the number of entries, and names that stay
// inside the target folder and the private folder. Every target is the item's own entry (the
// item's name or that name, a dot and more), and every kept name is one made for that target in
// the process the private folder names; a journal that breaks any rule or is cut short reads as
// one that cannot be followed, and nothing is done with it. One of an earlier layout (written by
// an earlier version of the program, without prints) is not followed either, and is told apart.

#include "platform/files/entry_identity.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace platform {

struct JournalEntry {
  QString target;    // bare name in the target folder
  QString prepared;  // path inside the private folder: "files/<name>" or "downloads/<name>"
  QString kept;      // bare temporary name (kind Keep) in the target folder
  std::optional<EntryIdentity> old;  // the entry the target held; none when the name was free
  EntryIdentity fresh;               // the new entry, as prepared
  std::optional<EntryPrint> oldPrint;    // none: unknown, so never taken for unchanged
  std::optional<EntryPrint> freshPrint;
  bool operator==(const JournalEntry&) const = default;
};

struct ReplaceJournal {
  QString item;  // the item's name; every target is it or starts with it and a dot
  std::vector<JournalEntry> entries;  // in the order they move; the last is the commit point
  QString afterCommit;  // the caller's own note of what follows the commit point; may be empty
  bool operator==(const ReplaceJournal&) const = default;
};

// The journal's file name inside the private folder, and the name it is written under before it
// is whole on disk (a folder holding only that one never began to move anything).
QString ReplaceJournalName();
QString UnwrittenJournalName();

// The longest journal read, and the most entries it may name.
constexpr qsizetype kLongestJournal = 256 * 1024;
constexpr int kMostJournalEntries = 256;

QByteArray JournalText(const ReplaceJournal& journal);

enum class JournalRead {
  Whole,    // read and valid
  Damaged,  // anything else (cut short, a broken rule): not to be followed
  Earlier,  // whole, of an earlier layout: not to be followed
};

// Reads a journal's text; `pid` is the process the private folder's name gives (the one whose
// kept names the journal may give). *journal is set when Whole.
JournalRead ParseJournal(const QByteArray& text, long long pid, ReplaceJournal* journal);

// Writes the journal into `privateFolder` (ending in "/") as described above and puts it on disk
// with its folder and the folder above; false with the system's error number in *error (a full
// disk refuses it here, before any move), and nothing left under the journal's name.
bool WriteJournal(const QString& privateFolder, const ReplaceJournal& journal, int* error);

}  // namespace platform
