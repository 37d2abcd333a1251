/*
 * Turns one replacement's journal into text and back, and puts it on disk. JournalText writes a
 * header line, an item line, an after line, one tab-separated line per entry and an end line that
 * counts the entries; ParseJournal checks those lines in the same order and calls any departure
 * Damaged, apart from an earlier header, which reads as Earlier. The name checks keep every target
 * and kept name a bare name in the target folder and every prepared path inside one of the two
 * prepared folders. WriteJournal fills the unwritten name first and gives the journal its name
 * only after the bytes are synced.
 */
#include "platform/files/replace_journal.h"

#include "platform/files/disk_sync.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/own_temporary_names.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

// The third layout. The first named the new entry by device and inode, which a reboot can change;
// the second recorded no prints. Neither can be followed safely.
const QByteArray kHeaderStart = "lexorn2-replace ";
const QByteArray kHeader = kHeaderStart + "3";
const QByteArray kEarlierHeaders[] = {kHeaderStart + "1", kHeaderStart + "2"};
const QByteArray kEnd = "end";
const QByteArray kNoEntry = "-";
// Compared with the UTF-8 byte length in IsBareName, not with the count of characters.
constexpr qsizetype kLongestName = 255;
const QByteArray kPreparedFolders[] = {"files/", "downloads/"};

// Fields are percent-encoded, so any name (tabs and line ends included) stays one field.
QByteArray Field(const QString& text) { return text.toUtf8().toPercentEncoding(); }

// Bytes that are not UTF-8 decode to replacement characters, so encoding them again gives other
// bytes: "%FF" decodes to one byte, which comes back as the three bytes of U+FFFD, and the field
// is refused.
std::optional<QString> FromField(const QByteArray& field) {
  const QByteArray bytes = QByteArray::fromPercentEncoding(field);
  const QString text = QString::fromUtf8(bytes);
  if (text.toUtf8() != bytes) return std::nullopt;  // not UTF-8
  return text;
}

// A name that passes cannot climb out of its folder or name the folder itself.
bool IsBareName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && name.toUtf8().size() <= kLongestName;
}

// The first folder whose prefix matches decides: "files/a/b" fails because the rest holds a slash,
// and a bare "files/" fails on the empty rest.
bool IsPreparedPath(const QString& path) {
  for (const QByteArray& folder : kPreparedFolders) {
    const QString prefix = QString::fromLatin1(folder);
    if (path.startsWith(prefix)) return IsBareName(path.mid(prefix.size()));
  }
  return false;
}

// Only a Keep name made for this very target by the process the private folder names is accepted;
// a Write name or another process's name is refused.
bool IsKeptNameFor(const QString& kept, const QString& target, long long pid) {
  if (!IsBareName(kept)) return false;
  const std::optional<TemporaryName> name = ParseTemporaryName(kept);
  return name && name->kind == TemporaryKind::Keep && name->pid == pid && name->standsFor(target);
}

// The caller has already checked that field 0 reads "entry". PrintFromText gives an empty outer
// optional when the text does not parse, and an empty inner one when the print is unknown.
std::optional<JournalEntry> ParseEntry(const QList<QByteArray>& fields, const QString& item, long long pid) {
  if (fields.size() != 8) return std::nullopt;
  const std::optional<QString> target = FromField(fields[1]);
  const std::optional<QString> prepared = FromField(fields[2]);
  const std::optional<QString> kept = FromField(fields[3]);
  const std::optional<EntryIdentity> old = fields[4] == kNoEntry ? std::nullopt : IdentityFromText(fields[4]);
  const std::optional<std::optional<EntryPrint>> oldPrint = PrintFromText(fields[5]);
  const std::optional<EntryIdentity> fresh = IdentityFromText(fields[6]);
  const std::optional<std::optional<EntryPrint>> freshPrint = PrintFromText(fields[7]);
  // An old identity that is missing is accepted only when its field is exactly the no-entry mark;
  // an identity that fails to parse makes the entry damaged.
  if (!target || !prepared || !kept || !fresh || (!old && fields[4] != kNoEntry) || !oldPrint || !freshPrint) {
    return std::nullopt;
  }
  // With item "song", the targets "song" and "song.pic" pass and "songs" fails.
  if (!IsBareName(*target) || (*target != item && !target->startsWith(item + QLatin1Char('.')))) return std::nullopt;
  if (!IsPreparedPath(*prepared) || !IsKeptNameFor(*kept, *target, pid)) return std::nullopt;
  // An entry of one kind only ever replaces one of its own kind.
  if (old && old->folder != fresh->folder) return std::nullopt;
  return JournalEntry{*target, *prepared, *kept, old, *fresh, *oldPrint, *freshPrint};
}

}  // namespace

