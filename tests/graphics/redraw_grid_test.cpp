// The dirty grid on its own: cell sizes, pinning, the rectangles built from
// marks (against the rule they must obey, over random marks), full redraw,
// and the frame metrics across the tick counter's wrap.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ce/kernel.h"
#include "ce/testing.h"
#include "graphics_state.h"
#include "vuv/graphics/metrics.h"
#include "vuv/graphics/redraw.h"

namespace {

using vuv::graphics::Grid;
using vuv::graphics::kGridCells;

// The logical screen is set before the grid is reset and started because the cell sizes derive
// from it. Returns with no cell marked, an empty rectangle list and full redraw off, so a test
// sees just its own marks.
void StartGrid(int width, int height) {
  vuv::graphics::ResetState();
  vuv::graphics::State().layout.logicalScreen =
      ZQRect{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
  vuv::graphics::ResetGrid();
  CGLStartIncremental();
  CGLResetDirtyGrid();  // out of the first frame's full redraw
}

std::vector<ZQRect> Rects() { return {Grid().rects, Grid().rects + Grid().rectCount}; }

bool Same(const ZQRect& a, const ZQRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(DirtyGrid, CellsAreAWhole20thOfTheScreenRoundedUp) {
  struct Case {
    int width, height, cellWidth, cellHeight;
  };
  // Each side is divided by 20 and rounded up: 250 / 20 = 12.5 gives 13, and 268 / 20 = 13.4 gives
  // 14. Rounding down would leave a strip at the right or bottom that 20 cells don't reach (20 x
  // 13 = 260 of 268 rows).
  const Case cases[] = {{240, 320, 12, 16}, {250, 320, 13, 16}, {240, 268, 12, 14}, {448, 536, 23, 27}};
  for (const Case& c : cases) {
    StartGrid(c.width, c.height);
    EXPECT_EQ(Grid().cellWidth, c.cellWidth);
    EXPECT_EQ(Grid().cellHeight, c.cellHeight);
  }
  CGLStartIncremental();
  EXPECT_EQ(CGLIsFullRedraw(), 1);  // the first frame draws everything
}

TEST(DirtyGrid, RectanglesFromMarks) {
  struct Mark {
    int x, y, w, h;
  };
  struct Case {
    const char* what;
    int width;
    std::vector<Mark> marks;
    std::vector<ZQRect> rects;
  };
  // With 12 x 16 cells, x 100 lies in cell 8, so a row marked at 0 and 100 spans cells 0 to 8,
  // which is 9 x 12 = 108 pixels. A mark from 24, 30 wide, ends at 53 in cell 4 and spans cells 2
  // to 4, or 36 pixels; 40 wide it ends at 63 in cell 5, or 48 pixels. The last cells start at 19
  // x 12 = 228 and 19 x 16 = 304.
  const Case cases[] = {
      {"the gap between two marks of a row", 240, {{0, 0, 1, 1}, {100, 0, 1, 1}}, {{0, 0, 108, 16}}},
      {"rows 3 and 4 with one span merge", 240, {{24, 48, 30, 1}, {24, 64, 30, 1}}, {{24, 48, 36, 32}}},
      {"rows 3 and 5 do not", 240, {{24, 48, 30, 1}, {24, 80, 30, 1}}, {{24, 48, 36, 16}, {24, 80, 36, 16}}},
      {"three rows in one mark", 240, {{24, 48, 30, 48}}, {{24, 48, 36, 48}}},
      {"other spans stay apart", 240, {{24, 48, 30, 1}, {24, 64, 40, 1}}, {{24, 48, 36, 16}, {24, 64, 48, 16}}},
      {"13-pixel cells", 250, {{13, 0, 1, 1}}, {{13, 0, 13, 16}}},
      {"off the left and top: the first cells", 240, {{-50, -9, 51, 10}}, {{0, 0, 12, 16}}},
      {"past the right and bottom: the last cells", 240, {{300, 400, 5, 5}}, {{228, 304, 12, 16}}},
      {"no width or no height marks nothing", 240, {{50, 50, 0, 10}, {50, 50, -5, 10}, {50, 50, 10, 0}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGrid(c.width, 320);
    for (const Mark& m : c.marks) {
      CGLMarkDirty(static_cast<std::int16_t>(m.x), static_cast<std::int16_t>(m.y), static_cast<std::int16_t>(m.w),
                   static_cast<std::int16_t>(m.h));
    }
    CGLCalculateDirtyRects();
    std::vector<ZQRect> got = Rects();
    // Fatal on a mismatch, because the loop below indexes both lists with one counter.
    ASSERT_EQ(got.size(), c.rects.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_TRUE(Same(got[i], c.rects[i]))
          << "rect " << i << ": " << got[i].x << "," << got[i].y << " " << got[i].width << "x" << got[i].height;
    }
  }
  // The gap filled in is dirty now.
  StartGrid(240, 320);
  CGLMarkDirty(0, 0, 1, 1);
  CGLMarkDirty(100, 0, 1, 1);
  // Pixel 50 is in cell 4, between the marked cells 0 and 8. It becomes dirty when the rectangles
  // are calculated, not when the marks are made, so a caller that asks too early gets a different
  // answer.
  EXPECT_EQ(CGLIsDirty(50, 0, 1, 1), 0);
  CGLCalculateDirtyRects();
  EXPECT_EQ(CGLIsDirty(50, 0, 1, 1), 1);
}

// Over random marks: every rectangle lies on whole cells; together they
// cover exactly, and once, the cells from each row's first to its last
// marked cell; and no two rectangles of neighbouring rows share a span.
TEST(DirtyGrid, RectanglesCoverEachRowsSpanOnceAndMergeEqualSpans) {
  const unsigned seed = 20241219;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    // Sides run from 200 to 499, so most are no multiple of 20 and the last cells hang over the
    // edge or lie wholly past it.
    int width = 200 + static_cast<int>(random() % 300), height = 200 + static_cast<int>(random() % 300);
    StartGrid(width, height);
    const int cw = Grid().cellWidth, ch = Grid().cellHeight;
    bool marked[kGridCells][kGridCells] = {};
    int marks = static_cast<int>(random() % 12);
    for (int i = 0; i < marks; ++i) {
      // Positions reach 40 pixels beyond each edge and sizes go from -5 to 54, so the pinning and
      // the empty marks both come up. A round may also have no marks at all, which must give no
      // rectangles.
      int x = static_cast<int>(random() % (width + 80)) - 40, y = static_cast<int>(random() % (height + 80)) - 40;
      int w = static_cast<int>(random() % 60) - 5, h = static_cast<int>(random() % 60) - 5;
      CGLMarkDirty(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(w),
                   static_cast<std::int16_t>(h));
      if (w <= 0 || h <= 0) continue;
      // A model of the marking rule, kept apart from the grid's own code. The test against the
      // size must come before the division: at width 201 a cell is 11 wide, so pixel 200 falls in
      // cell 18 (200 / 11), while 201 is off the screen and is pinned to cell 19.
      auto cell = [](int v, int size, int cellSize) { return v < 0 ? 0 : v >= size ? kGridCells - 1 : v / cellSize; };
      for (int r = cell(y, height, ch); r <= cell(y + h - 1, height, ch); ++r) {
        for (int c = cell(x, width, cw); c <= cell(x + w - 1, width, cw); ++c) marked[r][c] = true;
      }
    }
    CGLCalculateDirtyRects();
    // Counts instead of flags, so that two overlapping rectangles show up as a 2.
    int covered[kGridCells][kGridCells] = {};
    for (const ZQRect& rect : Rects()) {
      // Checked before the divisions below, which would otherwise round a rectangle that is off
      // the cell borders to whole cells and hide it.
      ASSERT_EQ(rect.x % cw, 0);
      ASSERT_EQ(rect.y % ch, 0);
      ASSERT_EQ(rect.width % cw, 0);
      ASSERT_EQ(rect.height % ch, 0);
      for (int r = rect.y / ch; r < (rect.y + rect.height) / ch; ++r) {
        for (int c = rect.x / cw; c < (rect.x + rect.width) / cw; ++c) ++covered[r][c];
      }
    }
    for (int r = 0; r < kGridCells; ++r) {
      // A row without marks keeps first at -1, and then all its cells are expected uncovered.
      // Marks in columns 2 and 7 alone expect 1 for columns 2 to 7 and 0 elsewhere.
      int first = -1, last = -1;
      for (int c = 0; c < kGridCells; ++c) {
        if (!marked[r][c]) continue;
        if (first < 0) first = c;
        last = c;
      }
      for (int c = 0; c < kGridCells; ++c) {
        ASSERT_EQ(covered[r][c], first >= 0 && c >= first && c <= last ? 1 : 0) << "cell " << c << "," << r;
        // Asks about the top left pixel of the cell. With sides of 200 or more just cell 19 can
        // start past the edge, and pinning leads such a point back to cell 19.
        ASSERT_EQ(CGLIsDirty(static_cast<std::int16_t>(c * cw), static_cast<std::int16_t>(r * ch), 1, 1),
                  covered[r][c]);
      }
    }
    std::vector<ZQRect> rects = Rects();
    // A row has at most one span and the list runs from top to bottom, so rectangles that should
    // have merged are next to each other in it. Starting at 1 also covers an empty list.
    for (std::size_t i = 1; i < rects.size(); ++i) {
      const ZQRect &a = rects[i - 1], &b = rects[i];
      ASSERT_FALSE(a.y + a.height == b.y && a.x == b.x && a.width == b.width) << "unmerged rows";
    }
  }
}

TEST(DirtyGrid, FullRedrawMakesEverythingDirtyAndKeepsTheList) {
  StartGrid(240, 320);
  CGLMarkDirty(0, 0, 1, 1);
  CGLCalculateDirtyRects();
  ASSERT_EQ(Grid().rectCount, 1);
  CGLSetFullRedraw();
  CGLMarkDirty(200, 300, 1, 1);  // ignored
  CGLCalculateDirtyRects();
  // Still the one rectangle from before the full redraw; it would be 2 if the mark in the lower
  // right had been taken.
  EXPECT_EQ(Grid().rectCount, 1);
  EXPECT_EQ(CGLIsDirty(200, 300, 1, 1), 1);
  // An empty rectangle counts as dirty too while everything is redrawn, unlike an empty mark,
  // which marks nothing.
  EXPECT_EQ(CGLIsDirty(200, 300, 0, 0), 1);
  ZQRect r{120, 160, 4, 4};
  EXPECT_EQ(CGLIsDirtyRect(&r), 1);
  CGLResetDirtyGrid();
  EXPECT_EQ(CGLIsFullRedraw(), 0);
  EXPECT_EQ(CGLIsDirty(200, 300, 1, 1), 0);
  EXPECT_EQ(CGLIsDirty(0, 0, 1, 1), 0);
}

TEST(DirtyGrid, BeforeItStartsEveryPointIsACornerCell) {
  vuv::graphics::ResetState();
  vuv::graphics::ResetGrid();
  CGLMarkDirty(5, 5, 10, 10);  // beyond a size of 0: the last cells
  CGLMarkDirty(-5, -5, 2, 2);  // negative: the first
  CGLCalculateDirtyRects();
  // Each row is a bit mask with bit c for column c. The first mark sets just bit 19 of row 19 and
  // the second just bit 0 of row 0; the rows are not neighbours, so two rectangles result.
  EXPECT_EQ(Grid().rows[kGridCells - 1], 1u << (kGridCells - 1));
  EXPECT_EQ(Grid().rows[0], 1u);
  EXPECT_EQ(Grid().rectCount, 2);
}

TEST(FrameMetrics, DeltasInCentisecondsAndSecondsAcrossTheWrap) {
  // 300 ms before the millisecond counter wraps.
  ce::testing::StartDevice({"--clock-start", "4294966996"});
  vuv::graphics::ResetMetrics();
  CGLStartMetrics();
  EXPECT_EQ(CGLGetTicksDelta(), 0u);
  struct Step {
    std::uint32_t advance;
    std::uint32_t ticks, seconds;
  };
  // Boundaries passed: of 10 ms at ...7000 and ...7010, of a second at
  // ...7000; the counter wraps to 4 in the fourth step, after which the
  // boundaries fall every 10 (1000) ms from there.
  const Step steps[] = {{4, 1, 1}, {1, 0, 0}, {9, 1, 0}, {290, 29, 0}, {10, 1, 0}, {2500, 250, 2}};
  for (const Step& s : steps) {
    // The tick count in this message is read before the clock advances, so it shows where the step
    // begins.
    SCOPED_TRACE(testing::Message() << "after " << s.advance << " ms at " << ce::GetTickCount());
    ce::testing::AdvanceClock(s.advance);
    CGLUpdateMetrics();
    EXPECT_EQ(CGLGetTicksDelta(), s.ticks);
    EXPECT_EQ(CGLGetSecondsDelta(), s.seconds);
  }
  CGLResetMetrics();
  EXPECT_EQ(CGLGetTicksDelta(), 0u);
  EXPECT_EQ(CGLGetSecondsDelta(), 0u);
}

TEST(FrameMetrics, NeverStartedTheFirstDeltaIsTheTimeSinceTheDeviceStarted) {
  // CGLStartMetrics is left out on purpose of the case: the previous time is then 0, and 123456 ms
  // give 12345 hundredths and 123 whole seconds, both rounded down.
  ce::testing::StartDevice({"--clock-start", "123456"});
  vuv::graphics::ResetMetrics();
  CGLUpdateMetrics();
  EXPECT_EQ(CGLGetTicksDelta(), 12345u);
  EXPECT_EQ(CGLGetSecondsDelta(), 123u);
}

}  // namespace
