// Game phases and scoring: a Stomped round from its first shot to the next
// level, a lost game to the shell's game-over state, danger, the ceiling
// drop, the Endless timer and its creature, the hidden row coming into
// view, the descent, and the score.
#include "phases.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "arena.h"
#include "calls.h"
#include "ce/kernel.h"
#include "ce/testing.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "play_fixture.h"
#include "slingshot.h"
#include "world.h"

namespace {
using namespace kabloomo;
using playfixture::LevelBytes;

// Three eggs of colour 1 straight above the sling, and shots of colour 1.
std::vector<std::uint8_t> OneShotLevel(const std::string& name) {
  // Nine columns wide, top value 17, nine shots to a full gauge and no shake. The shot and the
  // three eggs make four popped, worth 40 points.
  return LevelBytes(name, 9, 17, 9, 0, {{1, 0}, {1, 0}}, {{3, 0, 1}, {4, 0, 1}, {5, 0, 1}});
}

class PhasesTest : public playfixture::PlayTest {
 protected:
  // Frames of `ms` until `done` or `most` frames; the phases seen on the way.
  template <class Done>
  std::vector<std::uint32_t> RunUntil(Done done, std::uint32_t ms = 10, int most = 3000) {
    // The list opens with the phase at the call and grows only when a frame ends in a different
    // one. A phase entered and left within a single frame is therefore missing from it. done() is
    // tested before each frame, so no frame runs if it already holds.
    std::vector<std::uint32_t> phases{Game().phase};
    for (int i = 0; i < most && !done(); ++i) {
      Frame(ms);
      if (Game().phase != phases.back()) phases.push_back(Game().phase);
    }
    EXPECT_TRUE(done()) << "not reached in " << most << " frames";
    return phases;
  }
  static FieldObject& LowEgg(std::uint32_t state = kStateAttached) {
    // Takes the first free pool slot without a null test, so the pool must not be full. Colour 2
    // does not match the level's eggs and shots of colour 1.
    FieldObject& egg = *EggAlloc();
    EggInit(egg, 2, 0, state, 9000, Fixed(kBottom).y - 1000, 0, 0, false);
    return egg;
  }
  static bool RequestedGameOver() {
    // Looks through the whole log, so a test has to clear the log first or an earlier request
    // would count.
    for (const auto& c : stand_in::Calls()) {
      if (c.name == "AppRequestNewState" && c.args == std::vector<std::int32_t>{kStateGameOver, 1}) return true;
    }
    return false;
  }
};

TEST_F(PhasesTest, AStompedRoundRunsFromItsFirstShotToTheNextLevel) {
  ServeLevels({OneShotLevel("First"), OneShotLevel("Second")});
  NewGameState(kStomped, 0);
  EXPECT_EQ(Game().phase, kPhaseReady);
  EXPECT_EQ(CounterGet(Fixed(kRoundCounter)), 1u);
  buttons.held = playfixture::kUp;
  Frame();
  // The button is let go before the run, so the round goes from here to cleared with nothing held.
  buttons.held = 0;
  EXPECT_EQ(Game().phase, kPhasePlaying);
  stand_in::Calls().clear();
  const auto phases = RunUntil([] { return Game().phase == kPhaseCleared; });
  EXPECT_EQ(phases, (std::vector<std::uint32_t>{kPhasePlaying, kPhaseCleared}));
  EXPECT_EQ(ScoreGet(), 1000u + 40u) << "four popped, then the round's thousand";
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 7), Sounds().end());
  EXPECT_EQ(BannerFrame(Fixed(kMessageBanner1)), 17u);
  EXPECT_EQ(Fixed(kCeiling).state, kStateWallMoving) << "the ceiling flies away";
  buttons.held = playfixture::kUp;
  Frame();
  EXPECT_EQ(Game().phase, kPhaseReady) << "through the next round and its set-up";
  EXPECT_EQ(CounterGet(Fixed(kRoundCounter)), 2u);
  // The first letter shows which record was loaded: round 2 reads the second one served, "Second".
  EXPECT_EQ(Game().levelName[0], 'S');
  EXPECT_EQ(Fixed(kMessageBanner1).kind, kKindNone);
  EXPECT_EQ(Fixed(kCeiling).state, kStateIdle);
}

