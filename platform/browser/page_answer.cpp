/*
 * Writes and reads the reader's answer: six header bytes (four magic bytes, a version, a refusal),
 * then for a page that was read a stream of events, each a kind byte followed by 32-bit numbers in
 * native order or length-prefixed pieces. PageAnswerWriter appends these on the reader's side.
 * DecodePageAnswer walks the whole stream once with the bounds-checking Reader, enforcing the
 * limits and building the tag table and the element index. PageEventCursor and ReadAttribute later
 * re-walk ranges of the same kept bytes without any checks, which is sound only for an answer that
 * decoding accepted.
 */
#include "platform/browser/page_answer.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace platform::browser {
namespace {

constexpr char kMagic[4] = {'L', 'X', 'P', 'A'};
// An answer with any other version byte is decoded as BadAnswer.
constexpr std::uint8_t kVersion = 2;
constexpr qsizetype kHeaderBytes = sizeof kMagic + 2;
constexpr qsizetype kNumberBytes = 4;

QByteArray Header(PageRefusal refusal) {
  QByteArray header(kMagic, sizeof kMagic);
  header.append(static_cast<char>(kVersion));
  header.append(static_cast<char>(refusal));
  return header;
}

// This relies on the enum's order: values up to Unreadable are the reader's own refusals;
// BadAnswer and the later ones are the program's judgements, which a reader may not claim.
bool IsReaderRefusal(std::uint8_t value) {
  return value <= static_cast<std::uint8_t>(PageRefusal::Unreadable);
}

DecodedPage Bad() { return DecodedPage{PageRefusal::BadAnswer, {}, {}, {}}; }

// Reads the events front to back; any read past the end, and any value a check turns down, spoils
// the cursor, and a spoilt cursor reads nothing more.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  qsizetype at() const { return at_; }
  bool atEnd() const { return at_ == bytes_.size(); }
  qsizetype remaining() const { return bytes_.size() - at_; }
  // The failure sticks: once a check fails, ok_ stays false and later checks fail too.
  bool check(bool holds) {
    ok_ = ok_ && holds;
    return ok_;
  }
  char kind() {
    // A read past the end gives 0, which is no PageEvent, so the decoding loop stops on the failed
    // check.
    if (!check(remaining() >= 1)) return 0;
    return bytes_[at_++];
  }
  std::uint32_t number() {
    std::uint32_t value = 0;
    if (!check(remaining() >= kNumberBytes)) return 0;
    // memcpy allows an unaligned read at any offset.
    std::memcpy(&value, bytes_.constData() + at_, sizeof value);
    at_ += kNumberBytes;
    return value;
  }
  // A length and that many bytes, the length checked against what is left.
  QByteArrayView piece() {
    const std::uint32_t length = number();
    if (!check(length <= remaining())) return {};
    const QByteArrayView view(bytes_.constData() + at_, static_cast<qsizetype>(length));
    at_ += length;
    return view;
  }
  // Unchecked; used only to step over the header, whose size was checked first.
  void skip(qsizetype bytes) { at_ += bytes; }

 private:
  const QByteArray& bytes_;
  qsizetype at_ = 0;
  bool ok_ = true;
};

// An element still open while the events are read: its position, and the form its children are in.
struct Open {
  // The form children of this element belong to: its own position when it is a form, else the one
  // it inherited.
  std::uint32_t element;
  std::int32_t form;
};

}  // namespace

QString PageRefusalText(PageRefusal refusal) {
  switch (refusal) {
    case PageRefusal::None: return {};
    case PageRefusal::TooLarge: return QStringLiteral("the page is larger than %1 MB").arg(kMaxPageBytes / (1024 * 1024));
    case PageRefusal::TooDeep: return QStringLiteral("the page nests deeper than %1 levels").arg(kMaxNestingDepth);
    case PageRefusal::TooManyElements: return QStringLiteral("the page has more than %1 elements").arg(kMaxElements);
    case PageRefusal::TooManyAttributesInTag:
      return QStringLiteral("a tag of the page has more than %1 attributes").arg(kMaxAttributesPerTag);
    case PageRefusal::TooManyAttributes: return QStringLiteral("the page has more than %1 attributes").arg(kMaxAttributes);
    case PageRefusal::TooMuchContent: return QStringLiteral("the page repeats its content more than three times");
    case PageRefusal::Unreadable: return QStringLiteral("the page cannot be read");
    case PageRefusal::BadAnswer: return QStringLiteral("the page reader gave a damaged answer");
    case PageRefusal::OutOfTime: return QStringLiteral("the page could not be read in time");
    case PageRefusal::OutOfMemory: return QStringLiteral("the page needs more memory than allowed");
    case PageRefusal::EndedBySystem:
      return QStringLiteral("the page reader was ended by the system (perhaps out of memory)");
    case PageRefusal::ReaderFailed: return QStringLiteral("the page reader failed");
    case PageRefusal::ReaderMissing: return QStringLiteral("the page reader could not be started");
    case PageRefusal::NoFileBound:
      return QStringLiteral("this system offers neither Landlock nor user namespaces, without which the page reader "
                            "may not read; the page was not read");
  }
  // Reached only by a byte outside the enumerators.
  return QStringLiteral("the page was refused");
}

