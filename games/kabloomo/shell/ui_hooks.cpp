// The hooks through which the engine's forms, menus and bitmap text measure
// and draw: metrics from the layout table, drawing through the game's queue.
#include "calls.h"
#include "layout_table.h"
#include "screens.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/menu_hooks.h"

using kabloomo::L;

std::int16_t AppGetFontLineHeight(std::uint16_t) { return static_cast<std::int16_t>(L(43) + L(44)); }
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return L(42); }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return L(41); }
std::int16_t AppGetMenuRowPadding(std::uint16_t) { return L(39); }
std::int16_t AppGetMenuItemPadding(std::uint16_t) { return L(40); }

// Clipped: a form dragged partly off the screen still draws only inside it.
void AppDrawBlob(std::uint16_t blob, std::int16_t x, std::int16_t y, std::uint8_t alpha) {
  if (alpha) kabloomo::QueueBlob(blob, x, y, true);
}

void AppFillRect(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t colour,
                 std::uint16_t alpha) {
  if (static_cast<std::int16_t>(alpha) <= 0) return;
  kabloomo::QueueFill(x, y, width, height, colour, alpha == 255 ? 256 : alpha);
}

void AppFlushDrawing() { kabloomo::FlushGamePipe(); }
void AppMenuFeedback(std::uint32_t) {}
