// The layout of the logical screen on the physical one, and the conversion
// of window points to logical points.
#include "layout.h"

#include <algorithm>

#include "ce/shell.h"
#include "ce/user.h"
#include "graphics_state.h"
#include "vuv/app.h"

namespace vuv::graphics {
namespace {

constexpr int kOne = 2048;  // the scale's 1.0
// Within this band on both axes the picture is drawn 1:1: up to 0.4 percent
// too large is cut at the right or bottom, smaller is centred.
constexpr int kUnscaledLow = 2040;
constexpr int kUnscaledHigh = 2457;

std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

bool Unscaled(int s) { return s >= kUnscaledLow && s <= kUnscaledHigh; }

int VisibleHeight(const LayoutInputs& in, int menuBar) {
  if (in.fullScreen) return in.screenHeight;
  if (!in.panelAnswered) return in.screenHeight - 2 * menuBar;
  int height = in.visibleDesktop.bottom - in.visibleDesktop.top;
  // With the panel up the desktop ends at its top and already leaves out the
  // menu bar; with it down the menu bar is still to be taken off.
  return in.visibleDesktop.bottom == in.panel.top ? height : height - menuBar;
}

LayoutInputs GatherInputs() {
  LayoutInputs in;
  in.screenWidth = ce::GetSystemMetrics(ce::SM_CXSCREEN);
  in.screenHeight = ce::GetSystemMetrics(ce::SM_CYSCREEN);
  in.fullScreen = ZQIsFullScreenApplied() != 0;
  if (!in.fullScreen) {
    ce::SIPINFO info{};
    info.cbSize = sizeof(info);
    if (ce::SHSipInfo(ce::SPI_GETSIPINFO, 0, &info, 0)) {
      in.panelAnswered = true;
      in.visibleDesktop = info.rcVisibleDesktop;
      in.panel = info.rcSipRect;
    }
  }
  return in;
}

struct LayoutPlan {
  ScreenLayout layout;
  int borderTop = 0;  // where the left and right borders start
  int bufferWidth = 0;
  int bufferHeight = 0;
};

// Everything up to the scaled buffer.
LayoutPlan PlanLayout(const LayoutInputs& in, const ScreenLayout& previous, int menuBar) {
  LayoutPlan plan;
  ScreenLayout& l = plan.layout;
  l = previous;
  l.originX = l.originY = 0;
  plan.borderTop = previous.visibleHeight >= in.screenHeight ? menuBar : 0;
  int visible = VisibleHeight(in, menuBar);
  for (ZQRect& border : l.borders) border.width = border.height = 0;
  l.physicalWidth = I16(in.screenWidth);
  l.visibleHeight = I16(visible);
  if (l.logicalScreen.width == 0) l.logicalScreen = ZQRect{0, 0, l.physicalWidth, l.visibleHeight};
  l.drawnArea = l.logicalScreen;
  l.scaling = 0;
  l.scale = kOne;

  int lw = l.logicalScreen.width, lh = l.logicalScreen.height;
  // A logical side of 0 (a screen with no visible height) has no scale.
  if ((lw == l.physicalWidth && lh == l.visibleHeight) || lw <= 0 || lh <= 0) return plan;
  int sx = l.physicalWidth * kOne / lw, sy = l.visibleHeight * kOne / lh;
  if (Unscaled(sx) && Unscaled(sy)) return plan;
  int scale = std::min(sx, sy);
  l.scaling = 1;
  l.scale = static_cast<std::uint32_t>(scale);
  l.drawnArea = ZQRect{0, 0, I16(lw * scale / kOne), I16(lh * scale / kOne)};
  plan.bufferWidth = (l.drawnArea.width + 3) & ~3;
  plan.bufferHeight = l.drawnArea.height;
  return plan;
}

// Without a scaled buffer the logical screen is drawn 1:1.
void StopScaling(ScreenLayout& l) {
  l.drawnArea = l.logicalScreen;
  l.scaling = 0;
  l.scale = kOne;
}

// Centring and the four borders.
void PlaceOnScreen(ScreenLayout& l, int top) {
  const ZQRect& r = l.scaling ? l.drawnArea : l.logicalScreen;
  int width = l.physicalWidth, visible = l.visibleHeight;
  if (r.width < width) {
    int ox = (r.width - width) / 2;
    l.originX = I16(ox);
    l.borders[0] = ZQRect{0, I16(top), I16(1 - ox), I16(visible + 1)};
    l.borders[1] = ZQRect{I16(r.width - 1 - ox), I16(top), I16(2 - ox), I16(visible + 1)};
  }
  if (r.height < visible) {
    int oy = (r.height - visible) / 2;
    l.originY = I16(oy);
    l.borders[2] = ZQRect{0, 0, I16(width), I16(2 - oy)};
    l.borders[3] = ZQRect{0, I16(r.height - oy), I16(width), I16(2 - oy)};
  }
}

}  // namespace

int MenuBarHeight(bool fullScreen, int screenHeight) {
  if (fullScreen) return 0;
  return screenHeight > 320 ? 52 : 26;
}

ScreenLayout ComputeLayout(const LayoutInputs& in, const ScreenLayout& previous,
                           const std::function<bool(int, int)>& makeScaledBuffer) {
  LayoutPlan plan = PlanLayout(in, previous, MenuBarHeight(in.fullScreen, in.screenHeight));
  if (plan.layout.scaling && !makeScaledBuffer(plan.bufferWidth, plan.bufferHeight)) StopScaling(plan.layout);
  PlaceOnScreen(plan.layout, plan.borderTop);
  return plan.layout;
}

void WindowToLogical(int cx, int cy, std::int16_t* x, std::int16_t* y) {
  const ScreenLayout& l = Layout();
  auto scale = static_cast<std::int32_t>(l.scale);
  if (l.scaling && scale > 0) {
    *x = I16((cx + l.originX) * kOne / scale);
    *y = I16((cy + l.originY) * kOne / scale);
  } else {
    *x = I16(cx + l.originX);
    *y = I16(cy + l.originY);
  }
}

}  // namespace vuv::graphics

ZQStatus ZQLayoutScreen(std::uint8_t onlyIfUnset) {
  vuv::graphics::GraphicsState& g = vuv::graphics::State();
  vuv::graphics::WindowDC window;
  if (onlyIfUnset && g.layout.physicalWidth != 0) return vuv::status::kOk;
  g.layout = vuv::graphics::ComputeLayout(vuv::graphics::GatherInputs(), g.layout, [](int width, int height) {
    return ZQCreateScaledBuffer(width, height) == vuv::status::kOk;
  });
  return vuv::status::kOk;
}
