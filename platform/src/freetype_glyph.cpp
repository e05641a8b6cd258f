/*
 * Copies the glyph FreeType last rendered into a slot to a Glyph with pixels of its own.
 */
#include "freetype_glyph.h"

#include <algorithm>

namespace ce::detail {

Glyph RenderedGlyph(FT_GlyphSlot slot) {
  Glyph g;
  const FT_Bitmap& bitmap = slot->bitmap;
  // The advance is in 26.6 fixed point; adding 32 first rounds to the nearest pixel: 600 gives 632
  // >> 6 = 9.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer) {
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    for (int y = 0; y < g.height; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      std::copy(row, row + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
    }
  }
  return g;
}

}  // namespace ce::detail
