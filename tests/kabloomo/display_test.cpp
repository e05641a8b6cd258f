// Display objects and the movers: counters, banners, the gauge, falling
// effects, the creature, timed banners, carried objects and countdowns.
#include "display.h"

#include <gtest/gtest.h>

#include "eggs.h"
#include "field_fixture.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "slingshot.h"
#include "world.h"

namespace {
using namespace kabloomo;
using fieldfixture::FieldTest;

class DisplayTest : public FieldTest {};

// The step depends on what is still missing: 1000 once, 100 twice, 10 twice, and then the last 14
// one by one. That is 19 updates, well within the loop's limit of 40.
TEST_F(DisplayTest, TheScoreCountsUpInShrinkingSteps) {
  FieldObject& counter = Fixed(kScoreCounter);
  CounterInit(counter, kKindScoreCounter, kStateCounter, world(200), world(10), 0);
  CounterAdd(counter, 1234);
  std::vector<std::uint32_t> shown;
  for (int frame = 0; frame < 40 && CounterShown(counter) < 1234; ++frame) {
    CounterUpdate(counter);
    shown.push_back(CounterShown(counter));
  }
  std::vector<std::uint32_t> expected{1000, 1100, 1200, 1210, 1220};
  for (std::uint32_t v = 1221; v <= 1234; ++v) expected.push_back(v);
  EXPECT_EQ(shown, expected);
  // One more update at the full value must leave it alone, or the score would run past what was
  // added.
  CounterUpdate(counter);
  EXPECT_EQ(CounterShown(counter), 1234u);

  // Its x is its right edge: the digits start a width to the left.
  stand_in::Calls().clear();
  CounterDraw(counter);
  const std::vector<stand_in::Call> digits = CallsNamed("QueueBlob");
  ASSERT_EQ(digits.size(), 4u);
  // A digit's picture is 77 plus its value, so 1 is 78 and 4 is 81, queued from left to right.
  EXPECT_EQ(digits[0].args[0], 77 + 1);
  EXPECT_EQ(digits[3].args[0], 77 + 4);
  EXPECT_EQ(digits[0].args[1], px(counter.x - counter.width));
  EXPECT_EQ(digits[1].args[1] - digits[0].args[1], 9);
}

// The first digit takes the full world(9), and each further digit adds world(9) - world(1), so
// seven digits are six of the smaller steps wider than one.
TEST_F(DisplayTest, CounterWidthGrowsByASmallerPitchPerDigit) {
  FieldObject seven{}, one{};
  CounterInit(seven, kKindScoreCounter, kStateCounter, 0, 0, 1234567);
  CounterInit(one, kKindScoreCounter, kStateCounter, 0, 0, 7);
  EXPECT_EQ(one.width, world(9));
  EXPECT_EQ(seven.width - one.width, 6 * (world(9) - world(1)));
  EXPECT_EQ(one.height, world(10));
}

// The popup near the top is cleared after 11 updates because it runs out of screen, while the
// lower one has room to live through its 20. A cleared object is known by its kind, kKindNone.
TEST_F(DisplayTest, APopupRisesUntilTheTopOrItsLastFrame) {
  struct Row {
    std::int32_t y;
    int updates;  // until it is cleared
  } rows[] = {{world(10), 11}, {world(100), 20}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.y);
    FieldObject popup{};
    CounterInit(popup, kKindScorePopup, kStatePopup, world(50), r.y, 30);
    int updates = 0;
    while (popup.kind != kKindNone && updates < 100) {
      ObjectUpdate(popup);
      ++updates;
    }
    EXPECT_EQ(updates, r.updates);
  }
}

