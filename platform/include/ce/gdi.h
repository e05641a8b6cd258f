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
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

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

// A DC's text colour (black at first) and background colour (white at
// first); each answers the colour it replaces, CLR_INVALID for no DC. A copy
// from a monochrome bitmap paints its 0 bits in the text colour and its 1
// bits in the background colour of the destination DC.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);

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
  LONG bmWidthBytes;  // bytes per row: exactly width x 2 at 16 bits, x 4 at 32; whole words at 1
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

// BITMAP `name` of the module: a 1-bit bitmap becomes a monochrome bitmap
// (each colour-table entry nearer white than black gives 1), any other a
// 16-bit bitmap of the display's format. Null when it is missing or
// malformed.
HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name);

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
// One-pixel lines in the selected pen's colour (pens of every width draw one
// pixel) from each point to the next; the last point is not painted. A null
// pen draws nothing. False for no DC, no points or fewer than 2.
BOOL Polyline(HDC dc, const POINT* points, int count);

constexpr DWORD SRCCOPY = 0x00CC0020;
// Copies width x height from (sx, sy) of `source` to (x, y) of `dest`. The
// copy is clipped to the source and to the destination: where the source has
// no pixels the destination stays as it was. SRCCOPY is the only operation.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD operation);

// --- fonts and text ------------------------------------------------------------------
constexpr int LF_FACESIZE = 32;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

struct LOGFONT {
  LONG lfHeight;  // > 0: the cell height (ascent + descent); < 0: the em height; 0: the default 14
  LONG lfWidth;   // not used: glyphs keep their own proportions
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;  // 600 and above is bold; 0 the default weight
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];  // any face: the device has one family
};

// Fonts are drawn from one sans-serif family in regular, bold, italic and
// bold italic, anti-aliased. A DC starts with a 14-pixel regular font.
// Null for a null description.
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCWSTR face);

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;  // the first mode: text boxes are filled with the background colour
// Answers the mode it replaces, 0 for no DC or another mode.
int SetBkMode(HDC dc, int mode);

// The size of `count` characters in the DC's font: the sum of their advances
// (and any ink past the last one) by the font's cell height.
BOOL GetTextExtentPoint(HDC dc, LPCWSTR text, int count, SIZE* size);
// As GetTextExtentPoint; `fit` (when not null) receives how many leading
// characters fit in `maxExtent` pixels, and `dx` (when not null, `count`
// entries) the extent after each character.
BOOL GetTextExtentExPoint(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size);

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;  // single lines only
constexpr UINT DT_BOTTOM = 0x0008;   // single lines only
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// Draws `count` characters (-1: up to the terminating zero) in `rect` in
// the DC's text colour: lines break at line feeds (unless DT_SINGLELINE)
// and, with DT_WORDBREAK, after the last word that fits the width; each
// line is placed left, centred at (left + right - width) / 2, or right.
// Drawing is clipped to `rect` unless DT_NOCLIP. Without DT_NOPREFIX an "&"
// is dropped ("&&" draws one). DT_CALCRECT draws nothing and sets `rect`'s
// right and bottom to the text's extent. Answers the text's height, 0 on
// failure.
int DrawText(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);

constexpr UINT ETO_OPAQUE = 0x0002;   // fill `rect` with the background colour first
constexpr UINT ETO_CLIPPED = 0x0004;  // draw only inside `rect`
// `count` characters with their cell's top left at (x, y); `dx` (when not
// null) gives each character's advance.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx);

}  // namespace ce
