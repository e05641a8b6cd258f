// The drawing surface: the graphics layer's start and stop, the logical
// screen and its back buffer, plane bitmaps, the drawing plane, fills, the
// layout of the logical screen on the physical one, and the flush that
// copies the back buffer to the main window.
//
// Games draw in logical coordinates into the drawing plane (the back buffer
// unless they chose another). The logical screen is shown 1:1, centred with
// borders, or, when its size is too far from the screen's, scaled by nearest
// neighbour into a scaled buffer at flush time.
#pragma once

#include <cstdint>

#include "ce/gdi.h"
#include "vuv/graphics/plane.h"
#include "vuv/rect.h"
#include "vuv/status.h"

// --- start and stop (the engine's start and stop) ---------------------------

// Allocates the plane table (a failure leaves every plane id invalid), makes
// the window plane and the memory DCs, starts the blob layer (its negative
// status is answered) and lays the screen out. Otherwise 0.
ZQStatus ZQStartGraphicsLayer();
// Frees the blob layer, the plane table (the game has freed its planes), the
// back buffer, the scaled buffer and the memory DCs. 0.
ZQStatus ZQStopGraphicsLayer();

// --- the logical screen ---------------------------------------------------------

// With the display's depth (its bits per pixel): the logical screen becomes
// {0, 0, width, height} and the screen is laid out again, 0. Another depth, or
// a width or height below 1: -17 and nothing changes.
ZQStatus ZQSetLogicalScreen(std::uint16_t depth, std::int16_t width, std::int16_t height);
ZQStatus ZQSetPalmScreen(std::uint16_t depth);  // 160 x 160
ZQStatus ZQEndLogicalScreen();                  // does nothing; 0
// 1 when `depth` is the display's depth (the size plays no part), else 0.
int ZQScreenSupportsMode(std::uint16_t depth, std::int16_t width, std::int16_t height);
std::int16_t ZQGetScreenWidth();   // the logical screen's
std::int16_t ZQGetScreenHeight();  // the logical screen's
std::uint16_t ZQGetScreenDepth();  // 16: the engine draws at no other depth

// The back buffer, width x height, becomes the drawing plane: a 16-bit DIB
// section when one can be made (its pixels are then addressed directly), else
// a compatible bitmap. An earlier back buffer is deleted first. 0, or -2 when
// no bitmap could be made (there is then no back buffer).
ZQStatus ZQCreateBackBuffer(std::uint16_t width, std::uint16_t height);
void ZQDeleteBackBuffer();

// --- plane bitmaps -----------------------------------------------------------------

// A top-down DIB section at the depth of `dc` (16 bits RGB565, or 32 bits
// 0x00RRGGBB); `pixels` receives its pixels. None at any other depth, or when
// it cannot be made.
ce::HBITMAP ZQCreateDIBSection(ce::HDC dc, int width, int height, void** pixels);
// A DIB section for the window's DC, else a compatible bitmap, stored in
// `slot`; -2 (the slot stays none) when neither can be made.
ZQStatus ZQCreatePlaneBitmap(ce::HGDIOBJ* slot, int width, int height);
void ZQDeletePlaneBitmap(ce::HGDIOBJ* slot);  // deletes the bitmap if any; the slot becomes none

// --- the drawing plane -------------------------------------------------------------

ZQStatus ZQDrawToBackBuffer();  // 0
// The plane becomes the drawing plane; -3 for no such plane (nothing changes).
ZQStatus ZQDrawToPlane(std::int16_t planeId);
ZQStatus ZQDrawToPlane(ZQPlane* plane);
ZQPlane* ZQGetDrawingPlane();  // none before there is a back buffer
ce::HDC ZQGetDrawDC();         // the memory DC that holds the drawing plane's image
// While a WM_PAINT is handled: the DC BeginPaint gave, used by everything
// that draws on the window; none afterwards. 0.
ZQStatus ZQSetPaintDC(ce::HDC dc);

// --- fills (into the drawing plane; the right and bottom edges are outside) ---------

ZQStatus ZQFillPlane(std::uint8_t colourId);
ZQStatus ZQFillPlaneColorRef(ce::COLORREF colour);
ZQStatus ZQFillRect(std::uint8_t colourId, const ZQRect* rect);
ZQStatus ZQFillRectColorRef(ce::COLORREF colour, const ZQRect* rect);

// --- layout, flush and borders ---------------------------------------------------------

// Lays the logical screen out on the physical one: menu bar, input panel,
// scaling, centring, borders. With `onlyIfUnset` it does nothing once a
// physical width is known. 0.
ZQStatus ZQLayoutScreen(std::uint8_t onlyIfUnset);
// Copies the back buffer to the window: `rect` in logical coordinates, or
// everything when none. The back buffer is the drawing plane afterwards. 0.
ZQStatus ZQFlushScreen(const ZQRect* rect);
// Paints the border rectangles in the description's border colour and the
// border images over them. 0.
ZQStatus ZQDrawBorders();
// Plane ids of the border images, 0xFFFF for none; paints the borders. 0.
ZQStatus ZQSetBorderImages(std::uint16_t leftPlaneId, std::uint16_t rightPlaneId);

// Fills `rect` of the destination (rows of `destinationRowLength` pixels)
// with the nearest source pixels at `scale` (2048 = 1.0); destination pixels
// whose source lies outside width x height stay as they are.
void ZQScaleCopy(const std::uint16_t* source, std::uint16_t* destination, int sourceWidth, int sourceHeight,
                 int destinationRowLength, std::uint32_t scale, const ZQRect& rect);
ZQStatus ZQCreateScaledBuffer(int width, int height);  // 0, or -2 when it cannot be made
ZQStatus ZQDeleteScaledBuffer();                       // 0

namespace vuv::graphics {

// The layout of the logical screen on the physical screen.
struct ScreenLayout {
  // The window position of logical (0, 0) is (-originX, -originY): a centred
  // picture has negative origins.
  std::int16_t originX;
  std::int16_t originY;
  std::int16_t physicalWidth;  // the screen's width; 0 until the first layout
  std::int16_t visibleHeight;  // the height the game may use
  ZQRect logicalScreen;
  std::uint32_t scale;  // 2048 = 1.0; 2048 while not scaling
  ZQRect drawnArea;     // of the scaled buffer when scaling, else of the logical screen
  std::uint8_t scaling;
  ZQRect borders[4];  // left, right, top, bottom, in window coordinates; drawn when not empty
  std::uint16_t leftImage;   // plane ids, 0xFFFF for none
  std::uint16_t rightImage;
};
const ScreenLayout& Layout();

// A client point of the main window in logical coordinates, as the window
// procedure gives it to the game.
void WindowToLogical(int clientX, int clientY, std::int16_t* x, std::int16_t* y);

// 1 when the back buffer is a 16-bit DIB section whose pixels the blitters
// may address directly.
std::uint8_t DirectPixels();

}  // namespace vuv::graphics
