#include "platform/files/own_temporary_names.h"

#include "platform/files/entry_steps.h"
#include "platform/files/entry_swap.h"
#include "platform/files/owner_lock.h"
#include "platform/files/private_folder.h"
#include "platform/files/replace_journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kRandomLength = 12;
// The longest base name kept whole: the rest of a name takes at most
// "." + ".lexorn2-" + 7 digits of process id + "." + "download" + "-" + the random part.
constexpr qsizetype kLongestWholeBase = kLongestNameBytes - (1 + 9 + 7 + 1 + 8 + 1 + kRandomLength);
// A cut name adds "~" and the digest of the whole base name.
constexpr int kDigestLength = 8;
constexpr qsizetype kLongestCutBase = kLongestWholeBase - 1 - kDigestLength;
constexpr char kRandomAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// The kernel's own upper bound for pid_max, used when the limit cannot be read.
constexpr long long kLargestPidMax = 4194304;

struct KindWord {
  TemporaryKind kind;
  const char* word;
};
constexpr KindWord kKindWords[] = {
    {TemporaryKind::Write, "tmp"},
    {TemporaryKind::Download, "download"},
    {TemporaryKind::Unpack, "unpack"},
    {TemporaryKind::Keep, "keep"},
};

QString KindText(TemporaryKind kind) {
  for (const KindWord& entry : kKindWords) {
    if (entry.kind == kind) return QString::fromLatin1(entry.word);
  }
  return {};
}

// The largest process id the system gives: pid_max is one above it.
long long LargestProcessId() {
  static const long long largest = [] {
    long long limit = kLargestPidMax;
    if (std::FILE* file = std::fopen("/proc/sys/kernel/pid_max", "re")) {
      long long read = 0;
      if (std::fscanf(file, "%lld", &read) == 1 && read > 1 && read <= kLargestPidMax) limit = read;
      std::fclose(file);
    }
    return limit - 1;
  }();
  return largest;
}

// The first bytes of the digest of a whole base name, in hex.
QString DigestOf(const QString& baseName) {
  const QByteArray hash = QCryptographicHash::hash(baseName.toUtf8(), QCryptographicHash::Sha256);
  return QString::fromLatin1(hash.left(kDigestLength / 2).toHex());
}

}  // namespace

QString StartThatFits(const QString& baseName, qsizetype bytes) {
  QString cut;
  qsizetype used = 0;
  for (qsizetype at = 0; at < baseName.size();) {
    const qsizetype units = baseName.at(at).isHighSurrogate() && at + 1 < baseName.size() ? 2 : 1;
    const QString character = baseName.mid(at, units);
    used += character.toUtf8().size();
    if (used > bytes) break;
    cut += character;
    at += units;
  }
  return cut;
}

QString NameFittedTo(const QString& name, qsizetype bytes) {
  if (name.toUtf8().size() <= bytes) return name;
  return StartThatFits(name, bytes - 1 - kDigestLength) + QLatin1Char('~') + DigestOf(name);
}

namespace {

bool RemoveFile(const QByteArray& path) { return ::unlink(path.constData()) == 0; }

// What one pass over the folders keeps track of.
struct Sweep {
  int settled = 0;
  LeftVisible left;
  AfterCommit afterCommit;
  QSet<QString> journalsKept;  // kept entries (full paths) a journal speaks for: not orphans
};

// A kept entry's path as the sweep knows it, however its folder was spelled.
QString KeptKey(const QString& folder, const QString& name) { return QDir::cleanPath(folder + QLatin1Char('/') + name); }

// Whether a replacement at work in `folder` (its private folder's lock held, or not to be taken)
// names the kept entry in its journal, read now: it may have begun after the sweep read the
// private folders. One whose journal cannot be read is taken to name it.
bool KeptByALiveReplacement(const QByteArray& folder, const QString& kept) {
  const QStringList names =
      QDir(QFile::decodeName(folder)).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    const std::optional<TemporaryName> parsed = ParseTemporaryName(name);
    if (!parsed || parsed->kind != TemporaryKind::Unpack) continue;
    const QByteArray path = folder + QFile::encodeName(name);
    if (OwnerLockProbe(path).liveness() == Liveness::Dead) continue;
    const QString privateFolder = QFile::decodeName(path) + QLatin1Char('/');
    if (KeptNamesOfJournal(privateFolder, parsed->pid).contains(kept)) return true;
    struct stat journal {};
    const bool hasJournal = ::lstat(QFile::encodeName(privateFolder + ReplaceJournalName()).constData(), &journal) == 0;
    if (hasJournal && KeptNamesOfJournal(privateFolder, parsed->pid).isEmpty()) return true;
  }
  return false;
}

