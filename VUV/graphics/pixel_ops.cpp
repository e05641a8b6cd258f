// Blend and add, the rectangle and gradient fills and single pixels, on the
// drawing plane at 16 bits. Callers clip; what still lies outside the plane
// is left out, so that no caller's arithmetic can write past its pixels.
#include <algorithm>
#include <cstring>

#include "graphics_state.h"
#include "pixel_rows.h"
#include "pixel_target.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/screen.h"

namespace {

using vuv::graphics::PixelMode;
using vuv::graphics::PlaneTarget;

// One row of a fill. The opaque case writes two pixels per 32-bit store
// when the row starts and ends on a pixel pair.
void FillRow(std::uint16_t* row, int x1, int x2, std::uint16_t colour, std::uint16_t flags, std::uint16_t alpha) {
  std::uint16_t* to = row + x1;
  const auto count = static_cast<std::size_t>(x2 - x1);
  // Add is tested first because it also takes an alpha above 256; without the flag, such an alpha
  // means opaque.
  if (flags & ZQDRAW_ADDITIVE) {
    vuv::graphics::SolidRow<PixelMode::kAdd>(to, count, colour, alpha);
  } else if (alpha < 256) {
    vuv::graphics::SolidRow<PixelMode::kBlend>(to, count, colour, alpha);
  } else if (x1 % 2 == 0 && count % 2 == 0) {
    // Both halves hold the same colour, so byte order does not matter. A count of 14 takes one
    // step of eight pixels and then three pairs.
    const std::uint32_t pair = static_cast<std::uint32_t>(colour) << 16 | colour;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      const std::uint32_t four[4] = {pair, pair, pair, pair};
      std::memcpy(to + i, four, sizeof(four));
    }
    for (; i < count; i += 2) std::memcpy(to + i, &pair, sizeof(pair));
  } else {
    std::fill_n(to, count, colour);
  }
}

// The 8-bit channels a gradient steps through.
struct Channels {
  int red, green, blue;
};

// The low bits stay zero, so 0xFFFF widens to 248, 252, 248, and Pack gives the same colour back.
Channels Widen(std::uint16_t c) { return {c >> 8 & 0xF8, c >> 3 & 0xFC, (c & 31) * 8}; }

// The masks cut off the low bits that a gradient step leaves, which would otherwise spill into the
// next channel.
std::uint16_t Pack(const Channels& c) {
  return static_cast<std::uint16_t>((c.red & 0xF8) << 8 | (c.green & 0xFC) << 3 | c.blue >> 3);
}

}  // namespace

// Alpha is capped because Blend565 takes 256 - alpha in unsigned arithmetic, which would wrap
// above 256.
void ZQBlendPixel565(std::uint16_t* pixel, std::uint16_t colour, std::uint16_t alpha) {
  *pixel = vuv::graphics::Blend565(*pixel, colour, std::min<std::uint16_t>(alpha, 256));
}

// Alpha is not capped here: 512 adds the colour twice over, and each channel stops at its maximum.
void ZQAddPixel565(std::uint16_t* pixel, std::uint16_t colour, std::uint16_t alpha) {
  *pixel = vuv::graphics::Add565(*pixel, colour, alpha);
}

void ZQLLFill16BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t colour,
                   std::uint16_t flags, std::uint16_t alpha) {
  PlaneTarget t = vuv::graphics::DrawingTarget();
  if (!t.pixels || alpha == 0) return;
  const int left = std::max<int>(x1, 0), right = std::min<int>(x2, t.width);
  const int top = std::max<int>(y1, 0), bottom = std::min<int>(y2, t.height);
  // FillRow turns the width into an unsigned count, so an empty span must not reach it.
  if (right <= left) return;
  for (int y = top; y < bottom; ++y) FillRow(t.row(y), left, right, colour, flags, alpha);
}

void ZQGradientFill16BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t topColour,
                         std::uint16_t bottomColour, std::uint16_t flags, std::uint16_t alpha) {
  PlaneTarget t = vuv::graphics::DrawingTarget();
  // The height test also keeps n, the divisor below, above zero.
  if (!t.pixels || alpha == 0 || y2 <= y1) return;
  const int left = std::max<int>(x1, 0), right = std::min<int>(x2, t.width);
  if (right <= left) return;
  const Channels top = Widen(topColour), bottom = Widen(bottomColour);
  const int n = y2 - y1;
  for (int y = std::max<int>(y1, 0); y < std::min<int>(y2, t.height); ++y) {
    // Steps count from the unclipped y1, so cutting off the top does not shift the colours: with
    // y1 = -10 and y2 = 10, row 0 is step 10 of 20, halfway. The last row is step n - 1, just
    // short of the bottom colour.
    const int step = y - y1;
    const Channels row{top.red + step * (bottom.red - top.red) / n, top.green + step * (bottom.green - top.green) / n,
                       top.blue + step * (bottom.blue - top.blue) / n};
    FillRow(t.row(y), left, right, Pack(row), flags, alpha);
  }
}

void ZQPlotPixel(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  const ZQPixelPlot point{x, y, colour};
  ZQPlotPixels(&point, 1);
}

void ZQPlotPixels(const ZQPixelPlot* points, std::int16_t count) {
  const std::uint16_t depth = ZQGetScreenDepth();
  // The depth is passed on because the target's width is worked out in pixels of that depth.
  PlaneTarget t = vuv::graphics::DrawingTarget(depth);
  if (!t.pixels || !points) return;
  for (int i = 0; i < count; ++i) {
    const ZQPixelPlot& p = points[i];
    // A point outside is skipped by itself and the rest are still drawn.
    if (!t.contains(p.x, p.y)) continue;
    if (depth == 16) {
      t.row(p.y)[p.x] = p.colour;
    } else {
      // PlotAtDepth writes at 8 and 2 bits; at another depth the point is left out.
      vuv::graphics::PlotAtDepth(t, depth, p.x, p.y, p.colour);
    }
  }
}

void ZQSetPixel(std::int16_t x, std::int16_t y, std::uint16_t colour) { ZQPlotPixel(x, y, colour); }
void ZQSetPixels(const ZQPixelPlot* points, std::int16_t count) { ZQPlotPixels(points, count); }