QString ReplaceJournalName() { return QStringLiteral("journal"); }
QString UnwrittenJournalName() { return QStringLiteral("journal.new"); }

QByteArray JournalText(const ReplaceJournal& journal) {
  QByteArray text = kHeader + "\nitem\t" + Field(journal.item) + "\nafter\t" + Field(journal.afterCommit) + '\n';
  for (const JournalEntry& entry : journal.entries) {
    text += "entry\t" + Field(entry.target) + '\t' + Field(entry.prepared) + '\t' + Field(entry.kept) + '\t' +
            (entry.old ? IdentityText(*entry.old) : kNoEntry) + '\t' + PrintText(entry.oldPrint) + '\t' +
            IdentityText(entry.fresh) + '\t' + PrintText(entry.freshPrint) + '\n';
  }
  return text + kEnd + '\t' + QByteArray::number(static_cast<qulonglong>(journal.entries.size())) + '\n';
}

JournalRead ParseJournal(const QByteArray& text, long long pid, ReplaceJournal* journal) {
  // A journal cut short anywhere but at a line end lacks its final newline. Chopping that newline
  // keeps split from yielding an empty last line.
  if (text.size() > kLongestJournal || !text.endsWith('\n')) return JournalRead::Damaged;
  QList<QByteArray> lines = text.chopped(1).split('\n');
  for (const QByteArray& earlier : kEarlierHeaders) {
    if (lines.first() == earlier) return JournalRead::Earlier;
  }
  // The header, the item, the note, at least one entry and the end, which counts the entries: a
  // journal cut short at a line end is no whole one either.
  if (lines.size() < 5 || lines.first() != kHeader) return JournalRead::Damaged;
  const QList<QByteArray> itemFields = lines[1].split('\t');
  const std::optional<QString> item =
      itemFields.size() == 2 && itemFields[0] == "item" ? FromField(itemFields[1]) : std::nullopt;
  if (!item || !IsBareName(*item)) return JournalRead::Damaged;
  const QList<QByteArray> afterFields = lines[2].split('\t');
  const std::optional<QString> after =
      afterFields.size() == 2 && afterFields[0] == "after" ? FromField(afterFields[1]) : std::nullopt;
  if (!after) return JournalRead::Damaged;
  // These are the lines minus the header, item, after and end lines. With six lines that makes two
  // entries, and the last line must then read the end word, a tab and "2".
  const qsizetype entries = lines.size() - 4;
  if (entries > kMostJournalEntries || lines.last() != kEnd + '\t' + QByteArray::number(entries)) return JournalRead::Damaged;
  ReplaceJournal read{*item, {}, *after};
  // The set is shared across all three kinds, so a target that equals another entry's kept name is
  // refused as well.
  QSet<QString> names;  // targets, prepared paths and kept names never repeat
  for (qsizetype at = 3; at < lines.size() - 1; ++at) {
    const QList<QByteArray> fields = lines[at].split('\t');
    if (fields.first() != "entry") return JournalRead::Damaged;
    const std::optional<JournalEntry> entry = ParseEntry(fields, read.item, pid);
    if (!entry) return JournalRead::Damaged;
    for (const QString& name : {entry->target, entry->prepared, entry->kept}) {
      if (names.contains(name)) return JournalRead::Damaged;
      names.insert(name);
    }
    read.entries.push_back(*entry);
  }
  // *journal is left as it was unless the read is whole; nullptr lets a caller only classify the
  // text.
  if (journal != nullptr) *journal = std::move(read);
  return JournalRead::Whole;
}

bool WriteJournal(const QString& privateFolder, const ReplaceJournal& journal, int* error) {
  const QByteArray unwritten = QFile::encodeName(privateFolder + UnwrittenJournalName());
  const QByteArray path = QFile::encodeName(privateFolder + ReplaceJournalName());
  // O_EXCL makes the open fail when a file under the unwritten name is already there.
  FileDescriptor file(::open(unwritten.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600));
  if (!file.valid()) {
    *error = errno;
    return false;
  }
  const auto fail = [&](int code) {
    *error = code;
    ::unlink(unwritten.constData());
    return false;
  };
  int written = 0;
  if (!WriteAll(file.get(), JournalText(journal), written)) return fail(written);
  // Syncing before the rename means the journal's name never points at content that is not yet on
  // disk.
  if (::fsync(file.get()) != 0 || !file.close()) return fail(errno);
  if (std::rename(unwritten.constData(), path.constData()) != 0) return fail(errno);
  // The journal's name, and the private folder's own name in the target folder, are on disk
  // before any entry moves out of it.
  SyncFolderToDisk(privateFolder);
  // privateFolder ends in "/", so appending ".." names its parent, the target folder.
  SyncFolderToDisk(QFileInfo(privateFolder + QStringLiteral("..")).absoluteFilePath());
  return true;
}

}  // namespace platform