// A dead private folder: its journal is followed, then it goes.
void SettlePrivateFolder(const QByteArray& path, const TemporaryName& name, Sweep& sweep) {
  const QString folder = QFile::decodeName(path) + QLatin1Char('/');
  const QString parent = QFileInfo(QFile::decodeName(path)).absolutePath();
  const OwnerLockProbe lock(path);
  if (lock.liveness() == Liveness::Live) {
    for (const QString& kept : KeptNamesOfJournal(folder, name.pid)) sweep.journalsKept.insert(KeptKey(parent, kept));
    return;
  }
  if (lock.liveness() != Liveness::Dead) return;
  const RecoveryOutcome outcome = SettleDeadPrivateFolder(folder, name.pid, sweep.afterCommit);
  for (const QString& kept : outcome.kept) sweep.journalsKept.insert(KeptKey(parent, kept));
  sweep.left.append(outcome.left);
  if (outcome.result == Recovery::Settled) ++sweep.settled;
}

// An old entry kept aside that no journal speaks for.
void SettleOrphanKept(const QByteArray& folder, const QString& fileName, const TemporaryName& name, Sweep& sweep) {
  if (!name.cutDigest.isEmpty()) return;  // its whole name is nowhere to be found
  const QByteArray path = folder + QFile::encodeName(fileName);
  const QByteArray target = folder + QFile::encodeName(name.baseName);
  // A second name of the very file that holds its own name again: only the name goes.
  struct stat kept {};
  struct stat own {};
  if (::lstat(path.constData(), &kept) == 0 && ::lstat(target.constData(), &own) == 0 && S_ISREG(kept.st_mode) &&
      kept.st_ino == own.st_ino && kept.st_dev == own.st_dev) {
    if (RemoveFile(path)) ++sweep.settled;
    return;
  }
  // Back under its own name, never over an entry that took the name meanwhile.
  if (entry_steps::RenameNew(path, target)) {
    ++sweep.settled;
    return;
  }
  if (errno == ENOENT) return;  // gone meanwhile: nothing is left to put back
  if (errno == EEXIST || errno == ENOTEMPTY) {
    const QString visible = MoveToVisibleName(QFile::decodeName(path), QFile::decodeName(folder), name.baseName);
    if (!visible.isEmpty()) {
      sweep.left.nameTaken << visible;
      return;
    }
  }
  // The file system refused: it stays hidden for the next start, which tries again, and is told.
  sweep.left.unsettled << entry_steps::WithCause(QFile::decodeName(path), errno);
}

// Ends what a dead process left of one entry.
void Settle(const QByteArray& folder, const QString& fileName, const TemporaryName& name, Sweep& sweep) {
  const QByteArray path = folder + QFile::encodeName(fileName);
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0 || info.st_uid != ::geteuid()) return;
  switch (name.kind) {
    case TemporaryKind::Write:
    case TemporaryKind::Download: {
      if (!S_ISREG(info.st_mode)) return;
      // Removed while its lock is held: a writer that is still at work holds it.
      const OwnerLockProbe lock(path);
      if (lock.liveness() == Liveness::Dead && RemoveFile(path)) ++sweep.settled;
      return;
    }
    case TemporaryKind::Unpack:
      if (name.baseName == PrivateFolderBaseName() && S_ISDIR(info.st_mode) && IsPrivateFolderLayout(path)) {
        SettlePrivateFolder(path, name, sweep);
      }
      return;
    case TemporaryKind::Keep:
      if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode)) return;
      // One no journal speaks for, not even one of a replacement that began since its private
      // folder was looked at.
      if (!sweep.journalsKept.contains(KeptKey(QFile::decodeName(folder), fileName)) &&
          !KeptByALiveReplacement(folder, fileName)) {
        SettleOrphanKept(folder, fileName, name, sweep);
      }
      return;
  }
}

}  // namespace

