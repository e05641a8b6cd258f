// The slingshot and the shot: aiming by stylus and keys, what refuses a
// shot, the first shot of a round, the flight's bounces and collisions, the
// creature, the reload and the bomb, the hop of the next egg, the aim guide
// and its prediction, and a shot that meets nothing on its way up.
#include "slingshot.h"

#include <gtest/gtest.h>

#include "arena.h"
#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "play_fixture.h"
#include "trig.h"
#include "world.h"

namespace {
using namespace kabloomo;
using playfixture::Egg;
using playfixture::LevelBytes;

// A level of w = 9 with a few eggs of colour 1 in row 0 and colour 2 below.
std::vector<std::uint8_t> SmallLevel() {
  return LevelBytes("Test", 9, 17, 9, 0, {{3, 0}}, {{3, 0, 1}, {4, 0, 1}, {5, 0, 2}, {4, 1, 2}});
}

class SlingshotTest : public playfixture::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    BuildRound(SmallLevel());
  }
  FieldObject& Sling() { return Fixed(kSlingshot); }
  FieldObject& Shot() { return Fixed(kShot); }
  void Press(std::uint32_t held) {
    buttons.held = held;
    SlingshotUpdate(Sling());
  }
};

TEST_F(SlingshotTest, TheRoundStartsReadyWithTheSlingAtNinety) {
  EXPECT_EQ(Game().phase, kPhaseReady);
  EXPECT_EQ(Sling().angle, 90);
  EXPECT_EQ(Sling().prevX, 10240);
  EXPECT_EQ(Sling().prevY, 20480 - 2048 + 1024);
  EXPECT_EQ(Shot().state, kStateLoaded);
  EXPECT_EQ(Shot().x, 10240 - 896) << "centred on the pivot";
  EXPECT_EQ(Fixed(kNextEgg).x, world(52));
  EXPECT_EQ(Fixed(kAimGuide).state, kStateShown);
}

TEST_F(SlingshotTest, AimingAtAPointKeepsWithinTheLimits) {
  struct Row {
    std::int16_t x, y;
    std::int16_t angle;
  } rows[] = {
      {120, 100, 90},        // straight above the pivot
      {10, 239, 5},          // below, to the left
      {230, 239, 175},       // below, to the right
      {120, 239, 175},       // straight below
      {0, 0, 64},            // up to the left, pulled to the right
      {-32768, -32768, 45},  // the far corners of 16 bits
      {32767, -32768, 134}, {32767, 32767, 175}, {-32768, 32767, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x << ", " << r.y);
    AimAtPoint(r.x, r.y);
    EXPECT_EQ(Sling().angle, r.angle);
  }
}

TEST_F(SlingshotTest, KeysTurnFiveDegreesAFrameToTheLimit) {
  Press(playfixture::kLeft);
  EXPECT_EQ(Sling().angle, 85);
  EXPECT_EQ(Game().phase, kPhaseAiming) << "turning leaves the ready phase";
  for (int i = 0; i < 30; ++i) Press(playfixture::kLeft);
  EXPECT_EQ(Sling().angle, 5);
  Press(playfixture::kRight);
  EXPECT_EQ(Sling().angle, 10);
  Press(playfixture::kLeft | playfixture::kRight);
  EXPECT_EQ(Sling().angle, 10) << "both keys undo each other";
  for (int i = 0; i < 40; ++i) Press(playfixture::kRight);
  EXPECT_EQ(Sling().angle, 175);
  EXPECT_EQ(Shot().x, Sling().prevX - Shot().width / 2) << "the loaded shot follows the pivot";
}

