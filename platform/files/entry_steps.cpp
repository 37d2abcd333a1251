#include "platform/files/entry_steps.h"

#include "platform/files/disk_sync.h"
#include "platform/files/entry_identity.h"
#include "platform/files/own_temporary_names.h"
#include "platform/files/safe_read.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace entry_steps {
namespace {

std::function<bool(MoveCall)>& Seam() {
  static std::function<bool(MoveCall)> seam;
  return seam;
}

// Per thread, as errno is: a recovery reads only what its own calls met.
int& FirstRefusalNumber() {
  thread_local int error = 0;
  return error;
}

}  // namespace

// The steps the header does not name stay in this file (static).

bool Allowed(MoveCall call, int refusal) {
  if (!Seam() || Seam()(call)) return true;
  errno = refusal;
  return false;
}

static bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }
// A file system that has no hard links (FAT, some network file systems) or refuses this one.
static bool NoHardLink(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK; }

void ClearRefusal() { FirstRefusalNumber() = 0; }
int FirstRefusal() { return FirstRefusalNumber(); }

bool Noted(bool done, bool (*fallback)(int)) {
  if (!done && FirstRefusalNumber() == 0 && errno != 0 && (fallback == nullptr || !fallback(errno))) {
    FirstRefusalNumber() = errno;
  }
  return done;
}

QString WithCause(const QString& path, int error) {
  return error == 0 ? path : path + QStringLiteral(" (%1)").arg(SystemErrorText(error));
}

static bool CallExchange(const QByteArray& from, const QByteArray& to) {
  return Noted(Allowed(MoveCall::Exchange, EINVAL) &&
                   ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0,
               Unsupported);
}
static bool CallRenameNoReplace(const QByteArray& from, const QByteArray& to) {
  // A name taken is an answer the steps expect, not a refusal.
  return Noted(Allowed(MoveCall::Rename, EIO) &&
                   ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0,
               [](int error) { return Unsupported(error) || error == EEXIST || error == ENOTEMPTY; });
}
static bool CallLink(const QByteArray& from, const QByteArray& to) {
  return Noted(Allowed(MoveCall::Link, EPERM) && ::link(from.constData(), to.constData()) == 0, NoHardLink);
}
static bool CallRename(const QByteArray& from, const QByteArray& to) {
  return Noted(Allowed(MoveCall::Rename, EIO) && ::rename(from.constData(), to.constData()) == 0);
}
bool CallRemove(const QByteArray& path, bool folder) {
  if (!folder) return Noted(Allowed(MoveCall::Unlink, EIO) && ::unlink(path.constData()) == 0);
  if (!Noted(Allowed(MoveCall::RemoveFolder, EIO))) return false;
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(path.toStdString()), error);
  errno = error.value();
  return Noted(!error);
}

bool Exists(const QByteArray& path) {
  struct stat ignored {};
  return ::lstat(path.constData(), &ignored) == 0;
}

// Renames without replacing anything; file systems without that guarantee get a plain rename
// after a check.
bool RenameNew(const QByteArray& from, const QByteArray& to) {
  if (CallRenameNoReplace(from, to)) return true;
  if (!Unsupported(errno)) return false;
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  // Only a name seen free is taken: a check that failed otherwise proves nothing.
  return errno == ENOENT && CallRename(from, to);
}

QString Folder(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }
QString ParentFolder(const QString& privateFolder) {
  return QFileInfo(Folder(privateFolder).chopped(1)).absolutePath() + QLatin1Char('/');
}

Places PlacesOf(const QString& privateFolder, const ReplaceJournal& journal, const JournalEntry& entry) {
  const QString target = ParentFolder(privateFolder);
  return {QFile::encodeName(target + entry.target), QFile::encodeName(Folder(privateFolder) + entry.prepared),
          QFile::encodeName(target + entry.kept), &entry, journal.item.size()};
}

enum class Where { Nowhere, Target, Prepared, Kept };

static bool Holds(const QByteArray& path, const EntryIdentity& identity) {
  const std::optional<EntryIdentity> found = IdentityOf(path);
  return found && IsSameEntry(identity, *found);
}

// True when `path` holds the recorded entry as it was recorded: the same identity and print. An
// entry without a recorded print is never taken for unchanged.
static bool Unchanged(const QByteArray& path, const std::optional<EntryIdentity>& identity,
                      const std::optional<EntryPrint>& print) {
  if (!identity || !print || !Holds(path, *identity)) return false;
  const std::optional<EntryPrint> now = PrintOf(path);
  return now && *now == *print;
}

// Where the recorded entry stands, by identity; the target first (a file kept by a second name
// stands at both the target and the kept name).
static Where WhereIs(const Places& places, const std::optional<EntryIdentity>& identity) {
  if (!identity) return Where::Nowhere;
  if (Holds(places.target, *identity)) return Where::Target;
  if (Holds(places.prepared, *identity)) return Where::Prepared;
  if (Holds(places.kept, *identity)) return Where::Kept;
  return Where::Nowhere;
}

