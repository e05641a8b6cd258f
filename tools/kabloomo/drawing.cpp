// What the groups of art share: emoji pictures, words fitted to a box, and
// the step from a picture to a sprite.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "art.h"
#include "glyphs.h"
#include "shapes.h"
#include "transform.h"

namespace kabloomo {
namespace {

// Turns emoji and words into pictures that fit a given box. A word is decoded to code points, laid
// out at falling sizes until its ink and outline fit, then painted glyph by glyph along a moving
// pen; emoji come from a cache and are scaled to the box. A missing glyph or a word that cannot
// fit ends the program with a message, so callers get no error to check.
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // The mask keeps the lead byte's payload bits, 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. C3 89 gives 3, then 3 << 6 | 9 = 0xC9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

[[noreturn]] void Stop(const std::string& why) {
  std::fprintf(stderr, "vuvkabloomoart: %s\n", why.c_str());
  std::exit(1);
}

}  // namespace

raster::Canvas Tools::Emoji(char32_t codePoint, int w, int h) const {
  // The entry is filled only on first use, and a map's references stay valid while other emoji are
  // added.
  auto [it, added] = pictures_.try_emplace(codePoint);
  if (added) it->second = emoji->picture(codePoint);
  const raster::Canvas& picture = it->second;
  if (picture.width == 0) Stop("the emoji font has no picture for U+" + std::to_string(codePoint));
  return raster::Fitted(picture, w, h);
}

vuvpack::Sprite ToSprite(int id, const raster::Canvas& picture) {
  return vuvpack::Sprite{id, picture.width, picture.height, picture.pixels};
}

raster::Canvas Centred(const raster::Canvas& picture, int w, int h) {
  raster::Canvas out(w, h);
  out.draw(picture, (w - picture.width) / 2, (h - picture.height) / 2);
  return out;
}

namespace {

// A word laid out at one size: its glyphs and the box of their ink.
struct Layout {
  std::vector<raster::Glyph> glyphs;
  // Left and right are measured from the pen's start, top upwards and bottom downwards from the
  // baseline, so the ink height is top + bottom.
  int left = 0, right = 0, top = 0, bottom = 0;
};

Layout Lay(const std::u32string& text, int size) {
  std::string error;
  auto face = raster::Face::Open(raster::kDejaVuSansBold, size, &error);
  if (!face) Stop(error);
  // The ink's extent: the pen's advances across, the glyphs' own boxes up
  // and down, so that accents and descenders fit.
  Layout layout;
  int advance = 0;
  for (char32_t c : text) {
    if (!face->has(c)) Stop("DejaVu Sans Bold has no glyph for U+" + std::to_string(c));
    layout.glyphs.push_back(face->render(c));
    const raster::Glyph& g = layout.glyphs.back();
    if (g.width > 0) {
      layout.left = std::min(layout.left, advance + g.left);
      layout.right = std::max(layout.right, advance + g.left + g.width);
      layout.top = std::max(layout.top, g.top);
      layout.bottom = std::max(layout.bottom, g.height - g.top);
    }
    advance += g.advance;
  }
  return layout;
}

bool Fits(const Layout& l, int w, int h, int outline) {
  return l.right - l.left + 2 * outline <= w && l.top + l.bottom + 2 * outline <= h;
}

}  // namespace

int WordSize(const std::string& utf8, int w, int h, int outline) {
  const std::u32string text = Decode(utf8);
  // Going down from twice the box height makes the first fit the largest one; below 6 pixels the
  // search gives up and stops the program.
  for (int size = h * 2; size >= 6; --size) {
    if (Fits(Lay(text, size), w, h, outline)) return size;
  }
  Stop("\"" + utf8 + "\" does not fit in " + std::to_string(w) + " x " + std::to_string(h));
}

raster::Canvas Word(const std::string& utf8, int w, int h, std::uint32_t ink, std::uint32_t edge, int outline,
                    int size) {
  const int largest = WordSize(utf8, w, h, outline);
  // A requested size is only a ceiling: 13 becomes 10 when 10 is the largest that fits.
  const Layout l = Lay(Decode(utf8), size > 0 ? std::min(size, largest) : largest);
  raster::Canvas canvas(w, h);
  const int inkW = l.right - l.left + 2 * outline, inkH = l.top + l.bottom + 2 * outline;
  // Subtracting the left extent puts the ink, not the pen, in the middle: with w 21, outline 1 and
  // ink from -1 to 9, the pen starts at 6 and the ink at 5.
  int x = (w - inkW) / 2 + outline - l.left;
  const int baseline = (h - inkH) / 2 + outline + l.top;
  for (const raster::Glyph& g : l.glyphs) {
    raster::PaintGlyph(canvas, g, x, baseline, ink);
    x += g.advance;
  }
  // Outlining the finished word, not each glyph, keeps one letter's edge from covering its
  // neighbour.
  return outline > 0 ? raster::Outlined(canvas, outline, edge) : canvas;
}

}  // namespace kabloomo
