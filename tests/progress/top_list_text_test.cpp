// The score list's rules: ranking by turns then time, the player's own lines found by their
// last field only, line ends of any kind, and the five rows the top list shows.

#include "progress/scoreboard/top_list_text.h"

#include <QStringList>

#include <atomic>
#include <optional>

#include <gtest/gtest.h>

namespace {

using scoreboard::InsertRankedEntry;
using scoreboard::RemoveOwnEntries;
using scoreboard::TopListRows;

// Joins the lines with CRLF and ends the last one with CRLF too, so {"a", "b"} becomes
// "a\r\nb\r\n". Every expected list below is in this form, whatever line ends its input used.
QString Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

TEST(TopListText, NewEntryGoesAfterEqualAndBeforeWorseRanks) {
  // The "100 or more turns" case shows that turns are compared as numbers. As text, "100" would
  // sort before "99".
  const struct {
    const char* name;
    QString list;
    QString turns;
    QString time;
    QString expected;
  } cases[] = {
      {"fewer turns first", Lines({"12 00:00:10 bob@*"}), "05", "00:09:00",
       Lines({"05 00:09:00 ann@*", "12 00:00:10 bob@*"})},
      {"equal keys: after", Lines({"07 00:01:00 bob@*"}), "07", "00:01:00",
       Lines({"07 00:01:00 bob@*", "07 00:01:00 ann@*"})},
      {"shorter time first", Lines({"07 00:01:00 bob@*"}), "07", "00:00:59",
       Lines({"07 00:00:59 ann@*", "07 00:01:00 bob@*"})},
      {"100 or more turns rank by value", Lines({"99 00:00:10 bob@*", "100 00:01:00 cat@*"}), "100", "00:00:30",
       Lines({"99 00:00:10 bob@*", "100 00:00:30 ann@*", "100 00:01:00 cat@*"})},
      {"LF-only list keeps its lines", QStringLiteral("05 00:00:10 bob@*\n09 00:00:10 cat@*\n"), "07", "00:00:10",
       Lines({"05 00:00:10 bob@*", "07 00:00:10 ann@*", "09 00:00:10 cat@*"})},
      {"a last line without line end is kept", QStringLiteral("05 00:00:10 bob@*"), "07", "00:00:10",
       Lines({"05 00:00:10 bob@*", "07 00:00:10 ann@*"})},
      {"empty lines dropped", QStringLiteral("\r\n\r\n05 00:00:10 bob@*\r\n\r\n"), "01", "00:00:01",
       Lines({"01 00:00:01 ann@*", "05 00:00:10 bob@*"})},
      {"empty list", QStringLiteral("\r\n"), "07", "00:00:10", Lines({"07 00:00:10 ann@*"})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InsertRankedEntry(c.list, c.turns, c.time, QStringLiteral("ann@example.org")).toStdString(),
              c.expected.toStdString())
        << c.name;
  }
}

TEST(TopListText, OnlyTheLinesEndingInThePlayersMarkerAreRemoved) {
  // Only a last field equal to "ann@*" is the player's. "joann@*" merely ends in it as text, and
  // "ann@*x" has more after it, so both stay, as bob's line does.
  const QString list = Lines({"05 00:00:10 ann@*", "06 00:00:10 joann@*", "07 00:00:10 ann@*x",
                              "08 00:00:10 bob@*", "09 00:00:10 ann@*"});
  const QString kept = RemoveOwnEntries(list, QStringLiteral("ann@example.org"));
  // Splitting on CRLF and skipping empty parts compares only the kept lines, not how the result
  // ends.
  EXPECT_EQ(kept.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
            QStringList({"06 00:00:10 joann@*", "07 00:00:10 ann@*x", "08 00:00:10 bob@*"}));
  // LF-only line ends are line ends too.
  EXPECT_EQ(RemoveOwnEntries(QStringLiteral("05 00:00:10 ann@*\n08 00:00:10 bob@*"), QStringLiteral("ann@x"))
                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
            QStringList({"08 00:00:10 bob@*"}));
}

// Refused are identities with nothing before "@", with no "@" at all, empty ones, ones holding a
// space, and ones holding a line end followed by a further score line.
TEST(TopListText, IdentitiesWithoutAUserNameAreRefused) {
  const struct {
    const char* identity;
    bool usable;
  } cases[] = {{"ann@example.org", true}, {"ann", false}, {"@example.org", false}, {"", false},
               {"a nn@example.org", false}, {"ann@x\r\n01 00:00:01 z@*", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(scoreboard::IsUsableIdentity(QString::fromUtf8(c.identity)), c.usable) << c.identity;
  }
}

TEST(TopListText, RowsShowTheFirstFiveOrTheFirstFourAndTheOwnEntry) {
  QStringList six;
  // Builds nine lines, "01 00:00:10 u1@*" up to "09 00:00:10 u9@*", ranked 1 to 9 in that order;
  // each case takes the first `lines` of them.
  for (int i = 1; i <= 9; ++i) six << QStringLiteral("%1 00:00:10 u%2@*").arg(i, 2, 10, QLatin1Char('0')).arg(i);
  const struct {
    const char* name;
    int own;  // rank of the player's line, 0 = none
    int lines;
    // The expected rank text of each of the five rows, with "" for a row that has no line behind
    // it.
    std::vector<QString> ranks;
  } cases[] = {
      {"own second of six", 2, 6, {"1", "2", "3", "4", "5"}},
      {"own ninth", 9, 9, {"1", "2", "3", "4", "9"}},
      {"no own entry in six", 0, 6, {"1", "2", "3", "4", "5"}},
      {"three lines", 0, 3, {"1", "2", "3", "", ""}},
  };
  for (const auto& c : cases) {
    QStringList lines = six.mid(0, c.lines);
    // With own = 9, "09 00:00:10 u9@*" becomes "09 00:00:10 ann@*". The rows must then show ranks
    // 1 to 4 and then 9, so the player's line stays visible.
    if (c.own > 0) lines[c.own - 1].replace(QStringLiteral("u%1@*").arg(c.own), QStringLiteral("ann@*"));
    // The extra CRLF leaves a blank line at the end, which must not become a row.
    const auto rows = TopListRows(Lines(lines) + QStringLiteral("\r\n"), QStringLiteral("ann@example.org"));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].rank, c.ranks[i]) << c.name << " row " << i;
      // A row is marked own exactly when it shows the rank at which the player's line was put.
      EXPECT_EQ(rows[i].own, c.own > 0 && rows[i].rank == QString::number(c.own)) << c.name << " row " << i;
    }
  }
  // For "07 00:01:32 ann@*", the score keeps the space after the time and the user keeps the space
  // before the marker.
  const auto rows = TopListRows(Lines({"07 00:01:32 ann@*"}), QStringLiteral("ann@x"));
  EXPECT_EQ(rows[0].score, QStringLiteral("07 00:01:32 "));
  EXPECT_EQ(rows[0].user, QStringLiteral(" ann@*"));
}

