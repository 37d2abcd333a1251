#include "platform/browser/web_browser.h"

#include "platform/download/transfer_loop.h"
#include "platform/reader/reader_process.h"

#include <curl/curl.h>
#include <malloc.h>

#include <algorithm>
#include <optional>

namespace platform::browser {
namespace {

// The page as it arrives, up to the size limit.
struct PageBuffer {
  CURL* handle = nullptr;  // the transfer, asked for the page's declared length
  QByteArray received;
  bool tooLarge = false;  // the page went past the size limit and was cut off
};

}  // namespace

// One curl handle for the whole visit, so that its cookie store carries the log-on.
struct WebBrowser::Session {
  struct HandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
  };
  struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
  };
  std::unique_ptr<CURL, HandleDeleter> handle{curl_easy_init()};
  std::unique_ptr<CURLM, MultiDeleter> multi{curl_multi_init()};
  PageBuffer page;
};

namespace {

// How long one wait for network activity lasts before the windows get their turn again.
constexpr int kPollMilliseconds = 30;

// Redirects one fetch follows at most: a site answers a form with one, rarely more in a row.
constexpr int kMaxRedirects = 10;
// A refused address is named in a message: no more of it than a message line holds.
constexpr qsizetype kShownAddressCharacters = 200;

bool IsRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }
// These two ask for the same request again, a form's body included.
bool RepeatsTheRequest(long status) { return status == 307 || status == 308; }

// The reader's bounds for one page: the largest page the limits accept takes it under two seconds
// of processor time on an idle machine, twice that on a busy one; a page that keeps the parser
// busy longer is one no forum sends.
constexpr int kPageCpuSeconds = 8;
constexpr std::chrono::milliseconds kPageDeadline{std::chrono::seconds(15)};

// How the program judges a reader that did not answer.
PageRefusal RefusalOfReaderEnd(platform::reader::ReaderEnd end) {
  using platform::reader::ReaderEnd;
  switch (end) {
    case ReaderEnd::Answered: return PageRefusal::None;
    case ReaderEnd::OutOfMemory: return PageRefusal::OutOfMemory;
    case ReaderEnd::OutOfTime:
    case ReaderEnd::Deadline: return PageRefusal::OutOfTime;
    case ReaderEnd::CannotStart: return PageRefusal::ReaderMissing;
    case ReaderEnd::NoFileBound: return PageRefusal::NoFileBound;
    case ReaderEnd::EndedBySystem: return PageRefusal::EndedBySystem;
    case ReaderEnd::BrokenStream: return PageRefusal::BadAnswer;
    case ReaderEnd::Cancelled:
    case ReaderEnd::Crashed:
    case ReaderEnd::NoAnswer: break;
  }
  return PageRefusal::ReaderFailed;
}

// Keeps the page's bytes up to the size limit; past it the transfer ends (a page that never
// ends must not fill the memory).
size_t CollectBody(char* data, size_t size, size_t count, void* buffer) {
  auto& state = *static_cast<PageBuffer*>(buffer);
  const auto bytes = static_cast<qsizetype>(size * count);
  if (state.received.isEmpty() && state.handle != nullptr) {
    // Room for the whole page at once, as far as the server tells its size: no regrowing copies.
    curl_off_t length = -1;
    curl_easy_getinfo(state.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0) state.received.reserve(static_cast<qsizetype>(std::min<curl_off_t>(length, kMaxPageBytes)));
  }
  if (bytes > kMaxPageBytes - state.received.size()) {
    state.tooLarge = true;
    return 0;
  }
  state.received.append(data, bytes);
  return size * count;
}

}  // namespace

WebBrowser::WebBrowser() : session_(std::make_unique<Session>()) {
  CURL* curl = session_->handle.get();
  if (!curl) return;
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");  // an in-memory cookie store
  // Redirects are followed by fetch(), which judges each target first; until the visit keeps to
  // a site, the transfer speaks web protocols only.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &session_->page);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxPageBytes));
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
}

WebBrowser::~WebBrowser() = default;

bool WebBrowser::Navigate(const QString& address) { return fetch(QUrl(address), std::nullopt); }

void WebBrowser::release() {
  document_ = HtmlDocument();
  // Freed blocks of a few megabytes stay with the allocator (and resident) unless given back;
  // a thread's work would not reuse them.
  ::malloc_trim(0);
}

namespace {

// Hands the transfer the next bytes of the form being sent.
size_t ReadForm(char* buffer, size_t size, size_t count, void* form) {
  return static_cast<size_t>(static_cast<FormEncoder*>(form)->read(buffer, static_cast<qsizetype>(size * count)));
}

}  // namespace

bool WebBrowser::Submit(int formIndex, int submitter) {
  if (formIndex < 0 || document_.tag(formIndex) != QStringLiteral("form")) {
    lastError_ = QStringLiteral("the page has no such form");
    return false;
  }
  FormSubmission sent = document_.submission(formIndex, submitter);
  if (!sent.post) return fetch(sent.url, std::nullopt);
  return fetch(sent.url, std::optional<FormEncoder>(std::in_place, std::move(sent.fields)));
}

