// The paint cycle, the system metrics, and what a window leaves uncovered.
#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "ce/testing.h"
#include "ce/user.h"
#include "region.h"

namespace {

// Both counters add up over all windows of class Painted, so a test takes a baseline or resets
// them before the step it measures.
int gErases = 0;
int gPaints = 0;

ce::LRESULT PaintProc(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) {
  if (m == ce::WM_ERASEBKGND) ++gErases;
  if (m == ce::WM_PAINT) ++gPaints;
  return ce::DefWindowProc(w, m, wp, lp);
}

// Windows here have a white class background and leave painting to DefWindowProc, so the tests see
// the system's own erasing and validating.
class Paint : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice();
    ce::WNDCLASS wc{};
    wc.lpfnWndProc = PaintProc;
    wc.lpszClassName = u"Painted";
    wc.hbrBackground = static_cast<ce::HBRUSH>(ce::GetStockObject(ce::WHITE_BRUSH));
    ASSERT_NE(ce::RegisterClass(&wc), 0);
    gErases = gPaints = 0;
  }
  ce::HWND Make(int x, int y, int w, int h) {
    return ce::CreateWindow(u"Painted", u"", ce::WS_VISIBLE, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  }
  // Leaves out TranslateMessage because no test here sends keys.
  void Pump() {
    ce::MSG msg;
    while (ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE)) ce::DispatchMessage(&msg);
  }
};

TEST_F(Paint, BeginPaintErasesOnceAndValidates) {
  ce::HWND w = Make(0, 26, 240, 100);
  Pump();
  ce::RECT part{10, 10, 20, 20};
  ce::InvalidateRect(w, &part, 1);
  ce::PAINTSTRUCT ps;
  // Kept as a baseline, since the first Pump may already have erased the window.
  int erases = gErases;
  ce::HDC dc = ce::BeginPaint(w, &ps);
  EXPECT_NE(dc, nullptr);
  EXPECT_EQ(gErases, erases + 1);
  EXPECT_FALSE(ps.fErase);  // the class background did it
  EXPECT_EQ(ps.rcPaint.left, 10);
  EXPECT_EQ(ps.rcPaint.bottom, 20);
  ce::RECT left{};
  // BeginPaint has already emptied the update region, before EndPaint is called.
  EXPECT_FALSE(ce::GetUpdateRect(w, &left, 0));
  EXPECT_TRUE(ce::EndPaint(w, &ps));
  EXPECT_FALSE(ce::EndPaint(w, &ps));  // given back once
  EXPECT_EQ(ce::BeginPaint(nullptr, &ps), nullptr);
}

TEST_F(Paint, MetricsComeFromTheProfile) {
  EXPECT_EQ(ce::GetSystemMetrics(ce::SM_CXSCREEN), 240);
  EXPECT_EQ(ce::GetSystemMetrics(ce::SM_CYSCREEN), 320);
  ce::testing::StartDevice({"--screen", "480x640"});
  EXPECT_EQ(ce::GetSystemMetrics(ce::SM_CXSCREEN), 480);
  EXPECT_EQ(ce::GetSystemMetrics(ce::SM_CYSCREEN), 640);
  EXPECT_EQ(ce::GetStockObject(99), nullptr);
}

TEST_F(Paint, HidingAWindowRepaintsWhatWasBeneath) {
  ce::HWND below = Make(0, 26, 240, 200);
  ce::HWND above = Make(50, 60, 100, 100);
  Pump();
  // The one in front covers part of the one behind.
  ce::detail::RectList visible = ce::detail::VisibleRects(below);
  int area = 0;
  for (const ce::RECT& r : visible) area += (r.right - r.left) * (r.bottom - r.top);
  // The front window lies wholly inside the other, x 50 to 150 and y 60 to 160 against y 26 to
  // 226, so its full area is missing: 48000 - 10000 = 38000.
  EXPECT_EQ(area, 240 * 200 - 100 * 100);
  gPaints = 0;
  ce::ShowWindow(above, ce::SW_HIDE);
  ce::RECT update{};
  ASSERT_TRUE(ce::GetUpdateRect(below, &update, 0));
  EXPECT_EQ(update.left, 50);
  // The update rectangle is in client coordinates: screen row 60 is row 34 of a window that begins
  // at 26.
  EXPECT_EQ(update.top, 60 - 26);
  EXPECT_EQ(update.right, 150);
  Pump();
  EXPECT_EQ(gPaints, 1);
  // Bare desktop is cleared, the task bar drawn again.
  std::vector<std::uint16_t> pixels = ce::testing::ScreenPixels();
  ce::DestroyWindow(below);
  pixels = ce::testing::ScreenPixels();
  // The index is y * 240 + x. Row 200 lay inside the destroyed window and must be white; row 5
  // belongs to the task bar above row 26 and must not be. No Pump runs in between, so the screen
  // is put right within DestroyWindow.
  EXPECT_EQ(pixels[200 * 240 + 100], 0xFFFF);
  EXPECT_NE(pixels[5 * 240 + 100], 0xFFFF);
}

TEST(RectLists, SubtractLeavesNoOverlap) {
  ce::detail::RectList left = ce::detail::SubtractRect({ce::RECT{0, 0, 10, 10}}, ce::RECT{3, 3, 6, 6});
  int area = 0;
  for (const ce::RECT& r : left) area += (r.right - r.left) * (r.bottom - r.top);
  // The 3 by 3 hole leaves 91. The area alone could hide an overlap balanced by a gap, hence the
  // comparison of every pair below.
  EXPECT_EQ(area, 100 - 9);
  for (std::size_t i = 0; i < left.size(); ++i) {
    for (std::size_t j = i + 1; j < left.size(); ++j) {
      // A right edge of 0 is read as the empty rectangle, which fits here because a real overlap
      // inside 0 to 10 has a right edge above 0.
      EXPECT_TRUE(ce::detail::IntersectRects(left[i], left[j]).right == 0);
    }
  }
  // A rectangle that misses leaves the original in one piece, and one that covers it leaves
  // nothing.
  EXPECT_EQ(ce::detail::SubtractRect({ce::RECT{0, 0, 10, 10}}, ce::RECT{20, 20, 30, 30}).size(), 1u);
  EXPECT_TRUE(ce::detail::SubtractRect({ce::RECT{0, 0, 10, 10}}, ce::RECT{-5, -5, 50, 50}).empty());
}

}  // namespace
