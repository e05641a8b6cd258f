// The walls drawn into a real back buffer from the wall planes: the side
// walls in four tiles, each only where the screen changed, and the foot
// only while the setting shows it.
#include <gtest/gtest.h>

#include "arena.h"
#include "field_fixture.h"
#include "game_record.h"
#include "layer_fixture.h"
#include "layout_table.h"
#include "vuv/graphics/planes.h"
#include "world.h"

namespace {
using namespace kabloomo;

constexpr std::uint16_t kBackground = 0x1234, kLeftColour = 0xF800, kRightColour = 0x07E0, kFootColour = 0x001F;

// The colour depends on x alone, so each column is uniform. A failed ASSERT_EQ leaves only this
// function, and SetUp would carry on.
void FillPlane(std::int16_t id, int width, int height, std::uint16_t (*colour)(int x)) {
  ASSERT_EQ(ZQCreatePlane(id, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), 0), 0);
  auto* bits = static_cast<std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(id, 0), 0));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bits[y * width + x] = colour(x);
  }
}

class WallDrawTest : public layerfixture::LayerTest {
 protected:
  void SetUp() override {
    Start({}, 240, 240);
    SetCurrentLayout(&kLayoutMode67);
    stand_in::Reset();
    // The side walls' plane: the left wall's picture, then the right one's.
    FillPlane(7, 72, 240, [](int x) { return x < 36 ? kLeftColour : kRightColour; });
    FillPlane(3, 252, 240, [](int) { return kFootColour; });
    ClearPlayState();
    SetupWalls(3072, 866, 8 * 1792, 16115);
  }
  void TearDown() override {
    ZQDeletePlane(3);
    ZQDeletePlane(7);
    LayerTest::TearDown();
  }
  std::uint16_t At(int x, int y) const { return Screen()[static_cast<std::size_t>(y * 240 + x)]; }
};

TEST_F(WallDrawTest, SideWallsComeFromTheirHalvesOfThePlane) {
  FillScreen(kBackground);
  WallDraw(Fixed(kLeftWall));
  WallDraw(Fixed(kRightWall));
  for (int y : {0, 100, 239}) {
    EXPECT_EQ(At(0, y), kLeftColour);
    EXPECT_EQ(At(35, y), kLeftColour);
    EXPECT_EQ(At(36, y), kBackground) << "the arena starts at 36 pixels";
    EXPECT_EQ(At(203, y), kBackground);
    EXPECT_EQ(At(204, y), kRightColour);
    EXPECT_EQ(At(239, y), kRightColour);
  }
}

TEST_F(WallDrawTest, AWallTileIsDrawnOnlyWhereTheScreenChanged) {
  // With both flags off the draw must leave the background; afterwards tileDirty alone is enough
  // to bring the wall out.
  stand_in::Control().allDirty = false;
  stand_in::Control().tileDirty = false;
  FillScreen(kBackground);
  WallDraw(Fixed(kLeftWall));
  EXPECT_EQ(At(0, 100), kBackground);
  stand_in::Control().tileDirty = true;
  WallDraw(Fixed(kLeftWall));
  EXPECT_EQ(At(0, 100), kLeftColour);
}

TEST_F(WallDrawTest, TheFootShowsOnlyWithItsSetting) {
  FieldObject& foot = Fixed(kFoot);
  foot.y = 0;  // brought down into view
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    stand_in::Control().showFoot = shown;
    // Refilled on each pass, so that a pixel can only come from the draw just made.
    FillScreen(kBackground);
    WallDraw(foot);
    EXPECT_EQ(At(100, 10), shown ? kFootColour : kBackground);
    EXPECT_EQ(At(30, 10), kBackground) << "it stands inside the arena";
  }
}

}  // namespace
