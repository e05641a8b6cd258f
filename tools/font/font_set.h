// Bitmap fonts for the forms and menus: every character of the glyph order
// rendered from a TrueType face into one sprite of the line's height, at
// blob ids counting up from the font's first id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "glyphs.h"
#include "pack.h"

namespace vuvfont {

struct FontOptions {
  int firstId = 0;     // the font id: the blob id of the glyph of 'A'
  int mapSize = 2048;  // the game's blob-map size: every glyph must lie inside it
  int pixelSize = 12;  // pixels per em
  int lineHeight = 14;
  std::uint32_t colour = 0xFFFFFF;  // 0xRRGGBB
  std::string face = raster::kDejaVuSansBold;
};

// The 143 sprites, or nothing with the reason in `error`: a first id whose
// last glyph would pass blob index 2047 or the map's end (a font id must not
// reach the flag bits of a blob id), a size or line height below 1, or a
// character the face has no glyph for. Each sprite is as wide as the
// character's advance (wider where the ink reaches past it) and as tall as
// the line; the ink of all glyphs together, from the highest accent to the
// lowest descender, is centred in the line. Ink is opaque where coverage reaches half. The entry
// at 132, never drawn, is a transparent placeholder one pixel wide.
std::optional<std::vector<vuvpack::Sprite>> RenderFont(const FontOptions& options, std::string* error);

// RenderFont written as a compressed kBST.
std::optional<std::vector<std::uint8_t>> WriteFontSet(const FontOptions& options, std::string* error);

// The sprites side by side in rows of 16 on a dark ground, two pixels apart,
// for looking at a font.
raster::Canvas ContactSheet(const std::vector<vuvpack::Sprite>& sprites);

}  // namespace vuvfont
