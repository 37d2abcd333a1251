/*
 * Posts one game result to the forum's score thread by driving a WebBrowser from page to page. run
 * checks the entry, binds the browser to the forum root, reads the header's user, logs on the
 * shared account when needed, searches for the thread by title and then by file name, switches to
 * the thread's account, and then either rewrites the found thread's list or starts a new thread.
 * Each step that fails goes through fail, which keeps the first reason in failure_ and sets
 * g_AbortWeb so run skips the steps after it. edit_user, abc_link and top_list_text carry what one
 * step found to the next, so the steps depend on run's order.
 */
#include "progress/scoreboard/forum_posting_run.h"

#include "core/system_utils_bas.h"
#include "core/vars_bas.h"
#include "progress/scoreboard/beside_windows.h"
#include "progress/scoreboard/forum_site.h"
#include "progress/scoreboard/top_list_text.h"

#include <utility>

namespace scoreboard {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString MissingElement(int index) { return QStringLiteral("the page has no element %1").arg(index); }

// Example: " 7" gives "07", "123" stays "123" (2 is only the least width), and "abc" is returned
// untouched.
QString TwoDigitTurns(const QString& turns) {
  bool number = false;
  const int value = turns.trimmed().toInt(&number);
  return number ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : turns;
}

}  // namespace

ForumPostingRun::ForumPostingRun(platform::browser::WebBrowser& browser, QString forumRoot, Progress progress)
    : browser_(browser), root_(std::move(forumRoot)), progress_(std::move(progress)) {}

// Only the first reason is kept, so a wrapping call such as fail("do logon dummy", failure_) sends
// its own Err step but keeps the inner step's reason.
bool ForumPostingRun::fail(const QString& step, const QString& why) {
  SendStepNoOp(step, QStringLiteral("Err"));
  if (failure_.isEmpty()) failure_ = step + QStringLiteral(": ") + why;
  g_AbortWeb = true;
  return false;
}

// Page refusal and refused address are taken only for the first failure, so they match failure_.
bool ForumPostingRun::browserFailed(const QString& step) {
  if (failure_.isEmpty()) {
    pageRefusal_ = browser_.document().refusalReason();
    offForum_ = browser_.refusedAddress();
  }
  return fail(step, browser_.lastError());
}

// An empty tipKey reports no progress, as startThread's navigations do.
bool ForumPostingRun::navigate(const QString& address, const QString& tipKey, int percent) {
  if (!tipKey.isEmpty()) progress_(tipKey, percent);
  if (browser_.Navigate(address)) return true;
  return browserFailed(QStringLiteral("navigate"));
}

bool ForumPostingRun::logOn(const QString& account, const QString& tipKey, int percent) {
  const QString page = root_ + QStringLiteral("logging.php?action=login");
  if (!navigate(page, tipKey, percent)) return false;
  auto& page_ = browser_.document();
  const int form = page_.formByName(QStringLiteral("login"));
  const int user = page_.fieldOfForm(form, QStringLiteral("username"));
  const int password = page_.fieldOfForm(form, QStringLiteral("password"));
  const int submit = page_.fieldOfForm(form, QStringLiteral("loginsubmit"));
  // A missing field fails the step before anything is filled in.
  if (user < 0 || password < 0 || submit < 0) return fail(QStringLiteral("log on"), QStringLiteral("no log-on form"));
  page_.setValue(user, account);
  page_.setValue(password, account);
  SendStepNoOp(QStringLiteral("loginsubmit"), QStringLiteral("06"));
  if (!browser_.Click(submit)) return browserFailed(QStringLiteral("log on"));
  return true;
}

bool ForumPostingRun::LogOnShared() {
  SendStepNoOp(root_ + QStringLiteral("logging.php?action=login"), QStringLiteral("14"));
  SendStepNoOp(QStringLiteral("user:") + kSharedAccount, QStringLiteral("05"));
  // fail runs only when logOn returned false; failure_ already holds logOn's reason, so it keeps
  // it.
  return logOn(kSharedAccount, QStringLiteral("Tips02"), 25) || fail(QStringLiteral("do logon dummy"), failure_);
}

bool ForumPostingRun::LogOnForEdit(const QString& account) {
  SendStepNoOp(root_ + QStringLiteral("logging.php?action=login"), QStringLiteral("13"));
  return logOn(account, QStringLiteral("Tips04"), 40) || fail(QStringLiteral("do logon for edit"), failure_);
}

