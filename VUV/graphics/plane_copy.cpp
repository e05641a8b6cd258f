// Copies of plane rectangles: the clipping shared by all of them, the masked
// copy behind sprites, the tinted and remapped copies, and pixel reads.
#include <algorithm>
#include <cstring>

#include "plane_table.h"
#include "vuv/graphics/planes.h"

namespace {

using vuv::graphics::PixelsOf;
using vuv::graphics::PlanePixels;

// A clipped copy: the rectangle in both planes.
struct CopyArea {
  // `sx`, `sy` count in the source plane and `dx`, `dy` in the destination; the size is common to
  // both.
  int sx, sy, dx, dy, width, height;
};

// The arguments clipped against both planes; false when nothing is left.
bool ClipArea(const ZQPlane* source, const ZQPlane* destination, std::int16_t sx, std::int16_t sy, std::int16_t dx,
              std::int16_t dy, std::int16_t width, std::int16_t height, CopyArea* area) {
  // The pointers go to this function's own parameters, so the caller's values stay as they were.
  // Results 1 and 2 both go on.
  if (!ZQClipCopy(source, destination, &sx, &sy, &dx, &dy, &width, &height)) return false;
  // The clip can leave a negative size when the source and the destination
  // each cut from a different side; that copies nothing.
  if (width <= 0 || height <= 0) return false;
  *area = CopyArea{sx, sy, dx, dy, width, height};
  return true;
}

// The index counts 16-bit words and steps by row length, not by plane width. `x` and `y` must
// already be clipped, since a negative one would turn into a huge index.
std::size_t At(const PlanePixels& p, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(p.rowLength) + static_cast<std::size_t>(x);
}

int Clamp8(int v) { return std::clamp(v, 0, 255); }

}  // namespace

// Returns 0 when the rectangle misses a plane, leaving the arguments alone, 2 when it lies
// strictly inside the far edges, and 1 otherwise. A rectangle that exactly reaches a right or
// bottom edge also gives 1, though its values do not change. Both planes must exist.
int ZQClipCopy(const ZQPlane* source, const ZQPlane* destination, std::int16_t* sx, std::int16_t* sy, std::int16_t* dx,
               std::int16_t* dy, std::int16_t* width, std::int16_t* height) {
  // Work in int: the sums of 16-bit arguments must not wrap.
  int x = *sx, y = *sy, tx = *dx, ty = *dy, w = *width, h = *height;
  const int dw = destination->width, dh = destination->height, sw = source->width, sh = source->height;
  // A rectangle that only touches the left or top edge passes: tx -10 with w 10 comes out with
  // width 0, so callers must check the size.
  if (tx + w < 0 || ty + h < 0 || tx >= dw || ty >= dh) return 0;
  if (x + w < 0 || y + h < 0 || x >= sw || y >= sh) return 0;
  bool clipped = false;
  // The source start moves by the same amount, and must do so before `tx` is reset: tx -5, x 0, w
  // 20 becomes tx 0, x 5, w 15.
  if (tx < 0) x -= tx, w += tx, tx = 0, clipped = true;
  if (tx + w >= dw) w = dw - tx, clipped = true;
  if (ty < 0) y -= ty, h += ty, ty = 0, clipped = true;
  if (ty + h >= dh) h = dh - ty, clipped = true;
  // Cutting the source's left side moves the destination right: x -3, tx 0, w 20 becomes x 0, tx
  // 3, w 17. The sum tx + w stays 20, so the destination clip above still holds.
  if (x < 0) tx -= x, w += x, x = 0, clipped = true;
  if (x + w >= sw) w = sw - x, clipped = true;
  if (y < 0) ty -= y, h += y, y = 0, clipped = true;
  if (y + h >= sh) h = sh - y, clipped = true;
  *sx = static_cast<std::int16_t>(x), *sy = static_cast<std::int16_t>(y);
  *dx = static_cast<std::int16_t>(tx), *dy = static_cast<std::int16_t>(ty);
  *width = static_cast<std::int16_t>(w), *height = static_cast<std::int16_t>(h);
  return clipped ? 1 : 2;
}

