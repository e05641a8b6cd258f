// Drawing bitmap-font text and bevel frames through the game's hooks.
#include "text_internal.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

// Returns 1 if the glyph was drawn and 0 if the font has none for the character, in which case
// nothing is painted.
int ZQDrawGlyph(char16_t c, std::int16_t x, std::int16_t y, std::uint16_t font, std::uint8_t alpha) {
  const std::uint16_t glyph = ZQGlyphIndex(c, font);
  if (glyph == ZQGLYPH_NONE) return 0;
  AppDrawBlob(glyph, x, y, alpha);
  return 1;
}

void ZQDrawGlyphText(const char16_t* text, std::int16_t x, std::int16_t y, std::int16_t width, std::uint32_t align,
                     std::uint16_t font, std::uint8_t alpha) {
  const int spacing = AppGetFontCharSpacing(font);
  const int len = vuv::ui::TextLength(text);
  if (len == 0) {
    ZQTrace(6, "Problem: Text too short");
    return;
  }
  // Tests a box of the given width and one line's height, so nothing is measured or drawn when
  // that box needs no repainting.
  if (!CGLIsDirty(x, y, width, AppGetFontLineHeight(font))) return;
  std::int16_t offset = ZQTextAlignOffset(text, width, align, font);
  for (int i = 0; i < len; ++i) {
    // A glyph that starts at or before the right edge is drawn whole.
    if (offset > width) {
      ZQTrace(6, "Text: end of line");
      return;
    }
    // A space draws nothing but still moves the offset on by its advance.
    if (text[i] != u' ') ZQDrawGlyph(text[i], static_cast<std::int16_t>(x + offset), y, font, alpha);
    offset = static_cast<std::int16_t>(offset + vuv::ui::SpacedAdvance(text[i], font, spacing));
  }
}

// Paints left and top in colourA, right and bottom in colourB. The order settles the corners: with
// an opaque alpha the top bar covers the right one, so the top right corner is colourA, and the
// bottom bar makes the bottom left corner colourB.
void ZQDrawBevelFrame(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::int16_t thickness,
                      std::uint16_t colourA, std::uint16_t colourB, std::uint8_t alpha) {
  if (alpha == 0) return;
  auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
  AppFillRect(x, y, thickness, height, colourA, alpha);
  AppFillRect(i16(x + width - thickness), y, thickness, height, colourB, alpha);
  AppFillRect(x, y, width, thickness, colourA, alpha);
  AppFillRect(x, i16(y + height - thickness), width, thickness, colourB, alpha);
}
