// The line through GDI: a width-0 pen of the colour, made for the one call.
#include "ce/gdi.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/screen.h"

ZQStatus ZQDrawLineRGB565(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t colour) {
  ce::HDC dc = ZQGetDrawDC();
  if (!dc) return vuv::status::kFailed;
  const ce::COLORREF rgb = ce::RGB(static_cast<ce::BYTE>(colour >> 8 & 0xF8), static_cast<ce::BYTE>(colour >> 3 & 0xFC),
                                   static_cast<ce::BYTE>(colour << 3 & 0xFF));
  ce::HPEN pen = ce::CreatePen(ce::PS_SOLID, 0, rgb);
  ce::HGDIOBJ previous = ce::SelectObject(dc, pen);
  const ce::POINT points[2] = {{x1, y1}, {x2, y2}};
  ce::Polyline(dc, points, 2);
  ce::SelectObject(dc, previous);
  ce::DeleteObject(pen);
  return vuv::status::kOk;
}