// What the posting writes back is the list without the player's old lines and with the new one
// at its rank, made in one walk: the same as the two procedures one after the other, for lists of
// every shape; and it is given up at once when asked to stop.
TEST(TopListText, OneWalkPlacesTheEntryAsTheTwoProceduresDo) {
  const QString identity = QStringLiteral("ann@example.org");
  // These lists cover blank lines, a lone CR before CRLF, lines that are not scores, padded and
  // tab-separated lines, an empty string, and a last line without a line end.
  const QString lists[] = {
      Lines({"05 00:00:10 bob@*", "07 00:00:50 ann@*", "09 00:00:10 cat@*"}),
      QStringLiteral("05 00:00:10 ann@*\n\n12 00:00:10 bob@*\r\r\n100 00:00:01 dan@*"),
      QStringLiteral("x\nx\nx\n"),
      QStringLiteral("\n\n\n\n"),
      QStringLiteral("not a score\r\n   07 00:00:50 joann@*   \r\n07 00:00:50\tz@*"),
      QString(),
      QStringLiteral("07 00:00:50 ann@*"),
  };
  for (const QString& list : lists) {
    // The reference result: removal, then insertion, each given CRLF-ended input. PlaceOwnEntry
    // must return exactly this text inside its optional.
    const QString twoSteps = InsertRankedEntry(RemoveOwnEntries(list + QStringLiteral("\r\n"), identity) +
                                                   QStringLiteral("\r\n"),
                                               QStringLiteral("07"), QStringLiteral("00:00:50"), identity);
    EXPECT_EQ(scoreboard::PlaceOwnEntry(list, QStringLiteral("07"), QStringLiteral("00:00:50"), identity),
              std::optional<QString>(twoSteps))
        << list.toStdString();
  }
  // A million lines make a long walk; with stop already true before the call, it must return an
  // empty optional rather than a list.
  const QString millionLines = QStringLiteral("x\n").repeated(1000000);
  std::atomic<bool> stop{true};
  EXPECT_FALSE(scoreboard::PlaceOwnEntry(millionLines, QStringLiteral("07"), QStringLiteral("00:00:50"), identity, &stop));
}

// SameEntries disregards the kind of line end, blank lines and spaces around a line (" a " matches
// "a"). The order and the number of lines still count.
TEST(TopListText, TwoListsHoldTheSameEntriesWhateverTheirLineEndsAndBlanks) {
  const struct {
    QString first;
    QString second;
    bool same;
  } cases[] = {
      {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb"), true},
      {QStringLiteral("\r\n a \r\n\r\nb"), QStringLiteral("a\rb\r\n\r\n"), true},
      {QStringLiteral("a\r\nb\r\n"), QStringLiteral("b\r\na\r\n"), false},
      {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\r\n"), false},
      {QString(), QStringLiteral("\r\n\n"), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scoreboard::SameEntries(c.first, c.second), c.same) << c.first.toStdString() << " | " << c.second.toStdString();
  }
}

}  // namespace
