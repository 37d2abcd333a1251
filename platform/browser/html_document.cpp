/*
 * Answers the document's queries from a decoded reader answer without building a tree: lookups
 * walk the element index in document order and compare attribute bytes in place through
 * findAttribute, which steps over an element's attributes with PageEventCursor::ReadAttribute.
 * Texts and markup are rebuilt on each call by a PageEventCursor over the element's event range,
 * from its opening event to just past its closing one. A field's value comes from values_ (what
 * setValue stored) before the markup. submission gathers the fields whose recorded form is the
 * form's position and, for a GET, turns them into the address's query through FormEncoder.
 */
#include "platform/browser/html_document.h"

#include <QSet>

#include <utility>
#include <vector>

namespace platform::browser {
namespace {

// The elements that never hold children and so have no end tag in an element's markup.
bool IsVoidTag(const QString& tag) {
  // Built once on first use and matched exactly, case included, against the tag name as the reader
  // gave it.
  static const QSet<QString> kVoid = {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr",
                                      "image", "img", "input", "keygen", "link", "meta", "param", "source",
                                      "track", "wbr"};
  return kVoid.contains(tag);
}

// Text escapes &, < and >; an attribute's value & and the quote around it.
void AppendEscaped(QByteArray& html, QByteArrayView text, bool attribute) {
  // Unescaped runs are copied whole: for "a<b" as text, the '<' at 1 appends "a" then "&lt;" and
  // sets plain to 2, and the final append adds "b".
  qsizetype plain = 0;  // the start of the run not yet appended
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* entity = nullptr;
    if (c == '&') {
      entity = "&amp;";
    } else if (c == '"' && attribute) {
      entity = "&quot;";
    } else if (c == '<' && !attribute) {
      entity = "&lt;";
    } else if (c == '>' && !attribute) {
      entity = "&gt;";
    } else {
      continue;
    }
    html.append(text.sliced(plain, i - plain));
    html.append(entity);
    plain = i + 1;
  }
  html.append(text.sliced(plain));
}

}  // namespace

HtmlDocument HtmlDocument::FromAnswer(QByteArray answer, const QUrl& address) {
  DecodedPage read = DecodePageAnswer(std::move(answer));
  // A refused document keeps only the address and the reason; its element index is empty, so every
  // query on it finds nothing.
  if (read.refusal != PageRefusal::None) return Refused(read.refusal, address);
  HtmlDocument document;
  document.address_ = address;
  document.page_ = std::move(read);
  return document;
}

HtmlDocument HtmlDocument::Refused(PageRefusal why, const QUrl& address) {
  HtmlDocument document;
  document.address_ = address;
  document.refusal_ = why;
  return document;
}

bool HtmlDocument::findAttribute(int index, QByteArrayView name, QByteArrayView& value) const {
  if (!has(index)) return false;
  const PageElement& element = page_.elements[static_cast<std::size_t>(index)];
  // `at` starts at the element's first attribute and each ReadAttribute moves it past a name and a
  // value; the first attribute with a matching name wins, and on false `value` may hold the last
  // attribute's value, so callers use it only on true.
  std::uint32_t at = element.attributes;
  for (std::uint16_t i = 0; i < element.attributeCount; ++i) {
    QByteArrayView key;
    PageEventCursor::ReadAttribute(page_.answer, at, key, value);
    if (key == name) return true;
  }
  return false;
}

bool HtmlDocument::attributeIs(int index, QByteArrayView name, QByteArrayView value) const {
  QByteArrayView found;
  return findAttribute(index, name, found) && found == value;
}

bool HtmlDocument::tagIs(int index, QStringView name) const {
  // The tag number needs no check here: decoding refused any element whose tag was not already
  // defined.
  return has(index) && page_.tags[page_.elements[static_cast<std::size_t>(index)].tag] == name;
}

int HtmlDocument::byName(const QString& name, int nth) const {
  const QByteArray wanted = name.toUtf8();
  for (int i = 0; i < count(); ++i) {
    // The post-decrement counts matches down: with nth 1 the first match compares 1 and leaves 0,
    // and the second match returns.
    if (attributeIs(i, "name", wanted) && nth-- == 0) return i;
  }
  return -1;
}

