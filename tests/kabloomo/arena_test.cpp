// The arena: the geometry a level builds, the walls' moves and their limits,
// the field riding with them, the Endless field, the round counter, and the
// level records the game refuses.
#include "arena.h"

#include <gtest/gtest.h>

#include "ce/testing.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "play_fixture.h"
#include "world.h"

namespace {
using namespace kabloomo;
using playfixture::LevelBytes;

// Builds levels or bare walls in the global play state, asks for wall moves, steps the walls to
// rest and reads back positions, pools and counters. Positions are in world units, about 85 to a
// pixel, and this constant is the width of one egg cell. ShiftWalls sets targets and ObjectUpdate
// then moves the walls, so a test must settle them before it measures the new width. Tests that
// build several fields in a loop clear the play state before each, because walls and eggs would
// otherwise carry over.
constexpr std::int32_t kCell = 1792;

class ArenaTest : public playfixture::PlayTest {
 protected:
  static int Live(std::uint32_t state) {
    int n = 0;
    for (const FieldObject& egg : Game().eggs) n += egg.state == state ? 1 : 0;
    return n;
  }
  // Frames until every wall stands still.
  static void SettleWalls() {
    // The frame time stays at 4 after this returns, so a test that needs another value must set it
    // afterwards.
    Game().dt = 4;
    for (int frame = 0; frame < 2000; ++frame) {
      bool moving = false;
      for (int wall : {kLeftWall, kRightWall, kCeiling, kBottom, kFoot}) {
        // The five walls are updated before the frame is judged, so a wall that arrives in this
        // frame already counts as stopped.
        ObjectUpdate(Fixed(wall));
        moving = moving || Fixed(wall).state == kStateWallMoving;
      }
      if (!moving) return;
    }
    ADD_FAILURE() << "the walls never stopped";
  }
};

// A width of nine counts the eggs of an even row; the inner width is one cell less, 8 * 1792 =
// 14336. Centred on 10240 it begins at 10240 - 7168 = 3072. Even rows start half a cell further
// left, at 3072 - 896 = 2176, and odd rows start flush with the wall.
TEST_F(ArenaTest, ALevelOfWidthNineIsEightCellsAroundTheMiddle) {
  for (int top : {17, 128}) {
    SCOPED_TRACE(top);
    ClearPlayState();
    ASSERT_TRUE(HlpInitArena(LevelBytes("Nine", 9, top, 9, 0, {}, {{4, 0, 1}}).data(), 100));
    const FieldObject& left = Fixed(kLeftWall);
    EXPECT_EQ(left.x + left.width, 3072);
    EXPECT_EQ(ArenaInnerWidth(), 14336);
    EXPECT_EQ(CellX(0, 0), 2176);
    EXPECT_EQ(CellX(0, 1), 3072);
    const std::int32_t rowZero = top == 17 ? 866 : 6527;
    EXPECT_EQ(CellY(0, 0), rowZero);
    EXPECT_EQ(Fixed(kCeiling).y + Fixed(kCeiling).height, rowZero);
    EXPECT_EQ(Fixed(kBottom).y, world(199)) << "the bottom wall stands at 199 pixels";
    int hidden = 0;
    for (const FieldObject& egg : Game().eggs) {
      if (egg.state != kStateHidden) continue;
      ++hidden;
      // Rows are 1536 apart, so the hidden eggs form row -1. That row is odd and therefore holds
      // eight eggs, not nine.
      EXPECT_EQ(egg.y, rowZero - 1536);
    }
    EXPECT_EQ(hidden, 8) << "one hidden egg above each odd-row cell";
  }
}

// A change that would leave the limits is refused whole, not cut down to fit: from 3 cells, 8 more
// give 11 and are allowed, while 9 more would give 12 and leave the wall idle.
TEST_F(ArenaTest, TheArenaStaysThreeToElevenCellsWide) {
  struct Row {
    int cells, dx;  // the inner width in cells; the change asked for
    bool moves;
  } rows[] = {{4, -1, true}, {3, -1, false}, {10, 1, true}, {11, 1, false}, {3, 8, true}, {3, 9, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.cells << " cells, " << r.dx);
    ClearPlayState();
    // Half the inner width is taken off the middle, 10240, so the field is centred for each cell
    // count; 4 cells start at 10240 - 3584 = 6656.
    SetupWalls(10240 - r.cells * kCell / 2, 866, r.cells * kCell, 16115);
    ShiftWalls(r.dx * kCell, 0, 21);
    EXPECT_EQ(Fixed(kRightWall).state, r.moves ? kStateWallMoving : kStateIdle);
    if (!r.moves) continue;
    SettleWalls();
    EXPECT_EQ(ArenaInnerWidth(), (r.cells + r.dx) * kCell);
  }
}

// A second move is added to the target of the first, not to the wall's present place. The first
// target is 1000 + 600 = 1600 and one update covers 5 * 10 = 50; the second move then makes the
// target 1600 - 200 = 1400, which is seven more updates from 1050.
TEST_F(ArenaTest, AMoveInProgressIsExtended) {
  FieldObject& wall = Fixed(kLeftWall);
  WallInit(wall, kKindWall, kWallLeft, kStateIdle, 1000, 0, 100, 100);
  WallMoveBy(wall, 600, 0, 5);
  Game().dt = 10;
  WallUpdate(wall);
  EXPECT_EQ(wall.x, 1050);
  WallMoveBy(wall, -200, 0, 9);
  EXPECT_EQ(wall.targetX, 1400);
  EXPECT_EQ(wall.vx, 5) << "the speed of the move in progress";
  for (int i = 0; i < 100 && wall.state == kStateWallMoving; ++i) WallUpdate(wall);
  EXPECT_EQ(wall.x, 1400);
  EXPECT_EQ(wall.state, kStateIdle);
}

// Each side wall gives half of the lost cell: the left edge goes from 3072 to 3968 and the right
// wall from 17408 to 16512. Column 8 of row 0 shifts from 16512 to 17408, past the wall, and
// column 7 of row 1 lands exactly on 16512, which also pops it. Ten attached eggs less two popped
// and one dropped leave seven.
TEST_F(ArenaTest, NarrowingPopsWhatPassesTheRightWallAndDropsWhatHungFromIt) {
  // Eight cells: row 0 full from column 1, a tail hanging from its last egg.
  std::vector<playfixture::Egg> eggs;
  for (int c = 1; c <= 8; ++c) eggs.push_back({c, 0, 1 + c % 3});
  eggs.push_back({7, 1, 5});  // hangs from columns 7 and 8 of row 0
  eggs.push_back({7, 2, 5});
  ASSERT_TRUE(HlpInitArena(LevelBytes("Squeeze", 9, 17, 9, 0, {}, eggs).data(), 200));
  stand_in::Calls().clear();
  ShiftWalls(-kCell, 0, 21);
  SettleWalls();
  EXPECT_EQ(ArenaInnerWidth(), 7 * kCell);
  const std::int32_t wall = Fixed(kRightWall).x;
  // The field moves half a cell right: row 0's column 8 and row 1's column 7
  // reach the wall and pop, and row 2's egg, which hung from that one, drops.
  // The hidden row is never popped.
  for (const FieldObject& egg : Game().eggs) {
    if (egg.state == kStateAttached) {
      EXPECT_LT(egg.x, wall);
    }
  }
  EXPECT_EQ(Live(kStateAttached), 7);
  int shells = 0, falling = 0;
  for (int i = 0; i < kEffectsPoolSize; ++i) {
    shells += EggColour(Effects()[i]) == kColourShell ? 1 : 0;
    // Colour 5 is used by the two tail eggs alone. The upper one pops and leaves a shell, so a
    // falling egg of this colour must be the lower one.
    falling += Effects()[i].kind == kKindEgg && EggColour(Effects()[i]) == 5 ? 1 : 0;
  }
  EXPECT_EQ(shells, 2);
  EXPECT_EQ(falling, 1);
  EXPECT_EQ(ScoreGet(), 0u) << "nothing is scored";
}

TEST_F(ArenaTest, WideningGrowsTheHiddenRow) {
  ASSERT_TRUE(HlpInitArena(LevelBytes("Grow", 9, 17, 9, 0, {}, {{4, 0, 1}}).data(), 100));
  EXPECT_EQ(Live(kStateHidden), 8);
  // One cell is added on each side, so the hidden row needs a new egg at both ends to keep
  // covering the odd-row columns.
  ShiftWalls(2 * kCell, 0, 21);
  SettleWalls();
  EXPECT_EQ(ArenaInnerWidth(), 10 * kCell);
  EXPECT_EQ(Live(kStateHidden), 10);
  const FieldObject& left = Fixed(kLeftWall);
  for (const FieldObject& egg : Game().eggs) {
    if (egg.state != kStateHidden) continue;
    // The left wall's inner edge has moved too, so the grid is measured from where it stands now.
    EXPECT_EQ((egg.x - (left.x + left.width)) % kCell, 0) << "on the grid of the field";
    EXPECT_LT(egg.x, Fixed(kRightWall).x);
  }
}

// The ceiling's lower edge starts at 866 and the bottom wall is at 866 + 16115 = 16981, so a
// request of 30000 is far more than the room there is. It is cut to that room while playing and
// kept whole in the lost phase.
TEST_F(ArenaTest, InPlayTheCeilingStopsAtTheBottomWall) {
  for (std::uint32_t phase : {kPhasePlaying, kPhaseLost}) {
    SCOPED_TRACE(phase);
    ClearPlayState();
    Game().phase = phase;
    SetupWalls(3072, 866, 8 * kCell, 16115);
    ShiftWalls(0, 30000, 21);
    const FieldObject& ceiling = Fixed(kCeiling);
    if (phase == kPhasePlaying) {
      EXPECT_EQ(ceiling.targetY + ceiling.height, Fixed(kBottom).y);
      // The foot keeps a distance of world(240) above the ceiling, so its target must be worked
      // out from the shortened move.
      EXPECT_EQ(Fixed(kFoot).targetY, ceiling.targetY - world(240));
    } else {
      EXPECT_EQ(ceiling.targetY, ceiling.y + 30000);
    }
  }
}

// Row 0 is the lowest, at y 7680, and row 7 is the hidden one at 7680 - 7 * 1536 = -3072. That
// makes eight rows in all, as rowsMade says.
TEST_F(ArenaTest, TheEndlessFieldIsSevenRowsComingDown) {
  struct Row {
    int difficulty;
    std::vector<std::uint32_t> colours;
    std::int16_t shake;
  } rows[] = {{0, {1, 2, 3}, 128}, {1, {1, 2, 3, 4}, 64}, {2, {1, 2, 3, 4, 5, 6}, 32}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.difficulty);
    ClearPlayState();
    ArcadeArena(1, r.difficulty);
    EXPECT_EQ(std::vector<std::uint32_t>(Game().coloursPresent, Game().coloursPresent + Game().colourCount), r.colours);
    EXPECT_EQ(Game().shakeChance, r.shake);
    EXPECT_EQ(Game().rowsMade, 8);
    EXPECT_EQ(GaugeUnits(Fixed(kGauge)), 60);
    const std::int32_t left = world(120) - 4 * kCell;
    int perRow[8] = {};
    for (const FieldObject& egg : Game().eggs) {
      if (egg.state == kStateInactive) continue;
      const int row = (7680 - egg.y) / 1536;
      // The division above rounds, so multiplying back proves that the egg lies exactly on a row.
      ASSERT_EQ(7680 - egg.y, row * 1536);
      ASSERT_LE(row, 7);
      ++perRow[row];
      EXPECT_EQ(egg.state, row == 7 ? kStateHidden : kStateAttached);
      // The remainder is made positive because the first egg of an even row lies left of the inner
      // edge: -896 % 1792 is -896, and adding a cell gives 896.
      EXPECT_EQ(((egg.x - left) % kCell + kCell) % kCell, row % 2 == 0 ? 896 : 0);
      EXPECT_EQ(egg.vx, 0);
      EXPECT_EQ(egg.vy, 3);
    }
    for (int row = 0; row < 8; ++row) EXPECT_EQ(perRow[row], row % 2 == 0 ? 9 : 8) << row;
  }
}

