// The layout's arithmetic: visible height, scaling, centring and borders,
// from the screen, the shell's answers and the logical screen.
#include <string>

#include <gtest/gtest.h>

#include "layout.h"

namespace {

using vuv::graphics::LayoutInputs;
using vuv::graphics::ScreenLayout;

constexpr ZQRect kNone{0, 0, 0, 0};

// The shell's answers on a screen with its menu bar: the work area below the
// task bar, and the desktop ending at the input panel while it is up.
LayoutInputs Windowed(int width, int height, bool panelUp = false) {
  int bar = height > 320 ? 52 : 26;
  LayoutInputs in{width, height, false, true, ce::RECT{0, bar, width, height}, ce::RECT{}};
  if (panelUp) {
    int top = height - bar - 80;
    in.visibleDesktop.bottom = top;
    in.panel = ce::RECT{0, top, width, height - bar};
  }
  return in;
}

LayoutInputs FullScreen(int width, int height) { return LayoutInputs{width, height, true, false, {}, {}}; }

LayoutInputs Unanswered(int width, int height) { return LayoutInputs{width, height, false, false, {}, {}}; }

struct Case {
  const char* what;
  LayoutInputs in;
  ZQRect logical;
  std::int16_t previousVisible;
  bool bufferMade;
  // Expected.
  int bufferWidth, bufferHeight;  // 0: none asked for
  std::uint8_t scaling;
  std::uint32_t scale;
  std::int16_t visible, drawnWidth, drawnHeight, originX, originY;
  ZQRect left, right, top, bottom;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  ScreenLayout previous{};
  previous.visibleHeight = c.previousVisible;
  previous.logicalScreen = c.logical;
  previous.leftImage = previous.rightImage = 0xFFFF;
  int askedWidth = 0, askedHeight = 0;
  ScreenLayout l = vuv::graphics::ComputeLayout(c.in, previous, [&](int w, int h) {
    askedWidth = w, askedHeight = h;
    // As the scaled buffer: nothing of a side below 1.
    return c.bufferMade && w > 0 && h > 0;
  });
  EXPECT_EQ(askedWidth, c.bufferWidth);
  EXPECT_EQ(askedHeight, c.bufferHeight);
  EXPECT_EQ(l.scaling, c.scaling);
  EXPECT_EQ(l.scale, c.scale);
  EXPECT_EQ(l.physicalWidth, c.in.screenWidth);
  EXPECT_EQ(l.visibleHeight, c.visible);
  EXPECT_EQ(l.drawnArea.width, c.drawnWidth);
  EXPECT_EQ(l.drawnArea.height, c.drawnHeight);
  EXPECT_EQ(l.originX, c.originX);
  EXPECT_EQ(l.originY, c.originY);
  const ZQRect* want[] = {&c.left, &c.right, &c.top, &c.bottom};
  const char* names[] = {"left", "right", "top", "bottom"};
  for (int i = 0; i < 4; ++i) {
    const ZQRect& got = l.borders[i];
    const ZQRect& w = *want[i];
    bool same = w.width == 0 ? got.width == 0 && got.height == 0
                             : got.x == w.x && got.y == w.y && got.width == w.width && got.height == w.height;
    EXPECT_TRUE(same) << names[i] << " border {" << got.x << ", " << got.y << ", " << got.width << ", " << got.height
                      << "}";
  }
}

TEST(ComputeLayout, Table) {
  const Case cases[] = {
      // 268 visible: sx 2048 and sy 2286 lie in the band, so the picture is centred 1:1.
      {"240x240 on 240x320 windowed", Windowed(240, 320), {0, 0, 240, 240}, 268, true,
       0, 0, 0, 2048, 268, 240, 240, 0, -14, kNone, kNone, {0, 0, 240, 16}, {0, 254, 240, 16}},
      // The 52-pixel bar on a tall screen: 536 visible, scaled by min(4096, 3430).
      {"240x320 on 480x640 windowed", Windowed(480, 640), {0, 0, 240, 320}, 268, true,
       404, 535, 1, 3430, 536, 401, 535, -39, 0, {0, 0, 40, 537}, {439, 0, 41, 537}, {0, 0, 480, 2},
       {0, 535, 480, 2}},
      {"160x160 scaled to 240x240", Windowed(240, 320), {0, 0, 160, 160}, 268, true,
       240, 240, 1, 3072, 268, 240, 240, 0, -14, kNone, kNone, {0, 0, 240, 16}, {0, 254, 240, 16}},
      {"no scaled buffer: 160x160 drawn 1:1", Windowed(240, 320), {0, 0, 160, 160}, 268, false,
       240, 240, 0, 2048, 268, 160, 160, -40, -54, {0, 0, 41, 269}, {199, 0, 42, 269}, {0, 0, 240, 56},
       {0, 214, 240, 56}},
      {"panel up: the desktop ends at its top", Windowed(240, 320, true), {0, 0, 240, 268}, 268, true,
       168, 187, 1, 1436, 188, 168, 187, -36, 0, {0, 0, 37, 189}, {203, 0, 38, 189}, {0, 0, 240, 2},
       {0, 187, 240, 2}},
      {"no answer from the panel: less two bars", Unanswered(240, 320), {0, 0, 240, 268}, 268, true,
       0, 0, 0, 2048, 268, 240, 268, 0, 0, kNone, kNone, kNone, kNone},
      {"full screen: sy 2730 scales at 2048", FullScreen(240, 320), {0, 0, 240, 240}, 268, true,
       240, 240, 1, 2048, 320, 240, 240, 0, -40, kNone, kNone, {0, 0, 240, 42}, {0, 280, 240, 42}},
      // After full screen the side borders start below the menu bar.
      {"border top after a full visible height", Windowed(240, 320), {0, 0, 200, 268}, 320, true,
       0, 0, 0, 2048, 268, 200, 268, -20, 0, {0, 26, 21, 269}, {219, 26, 22, 269}, kNone, kNone},
      {"logical screen unset: the visible screen", Windowed(240, 320), {0, 0, 0, 0}, 268, true,
       0, 0, 0, 2048, 268, 240, 268, 0, 0, kNone, kNone, kNone, kNone},
      // The band's edges, on a full screen so that the visible height is exact.
      {"sx 2039 scales", FullScreen(2039, 2048), {0, 0, 2048, 2048}, 268, true,
       2040, 2039, 1, 2039, 2048, 2039, 2039, 0, -4, kNone, kNone, {0, 0, 2039, 6}, {0, 2043, 2039, 6}},
      {"sx 2040 is 1:1, cut at the right", FullScreen(255, 256), {0, 0, 256, 256}, 268, true,
       0, 0, 0, 2048, 256, 256, 256, 0, 0, kNone, kNone, kNone, kNone},
      {"sx 2457 is 1:1, centred", FullScreen(2457, 2048), {0, 0, 2048, 2048}, 268, true,
       0, 0, 0, 2048, 2048, 2048, 2048, -204, 0, {0, 0, 205, 2049}, {2251, 0, 206, 2049}, kNone, kNone},
      {"sx 2458 scales at min(2458, 2048)", FullScreen(2458, 2048), {0, 0, 2048, 2048}, 268, true,
       2048, 2048, 1, 2048, 2048, 2048, 2048, -205, 0, {0, 0, 206, 2049}, {2252, 0, 207, 2049}, kNone, kNone},
      // Sides of 0: no division by zero.
      {"no visible height: scale 0, drawn 1:1", [] {
         LayoutInputs in = Windowed(240, 320);
         in.visibleDesktop.bottom = 26;
         in.panel.top = 26;
         return in;
       }(), {0, 0, 240, 240}, 268, true,
       0, 0, 0, 2048, 0, 240, 240, 0, 0, kNone, kNone, kNone, kNone},
      {"logical height 0", Windowed(240, 320), {0, 0, 240, 0}, 268, true,
       0, 0, 0, 2048, 268, 240, 0, 0, -134, kNone, kNone, {0, 0, 240, 136}, {0, 134, 240, 136}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