bool ForumPostingRun::SearchScoreThread(const QString& searchText, const QString& sourceLang,
                                        const QString& targetLang, bool& found) {
  // found is cleared first so a search that fails early never reads as a found thread.
  found = false;
  SendStepNoOp(root_ + QStringLiteral("search.php"), QStringLiteral("07"));
  if (!navigate(root_ + QStringLiteral("search.php"), QStringLiteral("Tips03"), 30)) {
    return fail(QStringLiteral("do_search"), failure_);
  }
  auto& page = browser_.document();
  const int form = page.form(0);
  const int field = page.fieldOfForm(form, QStringLiteral("srchtxt"));
  const int submit = page.fieldOfForm(form, QStringLiteral("searchsubmit"));
  if (field < 0 || submit < 0) return fail(QStringLiteral("do_search"), QStringLiteral("no search form"));
  SendStepNoOp(QStringLiteral("searchtext"), QStringLiteral("08"));
  page.setValue(field, searchText);
  if (!browser_.Click(submit)) return browserFailed(QStringLiteral("do_search"));

  auto& results = browser_.document();
  SendStepNoOp(QStringLiteral("oIE.Document.All.Item(63).innertext"), QStringLiteral("09"));
  // A result page without the result's element is not the forum's result page: reading it as
  // "no thread" would start a second thread for the library.
  if (!results.has(kFirstResultElement)) return fail(QStringLiteral("do_search"), MissingElement(kFirstResultElement));
  const QString title = results.innerText(kFirstResultElement);
  const qsizetype marks = title.indexOf(QStringLiteral("::"));
  // No "::" in the first result's title: the thread account comes from the language pair and
  // serial, and found stays false, so run starts a new thread.
  if (marks < 0) {
    edit_user = ThreadAccount(sourceLang + targetLang + kThreadSerial);
    return true;
  }
  // The text before the first "::" names the thread's account, e.g. "abc::xyz" gives
  // ThreadAccount("abc").
  edit_user = ThreadAccount(title.left(marks));
  SendStepNoOp(QStringLiteral("oIE.Document.All.Item(63).outerHTML"), QStringLiteral("10"));
  const QString html = results.outerHtml(kFirstResultElement);
  SendStepNoOp(QStringLiteral("abc_link"), QStringLiteral("11"));
  const qsizetype start = html.indexOf(QStringLiteral("viewthread.php?"));
  const qsizetype end = start < 0 ? -1 : html.indexOf(QStringLiteral(".abc"), start);
  if (end < 0) return fail(QStringLiteral("do_search"), QStringLiteral("the result has no thread link"));
  // end + 4 keeps ".abc" in the link, e.g. "…viewthread.php?tid=9.abc…" gives root_ +
  // "viewthread.php?tid=9.abc".
  abc_link = root_ + html.mid(start, end + 4 - start);
  found = true;
  return true;
}

bool ForumPostingRun::LogOffForum() {
  g_WebStatusText = QStringLiteral("do_logoff");
  SendStepNoOp(QStringLiteral("oIE.Document.All.Item(31).outerHTML"), QStringLiteral("12"));
  if (!browser_.document().has(kLogOffLinkElement)) {
    return fail(QStringLiteral("do_logoff"), MissingElement(kLogOffLinkElement));
  }
  const QString html = browser_.document().outerHtml(kLogOffLinkElement);
  const qsizetype start = html.indexOf(QStringLiteral("logging.php?"));
  const qsizetype end = html.indexOf(QStringLiteral(">退出"));
  // The link runs from "logging.php?" to the character before ">退出"; when that marker is absent
  // end is -1, so end - 1 <= start catches it too.
  if (start < 0 || end - 1 <= start) return fail(QStringLiteral("do_logoff"), QStringLiteral("no log-off link"));
  QString address = html.mid(start, end - 1 - start);
  const qsizetype amp = address.indexOf(QStringLiteral("amp;"));
  if (amp < 0) return fail(QStringLiteral("do_logoff"), QStringLiteral("no log-off link"));
  // Only the first "amp;" is removed, turning its "&amp;" into "&".
  address.remove(amp, 4);
  SendStepNoOp(QStringLiteral("Navigate (abc_link)"), QStringLiteral("12"));
  return navigate(root_ + address, QStringLiteral("Tips04"), 40) || fail(QStringLiteral("do_logoff"), failure_);
}

