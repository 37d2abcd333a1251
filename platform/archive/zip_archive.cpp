/*
 * Runs the reader in archive mode and turns what it reports into an UnpackOutcome. The reader's
 * answer is a result word, a newline and a reason, encoded and decoded through one word table. A
 * reader that gives no answer is mapped by how it ended through a second table. An answered
 * success is checked once more against the folder on disk, with bounds fixed from the archive's
 * size before the run.
 */
#include "platform/archive/zip_archive.h"

#include "platform/archive/archive_mode_arguments.h"
#include "platform/archive/unpacked_entries.h"

#include <QFileInfo>

#include <algorithm>

namespace platform {
namespace {

struct ResultWord {
  UnpackResult result;
  const char* word;
};
// Each result the reader can answer with has one word here. A result missing from the table
// encodes as an empty array, which DecodeUnpackOutcome does not read because it has no newline.
constexpr ResultWord kResultWords[] = {
    {UnpackResult::Unpacked, "unpacked"},
    {UnpackResult::CannotOpen, "cannot-open"},
    {UnpackResult::UnsafeEntry, "unsafe-entry"},
    {UnpackResult::BadName, "bad-name"},
    {UnpackResult::DuplicateEntry, "duplicate-entry"},
    {UnpackResult::Damaged, "damaged"},
    {UnpackResult::TooManyEntries, "too-many-entries"},
    {UnpackResult::TooLarge, "too-large"},
    {UnpackResult::RatioTooHigh, "ratio-too-high"},
    {UnpackResult::DiskFull, "disk-full"},
    {UnpackResult::WriteFailed, "write-failed"},
    {UnpackResult::Cancelled, "cancelled"},
    {UnpackResult::NeedsTooMuchMemory, "needs-too-much-memory"},
};

struct EndResult {
  reader::ReaderEnd end;
  UnpackResult result;
};
// Reader ends not listed here fall back to ReaderFailed with the reader's detail.
constexpr EndResult kEndResults[] = {
    {reader::ReaderEnd::OutOfMemory, UnpackResult::NeedsTooMuchMemory},
    {reader::ReaderEnd::OutOfTime, UnpackResult::TookTooLong},
    {reader::ReaderEnd::Deadline, UnpackResult::TookTooLong},
    {reader::ReaderEnd::Cancelled, UnpackResult::Cancelled},
    {reader::ReaderEnd::EndedBySystem, UnpackResult::EndedBySystem},
    {reader::ReaderEnd::Crashed, UnpackResult::ReaderFailed},
    {reader::ReaderEnd::BrokenStream, UnpackResult::ReaderFailed},
    {reader::ReaderEnd::NoAnswer, UnpackResult::ReaderFailed},
    {reader::ReaderEnd::CannotStart, UnpackResult::ReaderMissing},
    {reader::ReaderEnd::NoFileBound, UnpackResult::NoFileBound},
};

}  // namespace

QByteArray EncodeUnpackOutcome(const UnpackOutcome& outcome) {
  for (const ResultWord& word : kResultWords) {
    if (word.result == outcome.result) return QByteArray(word.word) + '\n' + outcome.reason.toUtf8();
  }
  return {};
}

std::optional<UnpackOutcome> DecodeUnpackOutcome(const QByteArray& answer) {
  // Only the first newline splits the answer, so a reason of several lines comes back whole.
  const qsizetype end = answer.indexOf('\n');
  if (end < 0) return std::nullopt;
  const QByteArray head = answer.left(end);
  for (const ResultWord& word : kResultWords) {
    if (head == word.word) return UnpackOutcome{word.result, QString::fromUtf8(answer.mid(end + 1))};
  }
  return std::nullopt;
}

UnpackedBounds UnpackedBoundsOf(const QString& archivePath, const UnpackLimits& limits) {
  // The reader measures the ratio against the archive's size the same way, an empty file as one
  // byte.
  const std::int64_t packedBytes = std::max<std::int64_t>(QFileInfo(archivePath).size(), 1);
  // Bytes are the smaller of the total limit and the ratio's multiple. With the default limits, a
  // 4 MiB archive allows 400 MiB, a 20 MiB one is capped at 1 GiB, and an empty or missing file
  // (size 0, taken as 1) allows 100 bytes.
  return {limits.maxEntries, std::min(limits.maxTotalBytes, packedBytes * limits.maxRatio)};
}

reader::ReaderLimits ArchiveReaderLimits() {
  reader::ReaderLimits limits;
  limits.cpuSeconds = 60;
  // No single file may be larger than the whole archive may unpack to under the default limits.
  limits.fileBytes = UnpackLimits{}.maxTotalBytes;
  limits.deadline = std::chrono::minutes(5);
  return limits;
}

UnpackOutcome UnpackZipArchive(const UnpackRequest& request) {
  // Taken before the reader runs: what it may leave follows from the archive as it was given.
  const UnpackedBounds bounds = request.folderBounds.value_or(UnpackedBoundsOf(request.archivePath));
  reader::ReaderRun run;
  run.mode = reader::ReaderMode::Archive;
  run.arguments = WriteArchiveModeArguments({request.archivePath, request.folder, request.onlyBeginning});
  run.writableFolder = request.folder;
  run.maxAnswerBytes = kMaxUnpackAnswerBytes;
  run.limits = request.limits;
  run.onProgress = request.onProgress;
  run.cancelled = request.cancelled;
  const reader::ReaderOutcome outcome = reader::RunReader(run);
  if (outcome.answered()) {
    std::optional<UnpackOutcome> answered = DecodeUnpackOutcome(outcome.answer);
    // Only a reported success is checked against the folder; a refusal from the reader is passed
    // on as it stands.
    if (answered && answered->ok()) {
      const UnpackedCheck left = CheckUnpackedEntries(request.folder, bounds);
      switch (left.verdict) {
        case UnpackedCheck::Verdict::Plain: break;
        case UnpackedCheck::Verdict::NotPlain: return {UnpackResult::UnsafeEntry, left.entry};
        case UnpackedCheck::Verdict::TooManyEntries: return {UnpackResult::LeftTooManyEntries, {}};
        case UnpackedCheck::Verdict::TooManyBytes: return {UnpackResult::LeftTooLarge, {}};
      }
    }
    if (answered) return *answered;
    // The reader ended normally, but its answer has no known word before a newline.
    return {UnpackResult::ReaderFailed, QStringLiteral("an answer that does not read")};
  }
  for (const EndResult& end : kEndResults) {
    // How a failed reader ended helps the learner report it; a limit is cause enough.
    if (end.end == outcome.end) return {end.result, end.result == UnpackResult::ReaderFailed ? outcome.detail : QString()};
  }
  return {UnpackResult::ReaderFailed, outcome.detail};
}

}  // namespace platform
