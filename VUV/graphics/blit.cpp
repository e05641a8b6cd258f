// The blob blitter: walks the span list run by run, cuts each opaque run to
// the window's columns and puts it down whole, rightwards, or leftwards when
// mirrored. Rows outside the window are walked only to keep the place in the
// span list and the pixels.
#include <algorithm>
#include <cstring>

#include "pixel_rows.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"

namespace {

using vuv::graphics::PixelMode;

struct Placement {
  std::uint16_t* pixels;
  std::uint16_t* mask;
  std::size_t rowLength;
  int colLow, colHigh;  // source columns shown
  int rowLow, rowHigh;  // source rows shown
  int colBase;          // destination column of source column c: colBase + c, or colBase - c mirrored
  int rowBase;          // destination row of source row r: rowBase + r, or rowBase - r flipped
  bool flipped;
  std::uint32_t alpha;
};

template <PixelMode M, bool Mirrored, bool Masked>
void PutRun(const Placement& p, std::size_t rowAt, int column, const std::uint16_t* from, int count) {
  const std::size_t at = rowAt + static_cast<std::size_t>(Mirrored ? p.colBase - column : p.colBase + column);
  const auto n = static_cast<std::size_t>(count);
  vuv::graphics::PixelRun<M, Mirrored>(p.pixels + at, from, n, p.alpha);
  if constexpr (Masked) std::memset(p.mask + (Mirrored ? at + 1 - n : at), 0, n * sizeof(std::uint16_t));
}

std::size_t RowAt(const Placement& p, int row) {
  return static_cast<std::size_t>(p.flipped ? p.rowBase - row : p.rowBase + row) * p.rowLength;
}

template <PixelMode M, bool Mirrored, bool Masked>
void Draw(const Placement& p, const ZQBlob& blob) {
  const int width = blob.width;
  const std::uint16_t* pixel = blob.pixels;
  if (!blob.hasSpanList) {
    for (int r = p.rowLow; r < p.rowHigh; ++r) {
      PutRun<M, Mirrored, Masked>(p, RowAt(p, r), p.colLow, pixel + static_cast<std::size_t>(r) * width + p.colLow,
                                  p.colHigh - p.colLow);
    }
    return;
  }
  const std::uint8_t* span = blob.spanList;
  bool opaque = false;
  for (int r = 0; r < p.rowHigh; ++r) {
    const bool shown = r >= p.rowLow;
    const std::size_t rowAt = shown ? RowAt(p, r) : 0;
    for (int col = 0; col < width;) {
      const int n = *span++;
      if (opaque) {
        if (shown) {
          const int first = std::max(col, p.colLow), last = std::min(col + n, p.colHigh);
          if (first < last) PutRun<M, Mirrored, Masked>(p, rowAt, first, pixel + (first - col), last - first);
        }
        pixel += n;
      }
      col += n;
      opaque = !opaque;
    }
  }
}

template <PixelMode M>
void DrawIn(const Placement& p, const ZQBlob& blob, bool mirrored) {
  if (mirrored) {
    p.mask ? Draw<M, true, true>(p, blob) : Draw<M, true, false>(p, blob);
  } else {
    p.mask ? Draw<M, false, true>(p, blob) : Draw<M, false, false>(p, blob);
  }
}

}  // namespace

ZQStatus ZQDrawBlobCore(std::uint16_t* pixels, std::uint16_t* mask, std::uint16_t rowLength, const ZQBlob* blob,
                        std::int16_t x, std::int16_t y, const ZQRect* window, std::int16_t flags, std::uint16_t alpha) {
  if (!pixels) return -1;
  if (alpha == 0 || !blob || !blob->pixels) return 0;
  // Callers pass a window inside the blob; one reaching outside is cut to it
  // rather than read past the pixels.
  const ZQRect whole{0, 0, blob->width, blob->height};
  ZQRect w = whole;
  if (window) {
    ZQIntersectRect(window, &whole, &w);
    x = static_cast<std::int16_t>(x + (w.x - window->x));
    y = static_cast<std::int16_t>(y + (w.y - window->y));
  }
  if (w.width <= 0 || w.height <= 0) return 0;
  const bool mirrored = flags & ZQDRAW_HFLIP, flipped = flags & ZQDRAW_VFLIP;
  Placement p{};
  p.pixels = pixels;
  p.mask = mask;
  p.rowLength = rowLength;
  // The window is measured on the flipped image: map it back to the
  // source's own columns and rows.
  p.colLow = mirrored ? blob->width - w.x - w.width : w.x;
  p.colHigh = p.colLow + w.width;
  p.colBase = mirrored ? x + blob->width - 1 - w.x : x - w.x;
  p.rowLow = flipped ? blob->height - w.y - w.height : w.y;
  p.rowHigh = p.rowLow + w.height;
  p.rowBase = flipped ? y + blob->height - 1 - w.y : y - w.y;
  p.flipped = flipped;
  p.alpha = alpha;
  if (flags & ZQDRAW_ADDITIVE) {
    DrawIn<PixelMode::kAdd>(p, *blob, mirrored);
  } else if (alpha < 256) {
    DrawIn<PixelMode::kBlend>(p, *blob, mirrored);
  } else {
    DrawIn<PixelMode::kCopy>(p, *blob, mirrored);
  }
  return 0;
}
