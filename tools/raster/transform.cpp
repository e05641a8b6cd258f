/*
 * Builds new canvases from a source picture that is only read. Scaled averages the source area
 * under each target pixel, and Fitted picks a size that keeps the proportions and leaves the
 * resampling to Scaled. Trimmed finds the bounds of the visible pixels and crops to them, while
 * Tinted works on a copy and changes colour but not alpha.
 */
#include "transform.h"

#include <algorithm>
#include <cmath>

#include "shapes.h"

namespace raster {

Canvas Scaled(const Canvas& picture, int w, int h) {
  Canvas out(w, h);
  if (picture.width == 0 || picture.height == 0) return out;
  const double sx = static_cast<double>(picture.width) / w, sy = static_cast<double>(picture.height) / h;
  for (int y = 0; y < h; ++y) {
    const double y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < w; ++x) {
      const double x0 = x * sx, x1 = (x + 1) * sx;
      double a = 0, r = 0, g = 0, b = 0, area = 0;
      // Going from 3 pixels to 2 makes each target pixel 1.5 wide: target 0 takes source 0 with
      // weight 1 and source 1 with 0.5. The cap at the picture's size stops a rounded-up edge from
      // reading past it.
      for (int py = static_cast<int>(y0); py < std::min(static_cast<int>(std::ceil(y1)), picture.height); ++py) {
        const double wy = std::min<double>(py + 1, y1) - std::max<double>(py, y0);
        for (int px = static_cast<int>(x0); px < std::min(static_cast<int>(std::ceil(x1)), picture.width); ++px) {
          const double weight = wy * (std::min<double>(px + 1, x1) - std::max<double>(px, x0));
          const std::uint32_t c = picture.at(px, py);
          const double ca = Alpha(c) * weight;
          a += ca;
          r += (c >> 16 & 0xFF) * ca;
          g += (c >> 8 & 0xFF) * ca;
          b += (c & 0xFF) * ca;
          area += weight;
        }
      }
      // The colour sums carry alpha, so they are divided by a, not area; with a at 0 the pixel
      // stays as the new canvas has it.
      if (a <= 0 || area <= 0) continue;
      out.set(x, y, Argb(static_cast<unsigned>(std::lround(a / area)), static_cast<unsigned>(std::lround(r / a)),
                         static_cast<unsigned>(std::lround(g / a)), static_cast<unsigned>(std::lround(b / a))));
    }
  }
  return out;
}

Canvas Fitted(const Canvas& picture, int w, int h) {
  Canvas out(w, h);
  if (picture.width == 0 || picture.height == 0) return out;
  const double scale = std::min(static_cast<double>(w) / picture.width, static_cast<double>(h) / picture.height);
  // A 1000 x 1 picture fitted into 10 x 10 has scale 0.01 and a height that rounds to 0; the
  // minimum keeps one row.
  const int fw = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
  const int fh = std::max(1, static_cast<int>(std::lround(picture.height * scale)));
  out.draw(Scaled(picture, fw, fh), (w - fw) / 2, (h - fh) / 2);
  return out;
}

Canvas MirroredX(const Canvas& picture) {
  Canvas out(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) out.set(picture.width - 1 - x, y, picture.at(x, y));
  }
  return out;
}

Canvas Trimmed(const Canvas& picture) {
  // The bounds start inside out, so right is still -1 if no visible pixel was met.
  int left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (Alpha(picture.at(x, y)) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return picture.crop(left, top, right - left + 1, bottom - top + 1);
}

Canvas Tinted(const Canvas& picture, std::uint32_t argb, double amount) {
  Canvas out = picture;
  for (std::uint32_t& p : out.pixels) {
    if (Alpha(p)) p = (p & 0xFF000000u) | (Mix(p, argb | 0xFF000000u, amount) & 0xFFFFFFu);
  }
  return out;
}

}  // namespace raster
