// Drawing: device contexts, painting and stock objects.
#pragma once

#include "ce/types.h"

namespace ce {

// --- painting -------------------------------------------------------------
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;   // non-zero when the background still needs erasing
  RECT rcPaint;  // the update region's box, in client coordinates
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};

// Sends WM_ERASEBKGND when the update region asks for it, fills `paint` and
// validates the whole update region; the DC is the window's until EndPaint.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// --- stock objects ----------------------------------------------------------
constexpr int WHITE_BRUSH = 0;
HGDIOBJ GetStockObject(int object);

// --- colours ------------------------------------------------------------------
// 0x00BBGGRR. The layer's surfaces are RGB565: a colour is packed by keeping
// the top 5, 6 and 5 bits of red, green and blue.
using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;  // paints nothing
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;  // draws no outline

// --- device contexts ------------------------------------------------------------
// A window's DC draws on the device screen at the window's position, clipped
// to the parts of the window that show (never over the task bar, a menu bar
// or a window in front). What it drew is shown when it is released. A null
// window gives the whole screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);  // 1, or 0 for a DC that GetDC did not give for this window

// A memory DC draws on the bitmap selected into it; until one is, on a 1x1
// bitmap of its own.
HDC CreateCompatibleDC(HDC dc);  // dc may be null (the screen)
// Deselects what the DC holds, deleting any object whose deletion waited.
BOOL DeleteDC(HDC dc);

constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
// BITSPIXEL answers the display's depth (16 unless a test sets another);
// PLANES 1; anything else 0.
int GetDeviceCaps(HDC dc, int index);

// --- objects -----------------------------------------------------------------------
// Answers the object of the same kind that was selected before, or null when
// the object cannot go there: a bitmap goes only into a memory DC, and only
// into one at a time.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// An object still selected into a DC is deleted when it leaves the DC (its
// deselection or the DC's deletion); the call still answers 1. Stock objects
// are never deleted.
BOOL DeleteObject(HGDIOBJ object);

struct BITMAP {
  LONG bmType;        // 0
  LONG bmWidth;       // pixels
  LONG bmHeight;      // pixels, positive
  LONG bmWidthBytes;  // bytes per row: exactly width x 2 at 16 bits, x 4 at 32
  WORD bmPlanes;      // 1
  WORD bmBitsPixel;
  void* bmBits;  // a DIB section's pixels; null for a compatible bitmap
};
// For a bitmap: with a buffer of at least sizeof(BITMAP), fills it; answers
// sizeof(BITMAP) (also for a null buffer), else 0.
int GetObject(HGDIOBJ object, int size, void* buffer);

// Zeroed pixels; null when a side is not positive or memory runs out.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
  DWORD biSize;  // sizeof(BITMAPINFOHEADER)
  LONG biWidth;
  LONG biHeight;  // negative: rows top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  DWORD bmiColors[3];  // with BI_BITFIELDS: the red, green and blue masks
};

// Top-down DIB sections only, at 16 bits (BI_BITFIELDS 0xF800, 0x07E0, 0x001F)
// or 32 bits (BI_RGB, or BI_BITFIELDS 0xFF0000, 0xFF00, 0xFF). Rows have no
// padding. The pixels start zeroed; `bits` receives them. Null, with *bits
// null, for any other layout, a side of 0, or too little memory.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);

HBRUSH CreateSolidBrush(COLORREF colour);

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
// Widths 0 and 1 both draw one pixel.
HPEN CreatePen(int style, int width, COLORREF colour);

// --- drawing ------------------------------------------------------------------------
// Fills left..right-1 x top..bottom-1 with the brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// The selected pen outlines and the selected brush fills left..right-1 x
// top..bottom-1; without a pen the fill stops one pixel short of the right
// and bottom edges.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);

constexpr DWORD SRCCOPY = 0x00CC0020;
// Copies width x height from (sx, sy) of `source` to (x, y) of `dest`. The
// copy is clipped to the source and to the destination: where the source has
// no pixels the destination stays as it was. SRCCOPY is the only operation.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD operation);

}  // namespace ce