bool WebBrowser::Click(int index) {
  const QString tag = document_.tag(index);
  const QString type = document_.attribute(index, QStringLiteral("type")).toLower();
  if (tag == QStringLiteral("a") && !document_.href(index).isEmpty()) return Navigate(document_.href(index));
  if ((tag == QStringLiteral("input") && (type == QStringLiteral("submit") || type == QStringLiteral("image"))) ||
      (tag == QStringLiteral("button") && type != QStringLiteral("button") && type != QStringLiteral("reset"))) {
    return Submit(document_.formOf(index), index);
  }
  lastError_ = QStringLiteral("the element cannot be clicked");
  return false;
}

bool WebBrowser::keepToSite(const QUrl& address) {
  site_ = WebSite::Of(address);
  CURL* curl = session_->handle.get();
  if (!site_ || !curl) return site_.has_value();
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, site_->protocols());
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, site_->protocols());
  return true;
}

bool WebBrowser::refuseOffSite(const QUrl& url) {
  refusedAddress_ = url.toString().left(kShownAddressCharacters);
  lastError_ = QStringLiteral("%1 is not on the site").arg(refusedAddress_);
  return false;
}

bool WebBrowser::fetch(const QUrl& url, std::optional<FormEncoder> form) {
  CURL* curl = session_->handle.get();
  aborted_ = false;
  refusedAddress_.clear();
  if (!curl || !session_->multi) {
    lastError_ = QStringLiteral("no transfer handle");
    return false;
  }
  // The first address of a visit that keeps to no site yet sets it.
  if (!site_ && !keepToSite(url)) {
    lastError_ = QStringLiteral("not a web address: %1").arg(url.toString().left(kShownAddressCharacters));
    return false;
  }
  // The page shown so far has given what was asked of it (a form's fields are in `form`): it is
  // not held beside the next one.
  document_ = HtmlDocument();
  QUrl current = url;
  for (int redirects = 0;; ++redirects) {
    if (!site_->holds(current)) return refuseOffSite(current);
    const bool sentForm = form.has_value();
    const bool transferred = transfer(current, form ? &*form : nullptr);
    // The form is sent: its fields are not held while the answer is read.
    form.reset();
    if (!transferred) return false;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    if (!IsRedirect(status) || location == nullptr) {
      if (status < 400) break;
      lastError_ = QStringLiteral("HTTP status %1").arg(status);
      return false;
    }
    if (redirects == kMaxRedirects) {
      lastError_ = QStringLiteral("more than %1 redirects").arg(kMaxRedirects);
      return false;
    }
    const QUrl target = QUrl::fromEncoded(QByteArray(location));
    // The form was sent once; sending it again would need its fields kept, and no forum asks.
    if (sentForm && RepeatsTheRequest(status)) {
      lastError_ = QStringLiteral("the site asked for the form again at %1").arg(target.toString().left(kShownAddressCharacters));
      return false;
    }
    current = target;
  }
  QByteArray page = std::move(session_->page.received);
  session_->page = PageBuffer();
  return read(std::move(page), current);
}

bool WebBrowser::transfer(const QUrl& url, FormEncoder* form) {
  CURL* curl = session_->handle.get();
  session_->page = PageBuffer();
  session_->page.handle = curl;
  const QByteArray address = url.toEncoded();
  curl_easy_setopt(curl, CURLOPT_URL, address.constData());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  if (form) {
    // The fields are encoded as the transfer sends them: the body is never whole in memory.
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadForm);
    curl_easy_setopt(curl, CURLOPT_READDATA, form);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form->size()));
  } else {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  }
  const CURLcode result = RunTransferWhile(session_->multi.get(), curl, kPollMilliseconds, whileWaiting_);
  curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
  aborted_ = result == CURLE_ABORTED_BY_CALLBACK;
  if (session_->page.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    document_ = HtmlDocument::Refused(PageRefusal::TooLarge, url);
    lastError_ = document_.refusal();
    return false;
  }
  if (result != CURLE_OK) {
    lastError_ = aborted_ ? QStringLiteral("stopped") : QString::fromUtf8(curl_easy_strerror(result));
    return false;
  }
  return true;
}

platform::reader::ReaderRun PageReaderRun(QByteArray page) {
  platform::reader::ReaderRun run;
  run.mode = platform::reader::ReaderMode::Page;
  run.input = std::move(page);
  run.maxAnswerBytes = kMaxPageAnswerBytes;
  run.limits.cpuSeconds = kPageCpuSeconds;
  run.limits.deadline = kPageDeadline;
  return run;
}

bool WebBrowser::read(QByteArray page, const QUrl& address) {
  platform::reader::ReaderRun run = PageReaderRun(std::move(page));
  run.cancelled = [this] { return whileWaiting_ && !whileWaiting_(); };
  platform::reader::ReaderOutcome outcome = platform::reader::RunReader(run);
  if (outcome.end == platform::reader::ReaderEnd::Cancelled) {
    aborted_ = true;
    document_ = HtmlDocument();
    lastError_ = QStringLiteral("stopped");
    return false;
  }
  // The page is not needed once it is read; the answer is handed on, not copied.
  run.input = QByteArray();
  document_ = outcome.answered() ? HtmlDocument::FromAnswer(std::move(outcome.answer), address)
                                 : HtmlDocument::Refused(RefusalOfReaderEnd(outcome.end), address);
  lastError_ = document_.refusal();
  return lastError_.isEmpty();
}

}  // namespace platform::browser
