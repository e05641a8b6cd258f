/*
 * Computes RGB565 pixels one channel at a time in plain integers, with the two tables giving each
 * channel's position and maximum. Put picks between adding, replacing and blending, and Gradient
 * works out one colour per row and sends each on-screen pixel of it through Put.
 */
#include "pixel_reference.h"

#include <algorithm>

namespace pixelreference {
namespace {

constexpr int kShift[3] = {11, 5, 0};
constexpr int kMax[3] = {31, 63, 31};

// Rounds down where / would round toward zero: -31 gives -(286 / 256) = -1, not 0.
int FloorDiv256(int v) { return v >= 0 ? v / 256 : -((-v + 255) / 256); }

}  // namespace

std::uint16_t Pack(int red, int green, int blue) { return static_cast<std::uint16_t>(red << 11 | green << 5 | blue); }

std::uint16_t ReferenceBlend(std::uint16_t d, std::uint16_t s, int alpha) {
  int out = 0;
  for (int k = 0; k < 3; ++k) {
    const int dc = d >> kShift[k] & kMax[k], sc = s >> kShift[k] & kMax[k];
    out |= (dc + FloorDiv256((sc - dc) * alpha)) << kShift[k];
  }
  return static_cast<std::uint16_t>(out);
}

std::uint16_t ReferenceAdd(std::uint16_t d, std::uint16_t s, int alpha) {
  int out = 0;
  for (int k = 0; k < 3; ++k) {
    const int dc = d >> kShift[k] & kMax[k], sc = s >> kShift[k] & kMax[k];
    // The clamp keeps a sum from carrying into the next channel: 30 + 31 * 128 / 256 is 45, stored
    // as 31.
    out |= std::min(dc + sc * alpha / 256, kMax[k]) << kShift[k];
  }
  return static_cast<std::uint16_t>(out);
}

std::uint16_t Put(std::uint16_t d, std::uint16_t s, std::uint16_t flags, int alpha) {
  if (flags & 0x4000) return ReferenceAdd(d, s, alpha);
  return alpha >= 256 ? s : ReferenceBlend(d, s, alpha);
}

void Gradient(std::vector<std::uint16_t>& screen, int width, int height, int x1, int y1, int x2, int y2,
              std::uint16_t top, std::uint16_t bottom, std::uint16_t flags, int alpha) {
  if (x2 <= x1 || y2 <= y1) return;
  const int t8[3] = {top >> 8 & 0xF8, top >> 3 & 0xFC, (top & 31) * 8};
  const int b8[3] = {bottom >> 8 & 0xF8, bottom >> 3 & 0xFC, (bottom & 31) * 8};
  const int n = y2 - y1;
  for (int y = y1; y < y2; ++y) {
    int c[3];
    // Steps count from the unclipped y1, so rows cut off above the screen still advance the
    // colour.
    for (int k = 0; k < 3; ++k) c[k] = t8[k] + (y - y1) * (b8[k] - t8[k]) / n;
    const auto colour = static_cast<std::uint16_t>((c[0] & 0xF8) << 8 | (c[1] & 0xFC) << 3 | c[2] >> 3);
    for (int x = x1; x < x2; ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height) continue;
      std::uint16_t& p = screen[static_cast<std::size_t>(y) * width + x];
      p = Put(p, colour, flags, alpha);
    }
  }
}

}  // namespace pixelreference
