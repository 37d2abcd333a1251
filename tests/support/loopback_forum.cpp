#include "tests/support/loopback_forum.h"

#include <httplib.h>

#include <QString>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <set>
#include <utility>

namespace testing_support {
namespace {

// The fixed skeleton's elements before the body's content: html, head, meta, title, the head's
// extra elements, then body.
constexpr int kSkeletonElements = 5;

// toHtmlEscaped turns &, <, > and " into entities, so user text and lists cannot add elements and
// shift the counted positions.
std::string Html(const QString& text) { return text.toHtmlEscaped().toStdString(); }

// A page whose body puts each fixed element at its position in document order; plain <i>
// elements fill the gaps. Each fixed snippet must be a single element without element children.
std::string Page(const std::vector<std::pair<int, std::string>>& fixed, const std::string& tail = {},
                 const std::string& headExtra = {}, int headExtraElements = 0) {
  // Positions are counted from 0 at html, so the first body child is 5 plus any extra head
  // elements; the fixed pairs must come in ascending order, and an index at or below the current
  // position gets no padding. Example: {{29, span}} with no head extra pads 24 <i></i> for
  // positions 5 to 28, then puts the span at 29.
  std::string body;
  int position = kSkeletonElements + headExtraElements;
  for (const auto& [index, snippet] : fixed) {
    while (position < index) {
      body += "<i></i>";
      ++position;
    }
    body += snippet;
    ++position;
  }
  // The tail comes after every fixed element, so it never moves their positions.
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Forum</title>" + headExtra +
         "</head><body>" + body + tail + "</body></html>";
}

}  // namespace

// State is shared by the server's handler threads and the test thread; every field is read and
// written under mutex, except stopping, which is atomic so the endless search provider can read it
// without the lock.
struct LoopbackForum::State {
  mutable std::mutex mutex;
  std::map<QString, QString> passwords;
  std::map<std::string, QString> sessions;  // cookie value -> user
  std::vector<Thread> threads;
  std::set<std::string> stalled;
  std::string searchAnswer;     // replaces the search result page when not empty
  bool endlessSearch = false;   // the search result page never ends
  bool listsOnce = false;       // a thread page shows its list in its description only
  std::map<Lead, std::string> leads;  // pages that lead off the forum, and where to
  int nextSession = 1;
  std::atomic<bool> stopping{false};
  std::condition_variable wake;

