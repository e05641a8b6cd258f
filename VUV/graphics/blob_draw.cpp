// Drawing blobs into the drawing plane: the clip modes, the trim of a blob
// to the clip area, the single and list entry points, and the hit test.
#include <algorithm>

#include "blob_state.h"
#include "graphics_state.h"
#include "pixel_target.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/screen.h"

namespace {

using vuv::graphics::Blobs;
using vuv::graphics::PlaneTarget;

// Edges are in plane coordinates, with right and bottom one past the last pixel.
struct Area {
  int left, top, right, bottom;
};

// Answers 0 when the blob lies outside the area, 1 when it was cut and 2 when it was left whole.
// On 0 the source rectangle and the position keep their old values; otherwise they hold the part
// that remains and its new place.
int Trim(const Area& a, ZQRect* source, std::int16_t* x, std::int16_t* y) {
  int px = *x, py = *y, w = source->width, h = source->height;
  if (!(px + w >= a.left && py + h >= a.top && px < a.right && py < a.bottom)) return 0;
  int answer = 2;
  // With left at 0, a blob 20 wide at x -5 gets source x 5, width 15 and x 0. The left cut comes
  // before the right one, which works from the corrected position and width.
  if (px < a.left) {
    source->x = static_cast<std::int16_t>(source->x + (a.left - px));
    w -= a.left - px;
    px = a.left;
    answer = 1;
  }
  if (px + w > a.right) w = a.right - px, answer = 1;
  if (py < a.top) {
    source->y = static_cast<std::int16_t>(source->y + (a.top - py));
    h -= a.top - py;
    py = a.top;
    answer = 1;
  }
  if (py + h > a.bottom) h = a.bottom - py, answer = 1;
  source->width = static_cast<std::int16_t>(w);
  source->height = static_cast<std::int16_t>(h);
  *x = static_cast<std::int16_t>(px);
  *y = static_cast<std::int16_t>(py);
  return answer;
}

// Draws a blob the caller has found: trimmed by the clip mode unless
// `noClip`, and in any case never outside the plane.
ZQStatus DrawOne(const PlaneTarget& t, const ZQBlob& blob, std::int16_t x, std::int16_t y, std::uint16_t flags,
                 std::uint16_t alpha, bool noClip) {
  ZQRect source{0, 0, blob.width, blob.height};
  // Starts as Trim's answer for an untouched blob, so that skipping the clip mode counts as
  // drawing it whole.
  int clip = 2;
  if (!noClip) clip = _ClipBlob(vuv::graphics::State().drawingPlane, &source, &x, &y);
  if (clip == 0) return vuv::status::kOk;
  // An unclipped blob is the caller's promise to stay inside; one that does
  // not is still trimmed to the plane rather than written past it.
  const bool inside = x >= 0 && y >= 0 && x + source.width <= t.width && y + source.height <= t.height;
  if (!inside) {
    if (Trim(Area{0, 0, t.width, t.height}, &source, &x, &y) == 0) return vuv::status::kOk;
    clip = 1;
  }
  // The window is passed on only when something was cut; with a null one the core draws the whole
  // blob.
  return ZQDrawBlobCore(t.pixels, t.mask, static_cast<std::uint16_t>(t.rowLength), &blob, x, y,
                        clip == 1 ? &source : nullptr, static_cast<std::int16_t>(flags), alpha);
}

}  // namespace

void ZQClipBlobsToScreen() { Blobs().clipMode = vuv::graphics::kClipToPlane; }

void ZQClipBlobsToRectangle(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height) {
  Blobs().clipRect = ZQRect{x, y, width, height};
  Blobs().clipMode = vuv::graphics::kClipToRectangle;
}

// A null rectangle leaves both the clip mode and the earlier rectangle as they were.
void ZQClipBlobsToRectangle(const ZQRect* rect) {
  if (rect) ZQClipBlobsToRectangle(rect->x, rect->y, rect->width, rect->height);
}

// This lifts only the clip mode: DrawOne still trims to the plane.
void ZQNoBlobClipping() { Blobs().clipMode = vuv::graphics::kNoClipping; }

