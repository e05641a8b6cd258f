// The menu hooks of a program that opens no menu.
#include "vuv/ui/menu_hooks.h"

std::int16_t AppGetMenuRowPadding(std::uint16_t) { return 0; }
std::int16_t AppGetMenuItemPadding(std::uint16_t) { return 0; }
void AppMenuFeedback(std::uint32_t) {}
