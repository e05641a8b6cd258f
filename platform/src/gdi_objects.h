// The GDI's objects (bitmaps, brushes, pens) and its surfaces: what a DC
// draws on. Everything here belongs to the window's thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/gdi.h"

namespace ce::detail {

// Pixels a DC draws on: RGB565 (16 bits) or 0x00RRGGBB (32 bits), rows of
// exactly `width` pixels.
struct Surface {
  int width = 0;
  int height = 0;
  int bitsPixel = 16;
  std::uint16_t* pixels16 = nullptr;
  std::uint32_t* pixels32 = nullptr;

  bool empty() const { return width <= 0 || height <= 0 || (!pixels16 && !pixels32); }
};

struct GdiBitmap {
  int width = 0;
  int height = 0;
  int bitsPixel = 16;
  bool dibSection = false;  // its pixels are handed out
  std::vector<std::uint16_t> pixels16;
  std::vector<std::uint32_t> pixels32;

  Surface surface();
};

struct GdiObject {
  enum class Kind { Bitmap, Brush, Pen };
  Kind kind = Kind::Brush;
  bool stock = false;
  bool deletePending = false;  // DeleteObject came while it was selected
  int selections = 0;          // DCs holding it (a bitmap: at most one)
  // Brushes and pens: null ones paint nothing.
  bool null = false;
  COLORREF colour = 0;
  int penWidth = 1;
  GdiBitmap bitmap;
};

GdiObject* FindObject(HGDIOBJ handle);
// What GetStockObject answers: WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH,
// WHITE_PEN, BLACK_PEN or NULL_PEN; null for any other index.
HGDIOBJ StockObject(int index);
// The 1x1 bitmap a memory DC holds before any other.
HGDIOBJ DefaultBitmap();
// Called when a DC lets go of `handle`: the object goes if its deletion waited.
void ReleaseSelection(HGDIOBJ handle);

// RGB565 and 0x00RRGGBB forms of a colour reference.
std::uint16_t Pack565(COLORREF colour);
std::uint32_t PackXRGB(COLORREF colour);

// Test knobs (ce/testing_gdi.h).
int DisplayDepth();
void ForgetGdiObjects();

}  // namespace ce::detail
