// The screen surface on the headless device, through the whole program:
// layout, flush (1:1 and scaled), borders, fills, the drawing plane, and the
// DCs and bitmaps the layer leaves behind.
#include <vector>

#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "ce/user.h"
#include "graphics_state.h"
#include "plane_table.h"
#include "screen_game.h"
#include "vuv/graphics/colour.h"
#include "vuv/graphics/screen.h"

namespace {

using screengame::TheGame;
using vuv::graphics::Layout;

constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kBlack = 0x0000;
constexpr std::uint16_t kMaroon = 0x8000;      // id 226, (0x80, 0, 0)
// Pixels are 5-6-5 bits: red 0x80 keeps its top five bits, 16, and 16 << 11 is 0x8000; green 51
// keeps its top six, 12, and 12 << 5 is 0x0180.
constexpr std::uint16_t kBorderGreen = 0x0180;  // id 214, (0, 51, 0)

// The width is that of the device's screen, 240 or 480 here, not of the logical screen; a wrong
// one reads from another row. Coordinates are not checked.
std::uint16_t Pixel(const std::vector<std::uint16_t>& screen, int width, int x, int y) {
  return screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

bool SameRect(const ZQRect& a, const ZQRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Compares the layout field by field, so a test can show that a call left it alone.
bool SameLayout(const vuv::graphics::ScreenLayout& a, const vuv::graphics::ScreenLayout& b) {
  bool borders = true;
  for (int i = 0; i < 4; ++i) borders = borders && SameRect(a.borders[i], b.borders[i]);
  return borders && a.originX == b.originX && a.originY == b.originY && a.physicalWidth == b.physicalWidth &&
         a.visibleHeight == b.visibleHeight && SameRect(a.logicalScreen, b.logicalScreen) && a.scale == b.scale &&
         SameRect(a.drawnArea, b.drawnArea) && a.scaling == b.scaling;
}

// A plane of the table with a bitmap of its own, filled with `colour`.
ZQPlane* MakePlane(int index, int width, int height, std::uint8_t colour) {
  // The table must exist already, so this is called from a hook; at() throws for an index past its
  // end. The caller deletes the bitmap again in onStop, or ExpectNothingLeft finds it.
  ZQPlane& p = vuv::graphics::Planes().at(static_cast<std::size_t>(index));
  EXPECT_EQ(ZQCreatePlaneBitmap(&p.image, width, height), 0);
  p.active = 1;
  p.width = static_cast<std::int16_t>(width);
  p.height = static_cast<std::int16_t>(height);
  // The fill goes to the current drawing plane, so the plane is selected for it and the back
  // buffer afterwards; otherwise a test's later fills would land in this plane.
  ZQDrawToPlane(&p);
  ZQFillPlane(colour);
  ZQDrawToBackBuffer();
  return &p;
}

class Screen : public ::testing::Test {
 protected:
  // The game outlives each test, so hooks left from the last one are dropped here.
  void SetUp() override { TheGame() = screengame::Game{}; }
  // The checks inside a frame ran.
  void TearDown() override {
    // Expectations inside onFrame would pass unnoticed if the program ended before its first
    // frame. Tests that work in onStart alone are exempt.
    if (TheGame().onFrame) {
      EXPECT_GT(TheGame().frames, 0);
    }
  }

  // After the program: every DC released and every bitmap and brush deleted.
  void ExpectNothingLeft() {
    // Call it after RunGame returns: it compares with the counts RunGame took before the program
    // started.
    EXPECT_EQ(ce::testing::LiveDCs(), TheGame().dcsAtStart);
    EXPECT_EQ(ce::testing::LiveGdiObjects(), TheGame().objectsAtStart);
  }
};

TEST_F(Screen, WindowedPictureIsCentredBetweenBordersBelowTheTaskBar) {
  TheGame().onStart = [] {
    EXPECT_EQ(ZQSetLogicalScreen(16, 240, 240), 0);
    EXPECT_EQ(ZQCreateBackBuffer(240, 240), 0);
    EXPECT_EQ(vuv::graphics::DirectPixels(), 1);
    ZQFillPlane(226);
    return ZQStatus{0};
  };
  TheGame().onFrame = [] {
    const vuv::graphics::ScreenLayout& l = Layout();
    // The 320 rows lose 26 to the task bar and 26 to the menu bar. Of the remaining 268 the
    // picture takes 240, which leaves 14 above it; the origin is the negative of that offset.
    EXPECT_EQ(l.visibleHeight, 268);
    EXPECT_EQ(l.scaling, 0);
    EXPECT_EQ(l.originY, -14);
    EXPECT_TRUE(SameRect(l.borders[2], ZQRect{0, 0, 240, 16}));
    EXPECT_TRUE(SameRect(l.borders[3], ZQRect{0, 254, 240, 16}));
    std::vector<std::uint16_t> before = ce::testing::ScreenPixels();
    // The top border is 16 rows high but the picture starts at window row 14, so the borders go
    // first and the flush covers the two shared rows. Device row 40 is 26 + 14 and must be maroon;
    // in the other order it would be green.
    ZQDrawBorders();
    ZQFlushScreen(nullptr);
    EXPECT_EQ(ce::testing::LiveWindowDCs(), 0);
    std::vector<std::uint16_t> s = ce::testing::ScreenPixels();
    // The window's client area starts below the 26-pixel task bar.
    EXPECT_EQ(Pixel(s, 240, 120, 10), Pixel(before, 240, 120, 10));
    EXPECT_EQ(Pixel(s, 240, 120, 26), kBorderGreen);
    EXPECT_EQ(Pixel(s, 240, 120, 39), kBorderGreen);
    EXPECT_EQ(Pixel(s, 240, 0, 40), kMaroon);
    EXPECT_EQ(Pixel(s, 240, 239, 279), kMaroon);
    // The picture ends at window row 253, device row 279, and the bottom border begins right after
    // it. Row 295 is the last of its 16 rows.
    EXPECT_EQ(Pixel(s, 240, 120, 280), kBorderGreen);
    EXPECT_EQ(Pixel(s, 240, 120, 295), kBorderGreen);
    return true;
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
  EXPECT_GT(TheGame().frames, 0);
  ExpectNothingLeft();
}

TEST_F(Screen, TallScreenScalesByTheSmallerRatioAndPenPointsFollow) {
  TheGame().onStart = [] {
    ZQSetLogicalScreen(16, 240, 320);
    ZQCreateBackBuffer(240, 320);
    ZQFillPlane(0);
    // One column over the full height, so any screen row that shows the picture cuts it and just
    // the horizontal scaling matters for the pixels read below.
    ZQRect column{100, 0, 1, 320};
    ZQFillRect(255, &column);
    return ZQStatus{0};
  };
  TheGame().onFrame = [] {
    const vuv::graphics::ScreenLayout& l = Layout();
    // A 52-pixel menu bar under the 52-pixel task bar leaves 536 rows:
    // sx 4096, sy 3430.
    EXPECT_EQ(l.visibleHeight, 536);
    EXPECT_EQ(l.scaling, 1);
    // A scale of 2048 is 1:1. Across it would be 480 x 2048 / 240 = 4096 and down 536 x 2048 / 320
    // = 3430; the smaller serves both directions, so the picture keeps its shape and fits, with
    // the spare width split into side borders of 39.
    EXPECT_EQ(l.scale, 3430u);
    EXPECT_EQ(l.originX, -39);
    ZQFlushScreen(nullptr);
    std::vector<std::uint16_t> s = ce::testing::ScreenPixels();
    // Logical column 100 becomes scaled columns 168 and 169, at window x
    // 207 and 208; the window starts at device row 52.
    EXPECT_EQ(Pixel(s, 480, 206, 152), kWhite);
    EXPECT_EQ(Pixel(s, 480, 207, 152), kBlack);
    EXPECT_EQ(Pixel(s, 480, 208, 152), kBlack);
    EXPECT_EQ(Pixel(s, 480, 209, 152), kWhite);

    struct Point {
      int cx, cy;
      std::int16_t x, y;
    };
    // Points in the borders are converted without clamping: window x 0 is 39 left of the picture
    // and gives -39 x 2048 / 3430 = -23. The last point gives 401 x 2048 / 3430 = 239 and 535 x
    // 2048 / 3430 = 319, the logical screen's last pixel.
    const Point points[] = {
        {207, 100, 100, 59},  // (207 - 39) x 2048 / 3430, 100 x 2048 / 3430
        {39, 0, 0, 0},
        {38, 0, 0, 0},  // in the left border: toward zero, not -1
        {0, 0, -23, 0},
        {440, 535, 239, 319},
    };
    for (const Point& p : points) {
      std::int16_t x = 0, y = 0;
      vuv::graphics::WindowToLogical(p.cx, p.cy, &x, &y);
      EXPECT_EQ(x, p.x) << p.cx;
      EXPECT_EQ(y, p.y) << p.cy;
    }
    return true;
  };
  EXPECT_EQ(screengame::RunGame({"--screen", "480x640"}), 0);
  ExpectNothingLeft();
}

TEST_F(Screen, ScaledFlushOfARectangleCopiesExactlyTheScaledPixelsThatCoverIt) {
  TheGame().onStart = [] {
    ZQSetLogicalScreen(16, 240, 320);
    ZQCreateBackBuffer(240, 320);
    ZQFillPlane(0);
    return ZQStatus{0};
  };
  TheGame().onFrame = [] {
    // Brings the white picture to the screen first, so that the later flushes can change nothing
    // but what they copy of the dot.
    ZQFlushScreen(nullptr);
    ZQRect dot{100, 0, 1, 1};
    ZQFillRect(255, &dot);
    // Taken while the dot is in the back buffer but not yet on the screen, so a flush that copied
    // too much could show it.
    std::vector<std::uint16_t> before = ce::testing::ScreenPixels();
    // Wholly outside the drawn area: nothing, and the DC is still released.
    ZQRect outside{300, 400, 10, 10};
    ZQFlushScreen(&outside);
    EXPECT_EQ(ce::testing::LiveWindowDCs(), 0);
    EXPECT_EQ(ce::testing::ScreenPixels(), before);

    // The dot covers scaled columns 167..168 and rows 0..1. Column 167 takes
    // logical column 99 (white); column 169 would take the dot too but lies
    // outside the rectangle.
    ZQFlushScreen(&dot);
    EXPECT_EQ(ce::testing::LiveWindowDCs(), 0);
    std::vector<std::uint16_t> s = ce::testing::ScreenPixels();
    // The range starts at 100 x 3430 / 2048 = 167 and ends before 101 x 3430 / 2048 = 169. With
    // the border of 39 these are window columns 206 and 207; column 208 keeps the white of the
    // first flush.
    EXPECT_EQ(Pixel(s, 480, 206, 52), kWhite);
    EXPECT_EQ(Pixel(s, 480, 207, 52), kBlack);
    EXPECT_EQ(Pixel(s, 480, 207, 53), kBlack);
    EXPECT_EQ(Pixel(s, 480, 208, 52), kWhite);
    // Device row 54 is scaled row 2, which takes logical row 1 (2 x 2048 / 3430) and is white in
    // any case.
    EXPECT_EQ(Pixel(s, 480, 207, 54), kWhite);
    return true;
  };
  EXPECT_EQ(screengame::RunGame({"--screen", "480x640"}), 0);
}

// Paints nothing, so the pixels under the window stay as they were and a flush that ran over it
// would be seen. Validating the window ends the paint request, which would otherwise keep coming
// back; the 1 says the background has been erased.
ce::LRESULT CoverProc(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) {
  if (m == ce::WM_ERASEBKGND || m == ce::WM_PAINT) {
    ce::ValidateRect(w, nullptr);
    return 1;
  }
  return ce::DefWindowProc(w, m, wp, lp);
}

TEST_F(Screen, WindowedFlushLandsAtTheClientOriginAndStopsAtTheWindowsEdges) {
  TheGame().onStart = [] {
    ZQSetLogicalScreen(16, 240, 268);
    ZQCreateBackBuffer(240, 268);
    ZQFillPlane(226);
    // A smaller main window, partly under a top-most one.
    ce::MoveWindow(ZQGetMainWindow(), 20, 40, 200, 200, 0);
    ce::WNDCLASS wc{};
    wc.lpfnWndProc = CoverProc;
    wc.lpszClassName = u"Cover";
    ce::RegisterClass(&wc);
    // Top-most keeps it above the game's window, and no-activate keeps it from taking the
    // activation from the game.
    ce::CreateWindowEx(ce::WS_EX_TOPMOST | ce::WS_EX_NOACTIVATE, u"Cover", u"", ce::WS_POPUP | ce::WS_VISIBLE, 100,
                       100, 50, 50, nullptr, nullptr, nullptr, nullptr);
    return ZQStatus{0};
  };
  TheGame().onFrame = [] {
    std::vector<std::uint16_t> before = ce::testing::ScreenPixels();
    ZQFlushScreen(nullptr);
    std::vector<std::uint16_t> s = ce::testing::ScreenPixels();
    int wrong = 0;
    for (int y = 0; y < 320; ++y) {
      for (int x = 0; x < 240; ++x) {
        // The game's window covers x 20 to 219 and y 40 to 239, less the cover's 50 x 50 square
        // from (100, 100). The picture is larger than the window, so all the rest of the window
        // must be maroon.
        bool shows = x >= 20 && x < 220 && y >= 40 && y < 240 && !(x >= 100 && x < 150 && y >= 100 && y < 150);
        // Pixels outside must equal the earlier screen, whatever was there. Counting them gives
        // one failure instead of up to 76800.
        if (Pixel(s, 240, x, y) != (shows ? kMaroon : Pixel(before, 240, x, y))) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Pixel(s, 240, 20, 40), kMaroon);
    EXPECT_EQ(Pixel(s, 240, 219, 239), kMaroon);
    return true;
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
}

TEST_F(Screen, BordersCarryTheirImagesAtTheTop) {
  TheGame().onStart = [] {
    ZQSetLogicalScreen(16, 200, 268);
    ZQCreateBackBuffer(200, 268);
    MakePlane(1, 10, 20, 226);
    MakePlane(2, 10, 20, 255);
    return ZQStatus{0};
  };
  TheGame().onFrame = [] {
    // The picture is 200 of 240 wide, so it spans x 20 to 219. Each side border reaches one column
    // into it: the left one ends at 20 and the right one starts at 219.
    EXPECT_TRUE(SameRect(Layout().borders[0], ZQRect{0, 0, 21, 269}));
    EXPECT_TRUE(SameRect(Layout().borders[1], ZQRect{219, 0, 22, 269}));
    ZQSetBorderImages(1, 2);
    // Read without a flush in between: setting the images draws the borders at once.
    std::vector<std::uint16_t> s = ce::testing::ScreenPixels();
    // The images are 10 x 20 and sit in the top left corner of their borders. The left one covers
    // x 0 to 9 and window rows 0 to 19, so x 15 and row 25 are plain border; the right one covers
    // x 219 to 228.
    EXPECT_EQ(Pixel(s, 240, 5, 26 + 5), kMaroon);
    EXPECT_EQ(Pixel(s, 240, 15, 26 + 5), kBorderGreen);
    EXPECT_EQ(Pixel(s, 240, 5, 26 + 25), kBorderGreen);
    EXPECT_EQ(Pixel(s, 240, 225, 26 + 5), kBlack);
    EXPECT_EQ(Pixel(s, 240, 235, 26 + 5), kBorderGreen);
    ZQSetBorderImages(0xFFFF, 0xFFFF);
    s = ce::testing::ScreenPixels();
    EXPECT_EQ(Pixel(s, 240, 5, 26 + 5), kBorderGreen);
    return true;
  };
  TheGame().onStop = [] {
    // Has to happen before the program ends, because ExpectNothingLeft counts these bitmaps too.
    for (ZQPlane& p : vuv::graphics::Planes()) ZQDeletePlaneBitmap(&p.image);
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
  ExpectNothingLeft();
}

TEST_F(Screen, LogicalScreenAtAnotherDepthOrWithoutASideIsRefused) {
  TheGame().onStart = [] {
    // A copy, since Layout() gives the live layout and comparing that with itself would prove
    // nothing.
    const vuv::graphics::ScreenLayout first = Layout();
    ce::testing::SetDisplayDepth(8);
    EXPECT_EQ(ZQScreenSupportsMode(16, 240, 320), 0);
    EXPECT_EQ(ZQSetLogicalScreen(16, 200, 200), -17);
    // Back to 16 bits first, so that the missing side is the one reason left for the next two
    // refusals.
    ce::testing::SetDisplayDepth(16);
    EXPECT_EQ(ZQSetLogicalScreen(16, 0, 200), -17);
    EXPECT_EQ(ZQSetLogicalScreen(16, 200, 0), -17);
    EXPECT_TRUE(SameLayout(Layout(), first));

    EXPECT_EQ(ZQSetPalmScreen(16), 0);
    EXPECT_EQ(ZQGetScreenWidth(), 160);
    EXPECT_EQ(ZQGetScreenHeight(), 160);
    EXPECT_EQ(ZQGetScreenDepth(), 16);
    const vuv::graphics::ScreenLayout laidOut = Layout();
    // Laying out again with nothing changed must give the same result.
    ZQLayoutScreen(1);
    EXPECT_TRUE(SameLayout(Layout(), laidOut));
    return ZQStatus{0};
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
}

TEST_F(Screen, BlackAndWhiteFillsTakeNoBrushOfTheirOwn) {
  TheGame().onStart = [] {
    ZQSetLogicalScreen(16, 240, 268);
    ZQCreateBackBuffer(240, 268);
    // GdiObjectsMade is a running total, so it also catches a brush that is made and deleted
    // within one call; LiveGdiObjects would miss that.
    int made = ce::testing::GdiObjectsMade();
    ZQFillPlaneColorRef(0xFFFFFF);
    ZQFillPlane(255);
    EXPECT_EQ(ce::testing::GdiObjectsMade(), made);
    int live = ce::testing::LiveGdiObjects();
    ZQRect r{2, 3, 4, 5};
    ZQFillRect(214, &r);
    // Another colour makes one brush, and the live count below shows that it is deleted again
    // before the call returns.
    EXPECT_EQ(ce::testing::GdiObjectsMade(), made + 1);
    EXPECT_EQ(ce::testing::LiveGdiObjects(), live);
    auto* p = static_cast<const std::uint16_t*>(vuv::graphics::BitmapPixels(vuv::graphics::State().backBuffer.image));
    auto at = [p](int x, int y) { return p[y * 240 + x]; };
    // The rectangle covers x 2 to 5 and y 3 to 7. The first two pixels are its opposite corners;
    // the other two lie just past its right and bottom edges and keep the black of the last fill.
    EXPECT_EQ(at(2, 3), kBorderGreen);
    EXPECT_EQ(at(5, 7), kBorderGreen);
    EXPECT_EQ(at(6, 7), kBlack);
    EXPECT_EQ(at(5, 8), kBlack);
    return ZQStatus{0};
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
}

TEST_F(Screen, FlushMakesTheBackBufferTheDrawingPlaneAgain) {
  TheGame().onStart = [] {
    ZQSetLogicalScreen(16, 240, 268);
    ZQCreateBackBuffer(240, 268);
    ZQPlane* plane = MakePlane(1, 8, 8, 0);
    EXPECT_EQ(ZQDrawToPlane(std::int16_t{5}), -3);  // past the table of 4
    // A refused index leaves the drawing plane as it was. The explicit type in these calls picks
    // the overload that takes an index over the one that takes a plane.
    EXPECT_EQ(ZQGetDrawingPlane(), &vuv::graphics::State().backBuffer);
    EXPECT_EQ(ZQDrawToPlane(std::int16_t{2001}), 0);  // 2001 names plane 1
    EXPECT_EQ(ZQGetDrawingPlane(), plane);
    ZQFlushScreen(nullptr);
    EXPECT_EQ(ZQGetDrawingPlane(), &vuv::graphics::State().backBuffer);
    return ZQStatus{0};
  };
  TheGame().onStop = [] { ZQDeletePlaneBitmap(&vuv::graphics::Planes().at(1).image); };
  EXPECT_EQ(screengame::RunGame({}), 0);
  ExpectNothingLeft();
}

TEST_F(Screen, BitmapFailuresAreReportedOrTurnScalingOff) {
  TheGame().onStart = [] {
    int objects = ce::testing::LiveGdiObjects();
    // With both flags set no bitmap can be made at all. With just the first, a bitmap is still
    // made but its pixels can't be reached directly.
    ce::testing::FailBitmaps(true, true);
    EXPECT_EQ(ZQCreateBackBuffer(240, 268), -2);
    // A compatible bitmap has no pixels to scale into or from.
    ce::testing::FailBitmaps(true, false);
    EXPECT_EQ(ZQCreateBackBuffer(160, 160), 0);
    EXPECT_EQ(vuv::graphics::DirectPixels(), 0);
    ZQSetLogicalScreen(16, 160, 160);
    // A 160 x 160 picture would be scaled up on this screen, as the layout further down shows;
    // here the back buffer without direct pixels turns that off.
    EXPECT_EQ(Layout().scaling, 0);
    ZQFlushScreen(nullptr);
    ce::testing::FailBitmaps(false, false);
    // A second back buffer replaces the first; scaling needs a buffer more.
    EXPECT_EQ(ZQCreateBackBuffer(160, 160), 0);
    EXPECT_EQ(vuv::graphics::DirectPixels(), 1);
    // Just one object more than at the start, so replacing the back buffer deleted the bitmap
    // before it.
    EXPECT_EQ(ce::testing::LiveGdiObjects(), objects + 1);
    // Scaling is decided during layout, so it stays off after the new back buffer until this call,
    // which also makes the extra buffer.
    ZQLayoutScreen(0);
    EXPECT_EQ(Layout().scaling, 1);
    EXPECT_EQ(ce::testing::LiveGdiObjects(), objects + 2);
    // A back buffer without pixels while scaling: the flush copies nothing.
    ce::testing::FailBitmaps(true, false);
    EXPECT_EQ(ZQCreateBackBuffer(160, 160), 0);
    ZQFlushScreen(nullptr);
    // Later bitmaps in this run must succeed again.
    ce::testing::FailBitmaps(false, false);
    return ZQStatus{0};
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
  ExpectNothingLeft();
}

// onStop is empty and no frame runs, so the back buffer has to be released by the program's own
// way out after the failed start, which ends with status 1.
TEST_F(Screen, AFailedStartStillLeavesNothingBehind) {
  TheGame().onStart = [] {
    ZQSetLogicalScreen(16, 240, 268);
    ZQCreateBackBuffer(240, 268);
    return ZQStatus{-2};
  };
  EXPECT_EQ(screengame::RunGame({}), 1);
  ExpectNothingLeft();
}

}  // namespace
