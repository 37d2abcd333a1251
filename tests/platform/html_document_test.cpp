// A page as the reader reads it and the program takes its answer: the limits judged on the tree
// the parser really built, exactly at each limit; answers that break the format or contradict
// themselves refused whole; and the elements' markup, text and forms taken from the answer.

#include "platform/browser/html_document.h"
#include "platform/browser/page_answer.h"
#include "reader/page_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::browser::DecodePageAnswer;
using platform::browser::HtmlDocument;
using platform::browser::kMaxPageBytes;
using platform::browser::PageRefusal;

std::string Repeat(const std::string& text, int times) {
  std::string result;
  result.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

std::string Attributes(int count, const std::string& prefix = "a") {
  std::string attributes;
  for (int i = 0; i < count; ++i) attributes += " " + prefix + std::to_string(i);
  return attributes;
}

// The page read as the program reads it, less the process: the reader's answer, encoded and
// decoded.
HtmlDocument Read(const QByteArray& page) {
  return HtmlDocument::FromAnswer(reader::ReadPage(page), QUrl("http://127.0.0.1/forum/"));
}

TEST(PageReader, JudgesEachLimitOnTheParsedTreeExactlyAtTheLimit) {
  // html and body come first: 998 divs put the innermost at level 1,000.
  const auto nested = [](int levels) { return "<html><body>" + Repeat("<div>", levels) + "x" + Repeat("</div>", levels); };
  const std::string large = "<p>" + std::string(static_cast<std::size_t>(kMaxPageBytes), 'x');
  const struct {
    const char* name;
    std::string page;
    PageRefusal refusal;
  } cases[] = {
      {"1,000 levels", nested(998), PageRefusal::None},
      {"1,001 levels", nested(999), PageRefusal::TooDeep},
      {"a template tree 300,000 deep, whose recursive free overflows the stack",
       "<template/><col><title>" + Repeat("<template>", 300000), PageRefusal::TooDeep},
      // html, head and body are elements too.
      {"200,000 elements", Repeat("<br>", 199997), PageRefusal::None},
      {"200,001 elements", Repeat("<br>", 199998), PageRefusal::TooManyElements},
      {"comments count as elements", Repeat("<!---->", 199998), PageRefusal::TooManyElements},
      {"a tag of 256 attributes", "<b" + Attributes(256) + ">", PageRefusal::None},
      {"a tag of 257 attributes", "<b" + Attributes(257) + ">", PageRefusal::TooManyAttributesInTag},
      {"200,000 attributes", Repeat("<b" + Attributes(100) + ">x</b>", 2000), PageRefusal::None},
      {"200,001 attributes", Repeat("<b" + Attributes(100) + ">x</b>", 2000) + "<i z>", PageRefusal::TooManyAttributes},
      {"over 8 MB", large, PageRefusal::TooLarge},
  };
  for (const auto& c : cases) {
    const HtmlDocument document = Read(QByteArray::fromStdString(c.page));
    EXPECT_EQ(document.refusalReason(), c.refusal) << c.name << ": " << document.refusal().toStdString();
    if (c.refusal == PageRefusal::None) {
      EXPECT_GT(document.count(), 3) << c.name;
    } else {
      EXPECT_EQ(document.count(), 0) << c.name;
      EXPECT_FALSE(document.refusal().isEmpty()) << c.name;
    }
  }
}

// An answer is taken whole or not at all: each of these is a refused page, never a document with
// an element that points outside the answer.
TEST(PageAnswer, AnAnswerThatContradictsItselfIsRefusedWhole) {
  using platform::browser::PageAnswerWriter;
  const QByteArray good = reader::ReadPage("<form name=f><p id=one>A <b>B</b></p><input name=i></form><!-- c --><i>C</i>");
  ASSERT_EQ(DecodePageAnswer(good).refusal, PageRefusal::None);
  // A page of one element with `attributes` attributes, written event by event; `change` may
  // spoil it on the way.
  const auto written = [](auto change) {
    PageAnswerWriter out;
    out.defineTag("html");
    change(out);
    return out.finish();
  };
  const auto element = [](PageAnswerWriter& out, std::uint32_t tag, int attributes) {
    out.openElement(tag, static_cast<std::uint32_t>(attributes));
    for (int i = 0; i < attributes; ++i) out.attribute("a" + QByteArray::number(i), "v");
  };
  const platform::browser::PageLimits three{3, 10, 4, 6};
  const struct {
    const char* name;
    QByteArray answer;
  } cases[] = {
      {"an unknown tag", written([&](PageAnswerWriter& out) { element(out, 1, 0); out.closeElement(); })},
      {"an element never closed", written([&](PageAnswerWriter& out) { element(out, 0, 0); })},
      {"a close without an element", written([&](PageAnswerWriter& out) { out.closeElement(); })},
      {"deeper than the limit", written([&](PageAnswerWriter& out) {
         for (int i = 0; i < 4; ++i) element(out, 0, 0);
         for (int i = 0; i < 4; ++i) out.closeElement();
       })},
      {"more elements than the limit", written([&](PageAnswerWriter& out) {
         for (int i = 0; i < 6; ++i) out.comment("c");
         for (int i = 0; i < 5; ++i) {
           element(out, 0, 0);
           out.closeElement();
         }
       })},
      {"too many attributes on a tag", written([&](PageAnswerWriter& out) { element(out, 0, 5); out.closeElement(); })},
      {"too many attributes in all", written([&](PageAnswerWriter& out) {
         for (int i = 0; i < 2; ++i) {
           element(out, 0, 4);
           out.closeElement();
         }
       })},
      {"fewer attributes than counted", written([&](PageAnswerWriter& out) {
         out.openElement(0, 2);
         out.attribute("a", "v");
         out.closeElement();
       })},
      {"an empty tag name", written([&](PageAnswerWriter& out) { out.defineTag(""); })},
      {"a length past the end", good.first(good.size() - 1) + QByteArray("T\xff\xff\xff\x7fZ", 6)},
      {"an unknown event", written([&](PageAnswerWriter&) {}).chopped(1) + "QZ"},
      {"a byte after the end", good + 'x'},
      {"not an answer", QByteArray("<html><body>a page, not an answer")},
      {"nothing", QByteArray()},
  };
  for (const auto& c : cases) {
    const platform::browser::DecodedPage decoded = DecodePageAnswer(c.answer, three);
    EXPECT_EQ(decoded.refusal, PageRefusal::BadAnswer) << c.name;
    EXPECT_TRUE(decoded.elements.empty() && decoded.answer.isEmpty()) << c.name;
  }
  EXPECT_EQ(DecodePageAnswer(written([&](PageAnswerWriter& out) {
                               element(out, 0, 4);
                               element(out, 0, 2);
                               out.text("t");
                               out.closeElement();
                               out.closeElement();
                             }),
                             three)
                .refusal,
            PageRefusal::None)
      << "exactly at the limits";
  // Cut anywhere, the answer is refused; a length that promises more than follows allocates
  // nothing.
  for (qsizetype size = 0; size < good.size(); ++size) {
    EXPECT_EQ(DecodePageAnswer(good.first(size)).refusal, PageRefusal::BadAnswer) << "cut at " << size;
  }
}

// The answer costs about the page: text and values travel once, as UTF-8, and a page whose
// content the parser multiplies is refused by the reader before its answer is made.
TEST(PageReader, TheAnswerStaysWithinASmallMultipleOfThePage) {
  const struct {
    const char* name;
    std::string page;
    PageRefusal refusal;
    double largestRatio;  // answer bytes per page byte
  } cases[] = {
      {"text of ampersands", "<p>" + Repeat("&amp;", 200000), PageRefusal::None, 1.1},
      {"an attribute of quotes", "<a title='" + Repeat("\"", 1000000) + "'>x</a>", PageRefusal::None, 1.1},
      {"Chinese text", "<p>" + Repeat("排行榜", 100000), PageRefusal::None, 1.1},
      {"bytes that are no UTF-8", "<p>" + Repeat("\xff", 1000000), PageRefusal::None, 3.1},
      // Each paragraph reopens the bold element with its large attribute.
      {"a reopened formatting element", "<p><b title='" + Repeat("x", 100000) + "'>x" + Repeat("<p>x", 100),
       PageRefusal::TooMuchContent, 0},
  };
  for (const auto& c : cases) {
    const QByteArray answer = reader::ReadPage(QByteArray::fromStdString(c.page));
    const platform::browser::DecodedPage decoded = DecodePageAnswer(answer);
    EXPECT_EQ(decoded.refusal, c.refusal) << c.name;
    if (c.refusal == PageRefusal::None) {
      EXPECT_LT(static_cast<double>(answer.size()), c.largestRatio * static_cast<double>(c.page.size())) << c.name;
    }
  }
  const HtmlDocument quotes = Read(QByteArray::fromStdString("<a title='" + Repeat("\"", 10) + "'>x</a>"));
  EXPECT_EQ(quotes.attribute(quotes.count() - 1, "title"), QString(10, u'"'));
  EXPECT_EQ(quotes.outerHtml(quotes.count() - 1), "<a title=\"" + QString("&quot;").repeated(10) + "\">x</a>");
}

TEST(HtmlDocument, EachElementKeepsItsOwnMarkupTextAndForm) {
  const HtmlDocument page = Read(
      "<html><head><script>if (a<b) x();</script></head><body><form name=f><p id=one>A &amp; <b>B</b></p>"
      "<textarea name=t>T</textarea></form><!-- note --><i>C</i><a href=\"t.php?x=1&amp;y=2\">l</a></body></html>");
  ASSERT_TRUE(page.refusal().isEmpty());
  const int paragraph = page.byId("one");
  EXPECT_EQ(page.outerHtml(paragraph), "<p id=\"one\">A &amp; <b>B</b></p>");
  EXPECT_EQ(page.innerText(paragraph), "A & B");
  EXPECT_EQ(page.depth(paragraph), 4);
  EXPECT_EQ(page.outerHtml(page.byName("t")), "<textarea name=\"t\">T</textarea>");
  EXPECT_EQ(page.formOf(page.byName("t")), page.formByName("f"));
  EXPECT_EQ(page.formOf(page.byId("one") + 3), -1);
  EXPECT_EQ(page.outerHtml(2), "<script>if (a<b) x();</script>");
  EXPECT_EQ(page.innerText(0), "A & BTCl");
  EXPECT_TRUE(page.outerHtml(0).contains("<!-- note --><i>C</i>"));
  EXPECT_EQ(page.href(page.count() - 1), "http://127.0.0.1/forum/t.php?x=1&y=2");
  EXPECT_FALSE(page.has(page.count()));
}

}  // namespace