TEST_F(PhasesTest, EachDifficultyStartsAtItsOwnLevel) {
  std::vector<std::vector<std::uint8_t>> levels;
  // The hardest Stomped start is round 19, so the list has to reach past it. The starts follow 1 +
  // 9 * difficulty, giving 1, 10 and 19, while Endless begins at 1 even at difficulty 2.
  for (int i = 1; i <= 30; ++i) levels.push_back(OneShotLevel("L" + std::to_string(i)));
  ServeLevels(levels);
  struct Row {
    std::uint32_t type, difficulty, round;
  } rows[] = {{kStomped, 0, 1}, {kStomped, 1, 10}, {kStomped, 2, 19}, {kEndless, 2, 1}};
  for (const Row& r : rows) {
    NewGameState(r.type, r.difficulty);
    EXPECT_EQ(CounterGet(Fixed(kRoundCounter)), r.round);
    EXPECT_EQ(Game().phase, kPhaseReady);
  }
  // The last row was Endless and followed three Stomped rounds, so a zero here means the start
  // tick was reset and not just never set.
  EXPECT_EQ(ShellPlay().roundStartTick, 0u) << "an Endless round is no level";
  NewGameState(kStomped, 0);
  EXPECT_EQ(ShellPlay().roundStartTick, ce::GetTickCount() / 10);
}

TEST_F(PhasesTest, ARefusedLevelCountsAsClearedAndPlayGoesOn) {
  std::vector<std::uint8_t> broken = OneShotLevel("Broken");
  // Cuts two of the four zero bytes that close the egg list, so the record ends before its end
  // mark is complete.
  broken.resize(broken.size() - 2);
  ServeLevels({broken, OneShotLevel("Next")});
  NewGameState(kStomped, 0);
  EXPECT_EQ(Game().phase, kPhaseCleared);
  EXPECT_NE(ce::testing::DebugLines().back().find("level refused"), std::string::npos);
  buttons.held = playfixture::kUp;
  Frame();
  EXPECT_EQ(Game().phase, kPhaseReady);
  EXPECT_EQ(Game().levelName[0], 'N');
}

TEST_F(PhasesTest, ALostGameEndsInTheShellsGameOverState) {
  BuildRound(OneShotLevel("Lose"));
  Game().phase = kPhasePlaying;
  LowEgg();
  stand_in::Calls().clear();
  // Frames of a whole second reach the loss within ten. The run after it uses 10 ms frames, since
  // the walls and the ceiling have to travel.
  auto phases = RunUntil([] { return Game().phase == kPhaseLost; }, 1000, 10);
  EXPECT_EQ(Game().dangerSeconds, 4);
  EXPECT_EQ(Sounds().front(), 6) << "the alarm";
  EXPECT_EQ(SpriteFrame(Fixed(kAlarmSprite)), 2u);
  const auto more = RunUntil([] { return RequestedGameOver(); });
  // The second list opens with the phase the first one ended on, so its first entry is skipped to
  // keep kPhaseLost from appearing twice.
  phases.insert(phases.end(), more.begin() + 1, more.end());
  EXPECT_EQ(phases, (std::vector<std::uint32_t>{kPhasePlaying, kPhaseLost, kPhaseGameOver}));
  EXPECT_EQ(ArenaInnerWidth(), 11 * 1792) << "the walls opened to the widest arena";
  const FieldObject& ceiling = Fixed(kCeiling);
  EXPECT_EQ(ceiling.y + ceiling.height, world(240)) << "the ceiling came down to the bottom";
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), 10), Sounds().end());
}

TEST_F(PhasesTest, ClearingTheLastEggBeatsLosingInTheSameFrame) {
  BuildRound(OneShotLevel("Both"));
  for (FieldObject& egg : Game().eggs) {
    if (egg.state == kStateAttached) ObjectClear(egg);
  }
  Game().phase = kPhasePlaying;
  // The hidden state matters: an attached egg here would keep the round from being cleared.
  LowEgg(kStateHidden);  // in danger, yet nothing is left attached
  Game().danger = 1;
  // Three of the four seconds are already counted, so one more second of danger would lose the
  // round.
  Game().dangerSeconds = 3;
  Frame(1000);
  Frame(1000);
  EXPECT_EQ(Game().phase, kPhaseCleared);
}