bool ForumPostingRun::GetTopList() {
  SendStepNoOp(QStringLiteral("get_top_list"), QStringLiteral("15"));
  if (!navigate(abc_link, QStringLiteral("Tips05"), 50)) return fail(QStringLiteral("get top list"), failure_);
  const int description = browser_.document().byName(QStringLiteral("description"));
  if (description < 0) return fail(QStringLiteral("get top list"), QStringLiteral("the thread shows no list"));
  // The list is read from the content attribute of the element named "description".
  top_list_text = browser_.document().attribute(description, QStringLiteral("content"));
  return true;
}

bool ForumPostingRun::answerShows(const QString& list) {
  auto& answer = browser_.document();
  const int description = answer.byName(QStringLiteral("description"));
  // The post counts only when the page after it shows the same entries, as SameEntries compares
  // them, in its own description element.
  if (description >= 0 && SameEntries(answer.attribute(description, QStringLiteral("content")), list)) {
    return true;
  }
  return fail(QStringLiteral("post"), QStringLiteral("the forum did not take the new list"));
}

QString ForumPostingRun::editLink() {
  auto& thread = browser_.document();
  const int anchor = thread.byId(QStringLiteral("ad_thread1_0"));
  // The edit link is found by counting kEditLinkBeforeThread elements back from the "ad_thread1_0"
  // anchor.
  const QString editPage = anchor < 0 ? QString() : thread.href(anchor - kEditLinkBeforeThread);
  // fail's result is dropped: the empty string tells the caller, while failure_ and g_AbortWeb are
  // still set.
  if (editPage.isEmpty()) fail(QStringLiteral("edit"), QStringLiteral("the thread has no edit link"));
  return editPage;
}

bool ForumPostingRun::writeToThread(const QString& list, const QString& editPage) {
  if (!navigate(editPage, QStringLiteral("Tips07"), 85)) return false;
  auto& edit = browser_.document();
  const int form = edit.form(0);
  const int message = edit.fieldOfForm(form, QStringLiteral("message"));
  if (message < 0) return fail(QStringLiteral("edit"), QStringLiteral("the edit page has no message field"));
  edit.setValue(message, list);
  progress_(QStringLiteral("Tips08"), 90);
  if (!browser_.Submit(form)) return browserFailed(QStringLiteral("edit"));
  return answerShows(list);
}

bool ForumPostingRun::startThread(const QString& title, const QString& list) {
  if (!navigate(root_ + QStringLiteral("forum-2-1.html"), QString(), 0)) return false;
  SendStepNoOp(QStringLiteral("new post"), QStringLiteral("20"));
  auto& forum = browser_.document();
  const int menu = forum.byName(QStringLiteral("newspecial_menu"));
  // The new-thread link is found by counting kNewThreadLinkAfterMenu elements forward from the
  // menu element.
  const QString newThreadPage = menu < 0 ? QString() : forum.href(menu + kNewThreadLinkAfterMenu);
  if (newThreadPage.isEmpty()) return fail(QStringLiteral("new post"), QStringLiteral("no new-thread link"));
  if (!navigate(newThreadPage, QString(), 0)) return false;
  SendStepNoOp(QStringLiteral("new post info"), QStringLiteral("21"));
  auto& page = browser_.document();
  const int form = page.form(0);
  const int subject = page.fieldOfForm(form, QStringLiteral("subject"));
  const int message = page.fieldOfForm(form, QStringLiteral("message"));
  if (subject < 0 || message < 0) return fail(QStringLiteral("new post"), QStringLiteral("no new-thread form"));
  page.setValue(subject, title);
  page.setValue(message, list);
  progress_(QStringLiteral("Tips08"), 90);
  if (!browser_.Submit(form)) return browserFailed(QStringLiteral("new post"));
  return answerShows(list);
}