TEST_F(SlingshotTest, FiringIsRefusedSilentlyUnlessItMayFly) {
  struct Row {
    const char* why;
    void (*set)();
  } rows[] = {
      {"a shot in flight", [] { Game().shotInFlight = 1; }},
      {"the shot guard", [] { ShellPlay().shotGuard = 1; }},
      {"the left wall moving", [] { Fixed(kLeftWall).state = kStateWallMoving; }},
      {"the right wall moving", [] { Fixed(kRightWall).state = kStateWallMoving; }},
      {"the ceiling moving", [] { Fixed(kCeiling).state = kStateWallMoving; }},
      {"the bottom moving", [] { Fixed(kBottom).state = kStateWallMoving; }},
      {"phase 1", [] { Game().phase = 1; }},
      {"phase 4", [] { Game().phase = 4; }},
      {"phase 5", [] { Game().phase = 5; }},
      {"phase 7", [] { Game().phase = 7; }},
      {"phase 8", [] { Game().phase = 8; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    BuildRound(SmallLevel());
    r.set();
    const std::uint32_t phase = Game().phase;
    stand_in::Calls().clear();
    SlingshotFire(Sling());
    EXPECT_EQ(Shot().state, kStateLoaded);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Game().phase, phase);
  }
}

TEST_F(SlingshotTest, TheFirstShotStartsPlayWithTheClockAtZero) {
  Game().dt = 7;
  Game().csStamp = 1234;
  Game().ds = 1;
  Game().secStamp = 12;
  BannerInit(Fixed(kMessageBanner1), 15, kStateIdle, 0, 0, 0);
  stand_in::Calls().clear();
  Press(playfixture::kUp);
  EXPECT_EQ(Game().phase, kPhasePlaying);
  EXPECT_EQ(Game().dt + Game().csStamp + Game().ds + Game().secStamp, 0u);
  EXPECT_EQ(Fixed(kMessageBanner1).kind, kKindNone);
  EXPECT_EQ(Shot().state, kStateFlying);
  EXPECT_EQ(Shot().vx, 0);
  EXPECT_EQ(Shot().vy, -341);
  EXPECT_EQ(Game().shotInFlight, 1);
  EXPECT_EQ(GaugeUnits(Fixed(kGauge)), 1) << "a step toward the next ceiling drop";
  EXPECT_EQ(Fixed(kAimGuide).state, kStateInactive);
  EXPECT_EQ(Sounds(), (std::vector<int>{0}));
  EXPECT_EQ(Fixed(kNextEgg).state, kStateHopping);
}

TEST_F(SlingshotTest, TheNextEggHopsIntoTheSling) {
  Press(playfixture::kUp);
  FieldObject& next = Fixed(kNextEgg);
  Game().dt = 1;
  int frames = 0;
  while ((next.x != next.targetX || next.y != next.targetY) && frames < 1000) {
    EggUpdate(next);
    ++frames;
  }
  EXPECT_LT(frames, 1000);
  EXPECT_EQ(next.x, Sling().prevX - 896);
  EXPECT_EQ(next.y, Sling().prevY - 896);
}

TEST_F(SlingshotTest, TheLeftWallTurnsSixtyIntoOneHundredTwenty) {
  const std::int32_t e = Fixed(kLeftWall).x + Fixed(kLeftWall).width;
  FieldObject& shot = Shot();
  EggInit(shot, 9, 0, kStateFlying, e - 70, 9000, -170, -295, false);
  shot.prevX = e + 1000;
  shot.prevY = 9295;
  shot.angle = 60;
  ShotFlight(shot);
  EXPECT_EQ(shot.x, e);
  EXPECT_EQ(shot.y, 9295 - (1000 / Cosine(60)) * Sine(60)) << "division first: 7 times 222";
  EXPECT_EQ(shot.angle, 120);
  EXPECT_EQ(shot.vx, 170);
}

TEST_F(SlingshotTest, AShotStraightUpMetByAMovingWallLandsAtTheWall) {
  FieldObject& shot = Shot();
  const std::int32_t e = Fixed(kLeftWall).x + Fixed(kLeftWall).width;
  EggInit(shot, 9, 0, kStateFlying, e - 300, 12000, 0, -341, false);
  shot.prevX = e - 300;
  shot.prevY = 12341;
  shot.angle = 90;
  ShotFlight(shot);
  EXPECT_EQ(shot.x, e);
  EXPECT_EQ(shot.y, 12000);
  EXPECT_EQ(shot.angle, 90);
}

// The slot beside a met egg by the direction from the shot to it, for each
// sector with its link free, taken, or behind a wall.
TEST_F(SlingshotTest, TheMetEggsSectorChoosesTheSlot) {
  struct Row {
    int t;  // the direction from the shot to the met egg
    int link;
    std::int32_t slotDx, slotDy;
  } rows[] = {
      {150, 4, -896, 1536}, {210, 3, 896, 1536},  {90, 5, -1792, 0},
      {270, 2, 1792, 0},    {30, 0, -896, -1536}, {330, 1, 896, -1536},
  };
  enum Case { kFree, kTaken, kWall };
  for (const Row& r : rows) {
    for (Case c : {kFree, kTaken, kWall}) {
      SCOPED_TRACE(::testing::Message() << "t " << r.t << " case " << c);
      ClearPlayState();
      SetupWalls(3072, 866, 8 * 1792, 16115);
      FieldObject& met = PoolEgg(0);
      EggInit(met, 1, 0, kStateAttached, 9000, 8000, 0, 0, false);
      for (std::int16_t& l : met.links) l = kNoLink;
      if (c == kTaken) met.links[r.link] = 50;
      if (c == kWall) {
        // The wall meets the egg on the side of the slot.
        FieldObject& wall = r.slotDx < 0 ? Fixed(kLeftWall) : Fixed(kRightWall);
        wall.x = r.slotDx < 0 ? met.x + 1 - wall.width : met.x + met.width - 1;
      }
      FieldObject probe{};
      EggInit(probe, 9, 0, kStateFlying, 0, 0, 0, 0, false);
      probe.x = probe.prevX = met.x - static_cast<std::int32_t>(1400 * Sine(r.t) / 256);
      probe.y = probe.prevY = met.y - static_cast<std::int32_t>(1400 * Cosine(r.t) / 256);
      ASSERT_EQ(Atan2Degrees(met.x - probe.x, met.y - probe.y) / 60, r.t / 60);
      bool hit = false;
      FieldObject* got = ShotCollide(probe, true, &hit);
      EXPECT_TRUE(hit);
      if (c == kFree) {
        EXPECT_EQ(got, &met);
        EXPECT_EQ(probe.x, met.x + r.slotDx);
        EXPECT_EQ(probe.y, met.y + r.slotDy);
      } else {
        EXPECT_EQ(got, nullptr) << "it flies on";
      }
    }
  }
}

// The sweep covers the frame's path and three steps beyond it; a shot that
// did not move tests its one position four times.
TEST_F(SlingshotTest, TheSweepLooksThreeStepsAhead) {
  struct Row {
    std::int32_t moved, gap;  // how far the shot rose; how far above its old place the egg is
    bool met;
  } rows[] = {
      {0, 1500, true},
      {0, 1600, false},
      {448, 4 * 448 + 1500, true},
      {448, 5 * 448 + 1500, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.moved << " " << r.gap);
    ClearPlayState();
    SetupWalls(3072, 866, 8 * 1792, 16115);
    FieldObject& egg = PoolEgg(0);
    EggInit(egg, 1, 0, kStateAttached, 9000, 14000 - r.gap, 0, 0, false);
    for (std::int16_t& l : egg.links) l = kNoLink;
    FieldObject probe{};
    EggInit(probe, 9, 0, kStateFlying, 9000, 14000 - r.moved, 0, 0, false);
    probe.prevX = 9000;
    probe.prevY = 14000;
    bool hit = false;
    ShotCollide(probe, true, &hit);
    EXPECT_EQ(hit, r.met);
  }
}

TEST_F(SlingshotTest, HittingTheCreatureScoresAndKeepsItsColourOut) {
  FieldObject& creature = Fixed(kCreature);
  SpriteInit(creature, 6, kStateCreature, 9000, 9000, 16, -16);
  FieldObject& carried = Fixed(kCarriedEgg);
  EggInit(carried, 4, 0, kStateCarried, 9000, 11600, 0, 0, false);
  FieldObject& shot = Shot();
  EggInit(shot, 9, 0, kStateFlying, 9000, 12000, 0, -341, false);
  shot.prevY = 12341;
  stand_in::Calls().clear();
  bool hit = false;
  EXPECT_EQ(ShotCollide(shot, false, &hit), &creature);
  EXPECT_TRUE(hit);
  EXPECT_EQ(ScoreGet(), 250u);
  EXPECT_EQ(carried.state, kStateInactive);
  EXPECT_EQ(creature.vy, -64);
  EXPECT_EQ(creature.vx, 0);
  EXPECT_EQ(Game().creaturesHit, 1);
  EXPECT_EQ(Sounds(), (std::vector<int>{12}));
  int shells = 0;
  for (int i = 0; i < kEffectsPoolSize; ++i) shells += EggColour(Effects()[i]) == kColourShell ? 1 : 0;
  EXPECT_EQ(shells, 1);
  // The guide's probes never meet the creature.
  EggInit(carried, 4, 0, kStateCarried, 9000, 11600, 0, 0, false);
  EXPECT_EQ(ShotCollide(shot, true, &hit), nullptr);
}

TEST_F(SlingshotTest, TheNinthComboLoadsTheBomb) {
  Press(playfixture::kUp);
  FieldObject& next = Fixed(kNextEgg);
  const std::int32_t slotX = next.targetX, slotY = next.targetY;
  Game().combo = 9;
  SlingshotReload();
  EXPECT_EQ(EggColour(Shot()), kColourBomb);
  EXPECT_EQ(Shot().state, kStateLoaded);
  EXPECT_EQ(Shot().x, slotX - world(4));
  EXPECT_EQ(Shot().y, slotY - world(15));
  EXPECT_EQ(next.state, kStateLoaded);
  EXPECT_EQ(next.x, world(52));
  EXPECT_EQ(next.y, world(210));
  EXPECT_EQ(Fixed(kAimGuide).state, kStateShown);
  EXPECT_EQ(Game().shotInFlight, 0);
}

// A shot that meets nothing on its way up takes the nearest free slot of
// the top row, or is lost when that row is full.
TEST_F(SlingshotTest, AShotUnderAGapInTheHiddenRowAttachesInTheTopRow) {
  const std::int32_t column = CellX(1, -1);
  for (FieldObject& egg : Game().eggs) {
    if (egg.state == kStateHidden && egg.x == column) ObjectClear(egg);
  }
  Game().phase = kPhasePlaying;
  FieldObject& shot = Shot();
  EggInit(shot, 9, 0, kStateFlying, CellX(1, 0) + 300, 4000, 0, -341, false);
  shot.angle = 90;
  Game().shotInFlight = 1;
  Game().dt = 1;
  for (int frame = 0; frame < 200 && Game().shotInFlight; ++frame) UpdateAllObjects();
  EXPECT_EQ(Game().shotInFlight, 0);
  FieldObject* landed = EggAt(CellX(1, 0), CellY(1, 0));
  ASSERT_NE(landed, nullptr);
  EXPECT_EQ(EggColour(*landed), 9u);
}

TEST_F(SlingshotTest, AShotUnderAFullTopRowWithNothingToMeetIsLost) {
  for (FieldObject& egg : Game().eggs) ObjectClear(egg);
  for (int c = 0; c < 9; ++c) EggInit(*EggAlloc(), 2, 0, kStateAttached, CellX(c, 0), CellY(c, 0), 0, 0, false);
  FieldObject& shot = Shot();
  // Already past the ceiling's lower edge, far from the row below it.
  EggInit(shot, 9, 0, kStateFlying, CellX(4, 0), CellY(4, 0) - 3000, 0, -341, false);
  shot.prevY = shot.y + 341;
  Game().shotInFlight = 1;
  ShotFlight(shot);
  EXPECT_EQ(Game().shotInFlight, 0) << "reloaded";
  int live = 0;
  for (const FieldObject& egg : Game().eggs) live += egg.state != kStateInactive ? 1 : 0;
  EXPECT_EQ(live, 9);
}

// With the lightbulb bonus the guide's marker stands on the slot that a shot
// fired at that angle lands in. The shot's speed is rounded down on each
// axis, so a long path can drift from the guide's line: at 120 degrees on
// this field it lands one cell beside the marker.
TEST_F(SlingshotTest, TheGuidesPredictionIsWhereTheShotLands) {
  const std::vector<std::uint8_t> level = LevelBytes(
      "Aim", 9, 17, 30, 0, {},
      {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1}, {7, 0, 1}, {3, 1, 1}, {4, 1, 1}, {4, 2, 1}});
  int predicted = 0, exact = 0;
  for (std::int16_t angle = 5; angle <= 175; angle += 5) {
    SCOPED_TRACE(angle);
    BuildRound(level);
    EggInit(Shot(), 9, 0, kStateLoaded, Shot().x, Shot().y, 0, 0, false);
    BannerInit(Fixed(kGuideBanner), 11, kStateTimedBanner, 0, 0, 60);
    SlingshotSetAngle(Sling(), angle);
    AimGuideCompute(Fixed(kAimGuide), Sling().prevX, Sling().prevY, angle, true);
    const FieldObject& marker = Fixed(kAimMarker);
    // Past a second bounce the guide predicts nothing.
    if (EggColour(marker) != kColourMarkerLanding) continue;
    ++predicted;
    const std::int32_t x = marker.x, y = marker.y;
    SlingshotFire(Sling());
    Game().dt = 1;
    for (int frame = 0; frame < 500 && Game().shotInFlight; ++frame) UpdateAllObjects();
    const FieldObject* landed = nullptr;
    for (const FieldObject& egg : Game().eggs) {
      if (egg.state == kStateAttached && EggColour(egg) == 9) landed = &egg;
    }
    ASSERT_NE(landed, nullptr);
    exact += landed->x == x && landed->y == y ? 1 : 0;
    EXPECT_LE(std::abs(landed->x - x), 1792) << "marker at " << x << ", " << y;
    EXPECT_LE(std::abs(landed->y - y), 1536);
  }
  EXPECT_GE(predicted, 20);
  EXPECT_GE(exact, predicted - 1);
}

TEST_F(SlingshotTest, TheGuideShowsWhatTheSettingAsks) {
  struct Row {
    std::uint8_t setting;
    std::size_t lines;
    bool marker;
  } rows[] = {{0, 0, false}, {1, 0, true}, {2, 1, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(int{r.setting});
    stand_in::Control().aimPointer = r.setting;
    stand_in::Calls().clear();
    DrawPlayField();
    std::size_t guideLines = 0;
    for (const auto& c : CallsNamed("DrawThickLine")) guideLines += c.args[4] == 0x8F8F ? 1 : 0;
    EXPECT_EQ(guideLines, r.lines);
    bool marker = false;
    for (const auto& c : CallsNamed("QueueBlob")) marker = marker || c.args[0] == kColourMarker - 1;
    EXPECT_EQ(marker, r.marker);
  }
}

}  // namespace
