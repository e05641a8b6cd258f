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
  if (x < 0) width = std::max(0LL, width + x), x = 0;
  if (y < 0) height = std::max(0LL, height + y), y = 0;
  if (x + width > planeWidth) width = planeWidth - x;
  if (y + height > planeHeight) height = planeHeight - y;
  if (width < 1 || height < 1) return false;
  d->x = static_cast<int>(x), d->y = static_cast<int>(y);
  d->width = static_cast<int>(width), d->height = static_cast<int>(height);
  return true;
}

}  // namespace vuv::graphics::blit
