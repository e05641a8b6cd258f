// What a program with menus supplies under these names, beside the hooks of
// vuv/ui/hooks.h: the menus' margins and the feedback of menu actions.
#pragma once

#include <cstdint>

// Added to a font's line height for the height of a menu row.
std::int16_t AppGetMenuRowPadding(std::uint16_t font);
// Added to the width of a menu item's text, icon or arrow.
std::int16_t AppGetMenuItemPadding(std::uint16_t font);

// Feedback codes: a menu was shown, the menus were closed, a soft key fired,
// the selection moved, a command was chosen.
constexpr std::uint32_t MENU_FEEDBACK_SHOWN = 0;
constexpr std::uint32_t MENU_FEEDBACK_CLOSED = 1;
constexpr std::uint32_t MENU_FEEDBACK_SOFT_KEY = 2;
constexpr std::uint32_t MENU_FEEDBACK_SELECTED = 3;
constexpr std::uint32_t MENU_FEEDBACK_COMMAND = 4;
void AppMenuFeedback(std::uint32_t code);