  // The caller must hold mutex. Takes the text after the first "sid=" up to the next ';' or the
  // end. Example: "a=1; sid=s3; b=2" has at 5 and ';' at 11, so the length is 11 - 5 - 4 = 2 and
  // the id is "s3". A missing or unknown id gives an empty name, which the handlers treat as a
  // guest.
  QString user(const httplib::Request& request) const {
    const std::string cookie = request.get_header_value("Cookie");
    const auto at = cookie.find("sid=");
    if (at == std::string::npos) return {};
    const std::string sid = cookie.substr(at + 4, cookie.find(';', at) == std::string::npos
                                                      ? std::string::npos
                                                      : cookie.find(';', at) - at - 4);
    const auto found = sessions.find(sid);
    return found == sessions.end() ? QString() : found->second;
  }
  // Where the page leads: off the forum when a test asked so, else to its own page.
  std::string lead(Lead where, const std::string& own) const {
    const auto found = leads.find(where);
    return found == leads.end() ? own : found->second;
  }
  // Linear search; the pointer stays valid only while the mutex is held and nothing is pushed into
  // threads, since push_back may move the elements.
  Thread* thread(int id) {
    for (Thread& t : threads) {
      if (t.id == id) return &t;
    }
    return nullptr;
  }
};

// state_ is declared before server_ and listener_ and so is destroyed after them, which keeps the
// &s captured by the handlers and providers valid while the server can still run them.
LoopbackForum::LoopbackForum() : state_(std::make_unique<State>()), server_(std::make_unique<httplib::Server>()) {
  State& s = *state_;
  auto html = [](httplib::Response& response, const std::string& page) {
    constexpr std::size_t kCompressedUpTo = 256 * 1024;
    if (page.size() <= kCompressedUpTo) {
      response.set_content(page, "text/html; charset=utf-8");
      return;
    }
    // A page of megabytes goes out as it is: compressing it would take the server seconds.
    auto shared = std::make_shared<std::string>(page);
    response.set_content_provider(shared->size(), "text/html; charset=utf-8",
                                  [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                    // The min keeps the last call from reading past the end of the
                                    // page.
                                    return sink.write(shared->data() + offset, std::min(length, shared->size() - offset));
                                  });
  };
  // Called before a handler takes its own lock_guard, since std::mutex cannot be locked twice by
  // one thread; wait_for releases the lock while waiting. The wait ends when stopping is set or
  // after 20 s, and a forum that is already stopping does not wait at all. Paths are given without
  // the leading slash.
  auto waitIfStalled = [&s](const std::string& path) {
    std::unique_lock lock(s.mutex);
    if (s.stalled.count(path)) s.wake.wait_for(lock, std::chrono::seconds(20), [&s] { return s.stopping.load(); });
  };

  server_->Get("/index.php", [&s, html, waitIfStalled](const httplib::Request& request, httplib::Response& response) {
    waitIfStalled("index.php");
    std::lock_guard lock(s.mutex);
    const QString user = s.user(request);
    html(response, Page({{29, "<span>" + Html(user.isEmpty() ? QStringLiteral("guest") : user) + "</span>"}}));
  });

  server_->Get("/logging.php", [&s, html](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(s.mutex);
    if (request.get_param_value("action") == "logout") {
      const std::string cookie = request.get_header_value("Cookie");
      // Erases each session whose "sid=" plus id appears anywhere in the Cookie header, then sends
      // the browser back to the index.
      for (auto it = s.sessions.begin(); it != s.sessions.end();) {
        it = cookie.find("sid=" + it->first) != std::string::npos ? s.sessions.erase(it) : std::next(it);
      }
      response.set_redirect("index.php");
      return;
    }
    html(response, Page({}, "<form name=\"login\" method=\"post\" action=\"logging.php?action=login\">"
                            "<input name=\"username\"><input type=\"password\" name=\"password\">"
                            "<input type=\"submit\" name=\"loginsubmit\" value=\"登录\"></form>"));
  });

  server_->Post("/logging.php", [&s, html](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(s.mutex);
    const QString user = QString::fromStdString(request.get_param_value("username"));
    const auto account = s.passwords.find(user);
    // An unknown name or a wrong password gives a page with status 200 and sets no cookie.
    if (account == s.passwords.end() || account->second != QString::fromStdString(request.get_param_value("password"))) {
      html(response, Page({}, "<p>登录失败</p>"));
      return;
    }
    // Session ids run "s1", "s2" and so on from nextSession and are never reused.
    const std::string sid = "s" + std::to_string(s.nextSession++);
    s.sessions[sid] = user;
    response.set_header("Set-Cookie", "sid=" + sid + "; Path=/");
    response.set_redirect("index.php");
  });

  server_->Get("/search.php", [&s, html, waitIfStalled](const httplib::Request& request, httplib::Response& response) {
    waitIfStalled("search.php");
    std::lock_guard lock(s.mutex);
    if (!request.has_param("srchtxt")) {
      html(response, Page({}, "<form method=\"get\" action=\"search.php\"><input name=\"srchtxt\">"
                              "<input type=\"submit\" name=\"searchsubmit\" value=\"搜索\"></form>"));
      return;
    }
    if (s.endlessSearch) {
      // The provider may run after the handler has returned, so it reads State only through the
      // stopping flag; it stops when the forum stops or the sink refuses to write.
      response.set_chunked_content_provider("text/html", [&s](size_t, httplib::DataSink& sink) {
        static const std::string kChunk = [] {
          std::string chunk;
          while (chunk.size() < 65536) chunk += "<div>";
          return chunk;
        }();
        return !s.stopping && sink.write(kChunk.data(), kChunk.size());
      });
      return;
    }
    // A preset answer replaces the whole page and is sent as given, without Page's padding.
    if (!s.searchAnswer.empty()) {
      html(response, s.searchAnswer);
      return;
    }
    const QString wanted = QString::fromStdString(request.get_param_value("srchtxt"));
    std::string first = "<p>没有找到相关主题</p>";
    for (const Thread& t : s.threads) {
      // The first thread whose title contains the query wins; an empty query never matches and
      // leaves the not-found paragraph.
      if (!wanted.isEmpty() && t.title.contains(wanted)) {
        first = "<a href=\"viewthread.php?tid=" + std::to_string(t.id) + "&amp;highlight=" +
                Html(QString::fromUtf8(QUrl::toPercentEncoding(t.title)).replace("%3A", ":")) + "\">" +
                Html(t.title) + "</a>";
        break;
      }
    }
    html(response, Page({{31, "<a href=\"logging.php?action=logout&amp;formhash=f00d\">退出</a>"}, {63, first}}));
  });

  server_->Get("/viewthread.php", [&s, html](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(s.mutex);
    // atoi gives 0 for a missing or non-numeric tid, and ids start at 1, so such a request gets a
    // 404 with an empty body.
    const Thread* t = s.thread(std::atoi(request.get_param_value("tid").c_str()));
    if (!t) {
      response.status = 404;
      return;
    }
    const bool owner = s.user(request) == t->owner;
    const std::string edit =
        owner ? "<a href=\"" + s.lead(Lead::EditLink, "post.php?action=edit&amp;tid=" + std::to_string(t->id)) + "\">编辑</a>"
              : "<span>编辑</span>";
    // The list goes into the description meta, counted as one head element so the body positions
    // stay put, and, unless listsOnce is set, again as a paragraph after the fixed elements.
    html(response, Page({{20, edit}, {26, "<div id=\"ad_thread1_0\"></div>"}}, s.listsOnce ? "" : "<p>" + Html(t->list) + "</p>",
                        "<meta name=\"description\" content=\"" + Html(t->list) + "\">", 1));
  });

  // Builds the page from fixed text only, so this handler takes no lock.
  server_->Get("/forum-2-1.html", [html](const httplib::Request&, httplib::Response& response) {
    html(response, Page({{10, "<a name=\"newspecial_menu\"></a>"},
                         {12, "<a href=\"post.php?action=newthread&amp;fid=2\">发新话题</a>"}}));
  });

  server_->Get("/post.php", [&s, html](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(s.mutex);
    const QString user = s.user(request);
    if (user.isEmpty()) {
      html(response, Page({}, "<p>请先登录</p>"));
      return;
    }
    if (request.get_param_value("action") == "newthread") {
      html(response, Page({}, "<form method=\"post\" action=\"post.php?action=newthread&amp;topicsubmit=yes\">"
                              "<input name=\"subject\"><textarea name=\"message\"></textarea>"
                              "<input type=\"submit\" name=\"topicsubmit\" value=\"发表\"></form>"));
      return;
    }
    // The edit page needs a thread owned by the logged-on user; anything else gets the
    // no-permission page.
    const Thread* t = s.thread(std::atoi(request.get_param_value("tid").c_str()));
    if (!t || t->owner != user) {
      html(response, Page({}, "<p>没有权限</p>"));
      return;
    }
    // A test's redirect replaces the edit form completely, with a 302 to its address.
    if (s.leads.count(Lead::EditPageRedirect)) {
      response.set_header("Location", s.leads.at(Lead::EditPageRedirect));
      response.status = 302;
      return;
    }
    // A lead address is put into the action attribute as given.
    const std::string action =
        s.lead(Lead::EditFormAction, "post.php?action=edit&amp;tid=" + std::to_string(t->id) + "&amp;editsubmit=yes");
    html(response, Page({}, "<form method=\"post\" action=\"" + action + "\"><textarea name=\"message\">" + Html(t->list) +
                                "</textarea><input type=\"submit\" name=\"editsubmit\" value=\"编辑\"></form>"));
  });

  // The post's fields are read as they come: the server library refuses url-encoded bodies over
  // 8 KB in its own reading, and a score list can be megabytes.
  server_->Post("/post.php", [this, &s](const httplib::Request& request, httplib::Response& response,
                                        const httplib::ContentReader& content) {
    // The whole body is read before the lock is taken, so a slow upload of a large list does not
    // hold the mutex.
    std::string body;
    content([&body](const char* data, size_t length) {
      body.append(data, length);
      return true;
    });
    // Splits the body on '&' and percent-decodes the name and the value of each pair; the first
    // pair with a matching name wins, and a missing field gives an empty string.
    const auto field = [&body](const char* name) {
      for (const QByteArray& pair : QByteArray::fromStdString(body).split('&')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals >= 0 && QByteArray::fromPercentEncoding(pair.left(equals)) == name) {
          return QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1)));
        }
      }
      return QString();
    };
    std::lock_guard lock(s.mutex);
    const QString user = s.user(request);
    if (user.isEmpty()) {
      response.status = 403;
      return;
    }
    const QString message = field("message");
    int id = 0;
    if (request.get_param_value("action") == "newthread") {
      // New ids follow the same rule as addThread, count plus one; threads are never removed, so
      // ids stay 1 to n.
      id = static_cast<int>(s.threads.size()) + 1;
      // With dropPosts_ a new thread keeps an empty list and an edit keeps the old one, while the
      // redirect is still sent as if the post had been kept.
      s.threads.push_back({id, field("subject"), user,
                           dropPosts_ ? QString() : message});
    } else {
      Thread* t = s.thread(std::atoi(request.get_param_value("tid").c_str()));
      if (!t || t->owner != user) {
        response.status = 403;
        return;
      }
      if (!dropPosts_) t->list = message;
      id = t->id;
    }
    response.set_redirect("viewthread.php?tid=" + std::to_string(id));
  });

  // The listener is made only after every handler has been registered.
  listener_ = std::make_unique<LoopbackListener>(*server_);
}

