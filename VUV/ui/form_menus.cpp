// A form's attached menu stack. Menus are not built yet: no stack can be
// attached, and a form without one gives its menus nothing.
#include "vuv/ui/forms.h"

ZQStatus CFormsForm::attachMenu(std::uint16_t) { return -1; }
void CFormsForm::destroyMenus() {}
void CFormsForm::closeAllMenus() {}
void CFormsForm::setMenuItemFlags(std::uint16_t, std::uint16_t) {}
void CFormsForm::toggleMenu() {}

FormsResult CFormsForm::menuKey(std::uint16_t, std::uint8_t) { return FORMS_NOT_HANDLED; }
FormsResult CFormsForm::menuPen(std::uint32_t, std::int16_t, std::int16_t) { return FORMS_NOT_HANDLED; }
void CFormsForm::menuUpdate() {}
void CFormsForm::menuDraw() {}
void CFormsForm::menuInvalidate() {}
std::uint8_t CFormsForm::menuNeedsRedraw() { return 0; }
void CFormsForm::freeMenus() {}
