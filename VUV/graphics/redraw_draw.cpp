// The dirty rectangles' drawing and flush, falling back to whole-screen
// operations under full redraw.
#include "vuv/graphics/planes.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"

using vuv::graphics::Grid;

void CGLClearDirtyRects(std::uint8_t colourId) {
  // CGLCalculateDirtyRects leaves the list alone under full redraw, so its rectangles may be those
  // of an earlier frame.
  if (Grid().fullRedraw) {
    ZQFillPlane(colourId);
    return;
  }
  for (int i = 0; i < Grid().rectCount; ++i) ZQFillRect(colourId, &Grid().rects[i]);
}

void CGLDrawPlaneInDirtyRects(std::int16_t planeId) {
  if (Grid().fullRedraw) {
    ZQDrawPlane(planeId);
    return;
  }
  for (int i = 0; i < Grid().rectCount; ++i) {
    const ZQRect& r = Grid().rects[i];
    // Source and destination are the same point, so the plane must be laid out like the screen.
    ZQDrawSprite(planeId, r.x, r.y, r.x, r.y, r.width, r.height);
  }
}

void CGLFlushDirtyRects() {
  if (Grid().fullRedraw) {
    ZQFlushScreen(nullptr);
    return;
  }
  // Each rectangle is flushed by its own call; with none, nothing is flushed.
  for (int i = 0; i < Grid().rectCount; ++i) ZQFlushScreen(&Grid().rects[i]);
}
