// The flush of the back buffer to the window, with the scaled buffer and its
// nearest-neighbour copy.
#include <algorithm>
#include <vector>

#include "graphics_state.h"

namespace {

constexpr int kOne = 2048;

std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

// The scaled buffer's rectangle that covers the logical rectangle r, inside
// the drawn area; empty (width or height 0) when they do not meet.
ZQRect ScaledCover(const ZQRect& r, const ZQRect& drawn, long long scale) {
  auto at = [scale](int v) { return I16(static_cast<int>(v * scale / kOne)); };
  auto extent = [scale](int v) { return static_cast<int>((v * scale + kOne - 1) / kOne); };
  int x1 = std::max<int>(drawn.x, at(r.x));
  int y1 = std::max<int>(drawn.y, at(r.y));
  int x2 = std::min<int>(drawn.x + drawn.width - 1, I16(at(r.x) + extent(r.width) - 1));
  int y2 = std::min<int>(drawn.y + drawn.height - 1, I16(at(r.y) + extent(r.height) - 1));
  return ZQRect{I16(x1), I16(y1), I16(std::max(0, x2 - x1 + 1)), I16(std::max(0, y2 - y1 + 1))};
}

void FlushScaled(ce::HDC window, const ZQRect* rect) {
  vuv::graphics::GraphicsState& g = vuv::graphics::State();
  const vuv::graphics::ScreenLayout& l = g.layout;
  ce::HGDIOBJ previous = ce::SelectObject(g.scaledDC, g.scaledBuffer.image);
  auto* source = static_cast<const std::uint16_t*>(vuv::graphics::BitmapPixels(g.backBuffer.image));
  auto* scaled = static_cast<std::uint16_t*>(vuv::graphics::BitmapPixels(g.scaledBuffer.image));
  ZQRect area = rect ? ScaledCover(*rect, l.drawnArea, l.scale) : l.drawnArea;
  // Without pixels on either side (a back buffer that is no DIB section)
  // there is nothing to scale from.
  if (source && scaled && area.width > 0 && area.height > 0) {
    ZQScaleCopy(source, scaled, g.backBuffer.width, g.backBuffer.height, g.scaledBuffer.width, l.scale, area);
    ce::BitBlt(window, area.x - l.originX, area.y - l.originY, area.width, area.height, g.scaledDC, area.x, area.y,
               ce::SRCCOPY);
  }
  if (previous) ce::SelectObject(g.scaledDC, previous);
}

}  // namespace

ZQStatus ZQFlushScreen(const ZQRect* rect) {
  vuv::graphics::GraphicsState& g = vuv::graphics::State();
  ZQDrawToBackBuffer();
  if (!vuv::graphics::MainWindow()) return vuv::status::kOk;
  vuv::graphics::WindowDC window;
  const vuv::graphics::ScreenLayout& l = g.layout;
  if (l.scaling) {
    FlushScaled(window.get(), rect);
  } else if (rect) {
    ce::BitBlt(window.get(), rect->x - l.originX, rect->y - l.originY, rect->width, rect->height, g.drawDC, rect->x,
               rect->y, ce::SRCCOPY);
  } else {
    ce::BitBlt(window.get(), -l.originX, -l.originY, l.logicalScreen.width, l.logicalScreen.height, g.drawDC, 0, 0,
               ce::SRCCOPY);
  }
  return vuv::status::kOk;
}

void ZQScaleCopy(const std::uint16_t* source, std::uint16_t* destination, int sourceWidth, int sourceHeight,
                 int destinationRowLength, std::uint32_t scale, const ZQRect& rect) {
  auto s = static_cast<std::int32_t>(scale);
  if (s <= 0 || rect.width <= 0 || rect.height <= 0) return;
  // The source column of each destination column (-1 for none), once per
  // copy rather than once per pixel. They usually form one run [first, last)
  // that needs no test per pixel; a column past 16 bits wraps and breaks it.
  std::vector<int> columns(static_cast<std::size_t>(rect.width));
  int first = rect.width, last = 0, inside = 0;
  for (int i = 0; i < rect.width; ++i) {
    int sx = I16((rect.x + i) * kOne / s);
    bool has = sx >= 0 && sx < sourceWidth;
    columns[static_cast<std::size_t>(i)] = has ? sx : -1;
    if (has) first = std::min(first, i), last = i + 1, ++inside;
  }
  if (inside == 0) return;
  bool run = inside == last - first;
  const int* column = columns.data();
  const std::uint16_t* previous = nullptr;
  int previousRow = -1;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    int sy = y * kOne / s;
    if (sy < 0 || sy >= sourceHeight) continue;
    std::uint16_t* to = destination + static_cast<std::ptrdiff_t>(y) * destinationRowLength + rect.x;
    const std::uint16_t* from = source + static_cast<std::ptrdiff_t>(sy) * sourceWidth;
    if (sy == previousRow) {
      // Enlarged, neighbouring rows come from one source row.
      std::copy(previous + first, previous + last, to + first);
    } else if (run) {
      for (int i = first; i < last; ++i) to[i] = from[column[i]];
    } else {
      for (int i = first; i < last; ++i) {
        if (column[i] >= 0) to[i] = from[column[i]];
      }
    }
    previous = to;
    previousRow = sy;
  }
}

ZQStatus ZQCreateScaledBuffer(int width, int height) {
  ZQPlane& b = vuv::graphics::State().scaledBuffer;
  ZQDeleteScaledBuffer();
  if (width < 1 || height < 1 || ZQCreatePlaneBitmap(&b.image, width, height) < 0) return vuv::status::kNoRoom;
  // The flush scales straight into its pixels: a bitmap without them is no use.
  ce::BITMAP info{};
  ce::GetObject(b.image, sizeof(info), &info);
  if (!info.bmBits || info.bmBitsPixel != 16) {
    ZQDeletePlaneBitmap(&b.image);
    return vuv::status::kNoRoom;
  }
  b.active = 1;
  b.width = static_cast<std::int16_t>(width);
  b.height = static_cast<std::int16_t>(height);
  b.rowLength = static_cast<std::uint16_t>(info.bmWidth);
  return vuv::status::kOk;
}

ZQStatus ZQDeleteScaledBuffer() {
  ZQPlane& b = vuv::graphics::State().scaledBuffer;
  ZQDeletePlaneBitmap(&b.image);
  b = ZQPlane{};
  return vuv::status::kOk;
}
