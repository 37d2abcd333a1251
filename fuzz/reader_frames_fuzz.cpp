// Arbitrary bytes as the frames a reader sends the program, as a reader gone wrong could send
// them: the first byte chooses the largest answer taken, the second how the stream is cut into
// the pieces a pipe delivers, the rest is the stream. However it is cut, the stream reads the same
// (the same progress reports, the same answer or the same break); a broken stream gives no answer
// and stays broken; and nothing held grows past one frame head and the largest answer.

#include "platform/reader/reader_wire.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

using platform::reader::ReaderFrameReader;

constexpr std::int64_t kAnswerStep = 4;  // the first byte times this: the largest answer taken
constexpr qsizetype kLongestHead = 1 + 2 * 8;

struct Reading {
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  bool broken = false;
  std::optional<QByteArray> answer;
  qsizetype pending = 0;
  bool operator==(const Reading&) const = default;
};

void CheckHeld(const ReaderFrameReader& frames, std::int64_t largestAnswer) {
  if (frames.pendingBytes() > kLongestHead + largestAnswer) std::abort();
  const std::optional<QByteArray> answer = frames.answer();
  if (answer && (frames.broken() || answer->size() > largestAnswer)) std::abort();
}

// Reads `stream` in pieces whose sizes come from `seed` (0: in one piece).
Reading Read(QByteArrayView stream, std::int64_t largestAnswer, unsigned seed) {
  ReaderFrameReader frames(largestAnswer);
  Reading reading;
  const auto onProgress = [&reading](std::int64_t done, std::int64_t total) { reading.progress.emplace_back(done, total); };
  unsigned state = seed;
  qsizetype at = 0;
  while (at < stream.size()) {
    qsizetype piece = stream.size() - at;
    if (seed != 0) {
      state = state * 1103515245U + 12345U;
      piece = std::min<qsizetype>(piece, 1 + (state >> 16) % 23);
    }
    const bool taken = frames.take(stream.sliced(at, piece), onProgress);
    if (taken == frames.broken()) std::abort();
    CheckHeld(frames, largestAnswer);
    at += piece;
    if (!taken) {
      // Broken for good: more bytes are not looked at.
      const auto reports = reading.progress.size();
      if (frames.take(stream, onProgress) || !frames.broken() || reading.progress.size() != reports) std::abort();
      break;
    }
  }
  reading.broken = frames.broken();
  reading.answer = frames.answer();
  reading.pending = frames.pendingBytes();
  if (reading.answer.has_value() != (frames.answered() && !frames.broken())) std::abort();
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::int64_t largestAnswer = data[0] * kAnswerStep;
  const QByteArrayView stream(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size) - 2);
  const Reading whole = Read(stream, largestAnswer, 0);
  if (!(Read(stream, largestAnswer, data[1] + 1U) == whole)) std::abort();
  return 0;
}