static const QByteArray& PathAt(const Places& places, Where where) {
  return where == Where::Prepared ? places.prepared : places.kept;
}

// Puts the new entry at the target, keeping the old one (the one recorded) in the private folder
// or beside the target. Refused when the target holds anything but the old entry.
bool PutInPlace(const Places& places) {
  const JournalEntry& entry = *places.entry;
  const Where fresh = WhereIs(places, entry.fresh);
  if (fresh == Where::Target) return true;
  if (fresh != Where::Prepared) {
    errno = ENOENT;
    return false;
  }
  if (!Exists(places.target)) {
    if (errno != ENOENT) return false;
    // A folder kept aside by a rename left the name free: the new one takes it.
    return RenameNew(places.prepared, places.target);
  }
  if (!entry.old || !Holds(places.target, *entry.old)) {
    errno = EEXIST;  // not the entry the journal recorded: someone else's
    return false;
  }
  if (CallExchange(places.prepared, places.target)) return true;
  if (!Unsupported(errno)) return false;
  // A file keeps its name while a second name holds the old content; a folder cannot be linked
  // and is renamed aside.
  if (!entry.fresh.folder && !Holds(places.kept, *entry.old)) {
    if (CallLink(places.target, places.kept)) return CallRename(places.prepared, places.target);
    if (!NoHardLink(errno)) return false;
  }
  if (entry.fresh.folder || !Holds(places.kept, *entry.old)) {
    if (!RenameNew(places.target, places.kept)) return false;
    return RenameNew(places.prepared, places.target);
  }
  return CallRename(places.prepared, places.target);
}

// The entry at `from` cannot go back to its name, or is the learner's now: it stays in the target
// folder under a visible one, added to `told`.
static bool LeaveVisible(const Places& places, const QByteArray& from, QStringList& told) {
  const QString folder = QFileInfo(QFile::decodeName(places.target)).absolutePath() + QLatin1Char('/');
  const QString visible = MoveToVisibleName(QFile::decodeName(from), folder, places.entry->target, places.itemLength);
  if (visible.isEmpty()) return false;
  told << visible;
  return true;
}

// Puts the old entry back under its name when it stands elsewhere: where the name is held by an
// entry that is not the new one (the learner's), it stays visible beside it. A second name of the
// old file goes once the old file holds its own name again (its content stays under that name).
static bool PutOldBack(const Places& places, LeftVisible& left) {
  const JournalEntry& entry = *places.entry;
  if (!entry.old) return true;
  const Where old = WhereIs(places, entry.old);
  if (old == Where::Target) return !Holds(places.kept, *entry.old) || CallRemove(places.kept, false);
  if (old == Where::Nowhere) return true;  // nothing of it is left to put back
  const QByteArray& from = PathAt(places, old);
  if (!Exists(places.target) && errno == ENOENT) return RenameNew(from, places.target);
  return LeaveVisible(places, from, left.nameTaken);
}

// One step back: the new entry leaves the target for the private folder, the old one returns. A
// new entry changed since it was recorded (a file edited in place, a picture added, a folder made
// again) is the learner's: it keeps its name, and the old one stays visible beside it.
static bool Undo(const Places& places, LeftVisible& left) {
  const JournalEntry& entry = *places.entry;
  if (WhereIs(places, entry.fresh) == Where::Target) {
    if (!Unchanged(places.target, entry.fresh, entry.freshPrint)) {
      left.changed << QFile::decodeName(places.target);
    } else if (WhereIs(places, entry.old) == Where::Prepared) {
      if (!CallExchange(places.prepared, places.target)) {
        if (!Unsupported(errno) || !RenameNew(places.prepared, places.kept) ||
            !RenameNew(places.target, places.prepared)) {
          return false;
        }
      }
    } else if (!RenameNew(places.target, places.prepared)) {
      return false;
    }
  }
  return PutOldBack(places, left);
}

// One step forward, after the commit point: the new entry takes the target unless an entry other
// than the recorded old one holds it; the old one goes only where the new one verifiably stands in
// its place and the old one is as recorded (else it stays visible: the learner changed it).
static bool Settle(const Places& places, LeftVisible& left) {
  const JournalEntry& entry = *places.entry;
  if (WhereIs(places, entry.fresh) == Where::Prepared) {
    const bool free = !Exists(places.target) && errno == ENOENT;
    if ((free || Unchanged(places.target, entry.old, entry.oldPrint)) && !PutInPlace(places)) return false;
  }
  if (!entry.old) return true;
  if (WhereIs(places, entry.fresh) == Where::Target) {
    // The old entry in the private folder goes with its other entries; the one kept beside the
    // target goes now.
    if (!Holds(places.kept, *entry.old)) return true;
    if (Unchanged(places.kept, entry.old, entry.oldPrint)) return CallRemove(places.kept, entry.old->folder);
    return LeaveVisible(places, places.kept, left.changed);
  }
  return PutOldBack(places, left);
}