// Gives Trim's answers, and 2 at once when clipping is off. A null target counts as a plane of no
// size.
int _ClipBlob(const ZQPlane* target, ZQRect* source, std::int16_t* x, std::int16_t* y) {
  const vuv::graphics::BlobState& b = Blobs();
  if (b.clipMode == vuv::graphics::kNoClipping) return 2;
  const int width = target ? target->width : 0, height = target ? target->height : 0;
  Area area{0, 0, width, height};
  if (b.clipMode == vuv::graphics::kClipToRectangle) {
    // The rectangle is kept inside the plane, so that a rectangle reaching
    // past it cannot lead to writes outside the pixels.
    const ZQRect& r = b.clipRect;
    // Left and top are settled first because they are the lower limits for right and bottom. On a
    // plane 640 wide, a rectangle at x -10 with width 50 becomes 0 to 40, and one wholly outside
    // becomes empty, never negative.
    area.left = std::clamp<int>(r.x, 0, width);
    area.top = std::clamp<int>(r.y, 0, height);
    area.right = std::clamp<int>(r.x + r.width, area.left, width);
    area.bottom = std::clamp<int>(r.y + r.height, area.top, height);
  }
  return Trim(area, source, x, y);
}

ZQStatus ZQDrawBlob(ZQBlobId id, std::int16_t x, std::int16_t y, std::uint16_t flags, std::uint16_t alpha) {
  // Flag bits inside the id are dropped here and only the flags argument counts, whereas
  // ZQDrawBlobs takes its flags from the id.
  const std::size_t index = id & ZQBLOB_INDEX_MASK;
  if (index >= Blobs().mapSize) return vuv::status::kFailed;
  return ZQDrawBlobPtr(Blobs().map[index], x, y, static_cast<std::uint16_t>(index | flags), alpha);
}

ZQStatus ZQDrawBlobPtr(const ZQBlob* blob, std::int16_t x, std::int16_t y, std::uint16_t flags, std::uint16_t alpha) {
  if (!blob || !blob->active) return vuv::status::kFailed;
  const PlaneTarget t = vuv::graphics::DrawingTarget();
  if (!t.pixels) return vuv::status::kFailed;
  if (ZQGetScreenDepth() != 16) return vuv::status::kWrongDepth;
  return DrawOne(t, *blob, x, y, flags, alpha, flags & ZQBLOB_NOCLIP);
}

ZQStatus ZQDrawBlobs(std::int16_t count, const ZQBlobListEntry* list) {
  const PlaneTarget t = vuv::graphics::DrawingTarget();
  if (!t.pixels) return vuv::status::kFailed;
  if (ZQGetScreenDepth() != 16) return vuv::status::kWrongDepth;
  if (count < 1 || !list) return vuv::status::kOk;
  const vuv::graphics::BlobState& b = Blobs();
  for (int i = 0; i < count; ++i) {
    const ZQBlobListEntry& e = list[i];
    const std::size_t index = e.id & ZQBLOB_INDEX_MASK;
    // An index past the map ends the list with the earlier entries already drawn, while an empty
    // or deleted blob is merely passed over.
    if (index >= b.mapSize) return vuv::status::kFailed;
    const ZQBlob* blob = b.map[index];
    if (!blob || !blob->active) continue;
    const auto flags = static_cast<std::uint16_t>(e.id & ZQBLOB_FLAG_MASK);
    const bool noClip = (flags & ZQBLOB_NOCLIP) || b.clipMode == vuv::graphics::kNoClipping;
    // 256 is full strength, since the core blends only below it. The result is not kept, so one
    // blob's failure does not stop the list.
    DrawOne(t, *blob, e.x, e.y, flags, 256, noClip);
  }
  return vuv::status::kOk;
}

int ZQCheckForPointInBlob(ZQBlobId id, std::int16_t x, std::int16_t y, std::int16_t px, std::int16_t py) {
  const ZQBlob* blob = ZQGetBlob(id);
  if (!blob || !blob->active) return 0;
  if (px < x || px > x + blob->width || py < y || py > y + blob->height || ZQGetScreenDepth() != 16) return 0;
  const int rx = px - x, ry = py - y;
  if (!blob->hasSpanList) return 1;
  const std::uint8_t* span = blob->spanList;
  bool opaque = false;
  // Runs carry no row index, so the rows above must be walked too. The opaque state passes from
  // row to row, as it does in the blitter, and must not be reset at a row's start.
  for (int row = 0; row <= ry && row < blob->height; ++row) {
    for (int col = 0; col < blob->width;) {
      col += *span++;
      // Here col is the end of the run just read. In a row of runs 3, 4, 3, column 5 lies past the
      // first run and inside the second, which ends at 7 and is opaque.
      if (row == ry && col > rx) return opaque ? 1 : 0;
      opaque = !opaque;
    }
  }
  return 0;
}
