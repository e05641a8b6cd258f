#include "font_set.h"

#include <algorithm>
#include <cstdio>

#include "vuv/ui/glyph_order.h"

namespace vuvfont {
namespace {

// Renders glyphs in two passes: the first rasterises each one and measures their shared extent
// around the baseline, the second paints them on canvases of equal height and emits sprites with
// consecutive ids. The baseline depends on every glyph, so no sprite can be finished before the
// first pass ends. WriteFontSet hands those sprites to the packer, while ContactSheet lays them on
// a grid. Failures come back as an empty optional.
constexpr int kMaxBlobIndex = 0x7FF;
// A position in the glyph order, not a blob id: in a font starting at 275 it is blob 407.
constexpr int kPlaceholder = 132;

std::string Hex(unsigned v) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", v);
  return text;
}

}  // namespace

std::optional<std::vector<vuvpack::Sprite>> RenderFont(const FontOptions& o, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::optional<std::vector<vuvpack::Sprite>>();
  };
  // The last id is inclusive: with 143 glyphs a font may start at 1905 at most, which ends at
  // 2047.
  const int last = o.firstId + ZQGLYPH_COUNT - 1;
  if (o.firstId < 0 || last > kMaxBlobIndex) {
    return fail("first id " + std::to_string(o.firstId) +
                ": its glyphs must lie in blob ids 0..2047, so it must be 0.." +
                std::to_string(kMaxBlobIndex - ZQGLYPH_COUNT + 1));
  }
  if (last >= o.mapSize) {
    return fail("first id " + std::to_string(o.firstId) + ": the last glyph, " + std::to_string(last) +
                ", lies past the blob map of " + std::to_string(o.mapSize));
  }
  if (o.lineHeight < 1 || o.lineHeight > 255) return fail("line height outside 1..255");
  std::unique_ptr<raster::Face> face = raster::Face::Open(o.face, o.pixelSize, error);
  if (!face) return std::nullopt;

  // The ink of all glyphs, from the highest accent to the lowest descender,
  // is centred in the line (cut evenly at both ends when the line is lower).
  std::vector<raster::Glyph> glyphs(ZQGLYPH_COUNT);
  int above = 0, below = 0;
  for (int p = 0; p < ZQGLYPH_COUNT; ++p) {
    const char32_t c = ZQGlyphOrder[p];
    if (!face->has(c)) return fail(o.face + " has no glyph for " + Hex(c));
    glyphs[p] = face->render(c);
    if (glyphs[p].height > 0) {
      above = std::max(above, glyphs[p].top);
      below = std::max(below, glyphs[p].height - glyphs[p].top);
    }
  }
  // With 10 rows above, 4 below and a line of 10, the spare is -4 and the baseline 8, so two rows
  // are cut at each end.
  const int baseline = above + (o.lineHeight - above - below) / 2;

  const std::uint32_t ink = 0xFF000000u | (o.colour & 0xFFFFFF);
  std::vector<vuvpack::Sprite> sprites;
  for (int p = 0; p < ZQGLYPH_COUNT; ++p) {
    const int id = o.firstId + p;
    if (p == kPlaceholder) {
      // An entry is still emitted here so that the ids after it stay in step with the glyph order.
      sprites.push_back(vuvpack::Sprite{id, 1, o.lineHeight, std::vector<std::uint32_t>(o.lineHeight, 0)});
      continue;
    }
    const raster::Glyph& g = glyphs[p];
    const int shift = std::max(0, -g.left);  // ink left of the pen moves right
    // For left -1, width 8 and advance 7 the shift is 1 and the canvas 8 wide; the final 1 keeps a
    // glyph without advance or ink from getting an empty canvas.
    raster::Canvas canvas(std::max({g.advance, g.left + g.width + shift, 1}), o.lineHeight);
    raster::PaintGlyph(canvas, g, shift, baseline, ink);
    // Coverage decides: at least half is ink, in the full colour.
    for (std::uint32_t& px : canvas.pixels) px = raster::Alpha(px) >= 128 ? ink : 0;
    sprites.push_back(vuvpack::Sprite{id, canvas.width, canvas.height, std::move(canvas.pixels)});
  }
  return sprites;
}

std::optional<std::vector<std::uint8_t>> WriteFontSet(const FontOptions& options, std::string* error) {
  std::optional<std::vector<vuvpack::Sprite>> sprites = RenderFont(options, error);
  if (!sprites) return std::nullopt;
  return vuvpack::WriteBlobSet(*sprites, vuvpack::BlobSetOptions{}, error);
}

raster::Canvas ContactSheet(const std::vector<vuvpack::Sprite>& sprites) {
  constexpr int kColumns = 16, kGap = 2;
  int cellW = 1, cellH = 1;
  for (const auto& s : sprites) {
    cellW = std::max(cellW, s.width);
    cellH = std::max(cellH, s.height);
  }
  // Rounds up: 143 sprites need 158 / 16 = 9 rows.
  const int rows = (static_cast<int>(sprites.size()) + kColumns - 1) / kColumns;
  raster::Canvas sheet(kColumns * (cellW + kGap) + kGap, rows * (cellH + kGap) + kGap, raster::Argb(255, 32, 40, 56));
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const auto& s = sprites[i];
    raster::Canvas c;
    c.width = s.width;
    c.height = s.height;
    c.pixels = s.pixels;
    sheet.draw(c, kGap + static_cast<int>(i % kColumns) * (cellW + kGap),
               kGap + static_cast<int>(i / kColumns) * (cellH + kGap));
  }
  return sheet;
}

}  // namespace vuvfont
