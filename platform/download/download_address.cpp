#include "platform/download/download_address.h"

#include <QUrl>

namespace platform {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters a path or query may hold as they are: the unreserved ones, the sub-delimiters,
// ":", "@", "/" and "?".
bool MayStandAsIs(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return QByteArrayView("-._~!$&'()*+,;=:@/?").contains(c);
}

// The bytes given, with what may not stand in an address escaped and every escape they hold
// already kept as written. The server part may hold the brackets of an IPv6 address too.
QByteArray Escaped(const QByteArray& bytes, bool serverPart) {
  QByteArray encoded;
  encoded.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool escape = c == '%' && i + 2 < bytes.size() && IsHexDigit(bytes[i + 1]) && IsHexDigit(bytes[i + 2]);
    if (escape || MayStandAsIs(c) || (serverPart && (c == '[' || c == ']'))) {
      encoded.append(c);
    } else {
      encoded.append('%').append(QByteArray(1, c).toHex().toUpper());
    }
  }
  return encoded;
}

}  // namespace

QByteArray EncodedDownloadAddress(const QString& url) {
  QString text = url;
  text.replace(QLatin1Char('#'), QStringLiteral("%23"));
  const QUrl parsed(text, QUrl::TolerantMode);
  // An address the parser refuses goes out escaped as a whole, so a transfer cannot read it
  // another way than the one who judged it (a "#" it held starts no fragment there).
  if (!parsed.isValid()) return Escaped(text.toUtf8(), false);
  // The server part ends where the path or the query begins, after "scheme://".
  const qsizetype authority = text.indexOf(QStringLiteral("://"));
  if (authority < 0) return parsed.toEncoded();
  qsizetype pathStart = authority + 3;
  while (pathStart < text.size() && text[pathStart] != u'/' && text[pathStart] != u'?') ++pathStart;
  // What the parser writes back of the server part is escaped the same way, so nothing it may
  // have decoded there (a "#", a blank) ends the server part early when a transfer reads it.
  return Escaped(parsed.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment), true) +
         Escaped(text.mid(pathStart).toUtf8(), false);
}

}  // namespace platform
