// Drawing through DCs: FillRect, Rectangle, Polyline and BitBlt, clipped to
// what each DC may touch.
#include <algorithm>
#include <cstring>

#include "gdi_dc.h"
#include "region.h"
#include "screen.h"

namespace ce {
namespace {

using detail::DrawTarget;
using detail::GdiObject;
using detail::Surface;

void Changed(const DrawTarget& target, const RECT& area) {
  if (target.screen) detail::MarkScreenChanged(area);
}

// A colour on a monochrome surface: 1 (white) when nearer white than black.
std::uint8_t MonoBit(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) >= 383 ? 1 : 0; }

// Fills `area` (DC coordinates) inside the target's clip.
void Fill(const DrawTarget& target, RECT area, COLORREF colour) {
  area = RECT{area.left + target.originX, area.top + target.originY, area.right + target.originX,
              area.bottom + target.originY};
  const Surface& s = target.surface;
  std::uint16_t c16 = detail::Pack565(colour);
  std::uint32_t c32 = detail::PackXRGB(colour);
  std::uint8_t c1 = MonoBit(colour);
  for (const RECT& clip : target.clip) {
    RECT r = detail::IntersectRects(area, clip);
    if (r.left >= r.right || r.top >= r.bottom) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width);
      if (s.pixels32) {
        std::fill(s.pixels32 + row + r.left, s.pixels32 + row + r.right, c32);
      } else if (s.pixels1) {
        std::fill(s.pixels1 + row + r.left, s.pixels1 + row + r.right, c1);
      } else {
        std::fill(s.pixels16 + row + r.left, s.pixels16 + row + r.right, c16);
      }
    }
    Changed(target, r);
  }
}

// A brush or pen that paints, or null.
const GdiObject* Paint(HGDIOBJ handle, GdiObject::Kind kind) {
  const GdiObject* o = detail::FindObject(handle);
  return o && o->kind == kind && !o->null ? o : nullptr;
}

std::uint16_t To565(std::uint32_t xrgb) {
  return static_cast<std::uint16_t>(((xrgb >> 8) & 0xF800) | ((xrgb >> 5) & 0x07E0) | ((xrgb >> 3) & 0x001F));
}