// Every answer written here begins as a read page; a refusal is PageRefusalAnswer's header alone.
PageAnswerWriter::PageAnswerWriter() : bytes_(Header(PageRefusal::None)) {}

template <typename T>
void PageAnswerWriter::put(T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PageAnswerWriter::piece(char kind, QByteArrayView bytes) {
  // A kind of 0 writes no kind byte: attribute names and values follow their Open event as bare
  // pieces.
  if (kind != 0) bytes_.append(kind);
  put(static_cast<std::uint32_t>(bytes.size()));
  bytes_.append(bytes);
}

void PageAnswerWriter::defineTag(QByteArrayView name) { piece(static_cast<char>(PageEvent::Tag), name); }

// An Open takes nine bytes plus its attributes, and its Close one more: the ten bytes per element
// that decoding reserves by.
void PageAnswerWriter::openElement(std::uint32_t tag, std::uint32_t attributeCount) {
  bytes_.append(static_cast<char>(PageEvent::Open));
  put(tag);
  put(attributeCount);
}

void PageAnswerWriter::attribute(QByteArrayView name, QByteArrayView value) {
  piece(0, name);
  piece(0, value);
}

void PageAnswerWriter::text(QByteArrayView text) { piece(static_cast<char>(PageEvent::Text), text); }
void PageAnswerWriter::rawText(QByteArrayView text) { piece(static_cast<char>(PageEvent::RawText), text); }
void PageAnswerWriter::comment(QByteArrayView text) { piece(static_cast<char>(PageEvent::Comment), text); }
void PageAnswerWriter::closeElement() { bytes_.append(static_cast<char>(PageEvent::Close)); }

QByteArray PageAnswerWriter::finish() {
  bytes_.append(static_cast<char>(PageEvent::End));
  return std::move(bytes_);
}

QByteArray PageRefusalAnswer(PageRefusal refusal) { return Header(refusal); }

DecodedPage DecodePageAnswer(QByteArray answer, const PageLimits& limits) {
  // Offsets are kept in 32 bits.
  if (answer.size() < kHeaderBytes || answer.size() > std::numeric_limits<std::uint32_t>::max()) return Bad();
  if (std::memcmp(answer.constData(), kMagic, sizeof kMagic) != 0 || static_cast<std::uint8_t>(answer[4]) != kVersion) {
    return Bad();
  }
  const auto refusal = static_cast<std::uint8_t>(answer[5]);
  if (!IsReaderRefusal(refusal)) return Bad();
  if (refusal != static_cast<std::uint8_t>(PageRefusal::None)) {
    // A refusal answer must be the header alone; any byte after it makes it a bad answer.
    if (answer.size() != kHeaderBytes) return Bad();
    return DecodedPage{static_cast<PageRefusal>(refusal), {}, {}, {}};
  }
  DecodedPage page;
  Reader in(answer);
  in.skip(kHeaderBytes);
  // An element takes at least ten bytes of events: reserved within that and the limit, so the
  // index never grows by copying (what is reserved and not used is never touched).
  page.elements.reserve(static_cast<std::size_t>(std::min<std::int64_t>(limits.elements, answer.size() / 10)));
  // Runs parallel to page.tags: whether each tag number names form.
  std::vector<bool> formTags;
  std::vector<Open> open;  // never deeper than the depth limit
  std::int64_t nodes = 0;
  std::int64_t attributes = 0;
  bool ended = false;
  while (in.ok() && !ended) {
    // Taken before the kind byte, so an element's start is its Open byte, where PageEventCursor
    // begins reading.
    const auto at = static_cast<std::uint32_t>(in.at());
    switch (static_cast<PageEvent>(in.kind())) {
      case PageEvent::Tag: {
        const QByteArrayView name = in.piece();
        // The tag table is also held to the element limit, and empty names are refused.
        if (!in.check(!name.isEmpty() && static_cast<std::int64_t>(page.tags.size()) < limits.elements)) break;
        page.tags.push_back(QString::fromUtf8(name));
        formTags.push_back(page.tags.back() == QStringLiteral("form"));
        break;
      }
      case PageEvent::Open: {
        PageElement element;
        element.start = at;
        element.tag = in.number();
        const std::uint32_t count = in.number();
        attributes += count;
        // The tag must be defined before use; the element and attribute totals include this one;
        // depth stays within the limit (with 999 open, the new element is at 1000; with 1000 open
        // it is refused), and at most 256 attributes keeps the count within 16 bits.
        in.check(element.tag < page.tags.size() && ++nodes <= limits.elements &&
                 static_cast<int>(open.size()) < limits.depth && count <= limits.attributesPerTag &&
                 attributes <= limits.attributes);
        if (!in.ok()) break;
        element.attributes = static_cast<std::uint32_t>(in.at());
        element.attributeCount = static_cast<std::uint16_t>(count);
        element.depth = static_cast<std::uint16_t>(open.size() + 1);
        // A form's own form is the enclosing one; only its descendants take its position, pushed
        // below, so form is always earlier than the element.
        element.form = open.empty() ? -1 : open.back().form;
        for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
          // Attribute pieces are read only to check their lengths against the bytes left; decoding
          // keeps no value.
          in.piece();
          in.piece();
        }
        const auto index = static_cast<std::uint32_t>(page.elements.size());
        page.elements.push_back(element);
        open.push_back({index, formTags[element.tag] ? static_cast<std::int32_t>(index) : element.form});
        break;
      }
      case PageEvent::Close:
        if (!in.check(!open.empty())) break;
        // Taken after the Close byte is consumed, so end lies just past it.
        page.elements[open.back().element].end = static_cast<std::uint32_t>(in.at());
        open.pop_back();
        break;
      case PageEvent::Comment:
        // Comments count toward the element limit without becoming elements.
        in.check(++nodes <= limits.elements);
        in.piece();
        break;
      case PageEvent::Text:
      case PageEvent::RawText:
        in.piece();
        break;
      case PageEvent::End:
        ended = true;
        break;
      default:
        // An unknown kind byte, or the 0 of an exhausted stream, spoils the reader.
        in.check(false);
    }
  }
  // The end reached, every element closed, nothing left over.
  if (!in.ok() || !open.empty() || !in.atEnd()) return Bad();
  // The Reader's reference to the answer is not used after this move; the elements' offsets stay
  // valid in the moved array.
  page.answer = std::move(answer);
  return page;
}

