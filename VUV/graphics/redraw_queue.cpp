// The background plane queued into a pipe in the dirty rectangles.
#include "vuv/graphics/pipe.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/redraw.h"

using vuv::graphics::Grid;

void CGLQueuePlaneInDirtyRects(ZQGraphicsPipe* pipe, std::int16_t planeId) {
  if (Grid().fullRedraw) {
    ZQDrawPlane(planeId);
    return;
  }
  for (int i = 0; i < Grid().rectCount; ++i) {
    const ZQRect& r = Grid().rects[i];
    pipe->addPlaneRect(planeId, r.x, r.y, r.x, r.y, r.width, r.height, 0);
  }
}
