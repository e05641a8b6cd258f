// The software pixel work on 16-bit RGB565 planes: blending and adding a
// colour into a pixel, the blob blitter, rectangle and gradient fills,
// single pixels and lines, and the variants for 2- and 8-bit planes.
// Everything draws into the drawing plane unless it is given pixels.
#pragma once

#include <cstdint>

#include "vuv/rect.h"
#include "vuv/status.h"

struct ZQBlob;

// Draw flags, as in the blob id word.
constexpr std::uint16_t ZQDRAW_VFLIP = 0x0800;
constexpr std::uint16_t ZQDRAW_HFLIP = 0x1000;
constexpr std::uint16_t ZQDRAW_ADDITIVE = 0x4000;

// Per channel, d + floor((s - d) x alpha / 256); alpha 0..256, 256 giving
// the colour.
void ZQBlendPixel565(std::uint16_t* pixel, std::uint16_t colour, std::uint16_t alpha);
// Per channel, min(d + s x alpha / 256, 31 for red and blue, 63 for green),
// the division truncating.
void ZQAddPixel565(std::uint16_t* pixel, std::uint16_t colour, std::uint16_t alpha);

// Draws the blob's opaque pixels with the source window {sx, sy, w, h}
// (the whole blob when none) at (x, y) of `pixels` (rows of `rowLength`
// pixels): destination (x + c, y + i) shows source row sy + i and column
// sx + c, each counted from the far side with a vertical or horizontal flip.
// Additive pixels are added, others replace at alpha 256 and blend below it;
// each drawn pixel's mask word (when a mask is given) becomes 0. The caller
// has clipped: the window lies in the blob and the destination in the
// plane. -1 without pixels, else 0.
ZQStatus ZQDrawBlobCore(std::uint16_t* pixels, std::uint16_t* mask, std::uint16_t rowLength, const ZQBlob* blob,
                        std::int16_t x, std::int16_t y, const ZQRect* window, std::int16_t flags, std::uint16_t alpha);

// Fills x1 <= x < x2, y1 <= y < y2 of the drawing plane with the colour:
// added (ZQDRAW_ADDITIVE), replacing at alpha 256, or blended. Nothing when
// x2 <= x1 or y2 <= y1; the part outside the plane is left out.
void ZQLLFill16BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t colour,
                   std::uint16_t flags, std::uint16_t alpha);
// A vertical gradient over the same rectangle: row y1 + t of n = y2 - y1
// rows has, per 8-bit channel, top + t x (bottom - top) / n, so the last row
// stops one step short of the bottom colour. Written as by the fill.
void ZQGradientFill16BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t topColour,
                         std::uint16_t bottomColour, std::uint16_t flags, std::uint16_t alpha);

struct ZQPixelPlot {
  std::int16_t x;
  std::int16_t y;
  std::uint16_t colour;
};
// Sets pixels of the drawing plane at the screen's depth (at 8 bits the
// colour's low byte, at 2 bits its low two bits); points outside the plane
// are left out.
void ZQPlotPixel(std::int16_t x, std::int16_t y, std::uint16_t colour);
void ZQPlotPixels(const ZQPixelPlot* points, std::int16_t count);
// The same two plots under the names older callers use.
void ZQSetPixel(std::int16_t x, std::int16_t y, std::uint16_t colour);
void ZQSetPixels(const ZQPixelPlot* points, std::int16_t count);

// A one-pixel line through GDI in the colour widened to 8 bits per channel;
// the end point is not painted. 0, or -1 without a draw DC.
ZQStatus ZQDrawLineRGB565(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t colour);

// --- planes of other depths (no game draws through these) --------------------------
// An 8-bit plane holds one byte per pixel, a 2-bit plane eight pixels per
// 16-bit word with pixel x in bits 14 - 2 (x mod 8) and up; rows are the
// plane's row length in 16-bit words. Values 0 and 3 clear and set both
// bits, 1 and 2 write themselves. Pixels outside the plane are left out.
void ZQLLFill8BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t value);
void ZQLLFill2BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t value);
// Horizontal (y1 = y2) or vertical (x1 = x2) lines, both end points painted.
void ZQDrawLine8BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t value);
void ZQDrawLine2BPP(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint8_t value);
// Every row of the drawing plane's image set to the byte; to the 16-bit
// value (of the mask instead with `mask`).
void ZQClearPlane(std::uint8_t value);
void ZQClearPlaneBitmap(std::uint16_t value, std::uint8_t mask);
// Every 2-bit pixel of the drawing plane's image set to value & 3.
void ZQClearPlane2BPP(std::uint8_t value);
