// The borders around a picture smaller than the screen, and their images.
#include "graphics_state.h"
#include "vuv/graphics/planes.h"
#include "vuv/app.h"
#include "vuv/graphics/colour.h"

namespace {

// The id that stands for a border without an image.
constexpr std::uint16_t kNoImage = 0xFFFF;

const ZQPlane* BorderImage(std::uint16_t id) {
  return id == kNoImage ? nullptr : ZQGetPlane(static_cast<std::int16_t>(id), 0);
}

// Selects the image into the second DC, copies it to the top row of the window at x, and puts the
// previous object back so that the image can be selected elsewhere again.
void CopyImage(ce::HDC window, ce::HDC through, const ZQPlane& image, int x) {
  ce::HGDIOBJ previous = ce::SelectObject(through, image.image);
  if (!previous) return;  // the image is held by another DC
  ce::BitBlt(window, x, 0, image.width, image.height, through, 0, 0, ce::SRCCOPY);
  ce::SelectObject(through, previous);
}

}  // namespace

ZQStatus ZQDrawBorders() {
  vuv::graphics::GraphicsState& g = vuv::graphics::State();
  if (!vuv::graphics::MainWindow()) return vuv::status::kOk;
  vuv::graphics::WindowDC window;
  ce::HDC dc = window.get();
  const ZQPlane* left = BorderImage(g.layout.leftImage);
  const ZQPlane* right = BorderImage(g.layout.rightImage);
  // The mask keeps the index within the table's 256 colours.
  ce::COLORREF colour = vuv::graphics::ColourTable()[vuv::AppDescription().borderColour & 0xFF];
  // The pen has the brush's colour because Rectangle outlines what it fills; the border comes out
  // as one plain area.
  ce::HPEN pen = ce::CreatePen(ce::PS_SOLID, 0, colour);
  ce::HBRUSH brush = ce::CreateSolidBrush(colour);
  ce::HGDIOBJ previousPen = ce::SelectObject(dc, pen);
  ce::HGDIOBJ previousBrush = ce::SelectObject(dc, brush);
  for (const ZQRect& b : g.layout.borders) {
    if (b.width <= 0 || b.height <= 0) continue;
    // Rectangle leaves out the right and bottom edges, so x plus width gives exactly the border's
    // width.
    ce::Rectangle(dc, b.x, b.y, b.x + b.width, b.y + b.height);
    // The images hang from the top of the screen: the top border, which
    // starts at (0, 0), shows the left image again.
    if (b.y != 0) continue;
    if (b.x == 0 && left) {
      CopyImage(dc, g.leftImageDC, *left, 0);
    } else if (b.x != 0 && right) {
      CopyImage(dc, g.rightImageDC, *right, b.x);
    }
  }
  // The old pen and brush go back first, since GDI objects must not be deleted while selected into
  // a DC.
  if (previousPen) ce::SelectObject(dc, previousPen);
  if (previousBrush) ce::SelectObject(dc, previousBrush);
  ce::DeleteObject(pen);
  ce::DeleteObject(brush);
  return vuv::status::kOk;
}

// The ids are kept even when there is no window yet, and the next drawing uses them. Passing
// 0xFFFF leaves that side in the plain border colour.
ZQStatus ZQSetBorderImages(std::uint16_t leftPlaneId, std::uint16_t rightPlaneId) {
  vuv::graphics::GraphicsState& g = vuv::graphics::State();
  g.layout.leftImage = leftPlaneId;
  g.layout.rightImage = rightPlaneId;
  return ZQDrawBorders();
}
