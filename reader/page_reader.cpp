#include "reader/page_reader.h"

#include <gumbo.h>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdlib>
#include <new>
#include <optional>
#include <vector>

namespace reader {
namespace {

using platform::browser::PageAnswerWriter;
using platform::browser::PageLimits;
using platform::browser::PageRefusal;

// The parser's memory. Every block it takes is linked into one list, so the whole tree goes at
// once, block by block, when the reading ends: the parser's own free walks the tree recursively,
// and a tree a few hundred thousand levels deep would overflow the stack there.
class ParserMemory {
 public:
  ParserMemory() = default;
  ParserMemory(const ParserMemory&) = delete;
  ParserMemory& operator=(const ParserMemory&) = delete;
  ~ParserMemory() {
    while (head_.next != &head_) release(head_.next);
  }

  static void* Allocate(void* memory, std::size_t size) { return static_cast<ParserMemory*>(memory)->allocate(size); }
  static void Free(void* /*memory*/, void* block) {
    if (block) release(static_cast<Block*>(block) - 1);
  }

 private:
  // Sixteen bytes before each block: the parser's blocks keep malloc's alignment.
  struct alignas(16) Block {
    Block* previous;
    Block* next;
  };

  // Like operator new: when memory runs out, the installed handler gets its turn (the reader's
  // ends the process as out of memory); without one the reading cannot go on.
  void* allocate(std::size_t size) {
    void* raw = nullptr;
    while (!(raw = std::malloc(sizeof(Block) + size))) {
      const std::new_handler handler = std::get_new_handler();
      if (!handler) std::abort();
      handler();
    }
    auto* block = static_cast<Block*>(raw);
    block->previous = &head_;
    block->next = head_.next;
    head_.next->previous = block;
    head_.next = block;
    return block + 1;
  }

  static void release(Block* block) {
    block->previous->next = block->next;
    block->next->previous = block->previous;
    std::free(block);
  }

  Block head_{&head_, &head_};
};

// The parser keeps every parse error it meets; a hostile page can have one per byte. A few are
// enough, and nothing reads them.
constexpr int kKeptParseErrors = 16;

bool IsRawTextTag(QByteArrayView tag) { return tag == "script" || tag == "style"; }

// Walks the parsed tree in document order with a stack of its own, counting what the limits bound
// as it goes, and writes each node as it meets it: the answer stays linear in the page's size
// however deep the elements nest, and each text is in it once.
class PageWalk {
 public:
  PageWalk(const PageLimits& limits, std::int64_t contentBudget) : limits_(limits), contentBudget_(contentBudget) {}

  PageRefusal walk(const GumboNode* root) {
    std::vector<Frame> stack;
    stack.push_back({root, 0, false});
    while (!stack.empty()) {
      Frame& frame = stack.back();
      const GumboVector* children = Children(frame.node);
      if (!children || frame.next >= children->length) {
        if (frame.node->type != GUMBO_NODE_DOCUMENT) out_.closeElement();
        stack.pop_back();
        continue;
      }
      const auto* child = static_cast<const GumboNode*>(children->data[frame.next++]);
      const bool rawText = frame.rawText;
      if (child->type == GUMBO_NODE_COMMENT && ++nodes_ > limits_.elements) return PageRefusal::TooManyElements;
      if (!IsElement(child)) {
        if (!appendLeaf(child, rawText)) return PageRefusal::TooMuchContent;
        continue;
      }
      if (static_cast<int>(stack.size()) > limits_.depth) return PageRefusal::TooDeep;
      if (++nodes_ > limits_.elements) return PageRefusal::TooManyElements;
      const unsigned attributes = child->v.element.attributes.length;
      if (attributes > limits_.attributesPerTag) return PageRefusal::TooManyAttributesInTag;
      attributes_ += attributes;
      if (attributes_ > limits_.attributes) return PageRefusal::TooManyAttributes;
      const std::optional<QByteArray> tag = open(child->v.element);
      if (!tag) return PageRefusal::TooMuchContent;
      stack.push_back({child, 0, IsRawTextTag(*tag)});
    }
    return PageRefusal::None;
  }

  QByteArray take() { return out_.finish(); }

 private:
  struct Frame {
    const GumboNode* node;
    unsigned next;  // the next child to visit
    bool rawText;   // the children are raw text (script, style)
  };

