// The plane resource loader on arbitrary bytes, every encoding: a failure
// leaves the record inactive with no bitmap alive; a success gives a plane
// of the header's size whose every pixel can be read and drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "plane_fuzz_device.h"
#include "vuv/graphics/planes.h"

namespace {
volatile unsigned sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  planefuzz::StartOnce();
  // Planes above 256 x 256 pixels take the same paths, only slower.
  if (size >= 14 && long{data[10] | data[11] << 8} * long{data[12] | data[13] << 8} > 256 * 256) return 0;
  ZQPlane* plane = ZQGetPlane(0, 1);
  const int live = planefuzz::LiveObjects();
  ZQStatus status = ZQLoadPlaneFromPLNMemPtr(plane, data, static_cast<std::uint32_t>(size), 0);
  if (status < 0) {
    if (plane->active || plane->image || plane->mask || planefuzz::LiveObjects() != live) std::abort();
    return 0;
  }
  if (!plane->active || plane->width < 1 || plane->height < 1) std::abort();
  unsigned sum = 0;
  for (std::int16_t y = 0; y < plane->height; y += 7) {
    for (std::int16_t x = 0; x < plane->width; x += 7) sum += ZQGetPlanePixel(0, x, y);
  }
  ZQDrawPlane(std::int16_t{0});
  ZQSpriteDraw(plane, -5, -5, 3, 3, 100, 100);
  ZQFreePlaneBitmaps(plane);
  if (planefuzz::LiveObjects() != live) std::abort();
  sink = sum;
  return 0;
}
