/*
 * Works in whole degrees from two small tables of integers. A sine folds its angle into the first
 * quarter turn, and a cosine is the sine a quarter turn further on. A direction goes the other
 * way: the shorter side of the vector over the longer one picks a table angle of 0 to 45, which
 * the signs and the longer axis then place in the right eighth of the circle. The square root uses
 * neither table.
 */
#include "trig.h"

namespace kabloomo {

namespace {

// round(256 sin a) for a = 0..90; the other quadrants follow by symmetry.
constexpr std::int16_t kQuarterSine[91] = {
    0,   4,   9,   13,  18,  22,  27,  31,  36,  40,  44,  49,  53,  58,  62,  66,  71,  75,  79,  83,  88,  92,  96,
    100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 139, 143, 147, 150, 154, 158, 161, 165, 168, 171, 175, 178, 181,
    184, 187, 190, 193, 196, 199, 202, 204, 207, 210, 212, 215, 217, 219, 222, 224, 226, 228, 230, 232, 234, 236, 237,
    239, 241, 242, 243, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 254, 255, 255, 255, 256, 256, 256, 256,
};

constexpr std::int16_t kArctangent[101] = {
    0,  0,  1,  2,  2,  3,  3,  4,  5,  5,  6,  6,  7,  7,  8,  9,  9,  10, 10, 11, 11, 12, 13, 13, 14, 14,
    15, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 26, 26, 27, 27,
    27, 28, 28, 29, 29, 30, 30, 30, 31, 31, 32, 32, 33, 33, 33, 34, 34, 35, 35, 35, 36, 36, 36, 37, 37, 38,
    38, 38, 39, 39, 39, 40, 40, 40, 41, 41, 41, 42, 42, 42, 43, 43, 43, 44, 44, 44, 44, 45, 45,
};

// T[small * 100 / large] with small <= large; 64-bit so that any pair of
// 32-bit magnitudes fits.
int Ratio(std::uint64_t small, std::uint64_t large) { return kArctangent[small * 100 / large]; }

}  // namespace

std::int16_t Sine(int degrees) {
  // The remainder keeps the sign of a negative angle, so a turn is added: -30 becomes 330, which
  // reads entry 30 and gives -128.
  int a = degrees % 360;
  if (a < 0) a += 360;
  if (a <= 90) return kQuarterSine[a];
  if (a <= 180) return kQuarterSine[180 - a];
  if (a <= 270) return static_cast<std::int16_t>(-kQuarterSine[a - 180]);
  return static_cast<std::int16_t>(-kQuarterSine[360 - a]);
}

// Reduced before the quarter turn is added, so that an angle near the integer limit cannot
// overflow.
std::int16_t Cosine(int degrees) { return Sine(degrees % 360 + 90); }

std::int16_t ArctangentEntry(int i) { return i >= 0 && i <= 100 ? kArctangent[i] : 0; }

// For (3, -4) the shorter side is x, the ratio entry is 75 and its angle 37, so the result is 180
// - 37 = 143.
int Atan2Degrees(std::int32_t x, std::int32_t y) {
  // Negated in 64 bits, because the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::uint64_t ax = x < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(x)) : x;
  const std::uint64_t ay = y < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(y)) : y;
  if (x == 0) return y == 0 ? -1 : (y < 0 ? 180 : 0);
  if (y == 0) return x < 0 ? 270 : 90;
  if (x > 0 && y > 0) return ax >= ay ? 90 - Ratio(ay, ax) : Ratio(ax, ay);
  if (x > 0) return ax <= ay ? 180 - Ratio(ax, ay) : 90 + Ratio(ay, ax);
  if (y > 0) return ax <= ay ? 360 - Ratio(ax, ay) : 270 + Ratio(ay, ax);
  return ax >= ay ? 270 - Ratio(ay, ax) : 180 + Ratio(ax, ay);
}

// Digit by digit, two bits at a time: no division and no floating point.
std::uint32_t ISqrt(std::uint32_t v) {
  std::uint32_t root = 0, bit = 1u << 30;
  while (bit > v) bit >>= 2;
  while (bit != 0) {
    // For 10 the first bit is 4, leaving 6 and root 4; the next bit is 1, and 6 >= 5 makes the
    // root 3.
    if (v >= root + bit) {
      v -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

}  // namespace kabloomo
