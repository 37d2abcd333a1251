#include "bar/SkolvaneBar_open.h"

#include "bar/SkolvaneBar.h"
#include "bar/library_lock.h"
#include "core/do_loading_bas.h"
#include "core/language_bas.h"
#include "core/vars_bas.h"
#include "platform/dialogs/dialogs.h"

namespace {

// Runs `work` in the language the bar would have shown its texts in; the letter chosen for that
// is not kept, as the bar may not open.
template <typename Work>
auto InBarLanguage(Work work) {
  const QString letter = g_UILanguage;
  ApplyFormLanguage(QStringLiteral("SkolvaneBar"));
  auto result = work();
  g_UILanguage = letter;
  return result;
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

// A path that names no file, or a folder, a FIFO, a device or a file closed to this user; a file
// without the byte-order mark, or past the line or group limits: all refused before the lock, so
// nothing is made beside a library that does not open, not even while its refusal is on screen.
bool RefusedBeforeOpening() {
  const QString refusal = InBarLanguage([] { return LibraryOpenRefusal(g_LibraryPath); });
  if (!refusal.isEmpty()) {
    TellLibraryRefused(refusal);
    return true;
  }
  return !InBarLanguage([] { return SkolvaneBar::LoadLibraryAhead(); });
}

}  // namespace

BarOpening OpenLibraryBar() {
  if (RefusedBeforeOpening()) return BarOpening::Refused;
  if (LockLibrary(g_LibraryPath) == LibraryLock::HeldElsewhere) {
    SkolvaneBar::ForgetLibraryLoadedAhead();
    TellLibraryInUse();
    return BarOpening::HeldElsewhere;
  }
  SkolvaneBar& bar = SkolvaneBar::instance();
  SkolvaneBar::ForgetLibraryLoadedAhead();  // taken by the bar's load; never kept for a later one
  if (g_LibraryRefused) {
    SkolvaneBar::unload();  // gives the lock up too
    return BarOpening::Refused;
  }
  bar.setVisible(bar.VisibleBySettings());
  return BarOpening::Opened;
}
