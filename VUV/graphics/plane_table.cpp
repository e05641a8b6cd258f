// The plane table: its records, creating and deleting planes.
#include "plane_table.h"

#include <new>

#include "graphics_state.h"
#include "vuv/app.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace vuv::graphics {
namespace {

// Used when the application's description gives a table size of 0.
constexpr std::size_t kDefaultPlanes = 32;
// BITMAP 2200 + n is the mask of plane n, and also the image of plane
// n + 200: a longer table would read masks as images.
constexpr std::size_t kMaxPlanes = 200;
constexpr int kIgnoreMaskBit = 0x4000;
constexpr int kFoldedBase = 2000;

}  // namespace

// Built on first use and empty until ZQAllocPlaneTable fills it. Pointers to its records hold only
// until the table is next allocated or freed.
std::vector<ZQPlane>& Planes() {
  static std::vector<ZQPlane> planes;
  return planes;
}

// The flag bit goes before the folding: 0x4000 + 2005 becomes 2005, then 5. A negative id stays
// negative through the masking and gives -1.
int PlaneIndex(std::int16_t planeId) {
  int index = planeId & ~kIgnoreMaskBit;
  if (index >= kFoldedBase) index -= kFoldedBase;
  return index >= 0 && static_cast<std::size_t>(index) < Planes().size() ? index : -1;
}

PlanePixels PixelsOf(const ZQPlane* plane) {
  PlanePixels p;
  if (!plane) return p;
  p.pixels = static_cast<std::uint16_t*>(ZQGetPlaneBits(plane, 0));
  p.mask = plane->mask ? static_cast<std::uint16_t*>(ZQGetPlaneBits(plane, 1)) : nullptr;
  p.rowLength = plane->rowLength;
  return p;
}

}  // namespace vuv::graphics

using vuv::graphics::Planes;

ZQStatus ZQAllocPlaneTable() {
  std::size_t count = vuv::AppDescription().planeTableSize;
  if (count == 0) count = vuv::graphics::kDefaultPlanes;
  // Without a table every plane id is invalid.
  Planes() = {};
  // The old table is already gone here, so a refused size leaves no planes at all.
  if (count > vuv::graphics::kMaxPlanes) return vuv::status::kUnsupported;
  try {
    Planes().assign(count, ZQPlane{});
  } catch (const std::bad_alloc&) {
    return vuv::status::kOutOfMemory;
  }
  return vuv::status::kOk;
}

ZQStatus ZQFreePlaneTable() {
  Planes() = {};
  return vuv::status::kOk;
}

// ZQCreatePlane sets evenIfInactive to reach a record not yet in use; with 0, an inactive plane
// looks the same as an id outside the table.
ZQPlane* ZQGetPlane(std::int16_t planeId, std::uint8_t evenIfInactive) {
  int index = vuv::graphics::PlaneIndex(planeId);
  if (index < 0) return nullptr;
  ZQPlane* plane = &Planes()[static_cast<std::size_t>(index)];
  return plane->active || evenIfInactive ? plane : nullptr;
}

void ZQClearPlaneRecord(ZQPlane* plane) { *plane = ZQPlane{}; }

void* ZQGetPlaneBits(const ZQPlane* plane, std::uint8_t mask) {
  ce::HGDIOBJ bitmap = mask ? plane->mask : plane->image;
  // The window plane keeps a window handle in its image field, which has no pixels to point to.
  if (!bitmap || plane->windowFlag) return nullptr;
  return vuv::graphics::BitmapPixels(bitmap);
}

ZQStatus ZQCreatePlane(std::int16_t planeId, std::int16_t width, std::int16_t height, std::uint8_t withMask) {
  ZQPlane* plane = ZQGetPlane(planeId, 1);
  if (!plane) return vuv::status::kNoPlane;
  // Creating over a live plane would lose its bitmaps.
  ZQFreePlaneBitmaps(plane);
  ZQClearPlaneRecord(plane);
  ZQStatus status = ZQCreatePlaneBitmap(&plane->image, width, height);
  if (status < 0) return status;
  if (withMask) {
    status = ZQCreatePlaneBitmap(&plane->mask, width, height);
    if (status < 0) {
      // The record is still inactive here and ZQFreePlaneBitmaps skips inactive records, so the
      // image must be deleted now or it would leak.
      ZQDeletePlaneBitmap(&plane->image);
      return status;
    }
  }
  plane->width = width;
  plane->height = height;
  // Counted in 16-bit units, rounded up: at depth 16 a width of 240 gives (3840 + 15) / 16 = 240.
  plane->rowLength = static_cast<std::uint16_t>((width * ZQGetScreenDepth() + 15) / 16);
  plane->active = 1;
  return vuv::status::kOk;
}

ZQStatus ZQDeletePlane(std::int16_t planeId) {
  ZQPlane* plane = ZQGetPlane(planeId, 0);
  if (!plane) return vuv::status::kNoPlane;
  return ZQFreePlaneBitmaps(plane);
}

// An inactive record is left as it is. Otherwise the whole record is cleared, except for the
// window flag, which is carried across the clearing.
ZQStatus ZQFreePlaneBitmaps(ZQPlane* plane) {
  if (!plane->active) return vuv::status::kOk;
  if (plane->image) {
    ZQDeletePlaneBitmap(&plane->image);
    ZQDeletePlaneBitmap(&plane->mask);
  }
  std::uint32_t windowFlag = plane->windowFlag;
  ZQClearPlaneRecord(plane);
  plane->windowFlag = windowFlag;
  return vuv::status::kOk;
}

ZQStatus ZQDeleteAllPlanes() {
  // Table indices serve as plane ids here, as they stay below 200. Inactive planes return
  // kNoPlane, which is ignored.
  for (std::size_t i = 0; i < Planes().size(); ++i) ZQDeletePlane(static_cast<std::int16_t>(i));
  return vuv::status::kOk;
}
