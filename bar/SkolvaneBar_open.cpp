#include "bar/SkolvaneBar_open.h"

#include "bar/SkolvaneBar.h"
#include "bar/library_lock.h"
#include "core/do_loading_bas.h"
#include "core/language_bas.h"
#include "core/vars_bas.h"
#include "platform/dialogs/dialogs.h"

#include <functional>

namespace {

// A text in the language the bar would have shown it in; the letter chosen for that is not kept,
// as the bar may not open.
QString InBarLanguage(const std::function<QString()>& text) {
  const QString letter = g_UILanguage;
  ApplyFormLanguage(QStringLiteral("SkolvaneBar"));
  const QString message = text();
  g_UILanguage = letter;
  return message;
}

void TellLibraryInUse() {
  platform::MsgBox(InBarLanguage([] {
    return GetMessageText(
               QStringLiteral("library_lock"), QStringLiteral("LibraryInUse"),
               QStringLiteral("The word library \"%1\" is already open in another word bar. Use that bar, or close it "
                              "before opening the library again: two bars on one library would overwrite each "
                              "other's kills."))
        .arg(g_LibraryPath);
  }));
}

// A path that names no file, or a folder, a FIFO, a device or a file closed to this user: refused
// before the lock, so nothing is made beside a mistyped path.
bool RefusedBeforeOpening() {
  const QString refusal = InBarLanguage([] { return LibraryOpenRefusal(g_LibraryPath); });
  if (refusal.isEmpty()) return false;
  TellLibraryRefused(refusal);
  return true;
}

}  // namespace

BarOpening OpenLibraryBar() {
  if (RefusedBeforeOpening()) return BarOpening::Refused;
  if (LockLibrary(g_LibraryPath) == LibraryLock::HeldElsewhere) {
    TellLibraryInUse();
    return BarOpening::HeldElsewhere;
  }
  SkolvaneBar& bar = SkolvaneBar::instance();
  if (g_LibraryRefused) {
    SkolvaneBar::unload();  // gives the lock up too
    return BarOpening::Refused;
  }
  bar.setVisible(bar.VisibleBySettings());
  return BarOpening::Opened;
}