TEST_F(PhasesTest, OnlyFourSecondsInARowOfDangerLose) {
  BuildRound(OneShotLevel("Danger"));
  Game().phase = kPhasePlaying;
  FieldObject& egg = LowEgg();
  const std::int32_t low = egg.y;
  // The first frame after a round is built has no earlier tick to measure from and counts no time.
  // The three frames after it give the 3 seconds.
  Frame(1000);
  for (int s = 0; s < 3; ++s) Frame(1000);
  EXPECT_EQ(Game().dangerSeconds, 3);
  // Lifting the egg out of danger sets the count back to 0 and does not just pause it, so the
  // three seconds already spent no longer matter.
  ObjectMoveTo(egg, egg.x, 9000);
  Frame(1000);
  EXPECT_EQ(Game().danger, 0);
  EXPECT_EQ(Game().dangerSeconds, 0);
  EXPECT_EQ(SpriteFrame(Fixed(kAlarmSprite)), 1u);
  EXPECT_EQ(SpriteFrame(Fixed(kReactionSprite)), 3u);
  ObjectMoveTo(egg, egg.x, low);
  for (int s = 0; s < 4; ++s) {
    // The phase is checked before each frame: still playing after 0, 1, 2 and 3 seconds, and lost
    // after the fourth.
    EXPECT_EQ(Game().phase, kPhasePlaying) << s;
    Frame(1000);
  }
  EXPECT_EQ(Game().phase, kPhaseLost);
}

TEST_F(PhasesTest, TheCeilingDropsOnTheShotAfterTheGaugeIsFull) {
  BuildRound(OneShotLevel("Drop"));
  Game().phase = kPhasePlaying;
  FieldObject& gauge = Fixed(kGauge);
  const std::int32_t ceilingY = Fixed(kCeiling).y;
  for (int shot = 1; shot <= 9; ++shot) {
    GaugeAdd(gauge, 1);
    // The rules are called directly and not through a frame, so no time passes and nothing moves
    // between the shots.
    PlayRules();
  }
  EXPECT_EQ(Fixed(kCeiling).state, kStateIdle) << "nine shots of nine";
  GaugeAdd(gauge, 1);
  PlayRules();
  // The tenth call sets a target 1792 lower and empties the gauge. The ceiling itself has not
  // moved yet; that is left to its own update.
  EXPECT_EQ(Fixed(kCeiling).targetY, ceilingY + 1792);
  EXPECT_EQ(GaugeUnits(gauge), 0);
  stand_in::Calls().clear();
  Game().dt = 1;
  // The drop's sound comes from the wall's first moving step and not from the rules that set the
  // target, so the second step must stay silent.
  WallUpdate(Fixed(kCeiling));
  EXPECT_EQ(Sounds(), (std::vector<int>{9}));
  WallUpdate(Fixed(kCeiling));
  EXPECT_EQ(Sounds(), (std::vector<int>{9})) << "once";
}

class EndlessTest : public PhasesTest {
 protected:
  void SetUp() override {
    PhasesTest::SetUp();
    NewGameState(kEndless, 0);
    // Sets the phase directly, which skips the wait for a button in the ready phase.
    Game().phase = kPhasePlaying;
  }
  static int Played(int sound) {
    int n = 0;
    for (const auto& c : stand_in::Calls()) n += c.name == "AppPlaySound" && c.args[0] == sound ? 1 : 0;
    return n;
  }
};

TEST_F(EndlessTest, TheCreatureComesAfterItsWarningAndItsEggsColourStays) {
  // Steps of two seconds take the gauge from 5 past some values without stopping on them, so the
  // warning and the arrival must not depend on meeting one exact count.
  for (std::uint32_t ms : {1000u, 2000u}) {
    SCOPED_TRACE(ms);
    NewGameState(kEndless, 0);
    Game().phase = kPhasePlaying;
    GaugeSet(Fixed(kGauge), 5);
    stand_in::Calls().clear();
    Frame(ms);
    RunUntil([] { return Fixed(kCreature).state == kStateCreature; }, ms, 10);
    EXPECT_EQ(Played(3), 1) << "warned once";
    EXPECT_EQ(EggColour(Fixed(kCarriedEgg)), 4u) << "a colour new to the field";
    EXPECT_EQ(GaugeUnits(Fixed(kGauge)), 60);
    EXPECT_EQ(Fixed(kMessageBanner1).kind, kKindNone) << "the warning gives way";
    RunUntil([] { return Fixed(kCreature).state == kStateInactive; });
    // The new colour joins the deal once the creature has left: three colours become four, with
    // colour 4 in the next free place, index 3. The warned flag is cleared so that the next
    // creature is announced too.
    EXPECT_EQ(Game().colourCount, 4);
    EXPECT_EQ(Game().coloursPresent[3], 4u);
    EXPECT_EQ(Game().creatureWarned, 0);
  }
}

