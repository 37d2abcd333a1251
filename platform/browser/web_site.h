#pragma once
// The one web site a browser visit keeps to: its scheme (http or https, nothing else), its host and
// its port. An address belongs to the site only when all three are the same, so a page, a form or
// a redirect can send the visit neither to another host or port nor from https down to http.

#include <QString>
#include <QUrl>

#include <optional>

namespace platform::browser {

class WebSite {
 public:
  // The site of a web address; nothing for an address that is not http or https or has no host.
  static std::optional<WebSite> Of(const QUrl& address);

  // True when the address has the site's scheme, host and port (a port left out is the scheme's).
  bool holds(const QUrl& address) const;
  // The transfer protocols the site needs, as libcurl names them: the site's scheme alone.
  const char* protocols() const { return secure_ ? "https" : "http"; }

 private:
  WebSite(bool secure, QString host, int port) : secure_(secure), host_(std::move(host)), port_(port) {}

  bool secure_;
  QString host_;  // as an address sends it (lower case, a non-ASCII name in its ASCII form)
  int port_;
};

}  // namespace platform::browser