// The size comes before the destination position here, while ClipArea takes it last. Missing
// planes, missing pixels and an empty clip all draw nothing.
void ZQMaskedCopy(const ZQPlane* source, const ZQPlane* destination, std::int16_t sx, std::int16_t sy,
                  std::int16_t width, std::int16_t height, std::int16_t dx, std::int16_t dy) {
  CopyArea a;
  if (!source || !destination || !ClipArea(source, destination, sx, sy, dx, dy, width, height, &a)) return;
  PlanePixels from = PixelsOf(source), to = PixelsOf(destination);
  if (!from.pixels || !to.pixels) return;
  const auto n = static_cast<std::size_t>(a.width);
  for (int r = 0; r < a.height; ++r) {
    const std::uint16_t* s = from.pixels + At(from, a.sx, a.sy + r);
    std::uint16_t* d = to.pixels + At(to, a.dx, a.dy + r);
    if (!from.mask) {
      // The source and destination may be the same plane, so the two spans of a row can overlap,
      // which memcpy does not allow.
      std::memmove(d, s, n * sizeof(std::uint16_t));
      continue;
    }
    const std::uint16_t* m = from.mask + At(from, a.sx, a.sy + r);
    // Set mask bits keep the destination and clear bits take the source: 0xFFFF leaves the pixel
    // alone, 0 replaces it.
    for (std::size_t c = 0; c < n; ++c) d[c] = static_cast<std::uint16_t>((s[c] & ~m[c]) | (d[c] & m[c]));
  }
}

void ZQTintCopy16BPP(const ZQPlane* source, const ZQPlane* destination, std::int16_t sx, std::int16_t sy,
                     std::int16_t width, std::int16_t height, std::int16_t dx, std::int16_t dy, std::int16_t red,
                     std::int16_t green, std::int16_t blue) {
  CopyArea a;
  if (!source || !destination || !ClipArea(source, destination, sx, sy, dx, dy, width, height, &a)) return;
  PlanePixels from = PixelsOf(source), to = PixelsOf(destination);
  if (!from.pixels || !to.pixels) return;
  for (int r = 0; r < a.height; ++r) {
    const std::uint16_t* s = from.pixels + At(from, a.sx, a.sy + r);
    const std::uint16_t* m = from.mask ? from.mask + At(from, a.sx, a.sy + r) : nullptr;
    std::uint16_t* d = to.pixels + At(to, a.dx, a.dy + r);
    for (int c = 0; c < a.width; ++c) {
      // A zero mask word skips the pixel here, and any other value draws it.
      if (m && !m[c]) continue;
      int p = s[c];
      // Each channel is widened to 8 bits with its low bits zero, then shifted and clamped. Pixel
      // 0xF800 has red 248; a `red` of -100 gives 148, which packs as 144, or 0x9000.
      int r8 = Clamp8(((p >> 8) & 0xF8) + red), g8 = Clamp8(((p >> 3) & 0xFC) + green),
          b8 = Clamp8(((p << 3) & 0xFF) + blue);
      // Without the clamp a sum over 255 or below 0 would spill into the neighbouring channels.
      d[c] = static_cast<std::uint16_t>(((r8 & 0xF8) << 8) | ((g8 & 0xFC) << 3) | (b8 >> 3));
    }
  }
}

// `table` is indexed by the source byte, so it needs an entry for every value the source can hold,
// up to 256.
void ZQRemapCopy8BPP(const ZQPlane* source, const ZQPlane* destination, std::int16_t sx, std::int16_t sy,
                     std::int16_t width, std::int16_t height, std::int16_t dx, std::int16_t dy,
                     const std::uint8_t* table) {
  CopyArea a;
  if (!source || !destination || !table || !ClipArea(source, destination, sx, sy, dx, dy, width, height, &a)) return;
  auto* from = static_cast<const std::uint8_t*>(ZQGetPlaneBits(source, 0));
  auto* mask = source->mask ? static_cast<const std::uint8_t*>(ZQGetPlaneBits(source, 1)) : nullptr;
  auto* to = static_cast<std::uint8_t*>(ZQGetPlaneBits(destination, 0));
  if (!from || !to) return;
  // Rows of 8-bit planes are their row length in 16-bit words, as bytes.
  const std::size_t fromRow = 2u * source->rowLength, toRow = 2u * destination->rowLength;
  for (int r = 0; r < a.height; ++r) {
    // For a row length of 40 words a row is 80 bytes, so column 3 of row 2 is byte 163. The mask
    // uses the same offset as the source.
    std::size_t s = static_cast<std::size_t>(a.sy + r) * fromRow + static_cast<std::size_t>(a.sx);
    std::size_t d = static_cast<std::size_t>(a.dy + r) * toRow + static_cast<std::size_t>(a.dx);
    for (int c = 0; c < a.width; ++c) {
      if (mask && !mask[s + c]) continue;
      to[d + c] = table[from[s + c]];
    }
  }
}

std::uint16_t ZQGetPlanePixel(std::int16_t planeId, std::int16_t x, std::int16_t y) {
  const ZQPlane* plane = ZQGetPlane(planeId, 0);
  PlanePixels p = PixelsOf(plane);
  // The pixels are tested first, so the plane's size is read only when there are some. The 0 for a
  // bad position is also a valid pixel value, so callers cannot tell them apart.
  if (!p.pixels || x < 0 || y < 0 || x >= plane->width || y >= plane->height) return 0;
  return p.pixels[At(p, x, y)];
}
