// A form's keys, stylus, update and events: the attached menus first, then
// the callback, then the controls; the title bar drags the form.
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/forms.h"

// Fills in the sender and the content rectangle, so callers set just the type and its payload.
// Without a callback the answer is "not handled", which lets input go on to the controls.
FormsResult CFormsForm::sendEvent(FormsEvent* event) {
  event->form = this;
  event->x = content_.x;
  event->y = content_.y;
  event->w = content_.width;
  event->h = content_.height;
  return callback_ ? callback_(event) : FORMS_NOT_HANDLED;
}

FormsResult CFormsForm::sendPlain(std::uint32_t type) {
  FormsEvent e{};
  e.type = type;
  return sendEvent(&e);
}

// The first taker ends the chain. `parameter` reaches the callback alone: the menus are passed 0
// and the controls get none.
FormsResult CFormsForm::handleKey(std::uint16_t key, std::uint16_t parameter, std::uint8_t isVirtual) {
  if (closing_) return FORMS_NOT_HANDLED;
  FormsResult answer = menuKey(key, isVirtual);
  if (FormsWasHandled(answer)) return answer;
  FormsEvent e{};
  e.type = FORMS_EVENT_KEY;
  e.key = FormsKeyFields{key, parameter, isVirtual};
  answer = sendEvent(&e);
  if (FormsWasHandled(answer)) return answer;
  return controls_ ? controls_->handleKey(key, isVirtual) : FORMS_NOT_HANDLED;
}

FormsResult CFormsForm::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  if (closing_) return FORMS_NOT_HANDLED;
  FormsResult answer = menuPen(state, x, y);
  if (FormsWasHandled(answer)) return answer;
  // Edges of the title rectangle count as inside.
  const bool onTitle = x >= title_.x && x <= title_.x + title_.width && y >= title_.y && y <= title_.y + title_.height;
  // A second pen-down during a drag starts again from the new point without moving the form.
  if (state == vuv::pen::kDown && (dragging_ || onTitle)) {
    lastPenX_ = x;
    lastPenY_ = y;
    dragging_ = 1;
    CGLSetFullRedraw();
    return FORMS_HANDLED;
  }
  // Tests the drag, not the title, so the form keeps following a pen that has left the title bar.
  // Each step moves by the change since the last one: from (50, 40) to (53, 38) is (3, -2). The
  // lift moves it once more before the drag ends.
  if (dragging_) {
    moveBy(static_cast<std::int16_t>(x - lastPenX_), static_cast<std::int16_t>(y - lastPenY_));
    lastPenX_ = x;
    lastPenY_ = y;
    if (state == vuv::pen::kUp) dragging_ = 0;
    return FORMS_HANDLED;
  }
  // Callback and controls get content-relative positions, negative to the left of or above the
  // content; the menus were given the unshifted ones.
  const auto rx = static_cast<std::int16_t>(x - content_.x), ry = static_cast<std::int16_t>(y - content_.y);
  FormsEvent e{};
  e.type = FORMS_EVENT_PEN;
  e.pen = FormsPenFields{state, rx, ry};
  answer = sendEvent(&e);
  if (FormsWasHandled(answer)) return answer;
  return controls_ ? controls_->handlePen(state, rx, ry) : FORMS_NOT_HANDLED;
}

void CFormsForm::update() {
  menuUpdate();
  if (controls_) controls_->update();
  // Sent last, so the callback finds menus and controls already updated.
  sendPlain(FORMS_EVENT_UPDATE);
}

void CFormsForm::activate() {
  // Set before the event, so the callback sees the form as active.
  active_ = 1;
  sendPlain(FORMS_EVENT_ACTIVATE);
}

void CFormsForm::deactivate() {
  active_ = 0;
  sendPlain(FORMS_EVENT_DEACTIVATE);
}

void CFormsForm::invalidate() {
  CGLMarkDirtyRect(&outer_);
  menuInvalidate();
}

// Asks the same outer rectangle that gates the form's own parts in draw(), then the menus, which
// are drawn regardless of it.
std::uint8_t CFormsForm::needsRedraw() { return CGLIsDirtyRect(&outer_) || menuNeedsRedraw() ? 1 : 0; }