int HtmlDocument::byId(const QString& id) const {
  const QByteArray wanted = id.toUtf8();
  for (int i = 0; i < count(); ++i) {
    if (attributeIs(i, "id", wanted)) return i;
  }
  return -1;
}

int HtmlDocument::form(int nth) const {
  for (int i = 0; i < count(); ++i) {
    if (tagIs(i, u"form") && nth-- == 0) return i;
  }
  return -1;
}

int HtmlDocument::formByName(const QString& name) const {
  const QByteArray wanted = name.toUtf8();
  for (int i = 0; i < count(); ++i) {
    if (tagIs(i, u"form") && attributeIs(i, "name", wanted)) return i;
  }
  return -1;
}

int HtmlDocument::fieldOfForm(int formIndex, const QString& name) const {
  if (formIndex < 0) return -1;
  const QByteArray wanted = name.toUtf8();
  // The scan starts just after the form because an element's form is always an earlier position.
  for (int i = formIndex + 1; i < count(); ++i) {
    if (formOf(i) == formIndex && attributeIs(i, "name", wanted)) return i;
  }
  return -1;
}

int HtmlDocument::formOf(int index) const {
  return has(index) ? page_.elements[static_cast<std::size_t>(index)].form : -1;
}

QString HtmlDocument::tag(int index) const {
  return has(index) ? page_.tags[page_.elements[static_cast<std::size_t>(index)].tag] : QString();
}

int HtmlDocument::depth(int index) const {
  return has(index) ? page_.elements[static_cast<std::size_t>(index)].depth : 0;
}

QString HtmlDocument::attribute(int index, const QString& name) const {
  QByteArrayView value;
  // The asked name is lower-cased and then compared byte for byte with the attribute names as
  // stored.
  return findAttribute(index, name.toLower().toUtf8(), value) ? QString::fromUtf8(value) : QString();
}

bool HtmlDocument::hasAttribute(int index, const QString& name) const {
  QByteArrayView value;
  return findAttribute(index, name.toLower().toUtf8(), value);
}

QString HtmlDocument::innerText(int index) const {
  if (!has(index)) return {};
  // A text area goes through value() so that a text set with setValue is what is returned.
  if (tagIs(index, u"textarea")) return value(index);
  return ownText(index);
}

QString HtmlDocument::ownText(int index) const {
  if (!has(index)) return {};
  const PageElement& element = page_.elements[static_cast<std::size_t>(index)];
  QByteArray text;
  // Text events of the whole subtree are joined; raw text (scripts, styles) and comments are left
  // out.
  PageEventCursor events(page_.answer, element.start, element.end);
  while (!events.atEnd()) {
    if (events.next() == PageEvent::Text) text.append(events.bytes());
  }
  return QString::fromUtf8(text);
}

QString HtmlDocument::outerHtml(int index) const {
  if (!has(index)) return {};
  const PageElement& element = page_.elements[static_cast<std::size_t>(index)];
  QByteArray html;
  // The range runs from the element's own opening event to just past its own closing event, so
  // every Close met here pops an entry this loop pushed.
  std::vector<std::uint32_t> open;  // the tags of the elements not yet closed
  PageEventCursor events(page_.answer, element.start, element.end);
  // The size is checked between events, so one event can carry the markup past the limit; the
  // truncate below cuts it back.
  while (!events.atEnd() && html.size() < kMaxPageBytes) {
    switch (events.next()) {
      case PageEvent::Open: {
        const QByteArray tag = page_.tags[events.tag()].toUtf8();
        html.append('<').append(tag);
        std::uint32_t at = events.attributesAt();
        for (std::uint32_t i = 0; i < events.attributeCount(); ++i) {
          QByteArrayView name;
          QByteArrayView value;
          PageEventCursor::ReadAttribute(page_.answer, at, name, value);
          html.append(' ').append(name).append("=\"");
          AppendEscaped(html, value, true);
          html.append('"');
        }
        html.append('>');
        open.push_back(events.tag());
        break;
      }
      case PageEvent::Close: {
        const QString& tag = page_.tags[open.back()];
        // Void elements still have a Close event in the answer; only their end tag is left out of
        // the markup.
        if (!IsVoidTag(tag)) html.append("</").append(tag.toUtf8()).append('>');
        open.pop_back();
        break;
      }
      case PageEvent::Text: AppendEscaped(html, events.bytes(), false); break;
      // Script and style text is written back unescaped, as it stands in a page's source.
      case PageEvent::RawText: html.append(events.bytes()); break;
      case PageEvent::Comment: html.append("<!--").append(events.bytes()).append("-->"); break;
      case PageEvent::Tag:
      case PageEvent::End: break;
    }
  }
  html.truncate(kMaxPageBytes);
  return QString::fromUtf8(html);
}

