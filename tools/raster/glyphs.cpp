/*
 * Loads a font face at one pixel size and turns code points into coverage masks. Open fixes the
 * size and reads the line metrics; render copies a mask out of FreeType's glyph slot, which the
 * next load overwrites; PaintGlyph blends the mask onto a canvas. draw joins the last two, and a
 * caller that paints one glyph repeatedly can keep the Glyph and call PaintGlyph alone.
 */
#include "glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace raster {

struct Face::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // Closing the library frees its faces too, so the face has to be released before it.
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::unique_ptr<Face> Face::Open(const std::string& path, int pixelSize, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return std::unique_ptr<Face>();
  };
  if (pixelSize < 1 || pixelSize > 1000) return fail("pixel size outside 1..1000");
  std::unique_ptr<Face> f(new Face);
  f->handles_ = std::make_unique<Handles>();
  if (FT_Init_FreeType(&f->handles_->library) != 0) return fail("FreeType does not start");
  if (FT_New_Face(f->handles_->library, path.c_str(), 0, &f->handles_->face) != 0)
    return fail("not a font FreeType reads");
  if (FT_Set_Pixel_Sizes(f->handles_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return fail("size not available");
  const FT_Size_Metrics& m = f->handles_->face->size->metrics;
  // FreeType's metrics are in 1/64 pixel; adding 32 before the shift rounds to nearest, so 950
  // gives 15. The descender is negative below the baseline, hence the sign change.
  f->ascender_ = static_cast<int>((m.ascender + 32) >> 6);
  f->descender_ = static_cast<int>((-m.descender + 32) >> 6);
  return f;
}

Face::~Face() = default;

bool Face::has(char32_t codePoint) const { return FT_Get_Char_Index(handles_->face, codePoint) != 0; }

Glyph Face::render(char32_t codePoint) const {
  Glyph g;
  FT_Face face = handles_->face;
  if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return g;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  // Set before the bitmap is tested, so a space, which has no pixels, still moves the pen.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) return g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bitmap.width);
  g.height = static_cast<int>(bitmap.rows);
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    // Rows are stepped by pitch, which may exceed the width; the copy drops that padding.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::copy(row, row + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
  }
  return g;
}

int Face::draw(Canvas& canvas, char32_t codePoint, int x, int baseline, std::uint32_t argb) const {
  const Glyph g = render(codePoint);
  PaintGlyph(canvas, g, x, baseline, argb);
  return g.advance;
}

void PaintGlyph(Canvas& canvas, const Glyph& glyph, int x, int baseline, std::uint32_t argb) {
  for (int y = 0; y < glyph.height; ++y) {
    for (int xx = 0; xx < glyph.width; ++xx) {
      // y grows downwards, so with the baseline at 20 and top 12 the mask's first row lands on row
      // 8.
      canvas.blend(x + glyph.left + xx, baseline - glyph.top + y, argb,
                   glyph.coverage[static_cast<std::size_t>(y) * glyph.width + xx]);
    }
  }
}

}  // namespace raster
