// The drawing plane, the DCs games reach, and the fills through GDI.
#include "graphics_state.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/colour.h"

namespace {

// Chooses which plane the shared draw DC paints on and fills areas of it with a solid colour.
// Selecting a plane records it in the graphics state and puts its bitmap into the DC, so a target
// has to be chosen before a fill. The fills by colour id look up a COLORREF and pass it to their
// ColorRef versions, which share one GDI helper.
constexpr ce::COLORREF kBlack = 0x000000;
constexpr ce::COLORREF kWhite = 0xFFFFFF;

ZQStatus Select(ZQPlane* plane) {
  vuv::graphics::GraphicsState& g = vuv::graphics::State();
  g.drawingPlane = plane;
  if (plane->image && g.drawDC) ce::SelectObject(g.drawDC, plane->image);
  return vuv::status::kOk;
}

// Black and white come from stock; any other colour is a brush of its own
// for this one fill.
void Fill(ce::COLORREF colour, const ce::RECT& area) {
  ce::HDC dc = vuv::graphics::State().drawDC;
  if (!dc) return;
  if (colour == kBlack || colour == kWhite) {
    auto stock = static_cast<ce::HBRUSH>(ce::GetStockObject(colour == kBlack ? ce::BLACK_BRUSH : ce::WHITE_BRUSH));
    ce::FillRect(dc, &area, stock);
    return;
  }
  ce::HBRUSH brush = ce::CreateSolidBrush(colour);
  ce::FillRect(dc, &area, brush);
  // A created brush is a GDI object that would leak with every coloured fill; stock brushes need
  // no deletion.
  ce::DeleteObject(brush);
}

}  // namespace

ZQStatus ZQDrawToBackBuffer() { return Select(&vuv::graphics::State().backBuffer); }

ZQStatus ZQDrawToPlane(std::int16_t planeId) { return ZQDrawToPlane(ZQGetPlane(planeId, 0)); }

ZQStatus ZQDrawToPlane(ZQPlane* plane) {
  // Also catches an id that found no plane; the previous target stays selected.
  if (!plane) return vuv::status::kNoPlane;
  return Select(plane);
}

ZQPlane* ZQGetDrawingPlane() { return vuv::graphics::State().drawingPlane; }
ce::HDC ZQGetDrawDC() { return vuv::graphics::State().drawDC; }

ZQStatus ZQSetPaintDC(ce::HDC dc) {
  vuv::graphics::State().paintDC = dc;
  return vuv::status::kOk;
}

ZQStatus ZQFillPlane(std::uint8_t colourId) {
  return ZQFillPlaneColorRef(vuv::graphics::ColourTable()[colourId]);
}

ZQStatus ZQFillPlaneColorRef(ce::COLORREF colour) {
  if (const ZQPlane* plane = ZQGetDrawingPlane()) Fill(colour, ce::RECT{0, 0, plane->width, plane->height});
  return vuv::status::kOk;
}

ZQStatus ZQFillRect(std::uint8_t colourId, const ZQRect* rect) {
  return ZQFillRectColorRef(vuv::graphics::ColourTable()[colourId], rect);
}

ZQStatus ZQFillRectColorRef(ce::COLORREF colour, const ZQRect* r) {
  // FillRect leaves out the right and bottom edges, so x 10 with width 5 gives right 15 and paints
  // columns 10 to 14.
  Fill(colour, ce::RECT{r->x, r->y, r->x + r->width, r->y + r->height});
  return vuv::status::kOk;
}
