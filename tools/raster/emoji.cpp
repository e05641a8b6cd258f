/*
 * Opens a colour font through FreeType, settles on one bitmap size and copies single glyphs out as
 * canvases. Open must succeed before anything else can be asked, since has and picture use the
 * face it stored. Each load overwrites the face's one glyph slot, so picture copies the pixels
 * before it returns.
 */
#include "emoji.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "transform.h"

namespace raster {

struct EmojiFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first, because closing the library also frees its faces. The null checks cover
  // an Open that failed halfway.
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::unique_ptr<EmojiFace> EmojiFace::Open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return std::unique_ptr<EmojiFace>();
  };
  // The constructor is private, so make_unique cannot be used.
  std::unique_ptr<EmojiFace> f(new EmojiFace);
  f->handles_ = std::make_unique<Handles>();
  if (FT_Init_FreeType(&f->handles_->library) != 0) return fail("FreeType does not start");
  if (FT_New_Face(f->handles_->library, path.c_str(), 0, &f->handles_->face) != 0) return fail("not a font FreeType reads");
  FT_Face face = f->handles_->face;
  if (!FT_HAS_COLOR(face) || face->num_fixed_sizes < 1) return fail("no colour bitmaps");
  int largest = 0;
  // Starts from strike 0 and compares heights; on a tie the earlier strike stays.
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    if (face->available_sizes[i].height > face->available_sizes[largest].height) largest = i;
  }
  if (FT_Select_Size(face, largest) != 0) return fail("its bitmap strike cannot be chosen");
  return f;
}

EmojiFace::~EmojiFace() = default;

bool EmojiFace::has(char32_t codePoint) const { return FT_Get_Char_Index(handles_->face, codePoint) != 0; }

Canvas EmojiFace::picture(char32_t codePoint) const {
  FT_Face face = handles_->face;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  // Index 0 is the font's missing-glyph entry, treated as no picture.
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) return {};
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || !bitmap.buffer) return {};
  Canvas out(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
  for (int y = 0; y < out.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < out.width; ++x) {
      const unsigned b = row[4 * x], g = row[4 * x + 1], r = row[4 * x + 2], a = row[4 * x + 3];
      // FreeType gives premultiplied colour; the canvas holds it straight.
      if (a) out.set(x, y, Argb(a, std::min(255u, r * 255 / a), std::min(255u, g * 255 / a), std::min(255u, b * 255 / a)));
    }
  }
  return Trimmed(out);
}

}  // namespace raster
