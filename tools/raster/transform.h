// Whole-picture changes: scaling with area averaging, fitting into a box,
// mirroring, trimming and tinting.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace raster {

// The picture resampled to w x h, each target pixel the alpha-weighted mean
// of the source area it covers.
Canvas Scaled(const Canvas& picture, int w, int h);
// Scaled as large as fits in w x h with its proportions kept, centred on a
// transparent w x h canvas.
Canvas Fitted(const Canvas& picture, int w, int h);
Canvas MirroredX(const Canvas& picture);
// The smallest part holding every pixel that is not fully transparent.
Canvas Trimmed(const Canvas& picture);
// Each pixel's colour moved toward `argb` by its alpha share `amount`, its own
// alpha kept.
Canvas Tinted(const Canvas& picture, std::uint32_t argb, double amount);

}  // namespace raster
