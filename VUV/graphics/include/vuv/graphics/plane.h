// The plane record: one per off-screen image (the back buffer and the scaled
// buffer included), and the window plane that carries the main window.
#pragma once

#include <cstdint>

#include "ce/types.h"

struct ZQPlane {
  std::uint8_t active;              // 1 while the plane holds bitmaps
  std::int16_t width;               // pixels
  std::int16_t height;              // pixels
  std::uint16_t rowLength;          // a pixel row in 16-bit words
  std::uint16_t transparentIndex;   // the colour index a plane resource made transparent; else 0
  ce::HGDIOBJ image;                // the pixels' bitmap; for the window plane, the main window (an HWND)
  ce::HGDIOBJ mask;                 // the mask's bitmap, same size, or none
  std::uint32_t windowFlag;         // 1 for the window plane; kept when the bitmaps are freed
};
