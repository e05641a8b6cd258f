// The drawing hooks of the UI's demo programs and benchmark: blobs and fills
// drawn at once through the blitter and the fill, which clip them to the
// drawing plane, so that nothing waits to be flushed.
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"
#include "vuv/ui/hooks.h"

void AppDrawBlob(std::uint16_t blob, std::int16_t x, std::int16_t y, std::uint8_t alpha) {
  if (alpha) ZQDrawBlob(blob, x, y, 0, static_cast<std::uint16_t>(alpha + (alpha >> 7)));
}

void AppFillRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::uint16_t colour,
                 std::uint16_t alpha) {
  if (alpha) {
    ZQLLFill16BPP(x, y, static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h), colour, 0,
                  static_cast<std::uint16_t>(alpha + (alpha >> 7)));
  }
}

void AppFlushDrawing() {}
