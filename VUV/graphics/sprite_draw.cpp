// Sprites: plane rectangles drawn through their mask into the drawing plane.
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

ZQStatus ZQSpriteDraw(const ZQPlane* plane, std::int16_t sx, std::int16_t sy, std::int16_t dx, std::int16_t dy,
                      std::int16_t width, std::int16_t height) {
  // ZQGetPlane gives null for an id outside the table and for an inactive plane, so both end here.
  if (!plane) return vuv::status::kNoPlane;
  ZQMaskedCopy(plane, ZQGetDrawingPlane(), sx, sy, width, height, dx, dy);
  return vuv::status::kOk;
}

ZQStatus ZQDrawSprite(std::int16_t planeId, std::int16_t sx, std::int16_t sy, std::int16_t dx, std::int16_t dy,
                      std::int16_t width, std::int16_t height) {
  // Only the record is passed on, without the id, so the 0x4000 bit makes no difference to a
  // sprite.
  return ZQSpriteDraw(ZQGetPlane(planeId, 0), sx, sy, dx, dy, width, height);
}

ZQStatus ZQDrawSpriteRect(std::int16_t planeId, const ZQRect* source, std::int16_t dx, std::int16_t dy) {
  return ZQDrawSprite(planeId, source->x, source->y, dx, dy, source->width, source->height);
}

// A record that fails is skipped and the rest are still drawn; the result does not show it. A
// count of 0 or less draws nothing.
ZQStatus ZQDrawSprites(std::int16_t count, const ZQSpriteRecord* records) {
  for (std::int16_t i = 0; i < count; ++i) {
    const ZQSpriteRecord& r = records[i];
    ZQDrawSprite(r.planeId, r.sourceX, r.sourceY, r.destinationX, r.destinationY, r.width, r.height);
  }
  return vuv::status::kOk;
}

ZQStatus ZQDrawPlane(std::int16_t planeId) { return ZQDrawPlane(ZQGetPlane(planeId, 0)); }

ZQStatus ZQDrawPlane(const ZQPlane* plane) {
  // Callers of this overload may bring a record that did not pass through ZQGetPlane, so active is
  // tested here as well.
  if (!plane || !plane->active) return vuv::status::kNoPlane;
  return ZQSpriteDraw(plane, 0, 0, 0, 0, plane->width, plane->height);
}