TEST_F(EndlessTest, ACreatureHitKeepsItsColourOutOfTheField) {
  GaugeSet(Fixed(kGauge), 0);
  Frame(1000);
  ASSERT_EQ(Fixed(kCreature).state, kStateCreature);
  const FieldObject& carried = Fixed(kCarriedEgg);
  FieldObject& shot = Fixed(kShot);
  EggInit(shot, 1, 0, kStateFlying, carried.x, carried.y + 300, 0, -341, false);
  // The shot flies up at 341 a centisecond, and prevY is set one such step below y, as if it had
  // just moved. The collision reports the creature, not the egg it carries.
  shot.prevY = shot.y + 341;
  bool hit = false;
  EXPECT_EQ(ShotCollide(shot, false, &hit), &Fixed(kCreature));
  RunUntil([] { return Fixed(kCreature).state == kStateInactive; });
  EXPECT_EQ(Game().colourCount, 3) << "the deal stays at colours 1-3";
}

TEST_F(EndlessTest, SeventeenColoursLeaveNoRoomForTheCreature) {
  Game().colourCount = 17;
  // Fills the list with colours 1 to 17, matching the count. With no new colour to bring, the
  // creature stays away, but the gauge is still refilled to 60 so the countdown starts over.
  for (int i = 0; i < 17; ++i) Game().coloursPresent[i] = i + 1u;
  GaugeSet(Fixed(kGauge), 0);
  Frame(1000);
  EXPECT_EQ(Fixed(kCreature).state, kStateInactive);
  EXPECT_EQ(GaugeUnits(Fixed(kGauge)), 60);
}

TEST_F(EndlessTest, TheHiddenRowJoinsTheFieldWhenItComesIntoView) {
  // Adds up as 4 * 9 + 3 * 8 = 60 eggs in view, 8 promoted and 9 newly hidden. Rows alternate
  // between 9 and 8 eggs, so the row after one of 8 has 9.
  EggsShiftAll(0, 1400);  // the hidden row's bottom is now below the top edge
  const int rowsMade = Game().rowsMade;
  PlayRules();
  int attached = 0, hidden = 0;
  for (const FieldObject& egg : Game().eggs) {
    attached += egg.state == kStateAttached ? 1 : 0;
    hidden += egg.state == kStateHidden ? 1 : 0;
  }
  EXPECT_EQ(attached, 4 * 9 + 3 * 8 + 8) << "seven rows and the one promoted";
  EXPECT_EQ(hidden, 9) << "a new hidden row of the other parity";
  EXPECT_EQ(Game().rowsMade, rowsMade + 1);
  EXPECT_EQ(Fixed(kCeiling).y + world(10), -3072 + 1400) << "its lower edge on the promoted row";
}

TEST_F(EndlessTest, WithAFullPoolTheCeilingHoldsWhereItIs) {
  EggsShiftAll(0, 1400);
  while (FieldObject* slot = EggAlloc()) EggInit(*slot, 1, 0, kStateAttached, 0, 0, 0, 0, false);
  // The first call promotes the hidden row and finds no slot for another. The ceiling's place is
  // read after it, and two more calls must not shift it again.
  PlayRules();
  const std::int32_t ceilingY = Fixed(kCeiling).y;
  for (const FieldObject& egg : Game().eggs) EXPECT_NE(egg.state, kStateHidden) << "no room for a new hidden row";
  PlayRules();
  PlayRules();
  EXPECT_EQ(Fixed(kCeiling).y, ceilingY);
}

TEST_F(EndlessTest, TheFieldComesDownFastAboveTheTopAndSlowPastTheMiddle) {
  struct Row {
    // The lowest attached egg sets the speed. The first limit, 3584, already belongs to the slower
    // band, while 10240, half of world(240), still belongs to the faster one.
    std::int32_t lowestY, vy;
  } rows[] = {{-100, 27}, {0, 9}, {3583, 9}, {3584, 5}, {10240, 5}, {10241, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lowestY);
    for (FieldObject& egg : Game().eggs) ObjectClear(egg);
    // The hidden egg lies far above the top edge, so its row is not promoted during the call, and
    // being the higher of the two it does not decide the speed.
    EggInit(PoolEgg(0), 1, 0, kStateHidden, 5000, -9000, 0, 5, false);
    EggInit(PoolEgg(1), 1, 0, kStateAttached, 5000, r.lowestY, 0, 5, false);
    PlayRules();
    EXPECT_EQ(PoolEgg(1).vy, r.vy);
  }
}

