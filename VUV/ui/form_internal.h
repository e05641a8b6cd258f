// What the form's files share: blob sizes (0 by 0 for a blob the map
// lacks), alpha arithmetic kept inside 0..255, and rounding to tile sizes.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vuv/graphics/blob.h"

namespace vuv::ui {

inline int BlobWidth(std::uint16_t id) {
  const ZQBlob* b = ZQGetBlob(id);
  return b ? b->width : 0;
}
inline int BlobHeight(std::uint16_t id) {
  const ZQBlob* b = ZQGetBlob(id);
  return b ? b->height : 0;
}
inline std::uint8_t ClampAlpha(int alpha) { return static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)); }
// The smallest multiple of `step` not below `value`; a step of 0 or less
// leaves the value as it is (the tile is absent).
inline int RoundUp(int value, int step) {
  if (step <= 0) return value;
  int q = value / step;
  if (q * step < value) ++q;
  return q * step;
}

}  // namespace vuv::ui
