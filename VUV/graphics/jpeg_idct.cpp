// The fast integer inverse transform (Arai, Agui and Nakajima) in the
// customary integer form: the scale factors sit in the dequantisation
// multipliers (with two extra bits), the constants have 8 fraction bits, the
// products are shifted without rounding, and the result is descaled by 5
// bits. The intermediates are 64-bit so that no coefficient a corrupt stream
// can hold overflows them.
#include <array>
#include <cstring>

#include "jpeg_internal.h"

namespace vuv::graphics::jpeg {
namespace {

using Elem = std::int64_t;

constexpr Elem kFix1_082392200 = 277;
constexpr Elem kFix1_414213562 = 362;
constexpr Elem kFix1_847759065 = 473;
constexpr Elem kFix2_613125930 = 669;
constexpr int kDescale = 5;  // 3 for the transform's factor of 8, 2 for the multipliers' extra bits
constexpr int kRangeMask = 1023;

constexpr Elem Multiply(Elem v, Elem c) { return (v * c) >> 8; }

// The sample of a descaled value, + 128 and limited to 0..255; the table is
// read at (value & 1023), so values far out of range wrap onto 0 or 255
// instead of reading outside it.
constexpr std::array<std::uint8_t, 1024> MakeRangeLimit() {
  std::array<std::uint8_t, 1024> t{};
  for (int i = 0; i < 1024; ++i) {
    t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i < 128   ? 128 + i
                                                               : i < 512 ? 255
                                                               : i < 896 ? 0
                                                                         : i - 896);
  }
  return t;
}
constexpr std::array<std::uint8_t, 1024> kRangeLimit = MakeRangeLimit();

std::uint8_t Sample(Elem v) { return kRangeLimit[static_cast<std::size_t>((v >> kDescale) & kRangeMask)]; }

// One 8-point pass: in[0..7] at `step` apart into out[0..7] (as Elem).
struct Eight {
  Elem v[8];
};

inline Eight Transform(Elem i0, Elem i1, Elem i2, Elem i3, Elem i4, Elem i5, Elem i6, Elem i7) {
  // Even part.
  Elem tmp10 = i0 + i4;
  Elem tmp11 = i0 - i4;
  Elem tmp13 = i2 + i6;
  Elem tmp12 = Multiply(i2 - i6, kFix1_414213562) - tmp13;
  Elem tmp0 = tmp10 + tmp13;
  Elem tmp3 = tmp10 - tmp13;
  Elem tmp1 = tmp11 + tmp12;
  Elem tmp2 = tmp11 - tmp12;
  // Odd part.
  Elem z13 = i5 + i3;
  Elem z10 = i5 - i3;
  Elem z11 = i1 + i7;
  Elem z12 = i1 - i7;
  Elem tmp7 = z11 + z13;
  Elem tmp11o = Multiply(z11 - z13, kFix1_414213562);
  Elem z5 = Multiply(z10 + z12, kFix1_847759065);
  Elem tmp10o = Multiply(z12, kFix1_082392200) - z5;
  Elem tmp12o = Multiply(z10, -kFix2_613125930) + z5;
  Elem tmp6 = tmp12o - tmp7;
  Elem tmp5 = tmp11o - tmp6;
  Elem tmp4 = tmp10o + tmp5;
  return Eight{
      {tmp0 + tmp7, tmp1 + tmp6, tmp2 + tmp5, tmp3 - tmp4, tmp3 + tmp4, tmp2 - tmp5, tmp1 - tmp6, tmp0 - tmp7}};
}

}  // namespace

void InverseTransform(const std::int16_t* in, const std::int32_t* q, std::uint8_t* out, int stride) {
  Elem work[64];
  // Columns.
  for (int c = 0; c < 8; ++c) {
    if (!(in[8 + c] | in[16 + c] | in[24 + c] | in[32 + c] | in[40 + c] | in[48 + c] | in[56 + c])) {
      Elem dc = static_cast<Elem>(in[c]) * q[c];
      for (int r = 0; r < 8; ++r) work[r * 8 + c] = dc;
      continue;
    }
    Eight e = Transform(Elem{in[c]} * q[c], Elem{in[8 + c]} * q[8 + c], Elem{in[16 + c]} * q[16 + c],
                        Elem{in[24 + c]} * q[24 + c], Elem{in[32 + c]} * q[32 + c], Elem{in[40 + c]} * q[40 + c],
                        Elem{in[48 + c]} * q[48 + c], Elem{in[56 + c]} * q[56 + c]);
    for (int r = 0; r < 8; ++r) work[r * 8 + c] = e.v[r];
  }
  // Rows.
  for (int r = 0; r < 8; ++r, out += stride) {
    const Elem* w = work + r * 8;
    if (!(w[1] | w[2] | w[3] | w[4] | w[5] | w[6] | w[7])) {
      std::memset(out, Sample(w[0]), 8);
      continue;
    }
    Eight e = Transform(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
    std::uint8_t row[8];
    for (int c = 0; c < 8; ++c) row[c] = Sample(e.v[c]);
    std::memcpy(out, row, sizeof row);
  }
}

}  // namespace vuv::graphics::jpeg