bool RemoveOwnEntriesInside(const QString& privateFolder, const ReplaceJournal& journal, LeftVisible& left) {
  // In journal order, so the commit point's new entry goes last: until then a start killed here
  // reads the set as it was settled.
  for (const JournalEntry& entry : journal.entries) {
    const Places places = PlacesOf(privateFolder, journal, entry);
    const std::optional<EntryIdentity> inside = IdentityOf(places.prepared);
    if (!inside) continue;
    const bool fresh = IsSameEntry(entry.fresh, *inside);
    const bool old = !fresh && entry.old && IsSameEntry(*entry.old, *inside);
    if (!fresh && !old) continue;  // not recorded: it stays
    const bool own = fresh ? Unchanged(places.prepared, entry.fresh, entry.freshPrint)
                           : WhereIs(places, entry.fresh) == Where::Target &&
                                 Unchanged(places.prepared, entry.old, entry.oldPrint);
    if (own ? !CallRemove(places.prepared, inside->folder) : !LeaveVisible(places, places.prepared, left.changed)) {
      return false;
    }
  }
  return true;
}

bool RemoveJournal(const QString& privateFolder) {
  // The moves are on disk before the journal that could undo them goes.
  SyncFolderToDisk(ParentFolder(privateFolder));
  return Noted(Allowed(MoveCall::RemoveJournal, EIO) &&
               ::unlink(QFile::encodeName(Folder(privateFolder) + ReplaceJournalName()).constData()) == 0);
}

bool RollBackAll(const QString& privateFolder, const ReplaceJournal& journal, LeftVisible& left) {
  bool whole = true;
  for (auto entry = journal.entries.rbegin(); entry != journal.entries.rend(); ++entry) {
    whole = Undo(PlacesOf(privateFolder, journal, *entry), left) && whole;
  }
  return whole;
}

bool RollForwardAll(const QString& privateFolder, const ReplaceJournal& journal, LeftVisible& left) {
  bool whole = true;
  for (const JournalEntry& entry : journal.entries) whole = Settle(PlacesOf(privateFolder, journal, entry), left) && whole;
  return whole;
}


JournalState ReadJournal(const QString& privateFolder, long long pid, ReplaceJournal* journal) {
  const QString path = Folder(privateFolder) + ReplaceJournalName();
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
    return errno == ENOENT ? JournalState::None : JournalState::Damaged;
  }
  if (!S_ISREG(info.st_mode) || info.st_size > kLongestJournal) return JournalState::Damaged;
  QByteArray text;
  if (ReadRegularFile(path, text) != ReadStatus::Ok) return JournalState::Damaged;
  switch (ParseJournal(text, pid, journal)) {
    case JournalRead::Whole: return JournalState::Whole;
    case JournalRead::Earlier: return JournalState::Earlier;
    case JournalRead::Damaged: break;
  }
  return JournalState::Damaged;
}

QStringList KeptNames(const ReplaceJournal& journal) {
  QStringList names;
  for (const JournalEntry& entry : journal.entries) names << entry.kept;
  return names;
}

bool CommitReached(const QString& privateFolder, const ReplaceJournal& journal) {
  return WhereIs(PlacesOf(privateFolder, journal, journal.entries.back()), journal.entries.back().fresh) != Where::Prepared;
}

bool CommitInPlace(const QString& privateFolder, const ReplaceJournal& journal) {
  return WhereIs(PlacesOf(privateFolder, journal, journal.entries.back()), journal.entries.back().fresh) == Where::Target;
}

}  // namespace entry_steps

void SetMoveCallSeamForTesting(std::function<bool(MoveCall)> seam) { entry_steps::Seam() = std::move(seam); }

QString MoveToVisibleName(const QString& path, const QString& folder, const QString& name, qsizetype stemLength) {
  if (stemLength < 0 || stemLength > name.size()) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    stemLength = dot > 0 ? dot : name.size();
  }
  const QString rest = name.mid(stemLength);
  const QByteArray from = QFile::encodeName(path);
  for (int number = 2; number < 100; ++number) {
    const QString mark = QStringLiteral(" (%1)").arg(number);
    // The start gives way, never the number or the extension; a name of only an extension too
    // long for its number gives way at its end.
    const qsizetype room = kLongestNameBytes - mark.toUtf8().size() - rest.toUtf8().size();
    const QString visible = room >= 0 ? StartThatFits(name.left(stemLength), room) + mark + rest
                                      : StartThatFits(name.left(stemLength) + rest, kLongestNameBytes - mark.toUtf8().size()) + mark;
    if (entry_steps::RenameNew(from, QFile::encodeName(folder + visible))) return folder + visible;
    if (errno != EEXIST && errno != ENOTEMPTY) return {};
  }
  return {};
}

}  // namespace platform
