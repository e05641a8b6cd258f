/*
 * Prepares a scaled or rotated blit by checking its planes and working out which destination
 * pixels it may touch. Begin comes first: it fills the source and sets the destination rectangle
 * to the whole drawing plane. Clip, directly or through ClipTurned, then takes that rectangle as
 * its bounds and overwrites it with the clipped one, so each Begin serves one successful clip.
 */
#include <algorithm>

#include "graphics_state.h"
#include "plane_blit_internal.h"
#include "plane_table.h"
#include "vuv/graphics/screen.h"

namespace vuv::graphics::blit {

ZQStatus Begin(const ZQPlane* plane, bool ignoreMask, Source* source, Destination* destination) {
  const ZQPlane* target = ZQGetDrawingPlane();
  if (!plane || !plane->active || !target) return vuv::status::kNoPlane;
  if (!DirectPixels()) return vuv::status::kFailed;
  PlanePixels from = PixelsOf(plane), to = PixelsOf(target);
  if (!from.pixels || !to.pixels) return vuv::status::kNoPlane;
  *source = Source{
      from.pixels,      ignoreMask ? nullptr : from.mask, from.rowLength, plane->width, plane->height, plane->width / 2,
      plane->height / 2};
  *destination = Destination{to.pixels, to.rowLength, 0, 0, target->width, target->height};
  return vuv::status::kOk;
}

bool Clip(long long x, long long y, long long width, long long height, Destination* d) {
  const long long planeWidth = d->width, planeHeight = d->height;
  // Moving the edge to 0 takes the hidden part off the size: x -10 with width 30 becomes x 0 with
  // width 20.
  if (x < 0) width = std::max(0LL, width + x), x = 0;
  if (y < 0) height = std::max(0LL, height + y), y = 0;
  // A start beyond the far edge makes the size negative here, which the test below rejects.
  if (x + width > planeWidth) width = planeWidth - x;
  if (y + height > planeHeight) height = planeHeight - y;
  if (width < 1 || height < 1) return false;
  d->x = static_cast<int>(x), d->y = static_cast<int>(y);
  d->width = static_cast<int>(width), d->height = static_cast<int>(height);
  return true;
}

bool ClipTurned(long long hw, long long hh, long long sine, long long cosine, long long divisor, long long cx,
                long long cy, Destination* d) {
  constexpr long long kCornerLimit = 32760;
  long long minX = kCornerLimit, minY = kCornerLimit, maxX = -kCornerLimit, maxY = -kCornerLimit;
  for (int sx = -1; sx <= 1; sx += 2) {
    for (int sy = -1; sy <= 1; sy += 2) {
      long long x = std::clamp((sx * hw * cosine - sy * hh * sine) / divisor, -kCornerLimit, kCornerLimit);
      long long y = std::clamp((sx * hw * sine + sy * hh * cosine) / divisor, -kCornerLimit, kCornerLimit);
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  // With hw 10, hh 5, sine 0 and cosine equal to `divisor`, the corners are +-10 and +-5, giving a
  // rectangle of 24 by 14 from (cx - 12, cy - 7).
  return Clip(cx + minX - 2, cy + minY - 2, maxX - minX + 4, maxY - minY + 4, d);
}

}  // namespace vuv::graphics::blit
