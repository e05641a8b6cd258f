// Pools, dispatch, changed-area marking, and the fixed orders of a frame's
// updates and drawing.
#include "objects.h"

#include <gtest/gtest.h>

#include <set>

#include "arena.h"
#include "display.h"
#include "eggs.h"
#include "field_fixture.h"
#include "game_record.h"
#include "slingshot.h"
#include "world.h"

namespace {
using namespace kabloomo;
using fieldfixture::FieldTest;

class ObjectsTest : public FieldTest {};

TEST_F(ObjectsTest, StateHandlerWinsAndStateZeroRunsNothing) {
  // A wall moving right at 10 a centisecond toward x 1000: its own handler
  // moves it only in state 6, the creature's bounces it off the right wall
  // (at 0 here), the falling one adds gravity, state 0 runs nothing.
  struct Row {
    // Kind and state together pick what runs. The creature and falling states act on a wall here,
    // while kind 12 in the wall's moving state stays at x 0, so that state moves walls and not
    // this kind.
    std::uint32_t kind, state;
    std::int32_t x, vy;
  } rows[] = {
      {kKindWall, kStateWallMoving, 10, 0}, {kKindWall, kStateIdle, 0, 0},      {kKindWall, kStateInactive, 0, 0},
      {kKindWall, kStateCreature, -100, 0}, {kKindWall, kStateFalling, 10, 10}, {kKindWall, kStateCountdown, 0, 0},
      {12, kStateWallMoving, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "kind " << r.kind << " state " << r.state);
    FieldObject object{};
    object.kind = r.kind;
    object.state = r.state;
    object.width = object.height = 100;
    object.vx = 10;
    object.targetX = 1000;
    // dt counts centiseconds, so one update at vx 10 moves the object by 10. In the creature state
    // its right edge then lies past the wall at 0, and x comes back to 0 - 100 = -100, the wall
    // less the width.
    Game().dt = 1;
    ObjectUpdate(object);
    EXPECT_EQ(object.x, r.x);
    EXPECT_EQ(object.vy, r.vy);
  }
}

TEST_F(ObjectsTest, DrawSkipsCleanTilesExceptTheGuide) {
  FieldObject sprite{};
  SpriteInit(sprite, 1, kStateIdle, 0, 0, 0, 0);
  FieldObject guide{};
  // The guide is filled in by hand with its redraw flag left at zero, so the first draws below
  // find neither a dirty tile for the sprite nor a request for the guide.
  guide.kind = kKindAimGuide;
  guide.state = kStateShown;
  stand_in::Control().allDirty = false;
  stand_in::Calls().clear();
  ObjectDraw(sprite);
  ObjectDraw(guide);
  EXPECT_TRUE(CallsNamed("QueueBlob").empty());
  EXPECT_TRUE(CallsNamed("DrawThickLine").empty());
  stand_in::Control().tileDirty = true;
  ObjectDraw(sprite);
  EXPECT_EQ(CallsNamed("QueueBlob").size(), 1u);
  EXPECT_TRUE(CallsNamed("DrawThickLine").empty()) << "the guide is not drawn for a dirty tile";
  // The guide has its own flag in place of the dirty-tile check. Drawing uses the flag up, so
  // whatever changes the guide has to set it again before each redraw.
  SetAimGuideNeedsRedraw(guide, 1);
  ObjectDraw(guide);
  EXPECT_EQ(CallsNamed("DrawThickLine").size(), 1u);
  EXPECT_EQ(AimGuideNeedsRedraw(guide), 0);
  SetAimGuideNeedsRedraw(guide, 1);
  // The call log is not cleared after the first line is drawn, so a size of 1 still counts that
  // line. A draw with the pointer setting off would make it 2, even though the flag is set again.
  stand_in::Control().aimPointer = 0;
  ObjectDraw(guide);
  EXPECT_EQ(CallsNamed("DrawThickLine").size(), 1u) << "no guide with the pointer setting off";
}

TEST_F(ObjectsTest, MarkingWithoutForceNeedsAWholePixel) {
  FieldObject sprite{};
  SpriteInit(sprite, 3, kStateIdle, 0, 0, 0, 0);
  // The mask is kept to show that a move below one pixel leaves it alone. RegionMask takes the box
  // in world units, the same units as the sprite's width and height.
  const std::uint16_t mask = sprite.regionMask;
  EXPECT_EQ(mask, RegionMask(0, 0, static_cast<std::int16_t>(sprite.width), static_cast<std::int16_t>(sprite.height)));
  stand_in::Calls().clear();
  ObjectMoveTo(sprite, 84, 0);  // px 0: not a whole pixel
  EXPECT_TRUE(CallsNamed("DirtyMarkRect").empty());
  EXPECT_EQ(sprite.regionMask, mask);
  // A move that counts marks two boxes, the old one so the sprite is erased there and the new one
  // so it is drawn. The new box spans pixels 70 to 112.
  ObjectMoveTo(sprite, 6000, 0);  // px 70, into area 1
  ASSERT_EQ(CallsNamed("DirtyMarkRect").size(), 2u);
  // 43 by 46 pixels come back as 42 by 45 through world units.
  EXPECT_EQ(CallsNamed("DirtyMarkRect")[0].args, (std::vector<std::int32_t>{0, 0, 42, 45})) << "the previous box";
  EXPECT_EQ(CallsNamed("DirtyMarkRect")[1].args, (std::vector<std::int32_t>{70, 0, 42, 45}));
  // The mask is rebuilt from the new box and not added to: bit 1 comes on and bit 0 goes off,
  // since nothing of the sprite is left in area 0.
  EXPECT_EQ(sprite.regionMask & 0x2, 0x2);
  EXPECT_EQ(sprite.regionMask & 0x1, 0x0);
}

TEST_F(ObjectsTest, PoolsGiveTheFirstFreeSlot) {
  for (int i = 0; i < kEggPoolSize; ++i) {
    FieldObject* egg = EggAlloc();
    // ASSERT stops the test at the first wrong slot. That matters because the next lines write
    // through the pointer, which would be null if the pool ran out early.
    ASSERT_EQ(egg, &PoolEgg(i));
    egg->kind = kKindEgg;
    egg->state = kStateAttached;
  }
  EXPECT_EQ(EggAlloc(), nullptr);
  // Slot 90 is freed before slot 40, yet 40 is handed out first: the search goes by index and not
  // by the order in which slots came free.
  ObjectClear(PoolEgg(90));
  ObjectClear(PoolEgg(40));
  EXPECT_EQ(EggAlloc(), &PoolEgg(40));

  for (int i = 0; i < kEffectsPoolSize; ++i) {
    FieldObject* effect = EffectAlloc();
    ASSERT_EQ(effect, &Effects()[i]);
    effect->kind = kKindParticle;  // an effect in state 0 still holds its slot
  }
  EXPECT_EQ(EffectAlloc(), nullptr);
  ObjectClear(Effects()[7]);
  EXPECT_EQ(EffectAlloc(), &Effects()[7]);
  // Clearing the pool marks the whole screen once, so the effects that were showing are painted
  // over without a mark for each slot.
  EffectsClear();
  EXPECT_EQ(EffectAlloc(), &Effects()[0]);
  EXPECT_EQ(CallsNamed("DirtyMarkAll").size(), 1u);
}

// The walls, the slingshot and the shot, built as a round builds them.
void BuildArena() {
  SetupWalls(3072, 866, 8 * 1792, 16115);
  SlingshotInit(Fixed(kSlingshot), kKindSlingshot, kStateShown, 90);
  // Colours 4 and 5 differ from the colour 3 of the pool egg in the layer test. A blob number is
  // the colour less one, so 2, 3 and 4 tell the field's egg, the shot and the next egg apart.
  EggInit(Fixed(kShot), 4, 0, kStateLoaded, 10000, 18000, 0, 0, false);
  EggInit(Fixed(kNextEgg), 5, 0, kStateLoaded, world(52), world(210), 0, 0, false);
}

TEST_F(ObjectsTest, StompedWallsStandStillWhileAShotFlies) {
  struct Row {
    std::uint32_t gameType, shotState;
    bool wallsMove;
  } rows[] = {
      {1, kStateFlying, false},  // Stomped, in the air
      {1, kStateLoaded, true},   // Stomped, the frame after the landing
      {0, kStateFlying, true},   // Endless keeps moving
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "type " << r.gameType << " shot " << r.shotState);
    // Each row starts from cleared state and a fresh arena; otherwise the walls would still carry
    // the targets and positions of the row before.
    ClearPlayState();
    BuildArena();
    Game().gameType = r.gameType;
    Game().phase = 6;
    Fixed(kShot).state = r.shotState;
    ShiftWalls(1792, 0, 21);
    Game().dt = 1;
    // Widening: the right wall moves right, the others left.
    const int walls[] = {kLeftWall, kRightWall, kCeiling, kBottom, kFoot};
    // Positions are taken after ShiftWalls has set the walls going, so the difference measures the
    // update alone. With dt 1 a wall moves by its speed, 21.
    std::int32_t before[5];
    for (int i = 0; i < 5; ++i) before[i] = Fixed(walls[i]).x;
    UpdateAllObjects();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Fixed(walls[i]).x - before[i], !r.wallsMove ? 0 : walls[i] == kRightWall ? 21 : -21) << walls[i];
    }
  }
}

