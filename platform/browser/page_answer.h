#pragma once
// What the reader answers for a web page, and the limits a page must keep. The reader parses the
// page in a process of its own and answers with the parsed tree as a stream of events in document
// order: an element opens (its tag and attributes), text, raw text (a script's or a style's),
// a comment, the element closes; or, for a page over a limit, only why it was refused. Text and
// names travel as UTF-8, each once: the answer is about as large as the page itself, and never
// more than three times it (an invalid byte becomes a three-byte replacement character; more is
// refused), so the largest answer the program takes follows from the page size limit.
//
// The program keeps the answer as it came and decodes it into a small index, one entry per
// element (where its events lie, its tag, depth and form); texts, attributes and markup are read
// from the answer when they are asked for. The decoding trusts nothing: every count, index, length
// and level is checked, an element's form and depth are worked out from the tree instead of being
// taken from the answer, and an answer that breaks the format is a refused page, never a crash or
// a half-read document.
//
// The format is length-prefixed binary in the machine's own byte order (the reader is always the
// program's own build on the same machine): a header, then either a refusal or the events.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::browser {

inline constexpr qsizetype kMaxPageBytes = 8 * 1024 * 1024;
inline constexpr int kMaxNestingDepth = 1000;
// Far more than a forum page needs (its pages have a few thousand), and few enough that the
// largest page takes well under 256 MB.
inline constexpr std::int64_t kMaxElements = 200'000;  // comments included
inline constexpr std::size_t kMaxAttributesPerTag = 256;
inline constexpr std::int64_t kMaxAttributes = 200'000;

// The limits a page's parsed tree must keep.
struct PageLimits {
  int depth;                     // levels of the tree, the html element being level 1
  std::int64_t elements;         // elements and comments of the whole tree, implied ones included
  std::size_t attributesPerTag;  // attributes one tag may carry
  std::int64_t attributes;       // attributes of all tags
};
inline constexpr PageLimits kPageLimits{kMaxNestingDepth, kMaxElements, kMaxAttributesPerTag, kMaxAttributes};

// The bytes of text, names, attribute values and comments the answer for a page of `pageBytes`
// may carry: three times the page (every byte an invalid one, each a replacement character) and a
// little for the names of the elements the parser adds. More means the parser copied the page's
// content (a formatting element with a large attribute, reopened again and again).
constexpr std::int64_t PageContentBudget(std::int64_t pageBytes) { return 3 * pageBytes + 64 * 1024; }
// The events around the content: an element's opening and closing (tag, attribute count), the
// text on either side of it, a tag's entry in the tag table; an attribute's two lengths.
inline constexpr std::int64_t kAnswerBytesPerElement = 28;
inline constexpr std::int64_t kAnswerBytesPerAttribute = 8;
// The largest answer the program takes for a page.
inline constexpr std::int64_t kMaxPageAnswerBytes = 64 + PageContentBudget(kMaxPageBytes) +
                                                    kMaxElements * kAnswerBytesPerElement +
                                                    kMaxAttributes * kAnswerBytesPerAttribute;

// Why a page was not read. The first ones are the reader's own answers; the rest are how the
// program judges a reader that did not answer, or answered nonsense.
enum class PageRefusal : std::uint8_t {
  None,
  TooLarge,                // more bytes than kMaxPageBytes
  TooDeep,                 // elements nest deeper than the depth limit
  TooManyElements,         // more elements and comments than allowed
  TooManyAttributesInTag,  // one tag carries more attributes than allowed
  TooManyAttributes,       // all tags together carry more attributes than allowed
  TooMuchContent,          // the parsed page carries more than its content budget
  Unreadable,              // the parser gave no tree
  BadAnswer,               // the reader's answer broke the format
  OutOfTime,               // the reader used up its CPU time or the deadline passed
  OutOfMemory,             // the reader met its memory limit
  EndedBySystem,           // a signal from outside ended the reader (the out-of-memory killer)
  ReaderFailed,            // the reader crashed or ended without an answer
  ReaderMissing,           // the reader program could not be started
  NoFileBound,             // the system offers nothing that bounds the reader's files: not read
};