// Rounds run from 1 to 30 in a ring, and each difficulty starts counting at its own round: 1, 10
// or 19. With difficulty 1, round 10 shows as 1 and round 30 as 21, and round 1 follows as 22.
TEST_F(ArenaTest, TheRoundCounterWrapsAfterThirty) {
  CounterInit(Fixed(kRoundCounter), kKindRoundCounter, kStateInactive, 0, 0, 29);
  EXPECT_EQ(RoundNext(), 30);
  EXPECT_EQ(RoundNext(), 1);
  struct Row {
    std::uint32_t difficulty, round;
    std::int16_t shown;
  } rows[] = {{0, 1, 1}, {0, 30, 30}, {1, 10, 1}, {1, 30, 21}, {1, 1, 22}, {2, 19, 1}, {2, 9, 21}};
  for (const Row& r : rows) {
    Game().difficulty = r.difficulty;
    RoundSet(r.round);
    EXPECT_EQ(RoundInDifficulty(), r.shown) << r.difficulty << " " << r.round;
  }
}

TEST_F(ArenaTest, MalformedLevelsAreRefusedWithATrace) {
  const std::vector<std::uint8_t> good = LevelBytes("Fine", 9, 17, 9, 0, {{1, 0}}, {{4, 0, 1}});
  ASSERT_TRUE(HlpInitArena(good.data(), good.size()));
  // Works on a copy, so one byte is wrong in each case and the good level stays intact for the
  // next.
  auto with = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  // "Fine" 0 | w t shots, shake high, low | queue 1 0 | 0 0 | egg 4 0 1 0 | 0 0 0 0
  const std::string longName(40, 'x');
  struct Row {
    const char* why;
    std::vector<std::uint8_t> bytes;
    bool refused;
  } rows[] = {
      {"no name terminator", std::vector<std::uint8_t>{'F', 'i', 'n', 'e'}, true},
      {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), true},
      {"cut in the queue", std::vector<std::uint8_t>(good.begin(), good.begin() + 11), true},
      {"no queue terminator", std::vector<std::uint8_t>(good.begin(), good.begin() + 13), true},
      {"cut in the eggs", std::vector<std::uint8_t>(good.begin(), good.begin() + 17), true},
      {"no egg terminator", std::vector<std::uint8_t>(good.begin(), good.end() - 4), true},
      {"shots 0", with(7, 0), true},
      {"width 3", with(5, 3), true},
      {"width 13", with(5, 13), true},
      {"queue colour 25", with(10, 25), true},
      {"egg colour 25", with(16, 25), true},
      {"egg special 11", with(17, 11), true},
      {"queue special -1", with(11, 0xFF), true},
      {"row 10", with(15, 10), true},
      {"column 9 of an even row", with(14, 9), true},
      {"column 8 of an odd row",
       [&] {
         auto b = with(15, 1);
         b[14] = 8;
         return b;
       }(),
       true},
      {"colour 20 with no plain colour", with(16, 20), true},
      {"colour 20 beside a plain colour",
       [&] {
         auto b = LevelBytes("Fine", 9, 17, 9, 0, {}, {{4, 0, 1}, {5, 0, 20}});
         return b;
       }(),
       false},
      {"a long name, cut", LevelBytes(longName, 9, 17, 9, 0, {}, {{4, 0, 1}}), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    // The good level above, or the previous case, left walls and eggs behind; without this the
    // checks for an empty field would find those.
    ClearPlayState();
    const std::size_t traces = ce::testing::DebugLines().size();
    // The width cases follow from the cell limits: 3 means two cells and 13 means twelve, both
    // outside three to eleven. The cut lengths end inside a header, an entry or a terminator, so
    // the size passed in has to be respected at each stage.
    EXPECT_EQ(HlpInitArena(r.bytes.data(), r.bytes.size()), !r.refused);
    if (r.refused) {
      ASSERT_EQ(ce::testing::DebugLines().size(), traces + 1);
      EXPECT_NE(ce::testing::DebugLines().back().find("level refused"), std::string::npos);
      EXPECT_EQ(Live(kStateAttached) + Live(kStateHidden), 0) << "nothing half-built";
      EXPECT_EQ(Fixed(kLeftWall).kind, kKindNone);
    } else {
      // A name holds at most 31 characters and a closing zero. The 40 letters are cut to fill
      // places 0 to 30, while a short name leaves place 30 at zero.
      EXPECT_EQ(Game().levelName[31], 0);
      EXPECT_EQ(Game().levelName[30], r.bytes[0] == 'x' ? 'x' : 0);
    }
  }
}

}  // namespace
