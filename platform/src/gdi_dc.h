// Device contexts: windows' DCs over the device screen, and memory DCs over
// selected bitmaps. Everything here belongs to the window's thread.
#pragma once

#include <vector>

#include "ce/gdi.h"
#include "gdi_objects.h"

namespace ce::detail {

// Where a DC's drawing lands: its surface, the surface position of the DC's
// (0, 0), the surface rectangle the DC covers (what a copy from it may read)
// and the surface rectangles it may draw on.
struct DrawTarget {
  Surface surface;
  int originX = 0;
  int originY = 0;
  RECT area{};
  std::vector<RECT> clip;
  bool screen = false;  // the device screen: changes must be shown
  // The DC's colours: what a monochrome source's 0 and 1 bits become in a
  // copy to this DC, and, in a copy from it to a monochrome bitmap, the
  // colour that becomes 1.
  COLORREF textColour = 0;
  COLORREF backgroundColour = 0xFFFFFF;
  HGDIOBJ font = nullptr;  // the selected font
  int bkMode = OPAQUE;
};

// False for a handle that is no DC.
bool TargetOf(HDC dc, DrawTarget* target);
HGDIOBJ SelectedBrush(HDC dc);
HGDIOBJ SelectedPen(HDC dc);

// The DC of a window (GetDC, and BeginPaint's), and its release, which shows
// what was drawn.
HDC OpenWindowDC(HWND window);
bool CloseWindowDC(HWND window, HDC dc);

// The device starts again: every DC and object is forgotten.
void ForgetGdiState();

}  // namespace ce::detail
