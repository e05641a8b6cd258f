/*
 * Draws fills, frames, text, images and discs for the layer's own windows directly into the
 * screen's pixels. A canvas takes the window's position and its visible rectangles once, when it
 * is built; each drawing call then shifts client coordinates by that origin and leaves out what
 * falls outside those rectangles. Fills go through the screen's own fill routine, while text,
 * images and discs test and write pixel by pixel. Sizes and fonts follow the current profile's
 * screen height.
 */
#include "chrome_draw.h"

#include <algorithm>

#include "profile.h"
#include "screen.h"
#include "window.h"

namespace ce::detail {

int ChromeScale() { return CurrentProfile().screenHeight > 320 ? 2 : 1; }
int BarHeight() { return CurrentProfile().taskBarHeight(); }
int TitleHeight() { return 20 * ChromeScale(); }
// The size is worked out on each call, so it follows the current profile: 11, or 22 on screens
// higher than 320.
ChromeFont& TextFont() { return ChromeFont::Get(11 * ChromeScale(), false); }
ChromeFont& TitleFont() { return ChromeFont::Get(11 * ChromeScale(), true); }

std::uint16_t Blend565(std::uint16_t under, std::uint16_t over, int alpha) {
  // Adding 127 rounds to nearest, and both ends stay exact: alpha 0 gives a and 255 gives b.
  // Blending 0 towards 31 at alpha 128 gives 4095 / 255 = 16.
  auto mix = [alpha](int a, int b) { return (a * (255 - alpha) + b * alpha + 127) / 255; };
  int r = mix(under >> 11, over >> 11);
  int g = mix((under >> 5) & 0x3F, (over >> 5) & 0x3F);
  int b = mix(under & 0x1F, over & 0x1F);
  return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

// The origin and visible parts are a snapshot, so a canvas kept while windows move or restack
// would draw by the old layout. An unknown window gets an empty origin.
Canvas::Canvas(HWND window) {
  Window* w = Find(window);
  origin_ = w ? w->rect : RECT{};
  clip_ = VisibleRects(window);
}

// Right and bottom edges are exclusive, so adjoining rectangles do not share a pixel.
bool Canvas::inside(int x, int y) const {
  for (const RECT& r : clip_) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

// Does no bounds check: the caller must have passed the point through inside first, or the write
// may land outside the screen buffer.
void Canvas::blend(int x, int y, std::uint16_t c, int alpha) {
  std::uint16_t& p = ScreenPixels()[static_cast<std::size_t>(y) * ScreenWidth() + x];
  p = alpha >= 255 ? c : Blend565(p, c, alpha);
}

void Canvas::fill(const RECT& r, std::uint16_t c) {
  RECT device{r.left + origin_.left, r.top + origin_.top, r.right + origin_.left, r.bottom + origin_.top};
  // The window may show in several pieces, so the rectangle is cut and filled once for each.
  for (const RECT& part : clip_) {
    RECT cut = IntersectRects(device, part);
    if (!RectEmpty(cut)) FillScreen(cut, c);
  }
}

void Canvas::frame(const RECT& r, std::uint16_t c, int thickness) {
  fill(RECT{r.left, r.top, r.right, r.top + thickness}, c);
  fill(RECT{r.left, r.bottom - thickness, r.right, r.bottom}, c);
  // The side strips fit between the top and bottom ones, so the corners are not painted twice.
  fill(RECT{r.left, r.top + thickness, r.left + thickness, r.bottom - thickness}, c);
  fill(RECT{r.right - thickness, r.top + thickness, r.right, r.bottom - thickness}, c);
}

void Canvas::text(int x, int y, std::u16string_view s, ChromeFont& font, std::uint16_t c, const RECT& clip) {
  RECT limit{clip.left + origin_.left, clip.top + origin_.top, clip.right + origin_.left, clip.bottom + origin_.top};
  limit = IntersectRects(limit, RECT{0, 0, ScreenWidth(), ScreenHeight()});
  int penX = x + origin_.left;
  // Glyphs hang from a common baseline; each one's top is its distance above it, so the ascent
  // turns the caller's top edge into that line.
  int baseline = y + origin_.top + font.ascent();
  bool drew = false;
  for (char32_t code : CodePoints(s)) {
    const Glyph& g = font.glyph(code);
    for (int gy = 0; gy < g.height; ++gy) {
      int py = baseline - g.top + gy;
      if (py < limit.top || py >= limit.bottom) continue;
      for (int gx = 0; gx < g.width; ++gx) {
        int alpha = g.coverage[static_cast<std::size_t>(gy) * g.width + gx];
        int px = penX + g.left + gx;
        // Cheap tests come first; the search through the visible rectangles is made only for
        // covered pixels within the limit.
        if (alpha == 0 || px < limit.left || px >= limit.right || !inside(px, py)) continue;
        blend(px, py, c, alpha);
        drew = true;
      }
    }
    penX += g.advance;
  }
  // Reports the whole clip area rather than the glyphs' extent, and nothing when no pixel was
  // written.
  if (drew) MarkScreenChanged(limit);
}

void Canvas::textIn(const RECT& box, std::u16string_view s, ChromeFont& font, std::uint16_t c, Align align) {
  int w = font.width(s);
  // Text wider than the box starts left of it when centred or right-aligned, and the box passed as
  // clip cuts it: width 60 in a box from 10 to 50 starts at 0.
  int x = align == Align::Left ? box.left : align == Align::Right ? box.right - w : (box.left + box.right - w) / 2;
  int y = (box.top + box.bottom - font.lineHeight()) / 2;
  text(x, y, s, font, c, box);
}

void Canvas::image(int x, int y, int w, int h, const std::uint16_t* pixels, int stride, int transparent) {
  bool drew = false;
  for (int iy = 0; iy < h; ++iy) {
    int py = y + iy + origin_.top;
    for (int ix = 0; ix < w; ++ix) {
      int px = x + ix + origin_.left;
      // The stride counts pixels, not bytes, and may exceed w when the image is part of a wider
      // sheet.
      std::uint16_t p = pixels[static_cast<std::size_t>(iy) * stride + ix];
      // The pixel is widened to int, so a transparent value of -1 matches no colour.
      if (static_cast<int>(p) == transparent || !inside(px, py)) continue;
      blend(px, py, p, 255);
      drew = true;
    }
  }
  if (drew) MarkScreenChanged(RECT{x, y, x + w, y + h});
}

void Canvas::disc(const RECT& box, std::uint16_t c) {
  int w = box.right - box.left, h = box.bottom - box.top;
  int d = std::min(w, h);
  // Twice the coordinates, so that the centre falls between pixels when d is even.
  int cx = 2 * box.left + w, cy = 2 * box.top + h;
  bool drew = false;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      int dx = 2 * x + 1 - cx, dy = 2 * y + 1 - cy;
      // Both sides are in doubled units, where the radius equals d. With a 4 by 4 box the corner
      // gives 9 + 9 = 18 > 16 and is left out, while its neighbour gives 1 + 9 = 10 and is drawn.
      if (dx * dx + dy * dy > d * d) continue;
      int px = x + origin_.left, py = y + origin_.top;
      if (!inside(px, py)) continue;
      blend(px, py, c, 255);
      drew = true;
    }
  }
  if (drew) MarkScreenChanged(box);
}

}  // namespace ce::detail
