#include "platform/window/drag.h"

#include "platform/forms/mouse.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

namespace platform {

void WindowDrag::start() {
  QWindow* handle = window_.windowHandle();
  if (handle != nullptr && handle->startSystemMove()) {
    following_ = false;
    return;
  }
  following_ = true;
  // Where the press happened, not where the pointer is by now.
  grabOffset_ = PointerAtMouseEvent() - window_.pos();
}

bool WindowDrag::follow() {
  if (QGuiApplication::mouseButtons() == Qt::NoButton) {
    following_ = false;
    return false;
  }
  if (following_) moveToPointer();
  return true;
}

void WindowDrag::finish() {
  // Where the release happened: the pointer may have moved on before a busy program took it.
  if (following_) moveTo(PointerAtMouseEvent());
  following_ = false;
}

void WindowDrag::moveToPointer() { moveTo(GetCursorPos()); }

void WindowDrag::moveTo(const QPoint& pointer) {
  const QPoint place = pointer - grabOffset_;
  if (window_.pos() != place) window_.move(place);
}

QPoint GetCursorPos() { return QCursor::pos(); }

QRect GetWindowRect(const QWidget& window) { return window.frameGeometry(); }

void SetForegroundWindow(QWidget& window) {
  if (!window.isVisible()) return;
  window.raise();
  window.activateWindow();
}

}  // namespace platform