LoopbackForum::~LoopbackForum() {
  {
    // Setting stopping under the mutex means a handler that has checked the predicate but has not
    // yet begun to wait cannot miss the notify that follows.
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  // Resetting the listener explicitly stops serving while state_ and server_ are still alive.
  listener_.reset();
}

QString LoopbackForum::root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(listener_->port()); }

void LoopbackForum::addAccount(const QString& name, const QString& password) {
  std::lock_guard lock(state_->mutex);
  state_->passwords[name] = password;
}

int LoopbackForum::addThread(const QString& title, const QString& owner, const QString& list) {
  std::lock_guard lock(state_->mutex);
  // Ids start at 1 and go up by one, the same numbering a posted new thread gets.
  const int id = static_cast<int>(state_->threads.size()) + 1;
  state_->threads.push_back({id, title, owner, list});
  return id;
}

std::vector<LoopbackForum::Thread> LoopbackForum::threads() const {
  std::lock_guard lock(state_->mutex);
  // Returns a copy taken under the lock, so the test can read it while handlers keep changing the
  // threads.
  return state_->threads;
}

void LoopbackForum::answerSearchWith(const std::string& page) {
  std::lock_guard lock(state_->mutex);
  state_->searchAnswer = page;
}

void LoopbackForum::showListsOnce() {
  std::lock_guard lock(state_->mutex);
  state_->listsOnce = true;
}

void LoopbackForum::leadOff(Lead where, const std::string& address) {
  std::lock_guard lock(state_->mutex);
  state_->leads[where] = address;
}

void LoopbackForum::answerSearchEndlessly() {
  std::lock_guard lock(state_->mutex);
  state_->endlessSearch = true;
}

void LoopbackForum::stall(const std::string& path) {
  std::lock_guard lock(state_->mutex);
  // Only requests that reach waitIfStalled afterwards wait, and only index.php and search.php
  // check for it.
  state_->stalled.insert(path);
}

}  // namespace testing_support
