// The blob-set loader on arbitrary bytes, and the blitter over what it
// accepts. The first 8 bytes choose a place, flips, an alpha, a clip mode
// and rectangle and the entry point (one blob or a list); the rest is the
// set. Each blob is drawn whole by the core and through a window, hit-tested
// at every point, and drawn into the drawing plane by the clipped path, whose
// every pixel must be the core's unclipped drawing cropped to the clip area.
// Unloading the set leaves the blob map empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "blob_state.h"
#include "pixel_target.h"
#include "plane_fuzz_device.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"

namespace {

struct Choice {
  int x, y;  // within the plane's size plus a blob's on each side
  std::uint16_t flags;
  std::uint16_t alpha;
  int clipMode;  // 0 none, 1 the plane, 2 the rectangle
  ZQRect clip;
  bool list;
};

Choice Choose(const std::uint8_t* p) {
  Choice c{};
  c.x = p[0];
  c.y = p[1];
  c.flags = static_cast<std::uint16_t>(((p[2] & 1) ? ZQDRAW_HFLIP : 0) | ((p[2] & 2) ? ZQDRAW_VFLIP : 0) |
                                       ((p[2] & 4) ? ZQDRAW_ADDITIVE : 0) | ((p[2] & 8) ? ZQBLOB_NOCLIP : 0));
  c.list = (p[2] & 16) != 0;
  c.alpha = (p[2] & 32) ? 256 : p[3];
  c.clipMode = p[4] % 3;
  c.clip = ZQRect{static_cast<std::int16_t>(static_cast<std::int8_t>(p[5]) / 2),
                  static_cast<std::int16_t>(static_cast<std::int8_t>(p[6]) / 2),
                  static_cast<std::int16_t>(p[7] & 0x7F), static_cast<std::int16_t>(p[7] >> 1)};
  return c;
}

std::uint16_t Background(int x, int y) { return static_cast<std::uint16_t>(x * 2654435761u ^ y * 40503u); }

void CoreAndHitTest(const ZQBlob& blob, ZQBlobId id) {
  const int w = blob.width, h = blob.height;
  if (w * h > 4096) return;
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
  for (int y = 0; y <= h; ++y) {
    for (int x = 0; x <= w; ++x)
      ZQCheckForPointInBlob(id, 0, 0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  }
}

// The clipped path against the core drawing the whole blob on a canvas
// that holds the plane with a blob's margin all round.
void ClippedMatchesCropped(const ZQBlob& blob, ZQBlobId id, const Choice& c) {
  // Only a blob that its id reaches (the map holds the last of an id, and
  // none whose id lies past the map) is drawn by id.
  const auto index = static_cast<ZQBlobId>(id & ZQBLOB_INDEX_MASK);
  if (index >= vuv::graphics::Blobs().mapSize || vuv::graphics::Blobs().map[index] != &blob) return;
  const vuv::graphics::PlaneTarget t = vuv::graphics::DrawingTarget();
  const int w = blob.width, h = blob.height;
  const int canvasWidth = t.width + 2 * w, canvasHeight = t.height + 2 * h;
  if (!t.pixels || static_cast<long>(canvasWidth) * canvasHeight > (1 << 20)) return;
  const int x = c.x % (t.width + w + 1) - w, y = c.y % (t.height + h + 1) - h;
  for (int row = 0; row < t.height; ++row) {
    for (int col = 0; col < t.width; ++col) t.row(row)[col] = Background(col, row);
  }
  std::vector<std::uint16_t> canvas(static_cast<std::size_t>(canvasWidth) * canvasHeight);
  for (int row = 0; row < canvasHeight; ++row) {
    for (int col = 0; col < canvasWidth; ++col)
      canvas[static_cast<std::size_t>(row) * canvasWidth + col] = Background(col - w, row - h);
  }
  const std::uint16_t alpha = c.list ? 256 : c.alpha;
  const auto drawFlags = static_cast<std::uint16_t>(c.flags & ~ZQBLOB_NOCLIP);
  ZQDrawBlobCore(canvas.data(), nullptr, static_cast<std::uint16_t>(canvasWidth), &blob,
                 static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h), nullptr,
                 static_cast<std::int16_t>(drawFlags), alpha);

  switch (c.clipMode) {
    case 0: ZQNoBlobClipping(); break;
    case 1: ZQClipBlobsToScreen(); break;
    default: ZQClipBlobsToRectangle(&c.clip); break;
  }
  int left = 0, top = 0, right = t.width, bottom = t.height;
  if (c.clipMode == 2 && !(c.flags & ZQBLOB_NOCLIP)) {
    left = std::clamp<int>(c.clip.x, 0, t.width);
    top = std::clamp<int>(c.clip.y, 0, t.height);
    right = std::clamp<int>(c.clip.x + c.clip.width, left, t.width);
    bottom = std::clamp<int>(c.clip.y + c.clip.height, top, t.height);
  }
  if (c.list) {
    const ZQBlobListEntry entry{static_cast<ZQBlobId>(index | c.flags), static_cast<std::int16_t>(x),
                                static_cast<std::int16_t>(y)};
    if (ZQDrawBlobs(1, &entry) != 0) std::abort();
  } else if (ZQDrawBlob(index, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), c.flags, alpha) != 0) {
    std::abort();
  }
  ZQClipBlobsToScreen();
  for (int row = 0; row < t.height; ++row) {
    for (int col = 0; col < t.width; ++col) {
      const bool inside = col >= left && col < right && row >= top && row < bottom;
      const std::uint16_t want =
          inside ? canvas[static_cast<std::size_t>(row + h) * canvasWidth + col + w] : Background(col, row);
      if (t.row(row)[col] != want) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    planefuzz::StartOnce();
    vuv::AppDescription().blobMapSize = 2048;
    return ZQStartGraphicsBlob() == 0;
  }();
  if (!started) std::abort();
  if (size < 8) return 0;
  const Choice choice = Choose(data);
  {
    ZQBlobSet set;
    const ZQStatus status = set.loadFromMemory(data + 8, static_cast<std::uint32_t>(size - 8), 0);
    if (status != 0 && (status != -18 && status != -9)) std::abort();
    if (status != 0 && set.count() != 0) std::abort();
    for (int i = 0; i < set.count(); ++i) {
      const ZQBlob& blob = set.blobs()[i];
      if (!blob.active) std::abort();
      if (blob.width == 0 || blob.height == 0) continue;
      const auto id = static_cast<ZQBlobId>(blob.blobId & ZQBLOB_INDEX_MASK);
      CoreAndHitTest(blob, id);
      if (i < 4) ClippedMatchesCropped(blob, id, choice);
    }
  }
  const vuv::graphics::BlobState& state = vuv::graphics::Blobs();
  for (std::size_t i = 0; i < state.mapSize; ++i) {
    if (state.map[i]) std::abort();
  }
  return 0;
}
