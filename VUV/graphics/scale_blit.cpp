// The scaled blitter: one division per destination row and column.
#include <vector>

#include "plane_blit_internal.h"
#include "vuv/graphics/plane_blit.h"
#include "vuv/graphics/planes.h"

namespace {

constexpr int kIgnoreMaskBit = 0x4000;
// Scales are in 1/2048: 2048 draws at full size, 4096 at double.
constexpr long long kOne = 2048;

}  // namespace

ZQStatus ZQDrawPlaneScaled(std::int16_t planeId, std::int16_t centreX, std::int16_t centreY, std::int32_t scale) {
  using namespace vuv::graphics::blit;
  Source src;
  Destination dst;
  ZQStatus status = Begin(ZQGetPlane(planeId, 0), (planeId & kIgnoreMaskBit) != 0, &src, &dst);
  // A scale of 0 or less draws nothing and still returns Begin's status; it also keeps the
  // divisions below from dividing by 0.
  if (status < 0 || scale <= 0) return status;
  const long long s = scale, cx = centreX, cy = centreY;
  const long long x0 = cx - src.halfWidth * s / kOne, y0 = cy - src.halfHeight * s / kOne;
  if (!Clip(x0, y0, src.width * s / kOne, src.height * s / kOne, &dst)) return vuv::status::kOk;
  // Maps back from the screen to the source: at scale 4096 a pixel 10 right of the centre reads 10
  // * 2048 / 4096 = 5 columns right of the source's centre.
  const long long u0 = src.halfWidth + ((dst.x - cx) * kOne) / s;
  std::vector<int> columns(static_cast<std::size_t>(dst.width));
  // Source columns are the same for each row, so they are worked out once.
  for (int j = 0; j < dst.width; ++j) columns[static_cast<std::size_t>(j)] = static_cast<int>(u0 + (j * kOne) / s);
  for (int y = dst.y; y < dst.y + dst.height; ++y) {
    const long long sy = src.halfHeight + ((y - cy) * kOne) / s;
    // Truncated divisions can land just outside the source, so rows and columns are both tested
    // before reading.
    if (sy < 0 || sy >= src.height) continue;
    const std::size_t rowAt = static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.rowLength);
    std::uint16_t* out = dst.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.rowLength);
    for (int j = 0; j < dst.width; ++j) {
      const int sx = columns[static_cast<std::size_t>(j)];
      if (sx < 0 || sx >= src.width) continue;
      const std::size_t at = rowAt + static_cast<std::size_t>(sx);
      if (src.mask && src.mask[at]) continue;
      out[dst.x + j] = src.pixels[at];
    }
  }
  return vuv::status::kOk;
}
