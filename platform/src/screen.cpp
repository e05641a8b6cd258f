/*
 * Keeps a row-major pixel buffer and one changed flag in file-wide variables without a lock.
 * ResetScreen must size the buffer before drawing. Code that writes through ScreenPixels must then
 * call MarkScreenChanged, or PresentScreen skips the frame.
 */
#include "screen.h"

#include <algorithm>

#include "chrome_state.h"
#include "host.h"

namespace ce::detail {
namespace {

int gWidth = 0;
int gHeight = 0;
int gTaskBar = 0;
bool gTaskBarShown = true;
std::vector<std::uint16_t> gPixels;
bool gChanged = false;

constexpr std::uint16_t kTaskBarColour = 0x0010;  // the shell's dark blue
constexpr std::uint16_t kTaskBarEdge = 0x8410;

}  // namespace

void ResetScreen(const Profile& profile) {
  gWidth = profile.screenWidth;
  gHeight = profile.screenHeight;
  gTaskBar = profile.taskBarHeight();
  // May reallocate, so pointers from an earlier ScreenPixels call must not outlive a reset.
  gPixels.assign(static_cast<std::size_t>(gWidth) * gHeight, 0xFFFF);
  gTaskBarShown = true;
  // The shell's chrome (bars, boxes, the input panel) lives on this screen.
  ForgetChromeState();
  DrawTaskBar();
}

int ScreenWidth() { return gWidth; }
int ScreenHeight() { return gHeight; }
std::uint16_t* ScreenPixels() { return gPixels.data(); }

void FillScreen(const RECT& area, std::uint16_t colour) {
  // Right and bottom are exclusive: at width 240, -5 to 300 becomes 0 to 240.
  int left = std::max<int>(0, area.left), right = std::min<int>(gWidth, area.right);
  int top = std::max<int>(0, area.top), bottom = std::min<int>(gHeight, area.bottom);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    std::fill_n(gPixels.begin() + static_cast<std::ptrdiff_t>(y) * gWidth + left, right - left, colour);
  }
  gChanged = true;
}

void MarkScreenChanged(const RECT&) { gChanged = true; }

void PresentScreen() {
  if (!gChanged || gPixels.empty()) return;
  // Cleared first, so a change marked during present survives for the next call.
  gChanged = false;
  host::current().present(host::Screen{gWidth, gHeight, gPixels.data()});
}

void DrawTaskBar() {
  if (!gTaskBarShown) return;
  FillScreen(RECT{0, 0, gWidth, gTaskBar - 1}, kTaskBarColour);
  FillScreen(RECT{0, gTaskBar - 1, gWidth, gTaskBar}, kTaskBarEdge);
}

// Only flips the flag; the band's pixels stay until someone redraws them.
void ShowTaskBar(bool shown) { gTaskBarShown = shown; }
bool TaskBarShown() { return gTaskBarShown; }
RECT TaskBarArea() { return gTaskBarShown ? RECT{0, 0, gWidth, gTaskBar} : RECT{}; }

}  // namespace ce::detail
