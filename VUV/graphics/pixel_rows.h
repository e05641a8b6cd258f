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

// --- eight pixels at a time ----------------------------------------------------------
//
// The same arithmetic per channel in 16-bit lanes, which the compiler turns
// into vector code: with alpha at most 256 no channel's product or sum
// reaches 16 bits (63 x 256 < 65536), so every 16-bit step is exact and the
// results equal Blend565's and Add565's. Alpha above 256 (possible for an
// add) stays with the 32-bit forms.

constexpr std::size_t kLanes = 8;
using Lanes = std::uint16_t[kLanes];

inline std::uint16_t BlendChannel(std::uint16_t d, std::uint16_t s, std::uint16_t inverse, std::uint16_t alpha) {
  const auto sum = static_cast<std::uint16_t>(static_cast<std::uint16_t>(d * inverse) + static_cast<std::uint16_t>(s * alpha));
  return static_cast<std::uint16_t>(sum >> 8);
}

inline std::uint16_t AddChannel(std::uint16_t d, std::uint16_t s, std::uint16_t alpha, std::uint16_t most) {
  return std::min(static_cast<std::uint16_t>(d + (static_cast<std::uint16_t>(s * alpha) >> 8)), most);
}

// d[k] = d[k] put together with s[k], for alpha at most 256.
template <PixelMode M>
inline void MixLanes(Lanes& d, const Lanes& s, std::uint16_t alpha) {
  const auto inverse = static_cast<std::uint16_t>(256 - alpha);
  for (std::size_t k = 0; k < kLanes; ++k) {
    std::uint16_t red, green, blue;
    if constexpr (M == PixelMode::kBlend) {
      red = BlendChannel(d[k] >> 11, s[k] >> 11, inverse, alpha);
      green = BlendChannel(d[k] >> 5 & 63, s[k] >> 5 & 63, inverse, alpha);
      blue = BlendChannel(d[k] & 31, s[k] & 31, inverse, alpha);
    } else {
      red = AddChannel(d[k] >> 11, s[k] >> 11, alpha, 31);
      green = AddChannel(d[k] >> 5 & 63, s[k] >> 5 & 63, alpha, 63);
      blue = AddChannel(d[k] & 31, s[k] & 31, alpha, 31);
    }
    d[k] = static_cast<std::uint16_t>(red << 11 | green << 5 | blue);
  }
}

// `count` pixels of one colour from `to` rightwards; kCopy ignores alpha.
template <PixelMode M>
inline void SolidRow(std::uint16_t* to, std::size_t count, std::uint16_t colour, std::uint32_t alpha) {
  std::size_t i = 0;
  if constexpr (M != PixelMode::kCopy) {
    if (alpha <= 256) {
      Lanes s;
      std::fill_n(s, kLanes, colour);
      for (; i + kLanes <= count; i += kLanes) {
        Lanes d;
        std::memcpy(d, to + i, sizeof d);
        MixLanes<M>(d, s, static_cast<std::uint16_t>(alpha));
        std::memcpy(to + i, d, sizeof d);
      }
    }
  }
  for (; i < count; ++i) {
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
    // Runs of a blob are short: eight pixels a step in line, the last eight
    // written again where the count is not a multiple.
    if (count < kLanes) {
      for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
      return;
    }
    for (std::size_t i = 0; i + kLanes <= count; i += kLanes) std::memcpy(to + i, from + i, sizeof(Lanes));
    std::memcpy(to + count - kLanes, from + count - kLanes, sizeof(Lanes));
  } else {
    // Eight at a time; mirrored, the eight pixels end at `to - i` and take
    // the source in the other order.
    std::size_t i = 0;
    for (; (M == PixelMode::kCopy || alpha <= 256) && i + kLanes <= count; i += kLanes) {
      std::uint16_t* at = Mirrored ? to - i - (kLanes - 1) : to + i;
      Lanes d, s;
      std::memcpy(d, from + i, sizeof d);
      for (std::size_t k = 0; k < kLanes; ++k) s[k] = d[Mirrored ? kLanes - 1 - k : k];
      if constexpr (M == PixelMode::kCopy) {
        std::memcpy(at, s, sizeof s);
      } else {
        std::memcpy(d, at, sizeof d);
        MixLanes<M>(d, s, static_cast<std::uint16_t>(alpha));
        std::memcpy(at, d, sizeof d);
      }
    }
    for (; i < count; ++i) {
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