namespace {

// No bounds checks: only offsets that decoding already walked reach these.
std::uint32_t NumberAt(const QByteArray& answer, std::uint32_t& at) {
  std::uint32_t value = 0;
  std::memcpy(&value, answer.constData() + at, sizeof value);
  at += kNumberBytes;
  return value;
}

QByteArrayView PieceAt(const QByteArray& answer, std::uint32_t& at) {
  const std::uint32_t length = NumberAt(answer, at);
  const QByteArrayView view(answer.constData() + at, static_cast<qsizetype>(length));
  at += length;
  return view;
}

}  // namespace

PageEvent PageEventCursor::next() {
  const auto kind = static_cast<PageEvent>(answer_[at_++]);
  switch (kind) {
    case PageEvent::Open:
      tag_ = NumberAt(answer_, at_);
      attributeCount_ = NumberAt(answer_, at_);
      attributesAt_ = at_;
      // Each attribute is two pieces, a name and a value, so 2 * count pieces are passed over.
      for (std::uint32_t i = 0; i < 2 * attributeCount_; ++i) PieceAt(answer_, at_);
      break;
    case PageEvent::Text:
    case PageEvent::RawText:
    case PageEvent::Comment:
    case PageEvent::Tag:
      bytes_ = PieceAt(answer_, at_);
      break;
    case PageEvent::Close:
    case PageEvent::End: break;
  }
  return kind;
}

void PageEventCursor::ReadAttribute(const QByteArray& answer, std::uint32_t& at, QByteArrayView& name,
                                    QByteArrayView& value) {
  // `at` ends just past the value, where the next attribute's name starts.
  name = PieceAt(answer, at);
  value = PieceAt(answer, at);
}

}  // namespace platform::browser
