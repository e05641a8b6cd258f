// The blob layer's process-global state: the blob map, the set slots and
// the clip mode, in one record that tests can inspect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vuv/graphics/blob.h"

namespace vuv::graphics {

enum BlobClipMode : int { kNoClipping = 0, kClipToPlane = 1, kClipToRectangle = 2 };

struct BlobState {
  std::unique_ptr<ZQBlob*[]> map;
  std::size_t mapSize = 0;
  std::unique_ptr<ZQBlobSet*[]> slots;
  std::size_t slotCount = 0;
  int clipMode = kClipToPlane;
  ZQRect clipRect{};
};

BlobState& Blobs();

}  // namespace vuv::graphics
