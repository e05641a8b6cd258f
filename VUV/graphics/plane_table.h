// The plane table inside the graphics layer.
#pragma once

#include <cstdint>
#include <vector>

#include "vuv/graphics/plane.h"

namespace vuv::graphics {

std::vector<ZQPlane>& Planes();

// The table index a plane id names (0x4000 removed, 2000 and up folded), or
// -1 when it lies outside the table.
int PlaneIndex(std::int16_t planeId);

// The 16-bit pixels of the plane's image (or mask), with its row length; a
// plane without them gives none.
struct PlanePixels {
  std::uint16_t* pixels = nullptr;
  std::uint16_t* mask = nullptr;
  int rowLength = 0;
};
PlanePixels PixelsOf(const ZQPlane* plane);

}  // namespace vuv::graphics
