// Scaled and rotated drawing of a whole plane into the drawing plane,
// centred on a point: each destination pixel takes the nearest source pixel
// (no filtering); destination pixels whose source lies outside the plane
// stay as they are. They address the back buffer's pixels directly, so they
// need it to be a 16-bit DIB section.
//
// All answer -3 when the plane or the drawing plane is missing, -1 when the
// drawing plane's pixels cannot be addressed directly, else 0 (also when
// nothing is left after clipping). In plane ids the bit 0x4000 means: ignore
// the plane's mask; otherwise only pixels whose mask word is 0 are drawn.
// Divisions truncate toward zero, so positions just left of or above the
// source land on its first column or row.
#pragma once

#include <array>
#include <cstdint>

#include "vuv/graphics/plane.h"
#include "vuv/status.h"

// Flags of the rotated draw.
constexpr std::uint16_t ZQROTATE_ADDITIVE = 0x4000;    // add the pixels (ZQAddPixel565) instead of blending
constexpr std::uint16_t ZQROTATE_IGNOREMASK = 0x8000;  // draw through the mask

// At `scale` in 1/2048 (2048 = 1.0); 0 or less draws nothing.
ZQStatus ZQDrawPlaneScaled(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY, std::int32_t scale);
// Turned by `angle` (0..255, a full turn in 256 steps; 0 without drawing for
// any other) with alpha 0..256 (256 copies), adding instead of blending when
// `additive`.
ZQStatus ZQDrawPlaneRotated(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY, std::int16_t angle,
                            std::uint16_t alpha, std::uint8_t additive);
// The same with the sine and cosine (x 256) given; `angle` is not read.
ZQStatus ZQDrawPlaneRotatedRecord(const ZQPlane* plane, std::int16_t centreX, std::int16_t centreY, std::int16_t angle,
                                  std::int16_t sine, std::int16_t cosine, std::uint16_t alpha, std::uint16_t flags);

// One entry of a list for ZQDrawPlaneRotatedAlt, 20 bytes.
struct ZQRotatedPlaneRecord {
  std::int16_t planeId;  // 0
  std::int16_t unused0;
  std::int16_t centreX;  // 4
  std::int16_t unused1;
  std::int16_t centreY;  // 8
  std::int16_t unused2;
  std::int16_t angle;  // 12
  std::int16_t unused3[3];
};
static_assert(sizeof(ZQRotatedPlaneRecord) == 20);
// Draws each record turned; records with an angle outside 0..255 or without
// an active plane are skipped.
ZQStatus ZQDrawPlaneRotatedAlt(std::int16_t count, const ZQRotatedPlaneRecord* records, std::uint16_t alpha,
                               std::uint8_t additive);
// Turned and zoomed: `zoom` in 1/256 (256 = 1.0; 0 counts as 1); pixels are
// copied.
ZQStatus ZQDrawPlaneRotoZoom(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY, std::int16_t angle,
                             std::int16_t zoom);

// The 8-bit forms: the same geometry over planes of one byte per pixel (rows
// of twice the row length in bytes), copying bytes without alpha. Their
// masks are byte maps, drawn where the mask byte is nonzero.
ZQStatus ZQDrawPlaneScaled8BPP(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY, std::int32_t scale);
ZQStatus ZQDrawPlaneRotated8BPP(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY,
                                std::int16_t angle);
ZQStatus ZQDrawPlaneRotoZoom8BPP(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY,
                                 std::int16_t angle, std::int16_t zoom);

namespace vuv::graphics {

// The angle table: for angle a, the sine and the negated cosine of
// 2 pi a / 256, x 256 and truncated toward zero (entry 0: 0, -256; entry 32:
// 181, -181; entry 64: 256, 0), and a third value no drawing reads (0).
struct AngleEntry {
  std::int16_t sine;
  std::int16_t negatedCosine;
  std::int16_t unused;
};
const std::array<AngleEntry, 256>& AngleTable();

}  // namespace vuv::graphics
