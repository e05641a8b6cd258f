// Text into a DC: anti-aliased glyphs blended in the text colour onto the
// DC's surface, clipped to what the DC may touch; text extents and
// ExtTextOut.
#include <algorithm>

#include "gdi_text.h"
#include "region.h"
#include "screen.h"

namespace ce {
namespace detail {
namespace {

// d + (s - d) * a / 255 for one channel, rounded.
int Mix(int d, int s, int a) { return d + ((s - d) * a + (s >= d ? 127 : -127)) / 255; }

// The fields are mixed at their own widths of 5, 6 and 5 bits. With `a` from 0 to 255 each result
// lies between its two inputs, so no field spills into its neighbour when they are packed again.
// Red 0 under red 31 at 128 gives (31 * 128 + 127) / 255 = 16.
std::uint16_t Blend565(std::uint16_t d, std::uint16_t s, int a) {
  int r = Mix(d >> 11, s >> 11, a), g = Mix((d >> 5) & 63, (s >> 5) & 63, a), b = Mix(d & 31, s & 31, a);
  return static_cast<std::uint16_t>((r << 11) | (g << 5) | b);
}

std::uint32_t BlendXRGB(std::uint32_t d, std::uint32_t s, int a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int c = Mix(static_cast<int>((d >> shift) & 0xFF), static_cast<int>((s >> shift) & 0xFF), a);
    out |= static_cast<std::uint32_t>(c) << shift;
  }
  return out;
}

// `box` (DC coordinates, optionally inside `clip`) as surface rectangles the
// target may draw on.
std::vector<RECT> Visible(const DrawTarget& target, RECT box, const RECT* clip) {
  // `clip` is in DC coordinates and the target's own clip is in surface coordinates, so this cut
  // must come before the origin is added.
  if (clip) box = IntersectRects(box, *clip);
  box = RECT{box.left + target.originX, box.top + target.originY, box.right + target.originX,
             box.bottom + target.originY};
  std::vector<RECT> out;
  for (const RECT& c : target.clip) {
    RECT r = IntersectRects(box, c);
    // Empty pieces are dropped, so a box outside the clip gives an empty list and the callers
    // neither draw nor report a change.
    if (r.left < r.right && r.top < r.bottom) out.push_back(r);
  }
  return out;
}

// One glyph's coverage at surface position (x, y) of its top left, inside `r`.
void Blit(const Surface& s, const Glyph& g, int x, int y, const RECT& r, COLORREF colour) {
  // Cutting the glyph's box to `r` keeps both the coverage index and the surface index in range,
  // and a glyph outside `r` leaves the loops nothing to do. The surface's own size is not tested
  // here: `r` has to lie inside it.
  int x0 = std::max<int>(x, r.left), x1 = std::min<int>(x + g.width, r.right);
  int y0 = std::max<int>(y, r.top), y1 = std::min<int>(y + g.height, r.bottom);
  std::uint16_t c16 = Pack565(colour);
  std::uint32_t c32 = PackXRGB(colour);
  // One bit holds no colour, so the sum of the channels (at most 765) decides: a grey of 128 sums
  // to 384 and gives 1, a grey of 127 sums to 381 and gives 0.
  std::uint8_t c1 = GetRValue(colour) + GetGValue(colour) + GetBValue(colour) >= 383 ? 1 : 0;
  for (int py = y0; py < y1; ++py) {
    const std::uint8_t* cover = g.coverage.data() + static_cast<std::size_t>(py - y) * g.width;
    std::size_t row = static_cast<std::size_t>(py) * static_cast<std::size_t>(s.width);
    for (int px = x0; px < x1; ++px) {
      int a = cover[px - x];
      if (a == 0) continue;
      std::size_t at = row + static_cast<std::size_t>(px);
      if (s.pixels32) {
        s.pixels32[at] = BlendXRGB(s.pixels32[at], c32, a);
      } else if (s.pixels1) {
        // A monochrome pixel cannot hold a blend, so it takes the text's value from about half
        // coverage up and is left as it was below that.
        if (a >= 128) s.pixels1[at] = c1;
      } else {
        s.pixels16[at] = a == 255 ? c16 : Blend565(s.pixels16[at], c16, a);
      }
    }
  }
}

}  // namespace

void FillBox(const DrawTarget& target, const RECT& box, const RECT* clip, COLORREF colour) {
  const Surface& s = target.surface;
  for (const RECT& r : Visible(target, box, clip)) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width);
      for (int x = r.left; x < r.right; ++x) {
        std::size_t at = row + static_cast<std::size_t>(x);
        if (s.pixels32) {
          s.pixels32[at] = PackXRGB(colour);
        } else if (s.pixels1) {
          s.pixels1[at] = GetRValue(colour) + GetGValue(colour) + GetBValue(colour) >= 383 ? 1 : 0;
        } else {
          s.pixels16[at] = Pack565(colour);
        }
      }
    }
    // The rectangles are already in surface coordinates, and only a target that is the screen has
    // changes to report.
    if (target.screen) MarkScreenChanged(r);
  }
}

