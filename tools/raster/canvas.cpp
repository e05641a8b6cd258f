/*
 * Implements the pixel operations of the canvas. fillRect and draw both go through blend, which
 * does the compositing and the bounds check, while crop copies words unchanged through set.
 */
#include "canvas.h"

#include <algorithm>

namespace raster {

// The pixel count uses the clamped members, which are declared before pixels and so are set first.
// A negative side gives an empty canvas.
Canvas::Canvas(int w, int h, std::uint32_t fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::set(int x, int y, std::uint32_t argb) {
  if (contains(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = argb;
}

void Canvas::blend(int x, int y, std::uint32_t argb, unsigned coverage) {
  if (!contains(x, y)) return;
  const unsigned sa = Alpha(argb) * std::min(coverage, 255u) / 255;
  if (sa == 0) return;
  std::uint32_t& d = pixels[static_cast<std::size_t>(y) * width + x];
  const unsigned da = Alpha(d);
  // Straight-alpha source-over: out = s*sa + d*da*(1-sa), divided by out alpha.
  const unsigned oa = sa + da * (255 - sa) / 255;
  // The added half divisor rounds to nearest, and oa is at least sa, so never zero here. Black at
  // coverage 128 over opaque white gives sa 128, oa 255 and a channel of 127.
  auto channel = [&](int shift) {
    const unsigned s = argb >> shift & 0xFF, t = d >> shift & 0xFF;
    return (s * sa * 255 + t * da * (255 - sa) + oa * 255 / 2) / (oa * 255);
  };
  d = Argb(oa, channel(16), channel(8), channel(0));
}

void Canvas::fillRect(int x, int y, int w, int h, std::uint32_t argb) {
  for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
    for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) blend(xx, yy, argb);
  }
}

void Canvas::draw(const Canvas& source, int x, int y) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) blend(x + sx, y + sy, source.at(sx, sy));
  }
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  // Loops over the clamped size of out, not w and h.
  for (int yy = 0; yy < out.height; ++yy) {
    for (int xx = 0; xx < out.width; ++xx) {
      if (contains(x + xx, y + yy)) out.set(xx, yy, at(x + xx, y + yy));
    }
  }
  return out;
}

}  // namespace raster
