// A form's attached menu stack: its context is the form and its callback the
// form's. Without a stack the operations do nothing and the menus take no
// input.
#include <new>

#include "vuv/ui/forms.h"
#include "vuv/ui/menus.h"

ZQStatus CFormsForm::attachMenu(std::uint16_t menuId) {
  // A second attachment replaces the menus on the same stack.
  if (!menus_) menus_ = new (std::nothrow) CMenuStack(this, callback_);
  if (!menus_) return -1;
  return menus_->openMenu(menuId);
}

void CFormsForm::destroyMenus() {
  if (menus_) menus_->destroy();
}

void CFormsForm::closeAllMenus() {
  if (menus_) menus_->closeAll();
}

void CFormsForm::setMenuItemFlags(std::uint16_t item, std::uint16_t flags) {
  if (menus_) menus_->setItemFlags(item, flags);
}

void CFormsForm::toggleMenu() {
  if (menus_) menus_->toggleRootMenu();
}

FormsResult CFormsForm::menuKey(std::uint16_t key, std::uint8_t isVirtual) {
  return menus_ ? menus_->dispatchKey(key, 0, isVirtual) : FORMS_NOT_HANDLED;
}

FormsResult CFormsForm::menuPen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  return menus_ ? menus_->dispatchPen(state, x, y) : FORMS_NOT_HANDLED;
}

void CFormsForm::menuUpdate() {
  if (menus_) menus_->update();
}

void CFormsForm::menuDraw() {
  if (menus_) menus_->draw();
}

void CFormsForm::menuInvalidate() {
  if (menus_) menus_->invalidate();
}

std::uint8_t CFormsForm::menuNeedsRedraw() { return menus_ ? menus_->needsRedraw() : 0; }

void CFormsForm::freeMenus() {
  delete menus_;
  menus_ = nullptr;
}
