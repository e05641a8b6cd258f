// The blob-set loader on arbitrary bytes. A set it accepts is drawn whole
// and through a window with every flip, and hit-tested at every point, so
// that the sanitizers see the blitter and the hit test trust only what the
// loader checked; unloading it leaves the blob map empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "blob_state.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"

namespace {

void Exercise(const ZQBlob& blob, ZQBlobId id) {
  const int w = blob.width, h = blob.height;
  if (w == 0 || h == 0 || w * h > 65536) return;
  // Exactly the blob's size, so that a stray write shows.
  std::vector<std::uint16_t> pixels(static_cast<std::size_t>(w * h)), mask(pixels.size());
  const ZQRect window{static_cast<std::int16_t>(w / 3), static_cast<std::int16_t>(h / 3),
                      static_cast<std::int16_t>(w - w / 3), static_cast<std::int16_t>(h - h / 3)};
  for (int flags : {0, 0 + ZQDRAW_HFLIP, 0 + ZQDRAW_VFLIP, ZQDRAW_HFLIP | ZQDRAW_VFLIP | ZQDRAW_ADDITIVE}) {
    ZQDrawBlobCore(pixels.data(), mask.data(), static_cast<std::uint16_t>(w), &blob, 0, 0, nullptr,
                   static_cast<std::int16_t>(flags), 256);
    ZQDrawBlobCore(pixels.data(), nullptr, static_cast<std::uint16_t>(w), &blob, 0, 0, &window,
                   static_cast<std::int16_t>(flags), 100);
  }
  if (w * h <= 4096) {
    for (int y = 0; y <= h; ++y) {
      for (int x = 0; x <= w; ++x)
        ZQCheckForPointInBlob(id, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    vuv::AppDescription().blobMapSize = 2048;
    return ZQStartGraphicsBlob() == 0;
  }();
  if (!started) std::abort();
  {
    ZQBlobSet set;
    const ZQStatus status = set.loadFromMemory(data, static_cast<std::uint32_t>(size), 0);
    if (status != 0 && (status != -18 && status != -9)) std::abort();
    if (status != 0 && set.count() != 0) std::abort();
    for (int i = 0; i < set.count(); ++i) {
      const ZQBlob& blob = set.blobs()[i];
      if (!blob.active) std::abort();
      Exercise(blob, static_cast<ZQBlobId>(blob.blobId & ZQBLOB_INDEX_MASK));
    }
  }
  const vuv::graphics::BlobState& state = vuv::graphics::Blobs();
  for (std::size_t i = 0; i < state.mapSize; ++i) {
    if (state.map[i]) std::abort();
  }
  return 0;
}
