// The GDI's objects (bitmaps, brushes, pens) and its surfaces: what a DC
// draws on. Everything here belongs to the window's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/gdi.h"

namespace ce::detail {

// Pixels a DC draws on: RGB565 (16 bits), 0x00RRGGBB (32 bits) or
// monochrome (1 bit, one byte of 0 or 1 per pixel), rows of exactly `width`
// pixels.
struct Surface {
  int width = 0;
  int height = 0;
  int bitsPixel = 16;
  std::uint16_t* pixels16 = nullptr;
  std::uint32_t* pixels32 = nullptr;
  std::uint8_t* pixels1 = nullptr;

  bool empty() const { return width <= 0 || height <= 0 || (!pixels16 && !pixels32 && !pixels1); }
};

struct GdiBitmap {
  int width = 0;
  int height = 0;
  int bitsPixel = 16;
  bool dibSection = false;  // its pixels are handed out
  std::vector<std::uint16_t> pixels16;
  std::vector<std::uint32_t> pixels32;
  std::vector<std::uint8_t> pixels1;  // a monochrome bitmap (LoadBitmap of a 1-bit DIB)

  Surface surface();
};

struct GdiObject {
  enum class Kind { Bitmap, Brush, Pen, Font };
  Kind kind = Kind::Brush;
  bool stock = false;
  bool deletePending = false;  // DeleteObject came while it was selected
  int selections = 0;          // DCs holding it (a bitmap: at most one)
  // Brushes and pens: null ones paint nothing.
  bool null = false;
  COLORREF colour = 0;
  int penWidth = 1;
  GdiBitmap bitmap;
  LOGFONT font{};  // a font's description, as made
};

GdiObject* FindObject(HGDIOBJ handle);
// What GetStockObject answers: WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH,
// WHITE_PEN, BLACK_PEN or NULL_PEN; null for any other index.
HGDIOBJ StockObject(int index);
// The 1x1 bitmap a memory DC holds before any other.
HGDIOBJ DefaultBitmap();
// The font every DC holds before any other.
HGDIOBJ DefaultFont();
// Called when a DC lets go of `handle`: the object goes if its deletion waited.
void ReleaseSelection(HGDIOBJ handle);

// RGB565 and 0x00RRGGBB forms of a colour reference.
std::uint16_t Pack565(COLORREF colour);
std::uint32_t PackXRGB(COLORREF colour);

// A monochrome bitmap of `width` x `height` taking ownership of `bits` (0 or
// 1 per pixel, top row first); null when the size is not positive or too
// large.
HBITMAP NewMonochromeBitmap(int width, int height, std::vector<std::uint8_t> bits);
// A 16-bit compatible bitmap taking ownership of `pixels` (RGB565, top row
// first), as LoadBitmap makes of a colour DIB; null as above.
HBITMAP NewColourBitmap(int width, int height, std::vector<std::uint16_t> pixels);

// Test knobs (ce/testing_gdi.h).
int DisplayDepth();
void ForgetGdiObjects();

}  // namespace ce::detail