TEST_F(ObjectsTest, FieldEggsMoveOnlyInPlayWithTheCeilingAtRest) {
  BuildArena();
  Game().dt = 2;
  FieldObject& egg = PutEgg(0, 1, 1, 3);
  // At vy 3 and dt 2 a moving egg goes down 3 * 2 = 6. The later rows each change one value of the
  // first row, so each condition is shown to stop the egg by itself.
  egg.vy = 3;
  struct Row {
    std::uint32_t phase;
    std::uint8_t danger;
    std::uint32_t ceiling;
    bool moves;
  } rows[] = {
      {6, 0, kStateIdle, true}, {2, 0, kStateIdle, false}, {6, 1, kStateIdle, false}, {6, 0, kStateWallMoving, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "phase " << r.phase << " danger " << int(r.danger));
    Game().phase = r.phase;
    Game().danger = r.danger;
    Fixed(kCeiling).state = r.ceiling;
    // The egg's y is read again for each row, because the first row has already moved it.
    const std::int32_t y = egg.y;
    UpdateAllObjects();
    EXPECT_EQ(egg.y - y, r.moves ? 6 : 0);
  }
}

TEST_F(ObjectsTest, PlayFieldLayersFollowThePhase) {
  // A pool egg of colour 3 (blob 2), the shot (4: blob 3) and next egg
  // (5: blob 4), the score counter showing 7 (blob 84) and the decoration
  // banner of frame 16 (blob 73).
  BuildArena();
  PutEgg(0, 1, 1, 3);
  CounterInit(Fixed(kScoreCounter), kKindScoreCounter, kStateCounter, world(200), world(10), 7);
  BannerInit(Fixed(kDecorationBanner16), 16, kStateIdle, world(0), world(230), 0);
  Fixed(kAimGuide).kind = kKindAimGuide;
  Fixed(kAimGuide).state = kStateShown;
  for (std::uint32_t phase = 1; phase <= 8; ++phase) {
    SCOPED_TRACE(::testing::Message() << "phase " << phase);
    Game().phase = phase;
    stand_in::Calls().clear();
    DrawPlayField();
    std::set<std::int32_t> blobs;
    for (const stand_in::Call& c : CallsNamed("QueueBlob")) blobs.insert(c.args[0]);
    // Phases 1 and 5 show the field and the slingshot but no score or banner. Phase 7 keeps the
    // field's egg and drops the slingshot, and phase 8 drops both. The exit button is drawn in all
    // eight.
    const bool hud = phase == 2 || phase == 3 || phase == 4 || phase == 6;
    const bool sling = phase != 7 && phase != 8;
    EXPECT_EQ(blobs.count(2), phase != 8 ? 1u : 0u) << "the field's egg";
    EXPECT_EQ(blobs.count(3) + blobs.count(4), sling ? 2u : 0u) << "the shot and the next egg";
    int bands = 0, guides = 0;
    for (const stand_in::Call& c : CallsNamed("DrawThickLine")) {
      // Bands and guide both come out as thick lines, so the fifth argument tells them apart.
      bands += c.args[4] == 0xB000 ? 1 : 0;
      guides += c.args[4] == 0x8F8F ? 1 : 0;
    }
    EXPECT_EQ(bands, sling ? 2 : 0) << "the two bands to the loaded shot";
    EXPECT_EQ(guides, sling ? 1 : 0);
    EXPECT_EQ(blobs.count(84) + blobs.count(73), hud ? 2u : 0u) << "the score and the banner";
    EXPECT_EQ(blobs.count(128), 1u) << "the exit button";
  }
}

