// What the JPEG-style decoder's files share: the standard's example tables
// and the inverse transform.
#pragma once

#include <array>
#include <cstdint>

namespace vuv::graphics::jpeg {

// Example quantisation tables, natural (row-major) order.
extern const std::array<std::uint8_t, 64> kLuminanceQuantisation;
extern const std::array<std::uint8_t, 64> kChrominanceQuantisation;

// Example Huffman tables: the count of codes of each length 1..16, then the
// symbols in code order.
struct HuffmanSpec {
  std::array<std::uint8_t, 16> counts;
  const std::uint8_t* symbols;
};
extern const HuffmanSpec kDcLuminance, kAcLuminance, kDcChrominance, kAcChrominance;

// Zig-zag position -> natural position.
extern const std::array<std::uint8_t, 64> kNaturalOrder;

// The scale factors of the fast transform, 14 fraction bits, natural order.
extern const std::array<std::uint16_t, 64> kTransformScales;

// The quality's table entry: (entry x scale + 50) / 100 limited to 1..255,
// with scale 5000 / quality below 50, else 200 - 2 x quality; quality
// limited to 1..100 first.
int ScaledQuantisation(int entry, int quality);

// The fast integer inverse transform of one block of quantised coefficients
// (natural order) with the multipliers of its table, into an 8 x 8 block of
// samples with rows `stride` bytes apart. Samples are limited to 0..255
// through a masked table, so no coefficient can index outside it.
void InverseTransform(const std::int16_t* coefficients, const std::int32_t* multipliers, std::uint8_t* out, int stride);

}  // namespace vuv::graphics::jpeg
