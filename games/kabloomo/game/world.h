// World units: one pixel is 256/3 units. Layout values are converted where
// they are read and back where they are drawn; the truncations of both
// conversions are part of the geometry (walls, banners and counters land on
// the pixels they give).
#pragma once

#include <cstdint>

namespace kabloomo {

// The pixel value as signed 16-bit, times 256, divided by 3 toward zero.
inline std::int32_t PixelsToWorld(std::int16_t pixels) { return pixels * 256 / 3; }

// (w * 3) shifted right arithmetically by 8, cut to 16 bits. Worked in 64
// bits so that no world value can overflow the product.
inline std::int16_t WorldToPixels(std::int32_t w) {
  return static_cast<std::int16_t>((static_cast<std::int64_t>(w) * 3) >> 8);
}

// Short forms used throughout the field code.
inline std::int32_t world(int pixels) { return PixelsToWorld(static_cast<std::int16_t>(pixels)); }
inline std::int16_t px(std::int32_t w) { return WorldToPixels(w); }

// The areas of the play area (4 by 4, bit 4r + c from the top left) that the
// box touches; shared edges count.
std::uint16_t RegionMask(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h);

}  // namespace kabloomo
