// Bitmaps behind planes: DIB sections, plane bitmaps and the back buffer.
#include <memory>

#include "graphics_state.h"

// Makes a top-down bitmap whose pixels can be addressed directly, in the depth of `dc`. A depth
// other than 16 or 32 returns null, as does a failed creation, and the callers then try a
// compatible bitmap. The caller owns the result.
ce::HBITMAP ZQCreateDIBSection(ce::HDC dc, int width, int height, void** pixels) {
  if (pixels) *pixels = nullptr;
  int depth = ce::GetDeviceCaps(dc, ce::BITSPIXEL) * ce::GetDeviceCaps(dc, ce::PLANES);
  auto header = std::make_unique<ce::BITMAPINFO>();
  ce::BITMAPINFOHEADER& h = header->bmiHeader;
  h.biSize = sizeof(ce::BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = -height;  // top-down rows
  h.biPlanes = 1;
  h.biBitCount = static_cast<ce::WORD>(depth);
  h.biCompression = ce::BI_BITFIELDS;
  ce::DWORD* masks = header->bmiColors;
  if (depth == 16) {
    // Red has the top five bits, green the middle six and blue the low five, the layout
    // ZQTintCopy16BPP unpacks by hand.
    masks[0] = 0xF800, masks[1] = 0x07E0, masks[2] = 0x001F;
  } else if (depth == 32) {
    masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  } else {
    return nullptr;
  }
  ce::HDC temporary = ce::CreateCompatibleDC(dc);
  void* bits = nullptr;
  ce::HBITMAP bitmap = ce::CreateDIBSection(temporary, header.get(), ce::DIB_RGB_COLORS, &bits, nullptr, 0);
  if (temporary) ce::DeleteDC(temporary);
  if (pixels) *pixels = bitmap ? bits : nullptr;
  return bitmap;
}

// Writes `slot` only on success and does not free what it held, so the slot must be empty before
// the call.
ZQStatus ZQCreatePlaneBitmap(ce::HGDIOBJ* slot, int width, int height) {
  vuv::graphics::WindowDC window;
  ce::HBITMAP bitmap = ZQCreateDIBSection(window.get(), width, height, nullptr);
  // A compatible bitmap gives no pixel address, so a caller that writes pixels must still check
  // for one.
  if (!bitmap) bitmap = ce::CreateCompatibleBitmap(window.get(), width, height);
  if (!bitmap) return vuv::status::kNoRoom;
  *slot = bitmap;
  return vuv::status::kOk;
}

// An empty slot is accepted, and clearing it makes a second call harmless.
void ZQDeletePlaneBitmap(ce::HGDIOBJ* slot) {
  if (*slot) ce::DeleteObject(*slot);
  *slot = nullptr;
}

ZQStatus ZQCreateBackBuffer(std::uint16_t width, std::uint16_t height) {
  vuv::graphics::GraphicsState& g = vuv::graphics::State();
  // A second call replaces the first back buffer instead of losing it.
  ZQDeleteBackBuffer();
  ce::HGDIOBJ image = nullptr;
  {
    vuv::graphics::WindowDC window;
    image = ZQCreateDIBSection(window.get(), width, height, nullptr);
    if (!image) image = ce::CreateCompatibleBitmap(window.get(), width, height);
  }
  // Without a bitmap the game cannot draw: say so, so that its start fails.
  if (!image) return vuv::status::kNoRoom;
  ZQPlane& b = g.backBuffer;
  b.image = image;
  b.active = 1;
  b.width = static_cast<std::int16_t>(width);
  b.height = static_cast<std::int16_t>(height);
  b.windowFlag = 0;
  ce::BITMAP info{};
  ce::GetObject(image, sizeof(info), &info);
  // `info` starts zeroed, and a compatible bitmap reports no `bmBits`, so the flag is 1 only for
  // an addressable 16-bit bitmap. A 32-bit section gives 0.
  g.directPixels = info.bmBitsPixel == 16 && info.bmBits ? 1 : 0;
  b.rowLength = static_cast<std::uint16_t>(info.bmWidth);
  ZQDrawToBackBuffer();
  return vuv::status::kOk;
}

// The flag described the deleted bitmap, so it goes too. Width, height and row length keep their
// old values.
void ZQDeleteBackBuffer() {
  vuv::graphics::GraphicsState& g = vuv::graphics::State();
  ZQDeletePlaneBitmap(&g.backBuffer.image);
  g.backBuffer.active = 0;
  g.directPixels = 0;
}
