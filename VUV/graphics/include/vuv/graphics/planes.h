// Planes: the engine's full images (backgrounds, panels, pictures) in the
// plane table, loaded from BITMAP resources (with an optional mask) or from
// plane resources (kPLN), drawn whole or in rectangles into the drawing
// plane, with or without their mask.
//
// A plane id is an index into the table; ids from 2000 up name id - 2000,
// and the bit 0x4000 is ignored here (the scaled and rotated blitters read it
// as "ignore the mask"). Masks are 16-bit bitmaps of the plane's size in
// which 0 marks an opaque pixel and 0xFFFF a transparent one.
#pragma once

#include <cstdint>

#include "vuv/graphics/plane.h"
#include "vuv/rect.h"
#include "vuv/status.h"

// --- the table ------------------------------------------------------------------

// A zeroed table of the description's plane count (32 when it says 0). -9
// when it cannot be allocated; -18 for more than 200 planes, whose BITMAP
// images would collide with the masks of planes 0 and up. Otherwise 0.
ZQStatus ZQAllocPlaneTable();
// Frees the table (the planes' bitmaps must have been deleted); 0.
ZQStatus ZQFreePlaneTable();
// The record of the id, or none when there is no table, the index lies
// outside it, or the plane is not active (unless `evenIfInactive`).
ZQPlane* ZQGetPlane(std::int16_t planeId, std::uint8_t evenIfInactive);
void ZQClearPlaneRecord(ZQPlane* plane);
// The pixels of the plane's image (or, with `mask`, of its mask): none when
// that bitmap is missing or has no pixels to hand out.
void* ZQGetPlaneBits(const ZQPlane* plane, std::uint8_t mask);

// --- creating, loading and deleting -----------------------------------------------

// An empty plane of the size, with a mask of the same size when asked. A
// plane already active there is freed first. -3 for an invalid id; -2 when a
// bitmap cannot be made (nothing is left behind); else 0.
ZQStatus ZQCreatePlane(std::int16_t planeId, std::int16_t width, std::int16_t height, std::uint8_t withMask);
// -3 when no plane with that id is active; else its bitmaps are freed, 0.
ZQStatus ZQDeletePlane(std::int16_t planeId);
// For an active plane: deletes its image and mask and clears the record,
// keeping its window flag. 0.
ZQStatus ZQFreePlaneBitmaps(ZQPlane* plane);
ZQStatus ZQDeleteAllPlanes();  // 0

// Loads plane `planeId` unless it is active (then 0): from BITMAP 2000 + n
// (its mask from BITMAP 2200 + n when that exists), else from the plane
// resource of logical id n. Statuses: -3 invalid id; -5 neither resource
// exists; -1 no plane resource id for the current mode; -2 a bitmap cannot
// be made; -9 a BITMAP cannot be copied; -18 a malformed resource, a mask of
// another size, or a screen depth other than 16. On failure the record stays
// inactive and holds no bitmap.
ZQStatus ZQLoadPlane(std::int16_t planeId);
// Loads every index of the table in order (the table must hold no active
// plane); missing ones (-5) are skipped, any other failure ends the loop
// with its status.
ZQStatus ZQLoadPlanes();
ZQStatus ZQLoadPlaneFromBitmap(ZQPlane* plane, std::int16_t bitmapId);
// The plane resource of logical id `index` under the current graphics mode
// (or, with none, the id computed from the depth and the logical width).
ZQStatus ZQLoadPlaneFromResource(ZQPlane* plane, std::int16_t index, std::uint8_t idFlag);
ZQStatus ZQLoadPlaneFromPln(ZQPlane* plane, std::int16_t resourceId, std::uint8_t unused, std::uint8_t idFlag);
// A plane from the `size` bytes of a kPLN resource (little-endian):
//   0  u16  header length (>= 20); the body starts there
//   2  u32  unpacked size: width x height for encoding 2
//   6  u32  packed size: of the compressed block (2) or of the raw pixels
//  10  i16  width           1..4096
//  12  i16  height          1..4096
//  14  u8   flags: bit 0 transparent; flags & 0x0E the encoding: 2 indexed
//           and compressed, 4 JPEG-style, anything else raw RGB565
//  15  u8   transparent colour index (with bit 0)
//  16  u8   colour count of encoding 2; 0 means 256
//  17  u8   16, and 18 u16 0 (not read)
// Body: encoding 2: the colour table (u16 RGB565 each) then a compressed
// block of one index byte per pixel; 4: the JPEG-style container, of the
// plane's size; raw: packed size = 2 x width x height bytes of pixels. A
// transparent plane gets a mask one row taller than the image: pixels of
// the transparent index become 0 with mask 0xFFFF. A plane the record held
// is freed first; on failure the record is left inactive.
ZQStatus ZQLoadPlaneFromPLNMemPtr(ZQPlane* plane, const void* resource, std::uint32_t size, std::uint8_t flags);
// A new 16-bit DIB section (a compatible bitmap when none can be made)
// holding a copy of the bitmap; none when neither can be made.
ce::HGDIOBJ ZQCopyBitmapToDIB(ce::HGDIOBJ bitmap);
// Called by Kabloomo before each plane it loads; does nothing. 0.
ZQStatus ZQPlaneLoadHook(std::int16_t planeId, std::uint16_t loadFlags);

