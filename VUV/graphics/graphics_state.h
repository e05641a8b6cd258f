// The graphics layer's process-global state: one record, so that tests can
// reset it.
#pragma once

#include <cstdint>

#include "ce/gdi.h"
#include "vuv/graphics/plane.h"
#include "vuv/graphics/screen.h"

namespace vuv::graphics {

struct GraphicsState {
  ZQPlane windowPlane{};
  ZQPlane backBuffer{};
  ZQPlane scaledBuffer{};
  ZQPlane* drawingPlane = nullptr;
  ce::HDC drawDC = nullptr;
  ce::HDC scaledDC = nullptr;
  ce::HDC leftImageDC = nullptr;
  ce::HDC rightImageDC = nullptr;
  ce::HDC paintDC = nullptr;
  std::uint8_t directPixels = 0;
  std::int16_t graphicsMode = -1;
  ScreenLayout layout = InitialLayout();

  static ScreenLayout InitialLayout();
};

GraphicsState& State();
// As at the program's start.
void ResetState();

// The main window, from the window plane.
ce::HWND MainWindow();

// The DC for drawing on the main window: the paint DC while one is set,
// else the window's own, released when this goes.
class WindowDC {
 public:
  WindowDC();
  ~WindowDC();
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;

  ce::HDC get() const { return dc_; }

 private:
  ce::HDC dc_ = nullptr;
  bool taken_ = false;
};

// The pixels of a bitmap that has them (a DIB section), else none.
void* BitmapPixels(ce::HGDIOBJ bitmap);

}  // namespace vuv::graphics