TEST_F(ObjectsTest, DecorationsAreDrawnAboveEveryEgg) {
  stand_in::Control().eggDecorations = true;
  Game().phase = 6;
  FieldObject& egg = PutEgg(0, 1, 1, 3, kStateAttached, kSpecialDecoration2);
  SetEggDecoration(egg, 4, -13);
  // The second egg sits in a later slot and has no decoration. If a decoration were drawn along
  // with its own egg, blob 35 would come before this egg's blob 5 and could be covered by it.
  PutEgg(1, 2, 1, 6);
  FieldObject& falling = *EffectAlloc();
  EggInit(falling, 7, kSpecialDecoration1, kStateFalling, world(100), world(100), 0, 85, false);
  SetEggDecoration(falling, -7, -7);
  stand_in::Calls().clear();
  DrawPlayField();
  // The calls are kept in the order they were made, because the order is what puts one blob above
  // another. The field is finished, decorations included, before the falling egg's body and then
  // its decoration.
  std::vector<std::vector<std::int32_t>> queued;
  for (const stand_in::Call& c : CallsNamed("QueueBlob")) queued.push_back(c.args);
  const std::int16_t x = px(egg.x), y = px(egg.y);
  // Both bodies, then the decoration 2 pixels off its offsets; the falling
  // egg's without the shift.
  ASSERT_GE(queued.size(), 5u);
  EXPECT_EQ(queued[0], (std::vector<std::int32_t>{2, x, y, 0}));
  EXPECT_EQ(queued[1][0], 5);
  EXPECT_EQ(queued[2], (std::vector<std::int32_t>{35, x + 4 + 2, y - 13 + 2, 0}));
  EXPECT_EQ(queued[3][0], 6) << "the falling egg's body";
  EXPECT_EQ(queued[4], (std::vector<std::int32_t>{34, 99 - 7, 99 - 7, 0})) << "world(100) is drawn at pixel 99";

  Game().phase = 8;
  stand_in::Calls().clear();
  DrawPlayField();
  for (const stand_in::Call& c : CallsNamed("QueueBlob")) EXPECT_NE(c.args[0], 35);
}

TEST_F(ObjectsTest, DrawAllEggsDrawsEveryLiveSlotThenFlushes) {
  PutEgg(3, 1, 1, 3);
  // Unlike a decoration, the guide special is queued straight after its egg's body and at the same
  // spot: blob 7, then blob 24. The hidden egg in slot 10 adds no line to the transcript.
  PutEgg(9, 2, 1, 8, kStateAttached, kSpecialGuide);
  PutEgg(10, 1, -1, 8, kStateHidden);
  stand_in::Calls().clear();
  DrawAllEggs();
  const std::int16_t y = px(fieldfixture::CellY(1));
  EXPECT_EQ(Transcript({"QueueBlob", "FlushGamePipe"}),
            "QueueBlob 2 " + std::to_string(px(fieldfixture::CellX(1, 1))) + " " + std::to_string(y) + " 0\n" +
                "QueueBlob 7 " + std::to_string(px(fieldfixture::CellX(2, 1))) + " " + std::to_string(y) + " 0\n" +
                "QueueBlob 24 " + std::to_string(px(fieldfixture::CellX(2, 1))) + " " + std::to_string(y) + " 0\n" +
                "FlushGamePipe\n");
}

}  // namespace