QString HtmlDocument::href(int index) const {
  const QString link = attribute(index, "href");
  // An empty or missing href gives an empty string, not the page's own address.
  return link.isEmpty() ? QString() : address_.resolved(QUrl(link)).toString();
}

QString HtmlDocument::value(int index) const {
  const auto changed = values_.find(index);
  if (changed != values_.end()) return changed->second;
  if (tagIs(index, u"textarea")) return ownText(index);
  // Only options at the positions right after the select count, and the scan stops at the first
  // element that is not an option; the last one marked selected wins, else the first. With options
  // at 5, 6 and 7 and 6 selected, first goes 5 then 6.
  if (tagIs(index, u"select")) {
    int first = -1;
    for (int i = index + 1; i < count() && tagIs(i, u"option"); ++i) {
      if (first < 0) first = i;
      if (hasAttribute(i, "selected")) first = i;
    }
    if (first < 0) return {};
    const QString optionValue = attribute(first, "value");
    // An option with an empty or missing value attribute sends its text.
    return optionValue.isEmpty() ? innerText(first) : optionValue;
  }
  return attribute(index, "value");
}

void HtmlDocument::setValue(int index, const QString& value) {
  // Positions outside the page are ignored; a stored value then shadows the markup in value() and
  // submission().
  if (index >= 0 && index < count()) values_[index] = value;
}

FormSubmission HtmlDocument::submission(int formIndex, int submitter) const {
  FormSubmission sent;
  const QString action = attribute(formIndex, "action");
  // An empty action sends to the page's own address, and any method but post, compared without
  // case, is a GET.
  sent.url = action.isEmpty() ? address_ : address_.resolved(QUrl(action));
  sent.post = attribute(formIndex, "method").compare("post", Qt::CaseInsensitive) == 0;
  FormFields& fields = sent.fields;
  auto add = [&fields](const QString& name, const QString& value) { fields.emplace_back(name, value); };
  // A formIndex of -1, as form() gives when nothing matches, collects no fields.
  for (int i = formIndex + 1; i < count() && formIndex >= 0; ++i) {
    if (formOf(i) != formIndex) continue;
    const QString name = attribute(i, "name");
    const QString kind = tag(i);
    if (name.isEmpty() || hasAttribute(i, "disabled")) continue;
    if (kind == "input") {
      const QString type = attribute(i, "type").toLower();
      if (type == "submit" || type == "button" || type == "image" || type == "reset" || type == "file") {
        if (i == submitter) add(name, value(i));
        continue;
      }
      // Whether a checkbox or radio is sent depends on its checked attribute in the markup alone;
      // setValue changes only what it sends.
      if ((type == "checkbox" || type == "radio") && !hasAttribute(i, "checked")) continue;
      add(name, value(i));
    } else if (kind == "button") {
      if (i == submitter) add(name, value(i));
    } else if (kind == "textarea" || kind == "select") {
      add(name, value(i));
    }
  }
  if (!sent.post) {
    // A GET's fields are moved out, leaving sent.fields empty, and setQuery replaces any query the
    // action address had.
    sent.url.setQuery(QString::fromLatin1(FormEncoder(std::exchange(fields, {})).all()), QUrl::StrictMode);
  }
  return sent;
}

}  // namespace platform::browser