// Frames 4, 15 and 17 are moved left from the given x, and the other frames keep it. World 8533
// comes back as pixel 99, and -341 as -4, because the conversion rounds down on both sides of
// zero.
TEST_F(DisplayTest, BannersAreCentredOrKeepTheirLeftEdge) {
  struct Row {
    std::uint32_t frame;
    std::int32_t x;      // after BannerInit at world(100)
    std::int16_t drawn;  // pixel x
    bool clip;
  } rows[] = {
      {4, 6613, 77, false},  {1, 8533, 99, true},   {3, 8533, 99, true},          {11, 8533, 99, false},
      {16, 8533, 99, false}, {17, -341, -4, false}, {15, 8533 - 2730, 68, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    stand_in::Calls().clear();
    FieldObject banner{};
    BannerInit(banner, r.frame, kStateIdle, world(100), world(50), 0);
    EXPECT_EQ(banner.x, r.x);
    // The previous position must start at the shifted x, not at the x passed in.
    EXPECT_EQ(banner.prevX, r.x);
    BannerDraw(banner);
    ASSERT_EQ(CallsNamed("QueueBlob").size(), 1u);
    EXPECT_EQ(CallsNamed("QueueBlob")[0].args,
              (std::vector<std::int32_t>{static_cast<std::int32_t>(57 + r.frame), r.drawn, px(world(50)), r.clip}));
  }
  FieldObject hidden{};
  BannerInit(hidden, 11, kStateIdle, 0, 0, 0);
  SetBannerVisible(hidden, 0);
  stand_in::Calls().clear();
  BannerDraw(hidden);
  EXPECT_TRUE(CallsNamed("QueueBlob").empty());
}

// The limit is 240 pixels both across and down: 201 + 39 = 240 still fits and 202 + 39 = 241 does
// not. A single world unit left of zero is already pixel -1 and needs clipping.
TEST_F(DisplayTest, SpritesAreClippedOnlyWhenTheyLeaveTheScreen) {
  struct Row {
    std::int32_t x, y;
    bool clip;
  } rows[] = {// 39 by 39 pixels; world(202) comes back as pixel 201, world(203) as 202
              {world(0), world(0), false},
              {world(202), world(0), false},
              {world(203), world(0), true},
              {-1, world(0), true},
              {world(10), world(203), true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x << ", " << r.y);
    stand_in::Calls().clear();
    FieldObject sprite{};
    SpriteInit(sprite, 1, kStateIdle, r.x, r.y, 0, 0);
    SpriteDraw(sprite);
    EXPECT_EQ(CallsNamed("QueueBlob").at(0).args[3], r.clip ? 1 : 0);
  }
}

TEST_F(DisplayTest, TheCreatureFlapsOnOddFramesAndBouncesOffTheWalls) {
  FieldObject& left = Fixed(kLeftWall);
  left.x = 0;
  left.width = world(36);
  FieldObject& right = Fixed(kRightWall);
  right.x = world(204);
  FieldObject& creature = Fixed(kCreature);
  SpriteInit(creature, 9, kStateCreature, world(40), world(100), -300, 0);
  Game().frameCounter = 3;
  stand_in::Calls().clear();
  SpriteDraw(creature);
  EXPECT_EQ(CallsNamed("QueueBlob").at(0).args[0], 41 + 8) << "frame 9 is drawn, then it advances";
  // The flap runs up to frame 9 and starts again at 6. On an even frame counter the picture is
  // drawn without advancing.
  EXPECT_EQ(SpriteFrame(creature), 6u);
  Game().frameCounter = 4;
  SpriteDraw(creature);
  EXPECT_EQ(SpriteFrame(creature), 6u);

  // Frame 12 belongs to the other direction, so the 6 expected below can come only from the
  // bounce. The step of -300 * 5 = -1500 carries the creature from world(40) past the wall's inner
  // edge at world(36); it is put back on the edge and its speed reversed.
  SetSpriteFrame(creature, 12);
  Game().dt = 5;
  ObjectUpdate(creature);
  EXPECT_EQ(SpriteFrame(creature), 6u) << "off the left wall it shows frame 6";
  EXPECT_EQ(creature.x, left.x + left.width);
  EXPECT_EQ(creature.vx, 300);
  // Ten units short of the right wall, the next step of 1500 must cross it.
  creature.x = right.x - creature.width - 10;
  SetSpriteFrame(creature, 7);
  ObjectUpdate(creature);
  EXPECT_EQ(SpriteFrame(creature), 10u);
  EXPECT_EQ(creature.x, right.x - creature.width);
  EXPECT_EQ(creature.vx, -300);

  // Flying up and out, it is gone a quarter of the field above the top.
  Game().creatureWarned = 1;
  ObjectSetMotion(creature, 0, -64, kStateCreature);
  // The first update rises by 64 * 5 = 320 and stops one unit short of the limit, so the creature
  // survives it; the second goes beyond and clears it. Clearing must also reset creatureWarned.
  creature.y = -(world(240) / 4) - creature.height + 64 * 5 + 1;
  ObjectUpdate(creature);
  EXPECT_EQ(creature.kind, kKindSprite);
  ObjectUpdate(creature);
  EXPECT_EQ(creature.kind, kKindNone);
  EXPECT_EQ(Game().creatureWarned, 0);
}

// One unit is the gauge's length divided by its capacity, 8533 / 10 = 853 with the rest cut off.
// From 3 to 7 units there are 3412 to go at 48 * 7 = 336 a frame, so the eleventh update would
// pass the target and has to stop on it.
TEST_F(DisplayTest, GaugeMovesTowardItsTargetWithoutOvershooting) {
  FieldObject gauge{};
  GaugeInit(gauge, kKindGauge, 1, kStateGauge, world(10), world(230), world(100), world(6), 3, 10, 48);
  EXPECT_EQ(GaugeStep(gauge), 853);
  EXPECT_EQ(GaugeShown(gauge), 3 * 853);
  EXPECT_EQ(GaugeUnits(gauge), 3);
  EXPECT_EQ(GaugeCapacity(gauge), 10);
  GaugeSet(gauge, 7);
  Game().dt = 7;  // 336 units a frame
  std::int32_t last = GaugeShown(gauge);
  for (int frame = 0; frame < 20; ++frame) {
    GaugeUpdate(gauge);
    EXPECT_GE(GaugeShown(gauge), last);
    EXPECT_LE(GaugeShown(gauge), 7 * 853);
    last = GaugeShown(gauge);
  }
  EXPECT_EQ(GaugeShown(gauge), 7 * 853);
  GaugeSet(gauge, -2);
  // This time multiplied by the speed of 48 does not fit in 32 bits, so the step has to be worked
  // out in a wider type.
  Game().dt = 4000000000u;  // not capped: a long stall still stops on the target
  GaugeUpdate(gauge);
  EXPECT_EQ(GaugeShown(gauge), -2 * 853);

  // The copy has its own target, so the units refused here cannot change the gauge used below,
  // where -2 + 3 gives 1.
  FieldObject off = gauge;
  off.state = kStateInactive;
  GaugeAdd(off, 3);
  EXPECT_EQ(GaugeTarget(off), GaugeTarget(gauge)) << "a gauge not shown takes no units";
  GaugeAdd(gauge, 3);
  EXPECT_EQ(GaugeUnits(gauge), 1);
}

// An object is cleared when it is strictly past an edge; touching the edge keeps it. Above the top
// there is no limit, since a falling object will come back down.
TEST_F(DisplayTest, FallingObjectsAreClearedPastEachEdge) {
  struct Row {
    std::int32_t x, y;
    bool cleared;
    const char* what;
  } rows[] = {
      {world(100), world(100), false, "inside"},
      {-world(21) - 1, world(100), true, "past the left side"},
      {-world(21), world(100), false, "its right edge on the left side"},
      {world(240) + 1, world(100), true, "past the right side"},
      {world(100), world(240) + 1, true, "below the bottom"},
      {world(100), -world(400), false, "above the top"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    FieldObject shell{};
    EggInit(shell, kColourShell, 0, kStateFalling, r.x, r.y, 0, 0, false);
    // Replaces the width EggInit gave, because the left-edge rows are worked out for exactly 21
    // pixels.
    shell.width = world(21);
    Game().dt = 30;
    ObjectUpdate(shell);
    EXPECT_EQ(shell.kind, r.cleared ? kKindNone : kKindEgg);
    if (!r.cleared) {
      EXPECT_EQ(shell.vy, 10 * 16) << "gravity with the frame capped at 16";
    }
  }
}

TEST_F(DisplayTest, TimedBannersEndAndTheirIconsBlink) {
  FieldObject& guide = Fixed(kAimGuide);
  guide.kind = kKindAimGuide;
  guide.state = kStateShown;
  guide.angle = 60;
  // These two fields hold the point the guide starts from; the first is read back below as startX.
  SetSpecificU16(guide, 68, 10240);
  SetSpecificU16(guide, 70, 17408);
  BannerInit(Fixed(kGuideBanner), 11, kStateTimedBanner, 0, 0, 0);
  Game().ds = 1;
  ObjectUpdate(Fixed(kGuideBanner));
  EXPECT_EQ(Fixed(kGuideBanner).kind, kKindNone);
  // The guide is computed again from where it started, in its plain form.
  EXPECT_EQ(AimGuidePoints(guide).startX, 10240);
  EXPECT_EQ(AimGuidePoints(guide).firstX, 400) << "half a plain marker from the left wall";
  EXPECT_EQ(EggColour(Fixed(kAimMarker)), kColourMarker);
  EXPECT_EQ(CallsNamed("DirtyMarkAll").size(), 1u);

  Game().multiplier = 3;
  // The banner ends on the update that finds its countdown at 0. A countdown of 1 therefore
  // survives one update with ds at 1, and the multiplier is reset together with the banner on the
  // second.
  BannerInit(Fixed(kMultiplierBanner), 13, kStateTimedBanner, 0, 0, 1);
  ObjectUpdate(Fixed(kMultiplierBanner));
  EXPECT_EQ(Game().multiplier, 3) << "one second left";
  ObjectUpdate(Fixed(kMultiplierBanner));
  EXPECT_EQ(Game().multiplier, 0);
  EXPECT_EQ(Fixed(kMultiplierBanner).kind, kKindNone);

  // Frames 11 and 12 are hidden on even frame counters once the countdown is 5 or less. Frame 14
  // still has 6 left, and frames 15 and 4 stay visible even though little time remains.
  struct Row {
    std::uint32_t frame;
    int countdown;  // before the update, with no second passing
    std::uint32_t frameCounter;
    bool blinks;
  } rows[] = {{12, 5, 2, true}, {12, 5, 3, false}, {14, 6, 2, false},
              {11, 0, 4, true}, {15, 3, 2, false}, {4, 2, 2, false}};
  // With no second passing, the countdown of 0 in the table does not end its banner.
  Game().ds = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "frame " << r.frame << " countdown " << r.countdown);
    FieldObject banner{};
    BannerInit(banner, r.frame, kStateTimedBanner, 0, 0, static_cast<std::uint16_t>(r.countdown));
    Game().frameCounter = r.frameCounter;
    ObjectUpdate(banner);
    EXPECT_EQ(BannerVisible(banner), r.blinks ? 0 : 1);
  }
}

