// The 8-bit forms of the scaled and rotated blitters: the geometry of the
// 16-bit forms over planes of one byte per pixel (a row holds twice the
// plane's row length in bytes), copying bytes. Their masks are byte maps,
// and a pixel is drawn where its mask byte is nonzero.
#include <cstddef>

#include "plane_blit_internal.h"
#include "vuv/graphics/plane_blit.h"
#include "vuv/graphics/planes.h"

namespace {

using vuv::graphics::blit::Destination;
using vuv::graphics::blit::Source;

constexpr int kIgnoreMaskBit = 0x4000;

bool ValidAngle(std::int16_t angle) { return angle >= 0 && angle <= 255; }

// Each pixel of the clipped rectangle takes the byte at the source position
// `at`(X, Y) gives, when that lies inside the plane and its mask lets it.
template <class SourceAt>
void CopyBytes(const Source& src, const Destination& dst, SourceAt at) {
  const auto* from = reinterpret_cast<const std::uint8_t*>(src.pixels);
  const auto* mask = reinterpret_cast<const std::uint8_t*>(src.mask);
  auto* to = reinterpret_cast<std::uint8_t*>(dst.pixels);
  const std::size_t fromRow = 2 * static_cast<std::size_t>(src.rowLength);
  const std::size_t toRow = 2 * static_cast<std::size_t>(dst.rowLength);
  for (int y = dst.y; y < dst.y + dst.height; ++y) {
    for (int x = dst.x; x < dst.x + dst.width; ++x) {
      long long sx = 0, sy = 0;
      at(x, y, &sx, &sy);
      if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
      const std::size_t i = static_cast<std::size_t>(sy) * fromRow + static_cast<std::size_t>(sx);
      if (mask && !mask[i]) continue;
      to[static_cast<std::size_t>(y) * toRow + static_cast<std::size_t>(x)] = from[i];
    }
  }
}

// The planes as the 16-bit forms take them; 0x4000 in the id ignores the mask.
ZQStatus Begin(std::int16_t planeId, Source* src, Destination* dst) {
  return vuv::graphics::blit::Begin(ZQGetPlane(planeId, 0), (planeId & kIgnoreMaskBit) != 0, src, dst);
}

}  // namespace

ZQStatus ZQDrawPlaneScaled8BPP(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY,
                               std::int32_t scale) {
  Source src;
  Destination dst;
  ZQStatus status = Begin(planeId, &src, &dst);
  if (status < 0 || scale <= 0) return status;
  constexpr long long kOne = 2048;
  const long long s = scale, cx = centreX, cy = centreY;
  const long long x0 = cx - src.halfWidth * s / kOne, y0 = cy - src.halfHeight * s / kOne;
  if (!vuv::graphics::blit::Clip(x0, y0, src.width * s / kOne, src.height * s / kOne, &dst)) return vuv::status::kOk;
  const long long u0 = src.halfWidth + ((dst.x - cx) * kOne) / s;
  CopyBytes(src, dst, [&](int x, int y, long long* sx, long long* sy) {
    *sx = u0 + ((x - dst.x) * kOne) / s;
    *sy = src.halfHeight + ((y - cy) * kOne) / s;
  });
  return vuv::status::kOk;
}

ZQStatus ZQDrawPlaneRotated8BPP(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY,
                                std::int16_t angle) {
  if (!ValidAngle(angle)) return vuv::status::kOk;
  Source src;
  Destination dst;
  ZQStatus status = Begin(planeId, &src, &dst);
  if (status < 0) return status;
  const auto& e = vuv::graphics::AngleTable()[static_cast<std::size_t>(angle)];
  const long long s = e.sine, c = -e.negatedCosine;
  if (!vuv::graphics::blit::ClipTurned(src.halfWidth, src.halfHeight, s, c, 256, centreX, centreY, &dst)) {
    return vuv::status::kOk;
  }
  CopyBytes(src, dst, [&](int x, int y, long long* sx, long long* sy) {
    const long long dx = x - centreX, dy = y - centreY;
    *sx = (dx * c + dy * s + 256LL * src.halfWidth) / 256;
    *sy = (-dx * s + dy * c + 256LL * src.halfHeight) / 256;
  });
  return vuv::status::kOk;
}

ZQStatus ZQDrawPlaneRotoZoom8BPP(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY,
                                 std::int16_t angle, std::int16_t zoom) {
  if (!ValidAngle(angle)) return vuv::status::kOk;
  Source src;
  Destination dst;
  ZQStatus status = Begin(planeId, &src, &dst);
  if (status < 0) return status;
  const long long z = zoom ? zoom : 1;
  const auto& e = vuv::graphics::AngleTable()[static_cast<std::size_t>(angle)];
  const long long s = e.sine, c = -e.negatedCosine;
  if (!vuv::graphics::blit::ClipTurned(z * src.halfWidth / 32, z * src.halfHeight / 32, s, c, 2048, centreX, centreY,
                                       &dst)) {
    return vuv::status::kOk;
  }
  const long long step = 8192 / z;
  CopyBytes(src, dst, [&](int x, int y, long long* sx, long long* sy) {
    const long long dx = x - centreX, dy = y - centreY;
    *sx = ((dx * c + dy * s) * step + 8192LL * src.halfWidth) / 8192;
    *sy = ((-dx * s + dy * c) * step + 8192LL * src.halfHeight) / 8192;
  });
  return vuv::status::kOk;
}
