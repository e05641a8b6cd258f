// Whole-degree angles without floating point: sine and cosine scaled by 256,
// the direction of a vector, and the integer square root. Angles follow the
// screen: 0 is straight down (+y), 90 right, 180 up, 270 left.
#pragma once

#include <cstdint>

namespace kabloomo {

// round(256 sin a) and round(256 cos a), halves away from zero; any angle,
// taken modulo 360.
std::int16_t Sine(int degrees);
std::int16_t Cosine(int degrees);
// Entry i (0-100): the arctangent of i / 100 in whole degrees, with the
// table's own values at 1, 22, 24, 59 and 74.
std::int16_t ArctangentEntry(int i);

// The direction of (x, y) in degrees, -1 for (0, 0); 0..360 otherwise, 360
// only just left of straight down. The ratio is truncated into the table.
int Atan2Degrees(std::int32_t x, std::int32_t y);

// The largest r with r * r <= v.
std::uint32_t ISqrt(std::uint32_t v);

}  // namespace kabloomo