// Widens 5 and 6 bits to 8 by repeating their high bits.
std::uint32_t ToXRGB(std::uint16_t p) {
  std::uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// How a copy between a monochrome and a colour surface converts, as GDI does:
// from monochrome, 0 bits take the destination DC's text colour and 1 bits
// its background colour; to monochrome, source pixels of the source DC's
// background colour become 1 and all others 0.
struct MonoColours {
  COLORREF zero;
  COLORREF one;
  COLORREF sourceBackground;
};

// A row copied to or from a monochrome surface.
void CopyMonoRow(const Surface& from, std::size_t fromAt, const Surface& to, std::size_t toAt, std::size_t n,
                 const MonoColours& mono) {
  if (from.pixels1 && to.pixels1) {
    std::memmove(to.pixels1 + toAt, from.pixels1 + fromAt, n);
  } else if (from.pixels1) {
    for (std::size_t i = 0; i < n; ++i) {
      COLORREF c = from.pixels1[fromAt + i] ? mono.one : mono.zero;
      if (to.pixels32) {
        to.pixels32[toAt + i] = detail::PackXRGB(c);
      } else {
        to.pixels16[toAt + i] = detail::Pack565(c);
      }
    }
  } else {
    std::uint16_t back16 = detail::Pack565(mono.sourceBackground);
    std::uint32_t back32 = detail::PackXRGB(mono.sourceBackground);
    for (std::size_t i = 0; i < n; ++i) {
      bool back = from.pixels32 ? from.pixels32[fromAt + i] == back32 : from.pixels16[fromAt + i] == back16;
      to.pixels1[toAt + i] = back ? 1 : 0;
    }
  }
}

// One row of `count` pixels; the rows may overlap when both are one surface.
void CopyRow(const Surface& from, std::size_t fromAt, const Surface& to, std::size_t toAt, int count,
             const MonoColours& mono) {
  auto n = static_cast<std::size_t>(count);
  if (from.pixels1 || to.pixels1) {
    CopyMonoRow(from, fromAt, to, toAt, n, mono);
  } else if (from.pixels16 && to.pixels16) {
    std::memmove(to.pixels16 + toAt, from.pixels16 + fromAt, n * sizeof(std::uint16_t));
  } else if (from.pixels32 && to.pixels32) {
    std::memmove(to.pixels32 + toAt, from.pixels32 + fromAt, n * sizeof(std::uint32_t));
  } else if (from.pixels32) {
    for (std::size_t i = 0; i < n; ++i) to.pixels16[toAt + i] = To565(from.pixels32[fromAt + i]);
  } else {
    for (std::size_t i = 0; i < n; ++i) to.pixels32[toAt + i] = ToXRGB(from.pixels16[fromAt + i]);
  }
}

// Copies the source's surface rectangle `from` so that its corner lands at
// (toX, toY) of the destination's surface, inside `clip`.
void Copy(const DrawTarget& sourceTarget, const RECT& from, const DrawTarget& dest, int toX, int toY,
          const RECT& clip) {
  const Surface& source = sourceTarget.surface;
  MonoColours mono{dest.textColour, dest.backgroundColour, sourceTarget.backgroundColour};
  RECT placed{toX, toY, toX + (from.right - from.left), toY + (from.bottom - from.top)};
  RECT r = detail::IntersectRects(placed, clip);
  if (r.left >= r.right || r.top >= r.bottom) return;
  int dx = from.left - toX, dy = from.top - toY;
  const Surface& to = dest.surface;
  bool same = source.pixels16 == to.pixels16 && source.pixels32 == to.pixels32 && source.pixels1 == to.pixels1;
  // Within one surface, rows moving down are copied from the bottom up.
  bool upward = same && dy < 0;
  for (int i = 0; i < r.bottom - r.top; ++i) {
    int y = upward ? r.bottom - 1 - i : r.top + i;
    std::size_t fromAt = static_cast<std::size_t>(y + dy) * static_cast<std::size_t>(source.width) +
                         static_cast<std::size_t>(r.left + dx);
    std::size_t toAt = static_cast<std::size_t>(y) * static_cast<std::size_t>(to.width) + static_cast<std::size_t>(r.left);
    CopyRow(source, fromAt, to, toAt, r.right - r.left, mono);
  }
  Changed(dest, r);
}

// The pixels of a line from `from` towards `to`, `to` itself left out: one
// per step along the longer axis, the other axis rounded to the nearest
// pixel (halves away from the start).
template <class Plot>
void LinePixels(POINT from, POINT to, Plot plot) {
  const long dx = to.x - from.x, dy = to.y - from.y;
  const long steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  for (long i = 0; i < steps; ++i) {
    auto along = [&](long start, long delta) {
      const long scaled = 2 * delta * i, twice = 2 * steps;
      // Rounds scaled / twice to the nearest, halves away from zero.
      const long q = scaled >= 0 ? (scaled + steps) / twice : -((-scaled + steps) / twice);
      return static_cast<int>(start + q);
    };
    plot(along(from.x, dx), along(from.y, dy));
  }
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DrawTarget target;
  const GdiObject* b = detail::FindObject(brush);
  if (!rect || !detail::TargetOf(dc, &target) || !b || b->kind != GdiObject::Kind::Brush) {
    return SetLastError(ERROR_INVALID_PARAMETER), 0;
  }
  if (!b->null) Fill(target, *rect, b->colour);
  return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DrawTarget target;
  if (!detail::TargetOf(dc, &target)) return SetLastError(ERROR_INVALID_HANDLE), 0;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const GdiObject* pen = Paint(detail::SelectedPen(dc), GdiObject::Kind::Pen);
  const GdiObject* brush = Paint(detail::SelectedBrush(dc), GdiObject::Kind::Brush);
  RECT inside{left, top, right - 1, bottom - 1};
  if (pen) {
    int w = pen->penWidth;
    Fill(target, RECT{left, top, right, std::min(bottom, top + w)}, pen->colour);
    Fill(target, RECT{left, std::max(top + w, bottom - w), right, bottom}, pen->colour);
    Fill(target, RECT{left, top + w, std::min(right, left + w), bottom - w}, pen->colour);
    Fill(target, RECT{std::max(left + w, right - w), top + w, right, bottom - w}, pen->colour);
    inside = RECT{left + w, top + w, right - w, bottom - w};
  }
  if (brush) Fill(target, inside, brush->colour);
  return 1;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DrawTarget target;
  if (!detail::TargetOf(dc, &target)) return SetLastError(ERROR_INVALID_HANDLE), 0;
  if (!points || count < 2) return SetLastError(ERROR_INVALID_PARAMETER), 0;
  const GdiObject* pen = Paint(detail::SelectedPen(dc), GdiObject::Kind::Pen);
  if (!pen) return 1;
  for (int i = 0; i + 1 < count; ++i) {
    LinePixels(points[i], points[i + 1], [&](int x, int y) { Fill(target, RECT{x, y, x + 1, y + 1}, pen->colour); });
  }
  return 1;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD operation) {
  DrawTarget to, from;
  if (operation != SRCCOPY || !detail::TargetOf(dest, &to) || !detail::TargetOf(source, &from)) {
    return SetLastError(ERROR_INVALID_PARAMETER), 0;
  }
  if (width <= 0 || height <= 0 || from.surface.empty() || to.surface.empty()) return 1;
  RECT wanted{sx + from.originX, sy + from.originY, sx + from.originX + width, sy + from.originY + height};
  RECT have = detail::IntersectRects(wanted, from.area);
  if (have.left >= have.right || have.top >= have.bottom) return 1;
  int toX = x + to.originX + (have.left - wanted.left), toY = y + to.originY + (have.top - wanted.top);
  for (const RECT& clip : to.clip) Copy(from, have, to, toX, toY, clip);
  return 1;
}

}  // namespace ce
