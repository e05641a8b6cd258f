// One node of a form's control list: the control of a type, made through the
// control factory.
#include <new>

#include "vuv/ui/controls.h"

namespace {
// Shared by all slots; while it is null, create() makes controls with FormsNewControl().
FormsControlFactory gFactory = nullptr;
}  // namespace

// The former factory is handed back so that a caller can put it in place again; controls already
// made are not touched.
FormsControlFactory FormsSetControlFactory(FormsControlFactory factory) {
  const FormsControlFactory previous = gFactory;
  gFactory = factory;
  return previous;
}

// A slot can be created again: the control it holds is deleted first. type_ and id_ are set before
// the checks, so they name the requested control even when the result is -1.
ZQStatus CFormsControlSlot::create(CFormsForm* form, const FormsControlDesc* desc) {
  destroy();
  type_ = static_cast<std::int32_t>(desc->type);
  id_ = desc->id;
  if (desc->type < FORMS_CONTROL_BUTTON || desc->type > FORMS_CONTROL_TIMER_LABEL) return -1;
  control_ = gFactory ? gFactory(desc->type, form) : FormsNewControl(desc->type, form);
  if (!control_) return -1;
  // A control whose init() fails stays in control_ until destroy() or the next create().
  return control_->init(desc);
}

void CFormsControlSlot::destroy() {
  delete control_;
  // Nulled so that a second destroy() deletes nothing and the tests below find no control.
  control_ = nullptr;
}

FormsResult CFormsControlSlot::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  return usable() ? control_->handleKey(key, isVirtual) : FORMS_NOT_HANDLED;
}

FormsResult CFormsControlSlot::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  return usable() ? control_->handlePen(state, x, y) : FORMS_NOT_HANDLED;
}

void CFormsControlSlot::update() {
  if (usable()) control_->update();
}

void CFormsControlSlot::paint(std::uint8_t opacity) {
  if (usable()) control_->paint(opacity);
}

void CFormsControlSlot::setValue(std::uint32_t value) {
  if (usable()) control_->setValue(value);
}

std::uint32_t CFormsControlSlot::getValue() { return usable() ? control_->getValue() : 0; }

void CFormsControlSlot::setText(const char16_t* text) {
  if (usable()) control_->setText(text);
}

const char16_t* CFormsControlSlot::getText() { return usable() ? control_->getText() : nullptr; }

void CFormsControlSlot::replaceInText(const char16_t* placeholder, const char16_t* replacement) {
  if (usable()) control_->replaceInText(placeholder, replacement);
}

void CFormsControlSlot::layout() {
  if (usable()) control_->layout();
}

std::uint8_t CFormsControlSlot::isFocusable() { return usable() ? control_->isFocusable() : 0; }

// From here on the calls ask just for a control, not for usable(). isFocusable() above and
// focusable() here can therefore differ for the same slot.
std::uint16_t CFormsControlSlot::groupId() const { return control_ ? control_->groupId() : FORMS_NO_ID; }
std::uint8_t CFormsControlSlot::focusable() const { return control_ ? control_->focusable() : 0; }
std::uint8_t CFormsControlSlot::focused() const { return control_ ? control_->focused() : 0; }

void CFormsControlSlot::setFocused(std::uint8_t focused) {
  if (control_) control_->setFocused(focused);
}

std::uint16_t CFormsControlSlot::neighbour(int direction) const {
  return control_ ? control_->getNeighbour(direction) : FORMS_NO_ID;
}

void CFormsControlSlot::getRect(ZQRect* rect) const {
  // Without a control the rectangle keeps what the caller put in it.
  if (control_) control_->getRect(rect);
}

void CFormsControlSlot::invalidate() {
  if (control_) control_->invalidate();
}

std::uint8_t CFormsControlSlot::needsRedraw() { return control_ ? control_->needsRedraw() : 0; }