// --- drawing into the drawing plane -----------------------------------------------

// The rectangle of the plane at (dx, dy) through its mask; -3 for none, else 0.
ZQStatus ZQSpriteDraw(const ZQPlane* plane, std::int16_t sx, std::int16_t sy, std::int16_t dx, std::int16_t dy,
                      std::int16_t width, std::int16_t height);
ZQStatus ZQDrawSprite(std::int16_t planeId, std::int16_t sx, std::int16_t sy, std::int16_t dx, std::int16_t dy,
                      std::int16_t width, std::int16_t height);
ZQStatus ZQDrawSpriteRect(std::int16_t planeId, const ZQRect* source, std::int16_t dx, std::int16_t dy);

// One sprite of a list for ZQDrawSprites, 24 bytes.
struct ZQSpriteRecord {
  std::int16_t planeId;
  std::int16_t sourceX;
  std::int16_t sourceY;
  std::int16_t width;
  std::int16_t height;
  std::int16_t destinationX;
  std::int16_t destinationY;
  std::uint8_t unused[10];
};
static_assert(sizeof(ZQSpriteRecord) == 24);
ZQStatus ZQDrawSprites(std::int16_t count, const ZQSpriteRecord* records);  // 0

// The whole plane at (0, 0); -3 for an invalid or inactive plane.
ZQStatus ZQDrawPlane(std::int16_t planeId);
ZQStatus ZQDrawPlane(const ZQPlane* plane);

// --- copies between planes ---------------------------------------------------------

// Clips a copy of width x height from (sx, sy) of the source to (dx, dy) of
// the destination against both planes, adjusting every argument: 0 nothing
// to copy, 1 clipped (also when the rectangle ends exactly at an edge), 2
// unclipped.
int ZQClipCopy(const ZQPlane* source, const ZQPlane* destination, std::int16_t* sx, std::int16_t* sy, std::int16_t* dx,
               std::int16_t* dy, std::int16_t* width, std::int16_t* height);
// The clipped rectangle: without a source mask the pixels are copied; with
// one, destination = (source AND NOT mask) OR (destination AND mask).
void ZQMaskedCopy(const ZQPlane* source, const ZQPlane* destination, std::int16_t sx, std::int16_t sy,
                  std::int16_t width, std::int16_t height, std::int16_t dx, std::int16_t dy);
// The clipped rectangle with the offsets added to each 8-bit channel of
// every pixel, clamped to 0..255. With a source mask only pixels whose mask
// word is nonzero are copied.
void ZQTintCopy16BPP(const ZQPlane* source, const ZQPlane* destination, std::int16_t sx, std::int16_t sy,
                     std::int16_t width, std::int16_t height, std::int16_t dx, std::int16_t dy, std::int16_t red,
                     std::int16_t green, std::int16_t blue);
// Between 8-bit planes: each destination byte is table[source byte]; with a
// source mask only bytes whose mask byte is nonzero.
void ZQRemapCopy8BPP(const ZQPlane* source, const ZQPlane* destination, std::int16_t sx, std::int16_t sy,
                     std::int16_t width, std::int16_t height, std::int16_t dx, std::int16_t dy,
                     const std::uint8_t* table);
// The pixel at (x, y); 0 when there is no such plane, no pixels, or the
// point lies outside it.
std::uint16_t ZQGetPlanePixel(std::int16_t planeId, std::int16_t x, std::int16_t y);
