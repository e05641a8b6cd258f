// The egg grid: links, landing and matching, dropping, combos and the bomb,
// the bonus items, shaking, dealing and the hop into the sling.
#include "eggs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "arena.h"
#include "display.h"
#include "field_fixture.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "world.h"

namespace {
using namespace kabloomo;
using fieldfixture::CellX;
using fieldfixture::CellY;
using fieldfixture::FieldTest;

// Places eggs in chosen pool slots on a small grid, lands a shot beside them and checks what is
// left in the pool and what reached the effects, score, sounds and walls. Links between neighbours
// are slot numbers, so the tests name slots explicitly and keep the hidden row in the low ones.
// ShotLand takes the shot and the object it met; it joins or pops eggs, drops what lost its hold
// and reloads the slingshot. Eggs hold on only through the hidden row, so a test that expects eggs
// to stay after a match must put that row in first.
class EggsTest : public FieldTest {
 protected:
  // The shot of `colour` at the grid cell, ready to land.
  FieldObject& AimShot(std::uint32_t colour, int column, int row) {
    FieldObject& shot = Fixed(kShot);
    // The last argument is false, so the shot is not linked to its neighbours yet; joining the
    // field is left to ShotLand.
    EggInit(shot, colour, 0, kStateFlying, CellX(column, row), CellY(row), 0, 0, false);
    return shot;
  }
  // The slingshot reloaded after a landing.
  static bool Reloaded() { return Fixed(kShot).state == kStateLoaded && !Game().shotInFlight; }
  // An arena of eight cells around the fixture's grid.
  static void PutWalls() { SetupWalls(fieldfixture::kLeft, fieldfixture::kTop, 8 * 1792, 12000); }
  // Counts hidden eggs too, so a test with a hidden row of four expects 4 when the visible field
  // is empty.
  int LiveEggs() const {
    return static_cast<int>(std::count_if(Game().eggs, Game().eggs + kEggPoolSize,
                                          [](const FieldObject& e) { return e.state != kStateInactive; }));
  }
};

// Offsets l and (l + 3) % 6 point in opposite directions, so if the centre holds slot 3 in link 2,
// slot 3 must hold the centre, slot 0, in link 5. The neighbours use slots 1 to 6, which makes the
// expected number 1 + l.
TEST_F(EggsTest, LinksAreSymmetricForAllSixOffsets) {
  FieldObject& centre = PutEgg(0, 2, 2, 1);
  for (int l = 0; l < 6; ++l) {
    SCOPED_TRACE(l);
    FieldObject& other = PoolEgg(1 + l);
    LinkOffset d = EggLinkOffset(l);
    EggInit(other, 2, 0, kStateAttached, centre.x + d.dx, centre.y + d.dy, 0, 0, true);
    EXPECT_EQ(centre.links[l], 1 + l);
    EXPECT_EQ(other.links[(l + 3) % 6], 0);
  }
  FieldObject& near = PoolEgg(20);
  // Link 2 points one cell, 1792, to the right. Neighbours are found by exact distance, so an egg
  // at 1793 gets no links and does not push slot 3 out of the centre's link.
  EggInit(near, 2, 0, kStateAttached, centre.x + 1793, centre.y, 0, 0, true);
  for (std::int16_t link : near.links) EXPECT_EQ(link, kNoLink) << "one unit off is no neighbour";
  EXPECT_EQ(centre.links[2], 3);
}

// With colour 2 beside the met egg the shot completes a group of three, which pops, and the
// colour-5 egg below loses its hold. With colour 3 the group is just the shot and the met egg, so
// the shot stays and the combo falls from 2 to 0.
TEST_F(EggsTest, LandingPopsAGroupOfThreeNotTwo) {
  struct Row {
    std::uint32_t secondColour;  // of the row-0 egg beside the met one
    bool pops;
  } rows[] = {{2, true}, {3, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.secondColour);
    ClearPlayState();
    stand_in::Reset();
    // Decorations would give some eggs a special picked by chance; without them the eggs placed
    // here are plain.
    stand_in::Control().eggDecorations = false;
    PutHiddenRow(0, 4);
    FieldObject& met = PutEgg(10, 0, 0, 2);
    PutEgg(11, 1, 0, r.secondColour);
    PutEgg(12, 1, 1, 5);  // hangs from the egg beside the met one and from the shot
    Game().combo = 2;
    // The timed banner is there to be removed: a miss ends the combo and must take its message
    // away as well.
    BannerInit(Fixed(kMessageBanner1), 4, kStateTimedBanner, 0, 0, 3);
    ShotLand(&AimShot(2, 0, 1), &met);
    EXPECT_TRUE(Reloaded());
    if (r.pops) {
      EXPECT_EQ(LiveEggs(), 4) << "the hidden row stays";
      EXPECT_EQ(ScoreGet(), 30u) << "three popped, one dropped";
      EXPECT_EQ(Game().combo, 3);
      EXPECT_EQ(Sounds(), (std::vector<int>{4, 2}));
      EXPECT_EQ(Fixed(kReactionSprite).state, kStateCountdown);
      EXPECT_EQ(SpriteFrame(Fixed(kReactionSprite)), 4u);
      EXPECT_EQ(SpriteCountdown(Fixed(kReactionSprite)), 32);
      int shells = 0;
      for (int i = 0; i < kEffectsPoolSize; ++i) shells += EggColour(Effects()[i]) == kColourShell ? 1 : 0;
      EXPECT_EQ(shells, 3);
    } else {
      EXPECT_EQ(LiveEggs(), 4 + 4) << "the shot joined the field";
      EXPECT_EQ(ScoreGet(), 0u);
      EXPECT_EQ(Game().combo, 0);
      EXPECT_EQ(Fixed(kMessageBanner1).kind, kKindNone);
      EXPECT_EQ(Sounds(), (std::vector<int>{1}));
    }
  }
}

TEST_F(EggsTest, HiddenEggsNeitherJoinNorCarryAGroup) {
  // Row 0: A (colour 2), a colour-3 egg, B (colour 2). A and B meet only
  // through the hidden row above them, all of colour 2.
  for (int c = 0; c < 4; ++c) PutEgg(c, c, -1, 2, kStateHidden);
  FieldObject& a = PutEgg(10, 0, 0, 2);
  PutEgg(11, 1, 0, 3);
  PutEgg(12, 2, 0, 2);
  ShotLand(&AimShot(2, 0, 1), &a);
  // The group is the shot and A. Had the search passed through the hidden row, it would have
  // reached B and counted those eggs as well.
  EXPECT_EQ(Game().floodSize, 2);
  EXPECT_TRUE(CallsNamed("ScoreMatch").empty());
  EXPECT_EQ(LiveEggs(), 4 + 4);
}

// The colours along the chain all differ, so what holds it is contact, not matching. The chain
// runs down to row 4 and up again to row 3, so the search for held eggs must also go upwards; one
// that only went down would drop the last egg.
TEST_F(EggsTest, OnlyWhatNoLongerHangsFromTheHiddenRowDrops) {
  PutHiddenRow(0, 6);
  // A long chain down the left side and across row 4 keeps its end.
  PutEgg(10, 0, 0, 3);
  PutEgg(11, 0, 1, 4);
  PutEgg(12, 0, 2, 5);
  PutEgg(13, 0, 3, 6);
  PutEgg(14, 0, 4, 7);
  PutEgg(15, 1, 4, 8);
  PutEgg(16, 2, 4, 9);
  FieldObject& end = PutEgg(17, 2, 3, 10);
  // An island of two, touching nothing above it.
  PutEgg(20, 4, 1, 3, kStateAttached, kSpecialLift);
  PutEgg(21, 5, 1, 3);
  EXPECT_EQ(DropUnattached(), 2);
  EXPECT_EQ(end.state, kStateAttached);
  EXPECT_EQ(PoolEgg(20).state, kStateInactive);
  EXPECT_EQ(PoolEgg(21).state, kStateInactive);
  EXPECT_TRUE(CallsNamed("ShiftWalls").empty()) << "a dropped special does nothing";
  int falling = 0;
  for (int i = 0; i < kEffectsPoolSize; ++i) {
    const FieldObject& e = Effects()[i];
    if (e.state != kStateFalling) continue;
    ++falling;
    EXPECT_EQ(EggColour(e), 3u);
    EXPECT_EQ(e.vy, 85);
  }
  EXPECT_EQ(falling, 2);

  // Without a hidden row nothing holds: every attached egg drops.
  for (int i = 0; i < 6; ++i) ObjectClear(PoolEgg(i));
  EXPECT_EQ(DropUnattached(), 8);
  EXPECT_EQ(LiveEggs(), 0);
}

// The bomb ignores colour: it clears the visible neighbours of the met egg and then that egg, and
// their specials act as in an ordinary pop. The colours and links here are chosen so that no match
// could explain the result.
TEST_F(EggsTest, TheBombPopsItsNeighboursThenTheEggItMet) {
  PutWalls();
  const FieldObject& ceiling = Fixed(kCeiling);
  const FieldObject& right = Fixed(kRightWall);
  // Kept as numbers because the walls' targets are compared with where they stood before the
  // blast.
  const std::int32_t ceilingY = ceiling.y, rightX = right.x;
  PutHiddenRow(0, 6);
  // The met egg in row 0: its two upper neighbours are hidden; its others
  // hold colours the shot could never match and three bonus items.
  FieldObject& met = PutEgg(10, 2, 0, 5, kStateAttached, kSpecialLift);
  PutEgg(11, 3, 0, 18, kStateAttached, kSpecialWider);    // right
  PutEgg(12, 2, 1, 19);                                   // down-right
  PutEgg(13, 1, 1, 7, kStateAttached, kSpecialNarrower);  // down-left
  PutEgg(14, 1, 0, 9);                                    // left
  PutEgg(15, 2, 2, 4);                                    // hangs only from the down-right egg
  PutEgg(16, 5, 0, 4);                                    // hangs from the hidden row
  Game().combo = 5;
  FieldObject& bomb = AimShot(kColourBomb, 2, 1);
  ShotLand(&bomb, &met);
  for (int i = 10; i <= 15; ++i) EXPECT_EQ(PoolEgg(i).state, kStateInactive) << i;
  EXPECT_EQ(PoolEgg(16).state, kStateAttached);
  // Two of these are direct neighbours of the met egg, yet the blast must leave them, since the
  // field hangs from this row.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PoolEgg(i).state, kStateHidden) << "hidden " << i;
  // Wider and narrower cancel out; the lift of three egg heights and the
  // bomb's own of four add up.
  EXPECT_EQ(right.targetX, rightX);
  // The lift gives 3 * 1792 = 5376 and the bomb 4 * 1792 = 7168, together 12544 upwards, because a
  // second move extends the first instead of replacing it.
  EXPECT_EQ(ceiling.targetY, ceilingY - 7 * 1792);
  EXPECT_EQ(ceiling.vy, -21) << "the first move set the speed";
  EXPECT_EQ(ScoreGet(), 10u) << "one popped, one dropped";
  // One sound 13 for each of the three bonus items comes first, then the blast's own sound 8.
  EXPECT_EQ(Sounds(), (std::vector<int>{13, 13, 13, 8}));
  EXPECT_EQ(Game().combo, 0);
}

// What matters is the kind of shot: the bomb stays in flight after meeting the creature, while an
// ordinary egg is spent and the sling reloads. Neither one is added to the field.
TEST_F(EggsTest, TheBombFliesOnThroughTheCreature) {
  Fixed(kCreature).kind = kKindSprite;
  Fixed(kCreature).state = kStateCreature;
  ShotLand(&AimShot(kColourBomb, 2, 3), &Fixed(kCreature));
  EXPECT_EQ(Fixed(kShot).state, kStateFlying);
  ShotLand(&AimShot(4, 2, 3), &Fixed(kCreature));
  EXPECT_TRUE(Reloaded()) << "an egg is used up on it";
  EXPECT_EQ(LiveEggs(), 0);
}

// Runs the same series of matches once per language number, because the language decides which of
// the two message lines stands on top.
class ComboTest : public EggsTest, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(ComboTest, NineMatchesInARowLoadTheBomb) {
  const std::uint16_t language = GetParam();
  stand_in::Control().language = language;
  const bool swapped = language == 1034 || language == 1036 || language == 1040 || language == 1046;
  // The two lines share the heights 254 and 256. In the four swapped languages the word takes 256
  // and the number 254; otherwise it is the other way round.
  const std::int32_t wordY = world(L(swapped ? 256 : 254)), numberY = world(L(swapped ? 254 : 256));
  PutHiddenRow(0, 4);
  for (int combo = 1; combo <= 9; ++combo) {
    SCOPED_TRACE(combo);
    // Without this the sound list would grow from landing to landing and could not be compared
    // with a single one's.
    stand_in::Calls().clear();
    // The last match popped slots 10 and 11, so the pair is put back each time. The combo is not
    // touched and climbs by one per landing.
    FieldObject& met = PutEgg(10, 0, 0, 2);
    PutEgg(11, 1, 0, 2);
    ShotLand(&AimShot(2, 0, 1), &met);
    ASSERT_EQ(Game().combo, combo);
    const FieldObject& first = Fixed(kMessageBanner1);
    const FieldObject& second = Fixed(kMessageBanner2);
    // The first two matches show nothing. The third shows frame 4 alone, halfway between the two
    // lines; from the fourth on the number joins it as frame combo + 1, so 4 uses frame 5 and 9
    // uses frame 10.
    if (combo < 3) {
      EXPECT_EQ(first.kind, kKindNone);
      EXPECT_EQ(Sounds(), (std::vector<int>{2}));
    } else if (combo == 3) {
      EXPECT_EQ(BannerFrame(first), 4u);
      EXPECT_EQ(first.y, world(L(255)));
      EXPECT_EQ(second.kind, kKindNone);
      EXPECT_EQ(Sounds(), (std::vector<int>{4, 2}));
    } else {
      EXPECT_EQ(BannerFrame(first), static_cast<std::uint32_t>(combo + 1));
      EXPECT_EQ(first.y, numberY);
      EXPECT_EQ(BannerFrame(second), 4u);
      EXPECT_EQ(second.y, wordY);
      EXPECT_EQ(first.state, kStateTimedBanner);
      EXPECT_EQ(BannerCountdown(first), 3);
      EXPECT_EQ(Sounds(), (std::vector<int>{combo == 9 ? 5 : 4, 2}));
    }
  }
  EXPECT_EQ(Game().bestCombo, 9);
  FieldObject& bomb = Fixed(kShot);
  // The ninth match does its work in the reload, so the bomb is already in the sling before
  // anything else is landed.
  ASSERT_EQ(EggColour(bomb), kColourBomb) << "the reload after the ninth";
  FieldObject& met = PutEgg(10, 0, 0, 2);
  ShotLand(&bomb, &met);
  // Firing the bomb ends the series; otherwise the next match would count as the tenth.
  EXPECT_EQ(Game().combo, 0);
  EXPECT_EQ(Fixed(kMessageBanner1).kind, kKindNone);
}

// Four of these numbers take the swapped order and three, 1031, 1033 and 1049, the usual one.
INSTANTIATE_TEST_SUITE_P(Languages, ComboTest, ::testing::Values(1031, 1033, 1034, 1036, 1040, 1046, 1049));

// Each special is tried once popped and once dropped, and a drop must change nothing. The lift is
// three cells, 3 * 1792 = 5376, and the wall moves are half a cell because the other side wall
// takes the other half. Specials 35 and 36 have no effect even when popped.
TEST_F(EggsTest, SpecialsActWhenPoppedOnly) {
  struct Row {
    std::uint32_t special;
    bool guide;
    std::int32_t ceilingDy, rightDx;  // the walls' moves
    std::int16_t multiplier, bonus;
  } rows[] = {
      {25, true, 0, 0, 0, 0},    {26, false, 0, 0, 2, 0},    {28, false, 0, 0, 4, 0}, {29, false, -5376, 0, 0, 0},
      {30, false, 0, 896, 0, 0}, {31, false, 0, -896, 0, 0}, {32, false, 0, 0, 0, 5}, {34, false, 0, 0, 0, 15},
      {35, false, 0, 0, 0, 0},   {36, false, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    for (bool drop : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "special " << r.special << (drop ? " dropped" : " popped"));
      ClearPlayState();
      stand_in::Reset();
      PutWalls();
      Fixed(kAimGuide).angle = 90;
      FieldObject& egg = PutEgg(0, 1, 1, 3, kStateAttached, r.special);
      stand_in::Calls().clear();
      EggPopOrDrop(egg, drop);
      const bool acts = !drop && r.special < 35;
      EXPECT_EQ(Fixed(kGuideBanner).state, acts && r.guide ? kStateTimedBanner : kStateInactive);
      EXPECT_EQ(CallsNamed("DirtyMarkAll").size(), acts && r.guide ? 1u : 0u);
      EXPECT_EQ(Fixed(kCeiling).targetY - Fixed(kCeiling).y, acts ? r.ceilingDy : 0);
      EXPECT_EQ(Fixed(kRightWall).targetX - Fixed(kRightWall).x, acts ? r.rightDx : 0);
      EXPECT_EQ(Sounds(), acts ? std::vector<int>{13} : std::vector<int>{});
      EXPECT_EQ(Game().multiplier, acts ? r.multiplier : 0);
      EXPECT_EQ(Game().bonusFactor, acts ? r.bonus : 0);
      if (acts && r.multiplier) {
        // The banner's frame follows the factor: 2 shows frame 12 and 4 shows frame 14.
        EXPECT_EQ(BannerFrame(Fixed(kMultiplierBanner)), r.multiplier + 10u);
      }
    }
  }
}

TEST_F(EggsTest, ASecondGuidePoppedRestartsTheFirst) {
  BannerInit(Fixed(kGuideBanner), 11, kStateTimedBanner, 0, 0, 60);
  // A nearly finished guide is given 60 again, not 60 added to the 4 left, and it is made visible
  // in case it was blinking.
  SetBannerCountdown(Fixed(kGuideBanner), 4);
  EggPopOrDrop(PutEgg(0, 1, 1, 3, kStateAttached, kSpecialGuide), false);
  EXPECT_EQ(BannerCountdown(Fixed(kGuideBanner)), 60);
  EXPECT_EQ(BannerVisible(Fixed(kGuideBanner)), 1);
}

// The baby's picture is picked at random from frames 14 to 16, so the test checks a range.
// Hatching also sets lucky, which a later deal uses up.
TEST_F(EggsTest, PoppingAShakingEggHatchesABaby) {
  FieldObject& egg = PutEgg(0, 1, 1, 3);
  SetEggShaking(egg, 1);
  EggPopOrDrop(egg, false);
  EXPECT_EQ(Effects()[0].kind, kKindSprite);
  EXPECT_GE(SpriteFrame(Effects()[0]), 14u);
  EXPECT_LE(SpriteFrame(Effects()[0]), 16u);
  EXPECT_EQ(Game().babiesHatched, 1);
  EXPECT_EQ(Game().lucky, 1);
  EXPECT_EQ(Sounds(), (std::vector<int>{11}));

  // With the effects full there is no picture, so no hatch at all.
  for (int i = 0; i < kEffectsPoolSize; ++i) Effects()[i].kind = kKindParticle;
  Game().lucky = 0;
  FieldObject& again = PutEgg(0, 1, 1, 3);
  SetEggShaking(again, 1);
  EggPopOrDrop(again, false);
  EXPECT_EQ(Game().babiesHatched, 1);
  EXPECT_EQ(Game().lucky, 0);
  EXPECT_EQ(again.state, kStateInactive);
}

// Queue entries come out in order with their specials. After the third, colours are drawn from
// those present in the field, here 5 and 6, without a special.
TEST_F(EggsTest, DealingTakesTheQueueFirst) {
  GameRecord& game = Game();
  game.queue[0] = {2, 0};
  game.queue[1] = {kColourRandom, 0};
  game.queue[2] = {3, kSpecialMultiplier2};
  game.queueLength = 3;
  game.coloursPresent[0] = 5;
  game.coloursPresent[1] = 6;
  game.colourCount = 2;
  QueueEntry dealt[5];
  // Three deals empty the queue and two more go past its end.
  for (QueueEntry& d : dealt) d = NextEggColour();
  EXPECT_EQ(dealt[0].colour, 2u);
  EXPECT_TRUE(dealt[1].colour == 5 || dealt[1].colour == 6) << dealt[1].colour;
  EXPECT_EQ(game.queue[1].colour, kColourRandom) << "resolved when dealt, not in the queue";
  EXPECT_EQ(dealt[2].colour, 3u);
  EXPECT_EQ(dealt[2].special, kSpecialMultiplier2);
  for (int i = 3; i < 5; ++i) {
    EXPECT_TRUE(dealt[i].colour == 5 || dealt[i].colour == 6);
    EXPECT_EQ(dealt[i].special, 0u);
  }

  // A lucky egg from the queue, then from no colours at all.
  const std::set<std::uint32_t> luckySpecials{25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
  // Rewinding the queue shows that luck changes the special alone: the colour is still the queue's
  // 2, while the special is one of 25 to 34. The flag is cleared so that one hatch gives one lucky
  // egg.
  game.nextQueueEntry = 0;
  game.lucky = 1;
  QueueEntry lucky = NextEggColour();
  EXPECT_EQ(lucky.colour, 2u);
  EXPECT_EQ(luckySpecials.count(lucky.special), 1u);
  EXPECT_EQ(game.lucky, 0);
  // With neither a queue nor colours in the field the deal falls back to colour 1, so the sling
  // always gets an egg.
  game.queueLength = 0;
  game.colourCount = 0;
  EXPECT_EQ(NextEggColour().colour, 1u);
}

TEST_F(EggsTest, TheShakeRollPicksOnlyPlainAttachedEggs) {
  // Every slot holds an egg; only the plain attached ones may shake.
  for (int i = 0; i < kEggPoolSize; ++i) {
    FieldObject& egg = PoolEgg(i);
    // The slot number mixes the cases: each seventh egg has a special, each fifth is hidden and
    // colours run from 1 to 20, of which those above 17 are not plain.
    EggInit(egg, 1 + i % 20, i % 7 == 0 ? std::uint32_t{kSpecialGuide} : 0u, i % 5 == 0 ? kStateHidden : kStateAttached,
            0, 0, 0, 0, false);
  }
  Game().shakeChance = 0;
  for (int n = 0; n < 2000; ++n) ShakeRoll();
  for (int i = 0; i < kEggPoolSize; ++i) EXPECT_EQ(EggShaking(PoolEgg(i)), 0) << "chance 0 never shakes";
  Game().shakeChance = 1024;
  for (int n = 0; n < 2000; ++n) ShakeRoll();
  int shaking = 0;
  for (int i = 0; i < kEggPoolSize; ++i) {
    const FieldObject& egg = PoolEgg(i);
    const bool plain = egg.state == kStateAttached && EggColour(egg) <= 17 && EggSpecial(egg) == 0;
    if (!plain) {
      EXPECT_EQ(EggShaking(egg), 0) << i;
    }
    shaking += EggShaking(egg);
  }
  // The picks are random and can repeat, so the bound is kept well below the number of eggs that
  // qualify.
  EXPECT_GT(shaking, 40);

  // A roll that picks an egg already shaking starts its seven seconds again.
  for (int i = 0; i < kEggPoolSize; ++i) {
    EggInit(PoolEgg(i), 3, 0, kStateAttached, 0, 0, 0, 0, false);
    SetEggShaking(PoolEgg(i), 1);
    SetEggShakeTimer(PoolEgg(i), 2);
  }
  // At a chance of 1024 this one roll must succeed. The timers were set to 2 so that the single
  // restarted egg stands out with 7.
  ShakeRoll();
  int restarted = 0;
  for (int i = 0; i < kEggPoolSize; ++i) restarted += EggShakeTimer(PoolEgg(i)) == 7 ? 1 : 0;
  EXPECT_EQ(restarted, 1);
}

TEST_F(EggsTest, ShakingEndsWhenItsSecondsRunOut) {
  FieldObject& egg = PutEgg(0, 1, 1, 3);
  SetEggShaking(egg, 1);
  SetEggShakeTimer(egg, 2);
  // One second passes per update: the first takes the timer from 2 to 1 and the egg still shakes,
  // the second ends it. The jitter must return to 0, or the egg would be drawn off its cell for
  // good.
  Game().ds = 1;
  EggUpdate(egg);
  EXPECT_EQ(EggShaking(egg), 1);
  EXPECT_LE(std::abs(EggJitterX(egg)), 1);
  EggUpdate(egg);
  EXPECT_EQ(EggShaking(egg), 0);
  EXPECT_EQ(EggJitterX(egg), 0);
  EXPECT_EQ(EggJitterY(egg), 0);
}

// A shot that lands needs a free slot to join the field. When there is none it vanishes without
// score or sound even though it met its own colour, and the sling still reloads so that play can
// go on.
TEST_F(EggsTest, AFullPoolLosesTheShot) {
  for (int i = 0; i < kEggPoolSize; ++i) EggInit(PoolEgg(i), 3, 0, kStateAttached, i * 5000, 0, 0, 0, false);
  ShotLand(&AimShot(3, 0, 1), &PoolEgg(0));
  EXPECT_EQ(ScoreGet(), 0u);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_TRUE(Reloaded());
  EXPECT_EQ(LiveEggs(), kEggPoolSize);
}

TEST_F(EggsTest, DecorationsGoToEggsBesideTheirColour) {
  stand_in::Control().eggDecorations = true;
  PutEgg(0, 1, 1, 3);
  std::set<std::uint32_t> seen;
  // The choice between the two decorations is random; forty tries make it practically certain that
  // both turn up.
  for (int n = 0; n < 40; ++n) {
    FieldObject& egg = PutEgg(1, 2, 1, 3);
    const std::uint32_t s = EggSpecial(egg);
    seen.insert(s);
    if (s == kSpecialDecoration1) {
      EXPECT_EQ(EggDecorationX(egg), -7);
    } else if (s == kSpecialDecoration2) {
      EXPECT_EQ(EggDecorationY(egg), -13);
    }
    // The result 2 is the size of the group. That is too small to pop, so both eggs are still
    // there for the next try.
    EXPECT_EQ(MatchAndPop(egg), 2) << "a decorated egg still matches by colour";
  }
  EXPECT_EQ(seen, (std::set<std::uint32_t>{kSpecialDecoration1, kSpecialDecoration2}));
  EXPECT_EQ(EggSpecial(PutEgg(2, 2, 2, 4)), 0u) << "no neighbour of its colour";
  // This egg lies beside its own colour as well, but a special it already has must not be replaced
  // by a decoration.
  EXPECT_EQ(EggSpecial(PutEgg(3, 3, 1, 3, kStateAttached, kSpecialLift)), std::uint32_t{kSpecialLift});
  stand_in::Control().eggDecorations = false;
  EXPECT_EQ(EggSpecial(PutEgg(4, 1, 2, 3)), 0u);
}

// The target is 640 units lower than the start, while the first speed of -200 points upwards. A
// landing test that ignored the direction of flight could end the hop too early.
TEST_F(EggsTest, AHopThatRisesFirstLandsOnATargetBelowItsStart) {
  FieldObject& next = Fixed(kNextEgg);
  EggInit(next, 3, 0, kStateLoaded, world(52), world(210), 0, 0, false);
  const std::int32_t startY = next.y;
  ObjectSetTarget(next, static_cast<std::int16_t>(next.x + 4800), static_cast<std::int16_t>(startY + 640));
  ObjectSetMotion(next, 220, -200, kStateHopping);
  Game().dt = 1;
  std::int32_t highest = startY;
  for (int frame = 0; frame < 200; ++frame) {
    EggUpdate(next);
    // Smaller y is higher on the screen, so the minimum records the top of the arc.
    highest = std::min(highest, next.y);
  }
  EXPECT_LT(highest, startY) << "it rose first";
  EXPECT_EQ(next.x, next.targetX);
  EXPECT_EQ(next.y, next.targetY);
  EXPECT_FALSE(Transcript({"DirtyMarkRect"}).find("DirtyMarkRect 72 192 96 48") == std::string::npos)
      << "the sling is marked for its bands";
}

// The walk takes an egg that already has the new speed as a sign that the rest have it too. This
// works as long as the eggs share one speed; setting a single egg's speed by hand, as below,
// breaks that and the egg is passed over.
TEST_F(EggsTest, SettingAVelocityStopsAtTheFirstEggThatHadIt) {
  for (int i : {2, 5, 9}) EggInit(PoolEgg(i), 3, 0, kStateAttached, 0, 0, 0, 3, false);
  EggsSetVelocity(0, 9);
  for (int i : {2, 5, 9}) EXPECT_EQ(PoolEgg(i).vy, 9);
  PoolEgg(9).vy = 3;
  EggsSetVelocity(0, 9);
  EXPECT_EQ(PoolEgg(9).vy, 3) << "the walk stopped at slot 2";
}

}  // namespace
