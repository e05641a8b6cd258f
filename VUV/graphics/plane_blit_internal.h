// What the scaled and rotated blitters share: the source and destination
// pixels and the clipping of the destination rectangle.
#pragma once

#include <cstdint>

#include "vuv/graphics/plane.h"
#include "vuv/status.h"

namespace vuv::graphics::blit {

struct Source {
  const std::uint16_t* pixels;
  const std::uint16_t* mask;  // none when there is none or it is ignored
  int rowLength;
  int width, height;
  int halfWidth, halfHeight;  // truncated toward zero
};

struct Destination {
  std::uint16_t* pixels;
  int rowLength;
  // The clipped rectangle.
  int x, y, width, height;
};

// Checks the planes (-3, -1 as the blitters answer) and fills `source`;
// `ignoreMask` leaves its mask out.
ZQStatus Begin(const ZQPlane* plane, bool ignoreMask, Source* source, Destination* destination);

// The rectangle clipped against the drawing plane; false when nothing is left.
bool Clip(long long x, long long y, long long width, long long height, Destination* destination);

// The rotated blitters' rectangle: the corners (+-hw, +-hh) turned by sine
// and cosine and divided by `divisor`, each limited to +-32760, with two
// pixels more on every side around the centre, then clipped.
bool ClipTurned(long long hw, long long hh, long long sine, long long cosine, long long divisor, long long cx,
                long long cy, Destination* destination);

}  // namespace vuv::graphics::blit