  static bool IsElement(const GumboNode* node) {
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
  }

  static const GumboVector* Children(const GumboNode* node) {
    if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
    return IsElement(node) ? &node->v.element.children : nullptr;
  }

  // Counts `bytes` of content against the budget; false once it is spent.
  bool spend(qsizetype bytes) {
    content_ += bytes;
    return content_ <= contentBudget_;
  }

  static QByteArray LowerCase(QByteArray bytes) {
    // Names in plain ASCII (all a page really has) are lowered in place; others as text.
    for (const char c : bytes) {
      if (static_cast<unsigned char>(c) >= 0x80) return QString::fromUtf8(bytes).toLower().toUtf8();
    }
    return bytes.toLower();
  }

  // Tag names repeat on every page; each is defined once and then named by its number.
  std::uint32_t tagIndex(const GumboElement& element, QByteArray& name) {
    if (element.tag != GUMBO_TAG_UNKNOWN) {
      name = QByteArray(gumbo_normalized_tagname(element.tag));
    } else {
      GumboStringPiece piece = element.original_tag;
      gumbo_tag_from_original_text(&piece);
      name = LowerCase(QByteArray(piece.data, static_cast<qsizetype>(piece.length)));
    }
    const auto known = tagIndexes_.constFind(name);
    if (known != tagIndexes_.constEnd()) return *known;
    const auto index = static_cast<std::uint32_t>(tagIndexes_.size());
    tagIndexes_.insert(name, index);
    out_.defineTag(name);
    spend(name.size());
    return index;
  }

  bool appendLeaf(const GumboNode* node, bool rawText) {
    const QByteArrayView text(node->v.text.text);
    if (!spend(text.size())) return false;
    if (node->type == GUMBO_NODE_COMMENT) {
      out_.comment(text);
    } else if (rawText) {
      out_.rawText(text);
    } else {
      out_.text(text);
    }
    return true;
  }

  // Writes the element's opening with its attributes; its tag name, or nothing once the content
  // budget is spent.
  std::optional<QByteArray> open(const GumboElement& gumbo) {
    QByteArray name;
    const std::uint32_t tag = tagIndex(gumbo, name);
    out_.openElement(tag, gumbo.attributes.length);
    for (unsigned i = 0; i < gumbo.attributes.length; ++i) {
      const auto* attribute = static_cast<const GumboAttribute*>(gumbo.attributes.data[i]);
      const QByteArray key = LowerCase(QByteArray(attribute->name));
      const QByteArrayView value(attribute->value);
      if (!spend(key.size() + value.size())) return std::nullopt;
      out_.attribute(key, value);
    }
    if (content_ > contentBudget_) return std::nullopt;
    return name;
  }

  const PageLimits& limits_;
  const std::int64_t contentBudget_;
  PageAnswerWriter out_;
  QHash<QByteArray, std::uint32_t> tagIndexes_;
  std::int64_t nodes_ = 0;       // elements and comments met so far
  std::int64_t attributes_ = 0;  // attributes met so far
  std::int64_t content_ = 0;     // bytes of text, names and values written so far
};

}  // namespace

QByteArray ReadPage(QByteArrayView page, const PageLimits& limits) {
  if (page.size() > platform::browser::kMaxPageBytes) return platform::browser::PageRefusalAnswer(PageRefusal::TooLarge);
  ParserMemory memory;
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = &ParserMemory::Allocate;
  options.deallocator = &ParserMemory::Free;
  options.userdata = &memory;
  options.max_errors = kKeptParseErrors;
  const GumboOutput* output = gumbo_parse_with_options(&options, page.data(), static_cast<std::size_t>(page.size()));
  if (!output) return platform::browser::PageRefusalAnswer(PageRefusal::Unreadable);
  PageWalk walk(limits, platform::browser::PageContentBudget(page.size()));
  const PageRefusal refusal = walk.walk(output->document);
  if (refusal != PageRefusal::None) return platform::browser::PageRefusalAnswer(refusal);
  QByteArray answer = walk.take();
  // Within the content budget and the limits the answer fits the bound the program reads it
  // within; should it not, the page is refused here rather than the reader killed there.
  if (answer.size() > platform::browser::kMaxPageAnswerBytes) {
    return platform::browser::PageRefusalAnswer(PageRefusal::TooMuchContent);
  }
  return answer;
}

}  // namespace reader
