// The screens' pieces: dirty tiles and their flush rectangles, the thick
// line's pixels, texts joined with numbers, and the drawing hooks' alphas.
#include "screens.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "blob_fixture.h"
#include "calls.h"
#include "layer_fixture.h"
#include "layout_table.h"
#include "pipe_blobs.h"
#include "shell.h"
#include "vuv/graphics/pixel.h"
#include "vuv/system.h"
#include "vuv/ui/hooks.h"

namespace {

using namespace kabloomo;

std::set<int> DirtyTileSet() {
  std::set<int> tiles;
  for (int i = 0; i < kTiles * kTiles; ++i)
    if (Dirty().flags[i]) tiles.insert(i);
  return tiles;
}

TEST(DirtyTiles, MarksClampToTheGridAndIncludeTheFarEdge) {
  struct Case {
    std::int16_t x, y, w, h;
    std::set<int> tiles;  // column x 10 + row
  } cases[] = {
      {-50, -50, 10, 10, {0}},  // left of and above the screen: tile 0
      {630, 700, 20, 5, {99}},  // 640 or more: tile 9
      {0, 0, 64, 0, {0, 10}},   // the far edge x 64 lies in the next column
      {63, 63, 0, 0, {0}},     {60, 130, 10, 0, {2, 12}},
  };
  for (const Case& c : cases) {
    DirtyInit();
    DirtyClear();
    DirtyMarkRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(DirtyTileSet(), c.tiles) << c.x << "," << c.y;
    EXPECT_TRUE(DirtyTestRect(c.x, c.y, c.w, c.h));
  }
  EXPECT_FALSE(DirtyTestRect(300, 300, 10, 10));
  // Wholly dirty: marks change nothing, the count stays -1.
  DirtyMarkAll();
  DirtyMarkRect(0, 0, 1, 1);
  EXPECT_EQ(Dirty().count, -1);
  EXPECT_TRUE(DirtyAllMarked());
}

TEST(DirtyTiles, FlushRectanglesAreRunsWithinARow) {
  DirtyInit();
  DirtyClear();
  DirtyMarkRect(0, 0, 639, 10);  // ten tiles in row 0
  DirtyBuildRects();
  ASSERT_EQ(Dirty().count, 1);
  EXPECT_EQ(Dirty().rects[0].width, 640);
  EXPECT_EQ(Dirty().rects[0].height, 64);

  DirtyClear();
  for (int c = 0; c < kTiles; c += 2)
    for (int r = 0; r < kTiles; ++r) Dirty().flags[c * kTiles + r] = 1;
  DirtyBuildRects();
  ASSERT_EQ(Dirty().count, 50);  // five per row, never spanning rows
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Dirty().rects[i].width, 64);
    EXPECT_EQ(Dirty().rects[i].x, (i % 5) * 128);
    EXPECT_EQ(Dirty().rects[i].y, (i / 5) * 64);
  }
}

TEST(Texts, NumbersStayWholeWhenTheTextIsCut) {
  char16_t out[kNumberTextCapacity];
  JoinTextNumber(u"Round", 12, false, out, kNumberTextCapacity);
  EXPECT_EQ(std::u16string(out), u"Round 12");
  JoinTextNumber(u":", 5, true, out, kNumberTextCapacity);
  EXPECT_EQ(std::u16string(out), u":05");
  std::u16string longText(40, u'x');
  JoinTextNumber(longText.c_str(), 999999990, false, out, kNumberTextCapacity);
  EXPECT_EQ(std::u16string(out), std::u16string(20, u'x') + u" 999999990");
  struct {
    int best;
    std::uint16_t text;
  } combos[] = {{0, 1550}, {2, 1550}, {3, 1551}, {8, 1556}, {9, 1557}, {10, 1550}, {-1, 1550}};
  for (auto c : combos) EXPECT_EQ(ComboNameText(c.best), c.text) << c.best;
}

class ThickLine : public layerfixture::LayerTest {
 protected:
  void SetUp() override {
    SetCurrentLayout(&kLayoutMode68);
    Start({}, 40, 30);
    FillScreen(0);
  }
  std::set<std::pair<int, int>> Lit() const {
    std::set<std::pair<int, int>> lit;
    std::vector<std::uint16_t> s = Screen();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (s[y * 40 + x]) lit.insert({x, y});
    return lit;
  }
};

