// The per-pixel arithmetic and the row loops that the blitter and the fills
// share. Blend is computed as (d x (256 - a) + s x a) >> 8 per channel,
// which equals d + floor((s - d) x a / 256) for 0 <= a <= 256 because every
// term is non-negative; red and blue ride in one 32-bit word 16 bits apart.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vuv::graphics {

inline std::uint16_t Blend565(std::uint32_t d, std::uint32_t s, std::uint32_t alpha) {
  const std::uint32_t inverse = 256 - alpha;
  const std::uint32_t drb = (d & 0x001F) | (d & 0xF800) << 5;
  const std::uint32_t srb = (s & 0x001F) | (s & 0xF800) << 5;
  const std::uint32_t rb = ((drb * inverse + srb * alpha) >> 8) & 0x001F001F;
  const std::uint32_t g = (((d & 0x07E0) * inverse + (s & 0x07E0) * alpha) >> 8) & 0x07E0;
  return static_cast<std::uint16_t>((rb & 0x1F) | (rb >> 5 & 0xF800) | g);
}

inline std::uint16_t Add565(std::uint32_t d, std::uint32_t s, std::uint32_t alpha) {
  const std::uint32_t r = std::min<std::uint32_t>((d >> 11) + ((s >> 11) * alpha >> 8), 31);
  const std::uint32_t g = std::min<std::uint32_t>((d >> 5 & 63) + ((s >> 5 & 63) * alpha >> 8), 63);
  const std::uint32_t b = std::min<std::uint32_t>((d & 31) + ((s & 31) * alpha >> 8), 31);
  return static_cast<std::uint16_t>(r << 11 | g << 5 | b);
}

// How pixels are put down.
enum class PixelMode { kCopy, kBlend, kAdd };

// `count` pixels of one colour from `to` rightwards; kCopy ignores alpha.
template <PixelMode M>
inline void SolidRow(std::uint16_t* to, std::size_t count, std::uint16_t colour, std::uint32_t alpha) {
  for (std::size_t i = 0; i < count; ++i) {
    if constexpr (M == PixelMode::kCopy) {
      to[i] = colour;
    } else if constexpr (M == PixelMode::kBlend) {
      to[i] = Blend565(to[i], colour, alpha);
    } else {
      to[i] = Add565(to[i], colour, alpha);
    }
  }
}

// `count` source pixels put at `to` rightwards, or leftwards when mirrored.
template <PixelMode M, bool Mirrored>
inline void PixelRun(std::uint16_t* to, const std::uint16_t* from, std::size_t count, std::uint32_t alpha) {
  if constexpr (M == PixelMode::kCopy && !Mirrored) {
    std::memcpy(to, from, count * sizeof(std::uint16_t));
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      std::uint16_t* p = Mirrored ? to - i : to + i;
      if constexpr (M == PixelMode::kCopy) {
        *p = from[i];
      } else if constexpr (M == PixelMode::kBlend) {
        *p = Blend565(*p, from[i], alpha);
      } else {
        *p = Add565(*p, from[i], alpha);
      }
    }
  }
}

}  // namespace vuv::graphics