void DrawLine(const DrawTarget& target, TextFont& font, std::u16string_view text, const std::vector<int>& advances,
              int extent, int x, int y, const RECT* clip) {
  if (target.surface.empty()) return;
  // The background goes down before any glyph, because the ink is blended with whatever the
  // surface holds at that moment.
  if (target.bkMode == OPAQUE)
    FillBox(target, RECT{x, y, x + extent, y + font.height()}, clip, target.backgroundColour);
  // Ink stays in the cell's rows and right of its start, so that it lies
  // inside the measured box.
  std::vector<RECT> areas = Visible(target, RECT{x, y, x + (1 << 20), y + font.height()}, clip);
  // From here on positions are in surface coordinates, like `areas`. A glyph's `left` counts from
  // the pen, and its `top` counts upwards from the baseline.
  int pen = x + target.originX, baseline = y + target.originY + font.ascent();
  int inkRight = pen;
  for (std::size_t i = 0; i < text.size();) {
    auto [c, units] = CharAt(text, i);
    const Glyph& g = font.glyph(c);
    if (g.width > 0) {
      for (const RECT& r : areas) Blit(target.surface, g, pen + g.left, baseline - g.top, r, target.textColour);
      inkRight = std::max(inkRight, pen + g.left + g.width);
    }
    // A surrogate pair moves the pen by the entry of its first unit only; `i` then steps over the
    // second.
    pen += advances[i];
    i += units;
  }
  if (target.screen) {
    // The areas reach as far right as the clip allows, so the report is cut at the last ink to
    // keep a short text from marking the whole width as changed.
    for (const RECT& r : areas) MarkScreenChanged(RECT{r.left, r.top, std::min<LONG>(r.right, inkRight), r.bottom});
  }
}

}  // namespace detail

BOOL GetTextExtentExPoint(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
  detail::DrawTarget target;
  if (!detail::TargetOf(dc, &target) || count < 0 || (count > 0 && !text) || !size) {
    return SetLastError(ERROR_INVALID_PARAMETER), 0;
  }
  detail::TextFont& font = detail::FontOf(target);
  // A null `text` gets this far only with a count of 0; the extent is then 0 wide and still one
  // cell high.
  detail::LineMeasure m =
      detail::MeasureLine(font, std::u16string_view(text ? text : u"", static_cast<std::size_t>(count)));
  int pen = 0, fitting = 0;
  for (int i = 0; i < count; ++i) {
    pen += m.advances[static_cast<std::size_t>(i)];
    // `dx` receives running totals from the start of the text, unlike the `dx` of ExtTextOut,
    // which holds single advances.
    if (dx) dx[i] = pen;
    // A unit counts only when all units before it fitted. Advances of 5, 6 and 4 with a
    // `maxExtent` of 11 reach 5, 11 and 15, so `fit` is 2.
    if (pen <= maxExtent && fitting == i) fitting = i + 1;
  }
  if (fit) *fit = fitting;
  *size = SIZE{m.extent, font.height()};
  return 1;
}

BOOL GetTextExtentPoint(HDC dc, LPCWSTR text, int count, SIZE* size) {
  // The limit of 0 has no effect, as it bears only on `fit`, which is not asked for.
  return GetTextExtentExPoint(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx) {
  detail::DrawTarget target;
  if (!detail::TargetOf(dc, &target) || (count > 0 && !text)) return SetLastError(ERROR_INVALID_PARAMETER), 0;
  // The fill comes before the test for an empty text, so a call with no characters can be used to
  // paint a plain rectangle.
  if ((options & ETO_OPAQUE) && rect) detail::FillBox(target, *rect, nullptr, target.backgroundColour);
  if (count == 0) return 1;
  detail::TextFont& font = detail::FontOf(target);
  std::u16string_view line(text, count);
  detail::LineMeasure m = detail::MeasureLine(font, line);
  if (dx) {
    // The caller's spacing replaces the font's own, one entry for each UTF-16 unit, so `dx` must
    // hold `count` entries.
    for (UINT i = 0; i < count; ++i) m.advances[i] = dx[i];
  }
  const RECT* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
  detail::DrawLine(target, font, line, m.advances, m.extent, x, y, clip);
  return 1;
}

}  // namespace ce