TEST_F(DisplayTest, CarriedObjectsFollowWhatCarriesThem) {
  FieldObject& shot = Fixed(kShot);
  EggInit(shot, 3, 0, kStateLoaded, 9000, 17000, 0, 0, false);
  FieldObject& pouch = Fixed(kPouchSprite);
  SpriteInit(pouch, 17, kStateCarried, 0, 0, 0, 0);
  ObjectUpdate(pouch);
  EXPECT_EQ(pouch.x, shot.x);
  // The pouch sits half the shot's width above the shot's lower edge.
  EXPECT_EQ(pouch.y, shot.y + shot.height - shot.width / 2);

  FieldObject& creature = Fixed(kCreature);
  SpriteInit(creature, 6, kStateCreature, world(100), world(30), 0, 0);
  FieldObject& carried = Fixed(kCarriedEgg);
  EggInit(carried, 9, 0, kStateCarried, 0, 0, 0, 0, false);
  ObjectUpdate(carried);
  EXPECT_EQ(carried.x, creature.x + creature.width / 2 - carried.width / 2);
  EXPECT_EQ(carried.y, creature.y + creature.height);
  // Over the top, its colour joins the field.
  Game().colourCount = 2;
  // This places the carried egg at y = -carried.height, just wholly above the top. By the second
  // update it is gone and its colour 9 is appended after the two colours already present.
  creature.y = -creature.height - carried.height;
  ObjectUpdate(carried);
  ObjectUpdate(carried);
  EXPECT_EQ(carried.kind, kKindNone);
  EXPECT_EQ(Game().colourCount, 3);
  EXPECT_EQ(Game().coloursPresent[2], 9u);
}

TEST_F(DisplayTest, TheReactionReturnsToCalmAfterItsCountdown) {
  FieldObject& reaction = Fixed(kReactionSprite);
  SpriteInit(reaction, 4, kStateCountdown, 0, 0, 0, 0);
  // Two frames of 16 use up the 32 exactly, which is not yet the end. The countdown has to go
  // below zero, so one further unit brings back frame 3 and the idle state.
  SetSpriteCountdown(reaction, 32);
  Game().dt = 16;
  ObjectUpdate(reaction);
  ObjectUpdate(reaction);
  EXPECT_EQ(SpriteFrame(reaction), 4u) << "at 0 it is not over yet";
  Game().dt = 1;
  ObjectUpdate(reaction);
  EXPECT_EQ(SpriteFrame(reaction), 3u);
  EXPECT_EQ(reaction.state, kStateIdle);
}

}  // namespace