QString NewTemporaryName(const QString& baseName, TemporaryKind kind) {
  constexpr int kLetters = static_cast<int>(sizeof kRandomAlphabet) - 1;
  QString random(kRandomLength, u'0');
  for (QChar& letter : random) letter = QLatin1Char(kRandomAlphabet[QRandomGenerator::global()->bounded(kLetters)]);
  QString base = baseName;
  QString marker = QStringLiteral("lexorn2");
  if (baseName.toUtf8().size() > kLongestWholeBase) {
    base = StartThatFits(baseName, kLongestCutBase);
    marker += QLatin1Char('~') + DigestOf(baseName);
  }
  // One pass over all parts: a "%1" in a file name stays as it is.
  return QStringLiteral(".%1.%2-%3.%4-%5")
      .arg(base, marker, QString::number(static_cast<long long>(::getpid())), KindText(kind), random);
}

std::optional<TemporaryName> ParseTemporaryName(const QString& fileName) {
  static const QRegularExpression pattern(
      QStringLiteral("^\\.(.+)\\.lexorn2(?:~([0-9a-f]{%1}))?-([1-9][0-9]{0,6})\\.(tmp|download|unpack|keep)-[0-9a-z]{%2}$")
          .arg(kDigestLength)
          .arg(kRandomLength),
      QRegularExpression::DotMatchesEverythingOption);  // a base name may hold any character but "/"
  const QRegularExpressionMatch match = pattern.match(fileName);
  if (!match.hasMatch()) return std::nullopt;
  const long long pid = match.captured(3).toLongLong();
  if (pid > LargestProcessId()) return std::nullopt;
  const QString word = match.captured(4);
  for (const KindWord& entry : kKindWords) {
    if (word == QLatin1String(entry.word)) return TemporaryName{match.captured(1), entry.kind, pid, match.captured(2)};
  }
  return std::nullopt;
}

bool TemporaryName::standsFor(const QString& base) const {
  if (cutDigest.isEmpty()) return base == baseName;
  return base.toUtf8().size() > kLongestWholeBase && StartThatFits(base, kLongestCutBase) == baseName &&
         DigestOf(base) == cutDigest;
}

bool ResolveCutBaseName(TemporaryName& name, const QStringList& candidates) {
  if (name.cutDigest.isEmpty()) return true;
  for (const QString& candidate : candidates) {
    if (!name.standsFor(candidate)) continue;
    name.baseName = candidate;
    name.cutDigest.clear();
    return true;
  }
  return false;
}

QString PrivateFolderBaseName() { return QStringLiteral("download"); }

int RemoveStaleTemporaryFiles(const std::vector<TemporaryScope>& scopes, LeftVisible* left, const AfterCommit& afterCommit) {
  // Private folders first: their journals say what the kept entries beside them are for, and a
  // live replacement's kept entries are its own.
  Sweep sweep;
  sweep.afterCommit = afterCommit;
  for (const bool privateFolders : {true, false}) {
    for (const TemporaryScope& scope : scopes) {
      if (scope.folder.isEmpty() || !scope.isCandidate) continue;
      QByteArray folder = QFile::encodeName(scope.folder);
      if (!folder.endsWith('/')) folder += '/';
      const QStringList names = QDir(QFile::decodeName(folder))
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
      for (const QString& fileName : names) {
        std::optional<TemporaryName> name = ParseTemporaryName(fileName);
        if (!name || (name->kind == TemporaryKind::Unpack) != privateFolders) continue;
        static_cast<void>(ResolveCutBaseName(*name, names));
        if (name->kind != TemporaryKind::Keep && !scope.isCandidate(*name)) continue;
        Settle(folder, fileName, *name, sweep);
      }
    }
  }
  if (left != nullptr) *left = sweep.left;
  return sweep.settled;
}

}  // namespace platform
