/*
 * Answers each metric hook from the layout table, whichever font or menu is asked about, and hands
 * blobs and fills straight to the graphics calls.
 */
#include "form_hooks.h"

#include "layout_table.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/menu_hooks.h"

namespace kabloomo::testing {

void UseLayoutOfMode(int mode) {
  // Any mode other than 68 gets the table of mode 67.
  const LayoutTable* table = mode == 68 ? &kLayoutMode68 : &kLayoutMode67;
  SetCurrentLayout(table);
  ZQSetLayoutTable(table->values, 408);
}

}  // namespace kabloomo::testing

using kabloomo::L;

std::int16_t AppGetFontLineHeight(std::uint16_t) { return static_cast<std::int16_t>(L(43) + L(44)); }
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return L(42); }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return L(41); }
std::int16_t AppGetMenuRowPadding(std::uint16_t) { return L(39); }
std::int16_t AppGetMenuItemPadding(std::uint16_t) { return L(40); }
void AppMenuFeedback(std::uint32_t) {}

void AppDrawBlob(std::uint16_t blob, std::int16_t x, std::int16_t y, std::uint8_t alpha) {
  // Alpha 0 draws nothing and 255 is raised to 256, the full weight; values between pass
  // unchanged, so 254 stays 254.
  if (alpha) ZQDrawBlob(blob, x, y, 0, alpha == 255 ? 256 : alpha);
}
void AppFillRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::uint16_t colour,
                 std::uint16_t alpha) {
  if (alpha) {
    // The fill takes corners, not a size: x 10 with w 5 gives a right edge of 15.
    ZQLLFill16BPP(x, y, static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h), colour, 0,
                  alpha == 255 ? 256 : alpha);
  }
}
void AppFlushDrawing() {}
