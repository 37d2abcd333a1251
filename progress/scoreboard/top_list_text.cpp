#include "progress/scoreboard/top_list_text.h"

#include <QStringView>

#include <algorithm>
#include <optional>

namespace scoreboard {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
// How many characters a long walk goes between two looks at its stop flag.
constexpr qsizetype kStopCheckCharacters = 64 * 1024;

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n' || c == QChar(0); }
// The blanks a line's fields may be padded with (ASCII white space).
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Calls `line` for each non-empty line of a list whose line ends may be CR, LF, CR LF or NUL, as
// views into the list: no line is copied. Stops (false) when `line` returns false.
template <typename OnLine>
bool ForEachEntryLine(QStringView list, OnLine&& line) {
  qsizetype start = 0;
  for (qsizetype i = 0; i <= list.size(); ++i) {
    if (i < list.size() && !IsLineEnd(list[i])) continue;
    if (i > start && !line(list.sliced(start, i - start))) return false;
    start = i + 1;
  }
  return true;
}

// The line's last field (fields are parted by blanks), empty when it has none.
QStringView LastField(QStringView line) {
  qsizetype end = line.size();
  while (end > 0 && line[end - 1] == u' ') --end;
  qsizetype start = end;
  while (start > 0 && line[start - 1] != u' ') --start;
  return line.sliced(start, end - start);
}

bool IsOwnLine(QStringView line, QStringView marker) {
  const QStringView last = LastField(line);
  return !last.isEmpty() && last == marker;
}

// A line's rank key, when it begins "turns time" (blanks first allowed, 1 to 9 digits of turns,
// blanks, "hh:mm:ss", then a blank or the line's end): its turn count and its time.
struct RankKey {
  long long turns = 0;
  QStringView time;
  bool operator>(const RankKey& other) const {
    return turns != other.turns ? turns > other.turns : time.compare(other.time) > 0;
  }
};

std::optional<RankKey> ReadRankKey(QStringView line) {
  qsizetype at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  const qsizetype digits = at;
  while (at < line.size() && IsDigit(line[at])) ++at;
  if (at == digits || at - digits > 9 || at >= line.size() || line[at] != u' ') return std::nullopt;
  RankKey key;
  for (qsizetype i = digits; i < at; ++i) key.turns = key.turns * 10 + (line[i].unicode() - u'0');
  while (at < line.size() && line[at] == u' ') ++at;
  if (line.size() - at < 8) return std::nullopt;
  const QStringView time = line.sliced(at, 8);
  for (qsizetype i = 0; i < 8; ++i) {
    if (i == 2 || i == 5 ? time[i] != u':' : !IsDigit(time[i])) return std::nullopt;
  }
  if (at + 8 < line.size() && !IsBlank(line[at + 8])) return std::nullopt;
  key.time = time;
  return key;
}

// Whether `line` ranks worse than the new entry: by turns and time where both read so, else by
// the first eleven characters.
bool RanksBelow(QStringView line, QStringView newScore, const std::optional<RankKey>& newKey) {
  const std::optional<RankKey> lineKey = ReadRankKey(line);
  if (lineKey && newKey) return *lineKey > *newKey;
  return line.left(11).compare(newScore) > 0;
}

// Where the score part of a line ends: after its second field.
qsizetype ScoreEnd(QStringView line) {
  qsizetype at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  const qsizetype first = at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  if (at == first || at >= line.size() || line[at] != u' ') return line.size();
  while (at < line.size() && line[at] == u' ') ++at;
  const qsizetype second = at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  return at == second ? line.size() : at;
}

// The list with the new entry at its rank, leaving out the lines `skip` names; nothing when
// `stop` was set on the way.
template <typename Skip>
std::optional<QString> PlaceEntry(QStringView list, const QString& turns, const QString& time, const QString& identity,
                                  Skip&& skip, const std::atomic<bool>* stop) {
  const QString newScore = turns + QLatin1Char(' ') + time;
  const QString newLine = newScore + QLatin1Char(' ') + OwnEntryMarker(identity) + kCrLf;
  const std::optional<RankKey> newKey = ReadRankKey(newScore);
  QString output;
  // A line of one character and a one-character line end grows by half: room for the worst.
  output.reserve(list.size() + list.size() / 2 + newLine.size() + 2);
  bool placed = false;
  qsizetype sinceLook = 0;
  const bool whole = ForEachEntryLine(list, [&](QStringView line) {
    sinceLook += line.size() + 1;
    if (stop && sinceLook > kStopCheckCharacters) {
      sinceLook = 0;
      if (stop->load(std::memory_order_relaxed)) return false;
    }
    if (skip(line)) return true;
    if (!placed && RanksBelow(line, newScore, newKey)) {
      output += newLine;
      placed = true;
    }
    output += line;
    output += kCrLf;
    return true;
  });
  if (!whole) return std::nullopt;
  if (!placed) output += newLine;
  return output;
}

}  // namespace

