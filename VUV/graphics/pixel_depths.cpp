// The drawing plane as the pixel loops address it, and the pixel work for
// planes of 2 and 8 bits, with the clears. The engine itself draws at 16
// bits only; these serve planes of other depths.
#include <algorithm>
#include <cstring>

#include "graphics_state.h"
#include "pixel_target.h"
#include "vuv/graphics/pixel.h"

namespace vuv::graphics {

PlaneTarget DrawingTarget(int depth) {
  const ZQPlane* plane = State().drawingPlane;
  PlaneTarget t;
  if (!plane || plane->width <= 0 || plane->height <= 0) return t;
  t.pixels = static_cast<std::uint16_t*>(BitmapPixels(plane->image));
  t.mask = plane->mask ? static_cast<std::uint16_t*>(BitmapPixels(plane->mask)) : nullptr;
  t.rowLength = plane->rowLength;
  t.width = std::min<int>(plane->width, static_cast<int>(plane->rowLength) * 16 / std::max(depth, 1));
  t.height = plane->height;
  return t;
}

}  // namespace vuv::graphics

namespace {

using vuv::graphics::PlaneTarget;

std::uint8_t* ByteRow(const PlaneTarget& t, int y) { return reinterpret_cast<std::uint8_t*>(t.row(y)); }

// The bits of 2-bit pixels first..last-1 of one word.
std::uint16_t PairMask(int first, int last) {
  std::uint16_t mask = 0;
  for (int k = first; k < last; ++k) mask = static_cast<std::uint16_t>(mask | 0xC000 >> (2 * k));
  return mask;
}

// Pixels x1..x2-1 of one 2-bit row, a word at a time.
void Fill2BitRow(std::uint16_t* row, int x1, int x2, std::uint8_t value) {
  const std::uint16_t pattern = static_cast<std::uint16_t>((value & 3) * 0x5555);
  for (int x = x1; x < x2;) {
    const int word = x / 8, end = std::min(x2, word * 8 + 8);
    const std::uint16_t mask = PairMask(x % 8, end - word * 8);
    row[word] = static_cast<std::uint16_t>((row[word] & ~mask) | (pattern & mask));
    x = end;
  }
}

// The rectangle x1..x2-1, y1..y2-1 inside the target; false when empty.
bool Inside(const PlaneTarget& t, int* x1, int* y1, int* x2, int* y2) {
  *x1 = std::max(*x1, 0), *y1 = std::max(*y1, 0);
  *x2 = std::min(*x2, t.width), *y2 = std::min(*y2, t.height);
  return t.pixels && *x1 < *x2 && *y1 < *y2;
}

// A horizontal or vertical line as a rectangle, both end points included.
bool LineRect(int x1, int y1, int x2, int y2, int r[4]) {
  if (x1 != x2 && y1 != y2) return false;
  r[0] = std::min(x1, x2), r[1] = std::min(y1, y2), r[2] = std::max(x1, x2) + 1, r[3] = std::max(y1, y2) + 1;
  return true;
}

}  // namespace

void vuv::graphics::PlotAtDepth(const PlaneTarget& t, std::uint16_t depth, int x, int y, std::uint16_t colour) {
  if (depth == 8) {
    ByteRow(t, y)[x] = static_cast<std::uint8_t>(colour);
  } else if (depth == 2) {
    Fill2BitRow(t.row(y), x, x + 1, static_cast<std::uint8_t>(colour));
  }
}

void ZQLLFill8BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t value) {
  PlaneTarget t = vuv::graphics::DrawingTarget(8);
  int l = x1, tp = y1, r = x2, b = y2;
  if (!Inside(t, &l, &tp, &r, &b)) return;
  for (int y = tp; y < b; ++y) std::memset(ByteRow(t, y) + l, value, static_cast<std::size_t>(r - l));
}

void ZQLLFill2BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t value) {
  PlaneTarget t = vuv::graphics::DrawingTarget(2);
  int l = x1, tp = y1, r = x2, b = y2;
  if (!Inside(t, &l, &tp, &r, &b)) return;
  for (int y = tp; y < b; ++y) Fill2BitRow(t.row(y), l, r, value);
}

void ZQDrawLine8BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t value) {
  int r[4];
  if (LineRect(x1, y1, x2, y2, r)) {
    ZQLLFill8BPP(static_cast<std::int16_t>(r[0]), static_cast<std::int16_t>(r[1]), static_cast<std::int16_t>(r[2]),
                 static_cast<std::int16_t>(r[3]), value);
  }
}

void ZQDrawLine2BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t value) {
  int r[4];
  if (LineRect(x1, y1, x2, y2, r)) {
    ZQLLFill2BPP(static_cast<std::int16_t>(r[0]), static_cast<std::int16_t>(r[1]), static_cast<std::int16_t>(r[2]),
                 static_cast<std::int16_t>(r[3]), value);
  }
}

void ZQClearPlane(std::uint8_t value) {
  PlaneTarget t = vuv::graphics::DrawingTarget();
  if (!t.pixels) return;
  std::memset(t.pixels, value, t.rowLength * static_cast<std::size_t>(t.height) * sizeof(std::uint16_t));
}

void ZQClearPlaneBitmap(std::uint16_t value, std::uint8_t mask) {
  PlaneTarget t = vuv::graphics::DrawingTarget();
  std::uint16_t* bits = mask ? t.mask : t.pixels;
  if (!bits) return;
  std::fill_n(bits, t.rowLength * static_cast<std::size_t>(t.height), value);
}

// 85 is 01010101: the two bits repeated four times in a byte.
void ZQClearPlane2BPP(std::uint8_t value) { ZQClearPlane(static_cast<std::uint8_t>((value & 3) * 85)); }
