/*
 * Reduces an address to scheme, host and port in PartsOf, which both Of and holds use, so a site
 * and each address tested against it are normalised the same way: scheme and host in lower case, a
 * missing port filled in from the scheme.
 */
#include "platform/browser/web_site.h"

#include <utility>

namespace platform::browser {
namespace {

struct SiteParts {
  bool secure = false;
  QString host;
  int port = 0;
};

std::optional<SiteParts> PartsOf(const QUrl& address) {
  if (!address.isValid()) return std::nullopt;
  const QString scheme = address.scheme().toLower();
  const bool secure = scheme == QStringLiteral("https");
  if (!secure && scheme != QStringLiteral("http")) return std::nullopt;
  const QString host = address.host(QUrl::FullyEncoded).toLower();
  if (host.isEmpty()) return std::nullopt;
  return SiteParts{secure, host, address.port(secure ? 443 : 80)};
}

}  // namespace

std::optional<WebSite> WebSite::Of(const QUrl& address) {
  std::optional<SiteParts> parts = PartsOf(address);
  if (!parts) return std::nullopt;
  return WebSite(parts->secure, std::move(parts->host), parts->port);
}

bool WebSite::holds(const QUrl& address) const {
  const std::optional<SiteParts> parts = PartsOf(address);
  // An address that does not parse, is not http or https, or has no host is never held.
  return parts && parts->secure == secure_ && parts->host == host_ && parts->port == port_;
}

}  // namespace platform::browser