QString NormalizeLineBreaks(const QString& text) {
  QString result = text;
  for (QChar& c : result) {
    if (c == QLatin1Char('\n') || c == QChar(0)) c = QLatin1Char('\r');
  }
  return result;
}

bool IsUsableIdentity(const QString& identity) {
  return identity.indexOf(QLatin1Char('@')) > 0 && !identity.contains(QLatin1Char(' ')) &&
         !identity.contains(QLatin1Char('\r')) && !identity.contains(QLatin1Char('\n'));
}

QString OwnEntryMarker(const QString& identity) {
  const qsizetype at = identity.indexOf(QLatin1Char('@'));
  return (at < 0 ? QString() : identity.left(at + 1)) + QLatin1Char('*');
}

QString RemoveOwnEntries(const QString& list, const QString& identity) {
  const QString marker = OwnEntryMarker(identity);
  QString output;
  // Each line with the run of line ends after it: a CR LF pair is one line end, not two, so a run
  // of k ends counts as half of them, rounded up (CR CR is one too: normalized, the two cannot be
  // told apart); a list that does not end in a line end gets one.
  const QStringView text(list);
  qsizetype i = 0;
  do {
    const qsizetype start = i;
    while (i < text.size() && !IsLineEnd(text[i])) ++i;
    const QStringView line = text.sliced(start, i - start);
    qsizetype ends = 0;
    while (i < text.size() && IsLineEnd(text[i])) {
      ++ends;
      ++i;
    }
    if (!line.isEmpty() && !IsOwnLine(line, marker)) output += line;
    for (qsizetype end = 0; end < (ends == 0 ? 1 : (ends + 1) / 2); ++end) output += kCrLf;
  } while (i < text.size());
  return output;
}

QString InsertRankedEntry(const QString& list, const QString& turns, const QString& time,
                          const QString& identity) {
  return *PlaceEntry(list, turns, time, identity, [](QStringView) { return false; }, nullptr);
}

std::optional<QString> PlaceOwnEntry(const QString& list, const QString& turns, const QString& time,
                                     const QString& identity, const std::atomic<bool>* stop) {
  const QString marker = OwnEntryMarker(identity);
  return PlaceEntry(list, turns, time, identity,
                    [&marker](QStringView line) { return IsOwnLine(line, marker); }, stop);
}

bool SameEntries(const QString& first, const QString& second) {
  // Each list's non-empty lines, trimmed, in turn: no list of lines is made.
  struct Lines {
    QStringView text;
    qsizetype at = 0;
    std::optional<QStringView> next() {
      while (at <= text.size()) {
        qsizetype end = at;
        while (end < text.size() && !IsLineEnd(text[end])) ++end;
        const QStringView line = text.sliced(at, end - at).trimmed();
        at = end + 1;
        if (!line.isEmpty()) return line;
      }
      return std::nullopt;
    }
  };
  Lines a{first};
  Lines b{second};
  for (;;) {
    const std::optional<QStringView> x = a.next();
    const std::optional<QStringView> y = b.next();
    if (!x || !y) return !x && !y;
    if (*x != *y) return false;
  }
}

std::array<TopListRow, 5> TopListRows(const QString& list, const QString& identity) {
  const QString marker = OwnEntryMarker(identity);
  std::array<TopListRow, 5> rows;
  auto fill = [&](std::size_t row, qsizetype index, QStringView line) {
    const qsizetype split = ScoreEnd(line);
    rows[row] = {QString::number(index + 1), line.left(split).toString() + QLatin1Char(' '),
                 line.mid(split).toString(), IsOwnLine(line, marker)};
  };
  // The first five lines are kept as views; the walk ends once they and the own line are known.
  std::array<QStringView, 5> first;
  qsizetype lines = 0;
  qsizetype own = -1;
  QStringView ownLine;
  ForEachEntryLine(list, [&](QStringView line) {
    if (lines < 5) first[static_cast<std::size_t>(lines)] = line;
    if (own < 0 && IsOwnLine(line, marker)) {
      own = lines;
      ownLine = line;
    }
    ++lines;
    return lines < 5 || own < 0;
  });
  const qsizetype firstRows = own >= 5 ? 4 : 5;
  for (qsizetype i = 0; i < firstRows && i < lines; ++i) {
    fill(static_cast<std::size_t>(i), i, first[static_cast<std::size_t>(i)]);
  }
  if (own >= 5) fill(4, own, ownLine);
  return rows;
}

}  // namespace scoreboard
