#pragma once
// A browser without a window, for driving a web site's ordinary pages: it fetches a page, keeps
// the site's cookies (a log-on holds across pages), follows redirects, and has the reader helper
// parse the page into an HtmlDocument whose links can be followed and whose forms can be filled
// and sent.
//
// A visit keeps to one web site (web_site.h), the first address's unless set before: every
// address fetched or sent to, each redirect's target included, must be on it, or the fetch fails
// before anything goes there (refusedAddress() names it). Redirects are followed here, one hop at
// a time and at most a few of them, so each target is judged before it is asked for; the transfer
// itself can speak only the site's own protocol.
//
// Each page is fetched and read synchronously, but while it transfers and while the reader works
// the caller's `whileWaiting` handler runs (typically letting the windows process their messages)
// and can end the transfer or the reading at once; a page that does not arrive within its
// time-out fails, and so does one that grows past the page size limit (the transfer stops there)
// or that the reader refuses or cannot read (over a limit, out of time or memory, crashed): the
// document then says why (HtmlDocument::refusalReason). Nothing spins while waiting.

#include "platform/browser/html_document.h"
#include "platform/browser/web_site.h"
#include "platform/reader/reader_process.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace platform::browser {

// The reader's run for one page, with the bounds the browser gives it (no progress, no Cancel).
platform::reader::ReaderRun PageReaderRun(QByteArray page);

class WebBrowser {
 public:
  WebBrowser();
  ~WebBrowser();
  WebBrowser(const WebBrowser&) = delete;
  WebBrowser& operator=(const WebBrowser&) = delete;

  // Called repeatedly while a page transfers; returning false aborts the transfer.
  void setWhileWaiting(std::function<bool()> whileWaiting) { whileWaiting_ = std::move(whileWaiting); }
  void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  // Keeps the visit to the site of `address` (see above); false when it is no web address.
  bool keepToSite(const QUrl& address);

  // Each returns true when a page arrived (HTTP status below 400) and became the document.
  bool Navigate(const QString& address);
  // Sends the form at `formIndex` of the current document, as the button at `submitter` would.
  bool Submit(int formIndex, int submitter = -1);
  // Clicks an element: follows a link, or sends the form of a submit button.
  bool Click(int index);

  HtmlDocument& document() { return document_; }
  // Drops the current document (its page has given what was wanted of it) and hands the memory
  // it took back to the system, so that what comes next does not add to it.
  void release();
  // Why the last fetch failed: a transfer error, an HTTP status, an abort, or why the page was
  // refused.
  QString lastError() const { return lastError_; }
  bool aborted() const { return aborted_; }
  // The address off the site that the last fetch refused to go to, as a message shows it (its
  // start only, when it is long); empty when it refused none.
  QString refusedAddress() const { return refusedAddress_; }

 private:
  bool fetch(const QUrl& url, std::optional<FormEncoder> form);
  // One request to `url` (a POST of `form` when there is one), whose answer is left in the
  // session's page buffer.
  bool transfer(const QUrl& url, FormEncoder* form);
  // Fails the fetch because `url` is not on the site.
  bool refuseOffSite(const QUrl& url);
  // Has the reader read the page fetched from `address` into the document.
  bool read(QByteArray page, const QUrl& address);

  struct Session;
  std::unique_ptr<Session> session_;
  std::function<bool()> whileWaiting_;
  std::chrono::milliseconds timeout_{std::chrono::seconds(30)};
  std::optional<WebSite> site_;
  HtmlDocument document_;
  QString lastError_;
  QString refusedAddress_;
  bool aborted_ = false;
};

}  // namespace platform::browser
