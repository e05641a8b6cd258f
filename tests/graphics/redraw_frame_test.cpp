// A frame drawn incrementally through the dirty grid leaves the back buffer,
// and the screen, as the same frame drawn whole: random objects (opaque
// fills and anti-aliased text, some partly off the screen) move over a
// patterned background plane, frame after frame.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "ce/testing.h"
#include "screen_game.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/pipe.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"

namespace {

using screengame::TheGame;

constexpr int kW = 240;
constexpr int kH = 268;
constexpr int kTaskBar = 26;  // the window's client area starts below it
constexpr std::int16_t kBackground = 0;
constexpr std::int16_t kWhole = 1;  // the whole-frame reference is drawn here
constexpr int kFrames = 60;

struct Thing {
  bool text;
  int x, y, w, h;  // a text's box comes from its extent
  std::uint8_t colour;
  std::u16string label;
};

struct Scene {
  bool queued = false;  // the background goes through a pipe
  std::mt19937 random{7};
  std::vector<Thing> things;
  int mismatches = 0;
  int screenMismatches = 0;
  int incrementalFrames = 0;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

ZQRect Box(const Thing& t) {
  if (t.text) {
    ce::SIZE size{};
    ce::GetTextExtentPoint(ZQGetDrawDC(), t.label.c_str(), static_cast<int>(t.label.size()), &size);
    return ZQRect{static_cast<std::int16_t>(t.x), static_cast<std::int16_t>(t.y), static_cast<std::int16_t>(size.cx),
                  static_cast<std::int16_t>(size.cy)};
  }
  return ZQRect{static_cast<std::int16_t>(t.x), static_cast<std::int16_t>(t.y), static_cast<std::int16_t>(t.w),
                static_cast<std::int16_t>(t.h)};
}

void Draw(const Thing& t) {
  if (t.text) {
    ZQDrawText(t.label.c_str(), static_cast<std::int16_t>(t.x), static_cast<std::int16_t>(t.y), 0, t.colour);
  } else {
    ZQRect r = Box(t);
    ZQFillRect(t.colour, &r);
  }
}

std::uint16_t* Pixels(const ZQPlane* plane) { return static_cast<std::uint16_t*>(ZQGetPlaneBits(plane, 0)); }

void MakeScene(bool queued) {
  Scene& s = TheScene();
  s = Scene{};
  s.queued = queued;
  // A background no two neighbouring cells share: stripes and a ramp.
  ZQCreatePlane(kBackground, kW, kH, 0);
  ZQCreatePlane(kWhole, kW, kH, 0);
  std::uint16_t* bg = Pixels(ZQGetPlane(kBackground, 0));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) bg[y * kW + x] = static_cast<std::uint16_t>(((x / 3) * 0x0841) ^ (y * 0x20) ^ (x * y));
  }
  const char16_t* labels[] = {u"Pairs 12", u"Level 3", u"Time 0:42", u"Bonus!"};
  for (int i = 0; i < 14; ++i) {
    Thing t;
    t.text = i % 4 == 3;
    t.label = labels[i % 4];
    t.w = 4 + static_cast<int>(s.random() % 50);
    t.h = 4 + static_cast<int>(s.random() % 50);
    t.x = static_cast<int>(s.random() % kW);
    t.y = static_cast<int>(s.random() % kH);
    t.colour = static_cast<std::uint8_t>(s.random() % 256);
    s.things.push_back(t);
  }
}

// Moves some things, marking where each was and where it goes.
void Move() {
  Scene& s = TheScene();
  for (Thing& t : s.things) {
    if (s.random() % 3 != 0) continue;
    ZQRect before = Box(t);
    CGLMarkDirtyRect(&before);
    // Now and then far off an edge, to exercise the pinned border cells.
    int reach = s.random() % 5 == 0 ? 90 : 25;
    t.x += static_cast<int>(s.random() % (2 * reach + 1)) - reach;
    t.y += static_cast<int>(s.random() % (2 * reach + 1)) - reach;
    t.x = std::clamp(t.x, -60, kW + 20);
    t.y = std::clamp(t.y, -60, kH + 20);
    if (s.random() % 4 == 0) t.colour = static_cast<std::uint8_t>(s.random() % 256);
    ZQRect after = Box(t);
    CGLMarkDirtyRect(&after);
  }
}

// Whatever will be drawn again must have its background redrawn whole under
// it: a thing that meets a dirty cell marks all of its cells, until nothing
// new is marked (the rectangles' gap cells count too).
void SpreadMarks() {
  Scene& s = TheScene();
  std::vector<bool> whole(s.things.size(), false);
  for (bool grew = true; grew;) {
    grew = false;
    CGLCalculateDirtyRects();
    for (std::size_t i = 0; i < s.things.size(); ++i) {
      ZQRect r = Box(s.things[i]);
      if (whole[i] || !CGLIsDirtyRect(&r)) continue;
      CGLMarkDirtyRect(&r);
      whole[i] = grew = true;
    }
  }
}

void CompareWithWholeFrame() {
  Scene& s = TheScene();
  ZQDrawToPlane(kWhole);
  ZQDrawPlane(kBackground);
  for (const Thing& t : s.things) Draw(t);
  ZQDrawToBackBuffer();
  const std::uint16_t* whole = Pixels(ZQGetPlane(kWhole, 0));
  const std::uint16_t* back = Pixels(ZQGetDrawingPlane());
  std::vector<std::uint16_t> screen = ce::testing::ScreenPixels();
  for (int i = 0; i < kW * kH; ++i) {
    if (back[i] != whole[i]) ++s.mismatches;
    if (screen[static_cast<std::size_t>(kTaskBar * kW + i)] != back[i]) ++s.screenMismatches;
  }
}

bool Frame() {
  Scene& s = TheScene();
  ZQSetFont(0);
  if (TheGame().frames > 1) {
    Move();
    SpreadMarks();
    ++s.incrementalFrames;
  }
  if (s.queued) {
    ZQGraphicsPipe pipe(4096);
    CGLQueuePlaneInDirtyRects(&pipe, kBackground);
    pipe.flush();
  } else {
    CGLDrawPlaneInDirtyRects(kBackground);
  }
  for (const Thing& t : s.things) {
    ZQRect r = Box(t);
    if (CGLIsDirtyRect(&r)) Draw(t);
  }
  CGLFlushDirtyRects();
  CGLResetDirtyGrid();
  CompareWithWholeFrame();
  ZQRestoreFont();
  return TheGame().frames >= kFrames;
}

class IncrementalRedraw : public ::testing::TestWithParam<bool> {};

TEST_P(IncrementalRedraw, EqualsTheWholeFrameOnTheBackBufferAndTheScreen) {
  TheGame() = screengame::Game{};
  bool queued = GetParam();
  TheGame().onStart = [queued] {
    ZQSetLogicalScreen(16, kW, kH);
    ZQStatus status = ZQCreateBackBuffer(kW, kH);
    MakeScene(queued);
    CGLStartIncremental();  // the first frame draws everything
    return status;
  };
  TheGame().onFrame = Frame;
  TheGame().onStop = [] {
    ZQDeletePlane(kBackground);
    ZQDeletePlane(kWhole);
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
  EXPECT_EQ(TheGame().frames, kFrames);
  EXPECT_EQ(TheScene().incrementalFrames, kFrames - 1);
  EXPECT_EQ(TheScene().mismatches, 0);
  EXPECT_EQ(TheScene().screenMismatches, 0);
}

// The background copied straight into the dirty rectangles, or queued.
INSTANTIATE_TEST_SUITE_P(Background, IncrementalRedraw, ::testing::Bool());

}  // namespace