TEST_F(ThickLine, GoldenPixels) {
  using Points = std::set<std::pair<int, int>>;
  struct Case {
    std::int16_t x0, y0, x1, y1;
    std::uint8_t width, vertical;
    Points lit;
  } cases[] = {
      // Flat: the error never reaches the major length.
      {2, 5, 6, 5, 1, 0, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
      // 45 degrees: the error is added before the first pixel, so the minor
      // axis steps at once.
      {0, 0, 4, 4, 1, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
      // Steep.
      {2, 0, 4, 8, 1, 0, {{2, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}},
  };
  for (const Case& c : cases) {
    FillScreen(0);
    DrawThickLine(c.x0, c.y0, c.x1, c.y1, 0xFFFF, c.width, c.vertical);
    EXPECT_EQ(Lit(), c.lit) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
  }
  // Width 6, across y: six copies from three rows above.
  FillScreen(0);
  DrawThickLine(0, 10, 5, 10, 0xFFFF, 6, 0);
  Points band;
  for (int y = 7; y <= 12; ++y)
    for (int x = 0; x <= 5; ++x) band.insert({x, y});
  EXPECT_EQ(Lit(), band);
  // Width 6, across x.
  FillScreen(0);
  DrawThickLine(10, 0, 10, 3, 0xFFFF, 6, 1);
  Points column;
  for (int x = 7; x <= 12; ++x)
    for (int y = 0; y <= 3; ++y) column.insert({x, y});
  EXPECT_EQ(Lit(), column);
}

TEST_F(ThickLine, EndsAnywhereNeverWriteOutsideTheBuffer) {
  // Ends beyond twice the screen are refused; the others are clipped pixel
  // by pixel (the sanitizers watch the writes).
  DrawThickLine(-1, 0, 10, 10, 0xFFFF, 3, 0);
  DrawThickLine(0, 0, 481, 10, 0xFFFF, 3, 0);
  EXPECT_TRUE(Lit().empty());
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-20, 700);
  for (int i = 0; i < 2000; ++i) {
    DrawThickLine(static_cast<std::int16_t>(coordinate(random)), static_cast<std::int16_t>(coordinate(random)),
                  static_cast<std::int16_t>(coordinate(random)), static_cast<std::int16_t>(coordinate(random)), 0xFFFF,
                  static_cast<std::uint8_t>(i % 8), static_cast<std::uint8_t>(i % 2));
  }
  DrawThickLine(100, 100, 200, 300, 0xFFFF, 6, 0);  // wholly outside the 40 x 30 buffer: nothing
}

class DrawingHooks : public layerfixture::LayerTest {
 protected:
  void SetUp() override {
    SetCurrentLayout(&kLayoutMode68);
    Start({}, 40, 30);
    LoadGameBlobSets();  // no sets here, but the queue is made
    ASSERT_NE(GameQueue(), nullptr);
  }
  void TearDown() override {
    FreeGameBlobSets();
    LayerTest::TearDown();
  }
};

TEST_F(DrawingHooks, FillAlphaTwoFiftyFiveIsOpaqueAndZeroDrawsNothing) {
  FillScreen(0x0000);
  AppFillRect(0, 0, 4, 4, 0xF800, 255);
  AppFillRect(10, 0, 4, 4, 0xF800, 0);
  AppFlushDrawing();
  std::vector<std::uint16_t> s = Screen();
  EXPECT_EQ(s[0], 0xF800);  // blended at 255 it would miss the full red
  EXPECT_EQ(s[10], 0x0000);
}

// A red 2 x 2 blob in set 0, the first set the game loads.
class BlobHook : public DrawingHooks {
 protected:
  void SetUp() override {
    SetCurrentLayout(&kLayoutMode68);
    Start({blobfixture::Kbst(0, pipeblobs::BlobSet({0xF800}, {{5, 2, 2, {0, 0, 0, 0}}}))}, 40, 30);
    LoadGameBlobSets();  // set 0 loads; the others are missing here
    ASSERT_NE(GameQueue(), nullptr);
  }
};

TEST_F(BlobHook, AlphaOneDrawsAtTwoFiftyFiveAndZeroDrawsNothing) {
  // Full red blended at 255 of 256 over black; at 1 it would stay black.
  constexpr std::uint16_t kRedAt255 = 0xF000;
  FillScreen(0x0000);
  AppDrawBlob(5, 0, 0, 1);
  AppDrawBlob(5, 10, 0, 0);
  AppDrawBlob(5, 39, 29, 1);  // clipped to the buffer's last pixel
  AppFlushDrawing();
  std::vector<std::uint16_t> s = Screen();
  EXPECT_EQ(s[0], kRedAt255);
  EXPECT_EQ(s[41], kRedAt255);
  EXPECT_EQ(s[10], 0x0000);
  EXPECT_EQ(s[11 + 40], 0x0000);
  EXPECT_EQ(s.back(), kRedAt255);
}

}  // namespace

namespace {

TEST_F(DrawingHooks, ALanguageSwitchMakesTheQueueOnceAndALaterLoadKeepsIt) {
  SetLanguage(1031);
  EXPECT_EQ(ZQGetUILanguage(), 1031);
  EXPECT_EQ(GetLanguage(), 1031);
  ZQGraphicsPipe* queue = GameQueue();
  ASSERT_NE(queue, nullptr);
  // The start loads the sets again after a switch: the queue stays the one made.
  LoadGameBlobSets();
  EXPECT_EQ(GameQueue(), queue);
  SetLanguage(1033);
}

}  // namespace