// Across a wrap of the tick count, a suspend, or a clock that went back, no
// frame counts more than two seconds nor less than none.
TEST_F(PhasesTest, TheFramesClockNeverJumps) {
  // The count wraps 7296 ms after this start. The first four frames use 6010 of them, so the last
  // frame crosses the wrap, reads a smaller tick than before and counts nothing.
  ce::testing::StartDevice({"--clock-start", "4294960000"});
  BuildRound(OneShotLevel("Clock"));
  struct Row {
    // dt is in centiseconds and ds in whole seconds. The second and third frames make 1 + 99 = 100
    // centiseconds, hence one second. The 5000 ms frame gives dt 500, but ds stops at 2.
    std::uint32_t ms, dt, ds;
  } rows[] = {{10, 0, 0}, {10, 1, 0}, {990, 99, 1}, {5000, 500, 2}, {10000, 0, 0}};
  for (const Row& r : rows) {
    Frame(r.ms);
    EXPECT_EQ(Game().dt, r.dt) << r.ms;
    EXPECT_EQ(Game().ds, r.ds) << r.ms;
  }
}

TEST_F(PhasesTest, MatchesScoreByWhatPoppedAndDropped) {
  CounterInit(Fixed(kScoreCounter), kKindScoreCounter, kStateCounter, 0, 0, 0);
  struct Row {
    // Points are 10 for each popped egg, times the dropped eggs, the multiplier and the bonus,
    // with a zero factor counting as 1. So 4 popped, 5 dropped and multiplier 3 give 40 * 5 * 3 =
    // 600, and the last row gives 30 * 2 * 2 * 15 = 1800.
    std::int16_t popped, dropped, multiplier, bonus;
    std::uint32_t points;
  } rows[] = {{3, 0, 0, 0, 30}, {4, 5, 3, 0, 600}, {3, 1, 0, 10, 300}, {3, 2, 2, 15, 1800}};
  for (const Row& r : rows) {
    ScoreSet(0);
    Game().multiplier = r.multiplier;
    Game().bonusFactor = r.bonus;
    ScoreMatch(r.popped, r.dropped, 0, 0);
    EXPECT_EQ(ScoreGet(), r.points);
    EXPECT_EQ(Game().bonusFactor, 0) << "a bonus counts once";
  }
  // AddScore returns the new total, and the sum is held at the limit however much more is added.
  ScoreSet(999999980);
  EXPECT_EQ(AddScore(20, 0, 0, false), kScoreLimit);
  EXPECT_EQ(AddScore(1000, 0, 0, false), kScoreLimit);
}

TEST_F(PhasesTest, AMultiplierBurstsIntoStarsWhileEffectsLast) {
  CounterInit(Fixed(kScoreCounter), kKindScoreCounter, kStateCounter, 0, 0, 0);
  struct Row {
    // One effect is used in every row. A multiplier adds 8 more for each step of the star setting:
    // 1 + 2 * 8 = 17, 1 + 8 = 9, and 1 with stars off.
    std::uint8_t stars;
    std::int16_t multiplier;
    int effects;
  } rows[] = {{2, 0, 1}, {2, 2, 17}, {1, 2, 9}, {0, 2, 1}};
  for (const Row& r : rows) {
    EffectsClear();
    stand_in::Control().stars = r.stars;
    Game().multiplier = r.multiplier;
    AddScore(50, 5000, 5000, true);
    int used = 0;
    for (int i = 0; i < kEffectsPoolSize; ++i) used += Effects()[i].kind != kKindNone ? 1 : 0;
    EXPECT_EQ(used, r.effects) << int{r.stars} << " " << r.multiplier;
  }
  const std::uint32_t before = ScoreGet();
  // The multiplier is still 2, yet three calls with 50 add 150: AddScore takes the points as
  // given, and multiplying them is left to ScoreMatch.
  for (int i = 0; i < 3; ++i) AddScore(50, 5000, 5000, true);
  EXPECT_EQ(ScoreGet(), before + 150) << "a full pool still scores";
}

TEST_F(PhasesTest, RanksAreEarnedAboveTheirThresholds) {
  struct Row {
    std::uint32_t score;
    int rank;
  } rows[] = {{0, 0}, {1500, 0}, {1501, 1}, {2500, 1}, {2501, 2}, {300000, 18}, {300001, 19}, {kScoreLimit, 19}};
  // A threshold has to be passed and not just met: 1500 is still rank 0 and 1501 is rank 1. Past
  // 300000 the rank stays at 19 up to the score limit.
  for (const Row& r : rows) EXPECT_EQ(RankOfScore(r.score), r.rank) << r.score;
}

}  // namespace
