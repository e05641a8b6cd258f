// The graphics layer's state, its start and stop, and the logical screen.
#include "graphics_state.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/planes.h"
#include "vuv/mapped_resource.h"
#include "vuv/system.h"

namespace vuv::graphics {
namespace {

constexpr std::uint16_t kNoImage = 0xFFFF;
constexpr std::int16_t kPalmSide = 160;

// Clearing the handle makes a second stop harmless.
void DeleteDC(ce::HDC& dc) {
  if (dc) ce::DeleteDC(dc);
  dc = nullptr;
}

}  // namespace

ScreenLayout GraphicsState::InitialLayout() {
  ScreenLayout l{};
  l.visibleHeight = 268;
  l.logicalScreen = ZQRect{0, 0, 240, 268};
  l.drawnArea = l.logicalScreen;
  l.scale = 2048;
  l.leftImage = l.rightImage = kNoImage;
  return l;
}

GraphicsState& State() {
  static GraphicsState state;
  return state;
}

void ResetState() {
  State() = GraphicsState{};
  vuv::SetCurrentGraphicsMode(0xFFFF);  // none
}

// Null until ZQStartGraphicsLayer stores the window's handle in the window plane.
ce::HWND MainWindow() { return static_cast<ce::HWND>(State().windowPlane.image); }

// While a paint DC is set it is borrowed; otherwise one is taken from the window. taken_ records
// which, since only a DC from GetDC may go to ReleaseDC.
WindowDC::WindowDC() {
  if (ce::HDC paint = State().paintDC) {
    dc_ = paint;
  } else {
    dc_ = ce::GetDC(MainWindow());
    taken_ = dc_ != nullptr;
  }
}

WindowDC::~WindowDC() {
  if (taken_) ce::ReleaseDC(MainWindow(), dc_);
}

// Only a DIB section has a bmBits pointer; other bitmaps give null, as does a failed GetObject.
void* BitmapPixels(ce::HGDIOBJ bitmap) {
  ce::BITMAP info{};
  if (!bitmap || !ce::GetObject(bitmap, sizeof(info), &info)) return nullptr;
  return info.bmBits;
}

const ScreenLayout& Layout() { return State().layout; }
std::uint8_t DirectPixels() { return State().directPixels; }

}  // namespace vuv::graphics

using vuv::graphics::State;

ZQStatus ZQStartGraphicsLayer() {
  vuv::graphics::GraphicsState& g = State();
  ZQAllocPlaneTable();
  g.windowPlane = ZQPlane{};
  g.backBuffer = ZQPlane{};
  g.scaledBuffer = ZQPlane{};
  g.graphicsMode = -1;
  // Must come before the WindowDC below, which finds the window through this field.
  g.windowPlane.image = ZQGetMainWindow();
  g.windowPlane.windowFlag = 1;
  {
    // The block returns the window's DC as soon as the four memory DCs exist; those stay in the
    // state until ZQStopGraphicsLayer.
    vuv::graphics::WindowDC window;
    for (ce::HDC* dc : {&g.drawDC, &g.scaledDC, &g.leftImageDC, &g.rightImageDC}) {
      *dc = ce::CreateCompatibleDC(window.get());
    }
  }
  if (ZQStatus status = ZQStartGraphicsBlob(); status < 0) return status;
  ZQLayoutScreen(0);
  return vuv::status::kOk;
}

ZQStatus ZQStopGraphicsLayer() {
  vuv::graphics::GraphicsState& g = State();
  ZQStopGraphicsBlob();
  ZQFreePlaneTable();
  ZQDeleteBackBuffer();
  ZQDeleteScaledBuffer();
  for (ce::HDC* dc : {&g.drawDC, &g.scaledDC, &g.leftImageDC, &g.rightImageDC}) vuv::graphics::DeleteDC(*dc);
  // The plane table and both buffers are gone by now, so no pointer to one of their planes may
  // remain.
  g.drawingPlane = nullptr;
  return vuv::status::kOk;
}

// The mode is checked before anything is stored, so a refused call leaves the current layout as it
// was.
ZQStatus ZQSetLogicalScreen(std::uint16_t depth, std::int16_t width, std::int16_t height) {
  // A side of 0 would divide by zero in the layout.
  if (width < 1 || height < 1 || !ZQScreenSupportsMode(depth, width, height)) return vuv::status::kNoScreenMode;
  State().layout.logicalScreen = ZQRect{0, 0, width, height};
  ZQLayoutScreen(0);
  return vuv::status::kOk;
}

ZQStatus ZQSetPalmScreen(std::uint16_t depth) {
  return ZQSetLogicalScreen(depth, vuv::graphics::kPalmSide, vuv::graphics::kPalmSide);
}

ZQStatus ZQEndLogicalScreen() { return vuv::status::kOk; }

// Only the depth is compared with the display's bits per pixel; the size is ignored, so sides
// below 1 are refused by ZQSetLogicalScreen itself.
int ZQScreenSupportsMode(std::uint16_t depth, std::int16_t, std::int16_t) {
  vuv::graphics::WindowDC window;
  int bits = ce::GetDeviceCaps(window.get(), ce::BITSPIXEL);
  return bits == depth ? 1 : 0;
}

std::int16_t ZQGetScreenWidth() { return State().layout.logicalScreen.width; }
std::int16_t ZQGetScreenHeight() { return State().layout.logicalScreen.height; }
// Fixed, whatever the display reports. ZQCreatePlane relies on it for row lengths, which thus
// equal the plane's width.
std::uint16_t ZQGetScreenDepth() { return 16; }
