// Rectangles: {x, y, width, height}; the right edge (x + width) and the
// bottom edge (y + height) are outside. Inline: dirty tracking and hit tests
// call these many times a frame.
#pragma once

#include <algorithm>
#include <cstdint>

struct ZQRect {
  std::int16_t x;
  std::int16_t y;
  std::int16_t width;
  std::int16_t height;
};
static_assert(sizeof(ZQRect) == 8);

inline void ZQSetRect(ZQRect* rect, int x, int y, int width, int height) {
  *rect = ZQRect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(width),
                 static_cast<std::int16_t>(height)};
}

inline void ZQCopyRect(const ZQRect* source, ZQRect* destination) { *destination = *source; }

inline bool ZQPointInRect(int x, int y, const ZQRect* rect) {
  return x >= rect->x && x < rect->x + rect->width && y >= rect->y && y < rect->y + rect->height;
}

// The overlap of a and b; a width or height that comes out negative (as a
// signed 16-bit value) is 0. `result` may be a or b.
inline void ZQIntersectRect(const ZQRect* a, const ZQRect* b, ZQRect* result) {
  int x = std::max<int>(a->x, b->x), y = std::max<int>(a->y, b->y);
  auto extent = [](int value) {
    auto v = static_cast<std::int16_t>(value);
    return v < 0 ? std::int16_t{0} : v;
  };
  std::int16_t w = extent(std::min(a->x + a->width, b->x + b->width) - x);
  std::int16_t h = extent(std::min(a->y + a->height, b->y + b->height) - y);
  *result = ZQRect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), w, h};
}
