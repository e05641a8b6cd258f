// The rotated and the rotated-and-zoomed blitters, and the angle table. The
// source position of each destination pixel is stepped along the row and
// down the rows; every division truncates toward zero (a plain shift would
// floor, and drop the pixels whose position lies just before the source's
// first column or row).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "plane_blit_internal.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/plane_blit.h"
#include "vuv/graphics/planes.h"

namespace {

using vuv::graphics::blit::Destination;
using vuv::graphics::blit::Source;

constexpr int kIgnoreMaskBit = 0x4000;
constexpr std::uint16_t kOpaque = 256;

bool ValidAngle(std::int16_t angle) { return angle >= 0 && angle <= 255; }

// How a drawn pixel lands: copied, blended at alpha or added at alpha.
struct Ink {
  bool additive;
  std::uint16_t alpha;

  void put(std::uint16_t* d, std::uint16_t s) const {
    if (additive) {
      ZQAddPixel565(d, s, alpha);
    } else if (alpha >= kOpaque) {
      *d = s;
    } else {
      ZQBlendPixel565(d, s, alpha);
    }
  }
};

// Walks the clipped rectangle: the source position of the pixel at (X, Y)
// is (x0 + dx * colX + dy * rowX) / kDivisor for x (likewise for y), with
// dx = X - cx, dy = Y - cy, and x0, y0 the offsets of the source centre.
struct Walk {
  long long colX, colY, rowX, rowY;  // per column and per row
  long long x0, y0;
};

template <long long kDivisor>
void Draw(const Source& src, const Destination& dst, long long cx, long long cy, const Walk& w, const Ink& ink) {
  long long dy = dst.y - cy, dx = dst.x - cx;
  long long lineX = dx * w.colX + dy * w.rowX + w.x0, lineY = dx * w.colY + dy * w.rowY + w.y0;
  for (int y = dst.y; y < dst.y + dst.height; ++y, lineX += w.rowX, lineY += w.rowY) {
    std::uint16_t* out = dst.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.rowLength);
    long long nx = lineX, ny = lineY;
    for (int x = dst.x; x < dst.x + dst.width; ++x, nx += w.colX, ny += w.colY) {
      const long long sx = nx / kDivisor, sy = ny / kDivisor;
      if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
      const std::size_t at =
          static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.rowLength) + static_cast<std::size_t>(sx);
      if (src.mask && src.mask[at]) continue;
      ink.put(out + x, src.pixels[at]);
    }
  }
}

vuv::graphics::AngleEntry Entry(std::int16_t angle) {
  return vuv::graphics::AngleTable()[static_cast<std::size_t>(angle)];
}

}  // namespace

namespace vuv::graphics {

const std::array<AngleEntry, 256>& AngleTable() {
  static const std::array<AngleEntry, 256> table = [] {
    std::array<AngleEntry, 256> t{};
    for (int a = 0; a < 256; ++a) {
      double turn = 2 * std::numbers::pi * a / 256;
      t[static_cast<std::size_t>(a)] = AngleEntry{static_cast<std::int16_t>(std::trunc(std::sin(turn) * 256)),
                                                  static_cast<std::int16_t>(std::trunc(-std::cos(turn) * 256)), 0};
    }
    return t;
  }();
  return table;
}

}  // namespace vuv::graphics

ZQStatus ZQDrawPlaneRotated(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY, std::int16_t angle,
                            std::uint16_t alpha, std::uint8_t additive) {
  if (!ValidAngle(angle)) return vuv::status::kOk;
  vuv::graphics::AngleEntry e = Entry(angle);
  std::uint16_t flags = (additive ? ZQROTATE_ADDITIVE : 0) | ((planeId & kIgnoreMaskBit) ? ZQROTATE_IGNOREMASK : 0);
  return ZQDrawPlaneRotatedRecord(ZQGetPlane(planeId, 0), centreX, centreY, angle, e.sine,
                                  static_cast<std::int16_t>(-e.negatedCosine), alpha, flags);
}

ZQStatus ZQDrawPlaneRotatedRecord(const ZQPlane* plane, std::int16_t centreX, std::int16_t centreY, std::int16_t,
                                  std::int16_t sine, std::int16_t cosine, std::uint16_t alpha, std::uint16_t flags) {
  Source src;
  Destination dst;
  ZQStatus status = vuv::graphics::blit::Begin(plane, (flags & ZQROTATE_IGNOREMASK) != 0, &src, &dst);
  if (status < 0) return status;
  const long long s = sine, c = cosine;
  if (!vuv::graphics::blit::ClipTurned(src.halfWidth, src.halfHeight, s, c, 256, centreX, centreY, &dst)) {
    return vuv::status::kOk;
  }
  Walk walk{c, -s, s, c, 256LL * src.halfWidth, 256LL * src.halfHeight};
  Draw<256>(src, dst, centreX, centreY, walk, Ink{(flags & ZQROTATE_ADDITIVE) != 0, alpha});
  return vuv::status::kOk;
}

ZQStatus ZQDrawPlaneRotatedAlt(std::int16_t count, const ZQRotatedPlaneRecord* records, std::uint16_t alpha,
                               std::uint8_t additive) {
  for (std::int16_t i = 0; i < count; ++i) {
    const ZQRotatedPlaneRecord& r = records[i];
    if (!ValidAngle(r.angle) || !ZQGetPlane(r.planeId, 0)) continue;
    ZQStatus status = ZQDrawPlaneRotated(r.planeId, r.centreX, r.centreY, r.angle, alpha, additive);
    if (status < 0) return status;
  }
  return vuv::status::kOk;
}

ZQStatus ZQDrawPlaneRotoZoom(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY, std::int16_t angle,
                             std::int16_t zoom) {
  if (!ValidAngle(angle)) return vuv::status::kOk;
  Source src;
  Destination dst;
  ZQStatus status = vuv::graphics::blit::Begin(ZQGetPlane(planeId, 0), (planeId & kIgnoreMaskBit) != 0, &src, &dst);
  if (status < 0) return status;
  const long long z = zoom ? zoom : 1;
  vuv::graphics::AngleEntry a = Entry(angle);
  const long long s = a.sine, c = -a.negatedCosine;
  // Half sizes in 1/8 pixels; the turned corners come back in pixels.
  if (!vuv::graphics::blit::ClipTurned(z * src.halfWidth / 32, z * src.halfHeight / 32, s, c, 2048, centreX, centreY,
                                       &dst)) {
    return vuv::status::kOk;
  }
  const long long step = 8192 / z;
  Walk walk{c * step, -s * step, s * step, c * step, 8192LL * src.halfWidth, 8192LL * src.halfHeight};
  Draw<8192>(src, dst, centreX, centreY, walk, Ink{false, kOpaque});
  return vuv::status::kOk;
}
