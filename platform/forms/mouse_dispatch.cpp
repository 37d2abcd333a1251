/*
 * Turns Qt mouse events into calls to the program's handlers. Each dispatch first stores the
 * event's screen position in one shared point, which PointerAtMouseEvent returns. It then maps
 * Qt's buttons and modifiers to the program's bit masks and calls the matching handler, if one is
 * set. Double clicks only call their handler and do not store a position.
 */
#include "platform/forms/mouse_dispatch.h"

namespace platform {
namespace {

// One point shared by every control; it is (0,0) until the first dispatch.
QPoint& EventPointer() {
  static QPoint pointer;
  return pointer;
}

// Every dispatch notes where its event happened before the handlers run.
void Note(const QMouseEvent& event) { EventPointer() = event.globalPosition().toPoint(); }

}  // namespace

QPoint PointerAtMouseEvent() { return EventPointer(); }

int ButtonOf(const QMouseEvent& event) {
  Qt::MouseButtons buttons = event.button();
  // A move event has no button of its own, so the held buttons are reported instead: dragging with
  // left and right held gives 1|2 = 3.
  if (buttons == Qt::NoButton) buttons = event.buttons();
  int result = 0;
  if (buttons & Qt::LeftButton) result |= kLeftButton;
  if (buttons & Qt::RightButton) result |= kRightButton;
  if (buttons & Qt::MiddleButton) result |= kMiddleButton;
  return result;
}

int ShiftOf(const QMouseEvent& event) {
  int result = 0;
  const auto modifiers = event.modifiers();
  if (modifiers & Qt::ShiftModifier) result |= kShiftMask;
  if (modifiers & Qt::ControlModifier) result |= kCtrlMask;
  if (modifiers & Qt::AltModifier) result |= kAltMask;
  return result;
}

void DispatchMouseDown(const MouseHandlers& handlers, const QMouseEvent& event) {
  Note(event);
  if (handlers.onMouseDown)
    handlers.onMouseDown(ButtonOf(event), ShiftOf(event), event.position().x(), event.position().y());
}

void DispatchMouseMove(const MouseHandlers& handlers, const QMouseEvent& event) {
  Note(event);
  if (handlers.onMouseMove)
    handlers.onMouseMove(ButtonOf(event), ShiftOf(event), event.position().x(), event.position().y());
}

void DispatchMouseUp(const MouseHandlers& handlers, const QMouseEvent& event, bool inside) {
  Note(event);
  if (handlers.onMouseUp)
    handlers.onMouseUp(ButtonOf(event), ShiftOf(event), event.position().x(), event.position().y());
  // onClick runs after onMouseUp, and only for a left release that the caller reports as inside.
  if (inside && event.button() == Qt::LeftButton && handlers.onClick) handlers.onClick();
}

void DispatchDoubleClick(const MouseHandlers& handlers) {
  if (handlers.onDoubleClick) handlers.onDoubleClick();
}

}  // namespace platform