// The refusal in plain English, naming the limit it is about (for logs and lastError()).
QString PageRefusalText(PageRefusal refusal);

// Writes an answer, event by event, as the reader walks the parsed tree. A tag is defined (its
// name given) before the first element that uses it; tags are numbered from 0 in that order.
class PageAnswerWriter {
 public:
  PageAnswerWriter();
  void defineTag(QByteArrayView name);
  // Opens an element; exactly `attributeCount` attribute() calls follow.
  void openElement(std::uint32_t tag, std::uint32_t attributeCount);
  void attribute(QByteArrayView name, QByteArrayView value);
  void text(QByteArrayView text);
  void rawText(QByteArrayView text);
  void comment(QByteArrayView text);
  void closeElement();
  qsizetype size() const { return bytes_.size(); }
  // The whole answer: the events and the mark of their end, without which no answer is whole.
  QByteArray finish();

 private:
  void piece(char kind, QByteArrayView bytes);
  template <typename T>
  void put(T value);
  QByteArray bytes_;
};

// The whole answer for a refused page.
QByteArray PageRefusalAnswer(PageRefusal refusal);

// One element of a decoded answer: where its events lie in the answer and what the tree says of it.
struct PageElement {
  std::uint32_t start = 0;       // the offset of its opening event
  std::uint32_t end = 0;         // the offset just past its closing event
  std::uint32_t attributes = 0;  // the offset of its first attribute
  std::uint32_t tag = 0;         // position in DecodedPage::tags
  std::int32_t form = -1;        // the enclosing form's position, always before the element
  std::uint16_t attributeCount = 0;
  std::uint16_t depth = 0;       // the html element is at 1
};

// A decoded answer: the answer itself, the tag names, and one entry per element in document order.
struct DecodedPage {
  PageRefusal refusal = PageRefusal::None;
  QByteArray answer;  // the answer as the reader sent it; the elements point into it
  std::vector<QString> tags;
  std::vector<PageElement> elements;
};

// The answer decoded, or a BadAnswer refusal for bytes that are not a whole, consistent answer
// within `limits`. The answer is kept, not copied.
DecodedPage DecodePageAnswer(QByteArray answer, const PageLimits& limits = kPageLimits);

// Reading an element's events back from a decoded answer (the offsets were checked when it was
// decoded): the events of its subtree in order, and its attributes.
enum class PageEvent : char { Open = 'E', Text = 'T', RawText = 'R', Comment = 'C', Close = 'e', Tag = 'N', End = 'Z' };

class PageEventCursor {
 public:
  PageEventCursor(const QByteArray& answer, std::uint32_t at, std::uint32_t end) : answer_(answer), at_(at), end_(end) {}
  bool atEnd() const { return at_ >= end_; }
  // The next event: for Open its tag, and where its attributeCount() attributes lie (they are
  // passed over); for the texts, a comment and a tag's name their bytes.
  PageEvent next();
  std::uint32_t tag() const { return tag_; }
  std::uint32_t attributeCount() const { return attributeCount_; }
  std::uint32_t attributesAt() const { return attributesAt_; }
  QByteArrayView bytes() const { return bytes_; }

  // The attribute at `at` (an element's `attributes`, then where the last one ended), moving on.
  static void ReadAttribute(const QByteArray& answer, std::uint32_t& at, QByteArrayView& name, QByteArrayView& value);

 private:
  const QByteArray& answer_;
  std::uint32_t at_;
  std::uint32_t end_;
  std::uint32_t tag_ = 0;
  std::uint32_t attributeCount_ = 0;
  std::uint32_t attributesAt_ = 0;
  QByteArrayView bytes_;
};

}  // namespace platform::browser