PostingResult ForumPostingRun::run(const QString& sourceLang, const QString& targetLang, const QString& fileName,
                                   const GameEntry& entry) {
  PostingResult result;
  // A reused run starts with no failure and g_AbortWeb cleared, so an earlier stop or failure does
  // not carry over.
  failure_.clear();
  pageRefusal_ = platform::browser::PageRefusal::None;
  offForum_.clear();
  g_AbortWeb = false;
  SendStepNoOp(QStringLiteral("Start!"), QStringLiteral("00"));
  // Nothing is sent for an identity the board cannot tell apart, or without a game to post.
  if (!IsUsableIdentity(entry.identity)) {
    result.failure = QStringLiteral("identity");
    return result;
  }
  if (entry.turns.trimmed().isEmpty() || entry.time.trimmed().isEmpty()) {
    result.failure = QStringLiteral("no game");
    return result;
  }
  const QString turns = TwoDigitTurns(entry.turns);
  const QString title = ThreadTitle(sourceLang, targetLang, fileName);
  auto aborted = [this] {
    // A stop with no failure yet recorded is reported as "stopped".
    if (g_AbortWeb && failure_.isEmpty()) failure_ = QStringLiteral("stopped");
    return g_AbortWeb;
  };
  // The result with why the run failed, when it did.
  const auto ended = [this, &result] {
    result.failure = failure_;
    result.pageRefusal = pageRefusal_;
    result.offForum = offForum_;
    return result;
  };

  SendStepNoOp(QStringLiteral("Create oIE"), QStringLiteral("01"));
  // A root that keepToSite refuses ends the run before any page, with failure set directly and
  // g_AbortWeb left clear.
  if (!browser_.keepToSite(QUrl(root_))) {
    result.failure = QStringLiteral("not a web address: ") + root_;
    return result;
  }
  SendStepNoOp(root_ + QStringLiteral("index.php"), QStringLiteral("02"));
  if (!navigate(root_ + QStringLiteral("index.php"), QStringLiteral("Tips01"), 20)) return ended();
  SendStepNoOp(QStringLiteral("oIE.Document.All.Item(29).innertext"), QStringLiteral("03"));
  if (!browser_.document().has(kHeaderUserElement)) {
    fail(QStringLiteral("index"), MissingElement(kHeaderUserElement));
    return ended();
  }
  const QString header = browser_.document().innerText(kHeaderUserElement).trimmed();
  // LogOnShared's result is not checked here: its failure sets g_AbortWeb, which aborted() checks
  // next.
  if (!header.contains(kAccountSuffix) && !header.contains(kOperatorAccount)) LogOnShared();

  bool found = false;
  if (!aborted()) SearchScoreThread(title, sourceLang, targetLang, found);
  if (!aborted() && !found) SearchScoreThread(fileName, sourceLang, targetLang, found);
  // When the header's user is not the thread's account, the run logs off and logs on as edit_user,
  // which SearchScoreThread set in either of its successful branches.
  if (!aborted() && header != edit_user) {
    if (LogOffForum()) LogOnForEdit(edit_user);
  }

  if (!aborted() && found) {
    const QString editPage = GetTopList() ? editLink() : QString();
    if (!editPage.isEmpty()) {
      progress_(QStringLiteral("Tips06"), 80);
      // The thread page has given its list and its edit link: it is not held while the list is
      // ranked.
      browser_.release();
      // A list of millions of lines takes a while to rank: the windows paint and Stop is heard
      // meanwhile.
      QString read = std::exchange(top_list_text, QString());
      // RunBesideWindows returns nothing once g_AbortWeb becomes true during ranking, and then
      // nothing is written to the thread.
      const std::optional<QString> list = RunBesideWindows(
          [&](const std::atomic<bool>& stop) { return PlaceOwnEntry(read, turns, entry.time, entry.identity, &stop); },
          [] { return g_AbortWeb; });
      read = QString();  // the list read is not held while the new one is sent
      if (list && writeToThread(*list, editPage)) result.list = *list;
    }
  } else if (!aborted()) {
    // A new thread's list starts from an empty CrLf line with this entry alone; the trailing CrLf
    // is both posted and kept, so result.list matches what was sent.
    const QString list = InsertRankedEntry(kCrLf, turns, entry.time, entry.identity);
    if (startThread(title, list + kCrLf)) result.list = list + kCrLf;
  }
  // Called again so a stop during the last step still records "stopped".
  aborted();
  // A run succeeds only with no failure recorded and a list actually posted.
  result.ok = failure_.isEmpty() && !result.list.isEmpty();
  if (result.ok) progress_(QStringLiteral("Tips09"), 100);
  return ended();
}

}  // namespace scoreboard
