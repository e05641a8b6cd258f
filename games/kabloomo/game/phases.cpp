// A new game, the eight phases and what entering each does, and the frame
// with its clock.
#include "phases.h"

#include <algorithm>

#include "arena.h"
#include "calls.h"
#include "ce/kernel.h"
#include "display.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "slingshot.h"
#include "world.h"

namespace kabloomo {

namespace {

// After a suspend or a wrap of the tick count the clock jumps: a jump back
// counts as no time, and no frame counts more than two seconds.
constexpr std::uint32_t kMostSecondsAFrame = 2;

std::uint32_t Elapsed(std::uint32_t now, std::uint32_t stamp) {
  if (stamp == 0) return 0;
  const auto delta = static_cast<std::int32_t>(now - stamp);
  return delta < 0 ? 0 : static_cast<std::uint32_t>(delta);
}

void EnterCleared() {
  AddScore(1000, 0, 0, false);
  FieldObject& ceiling = Fixed(kCeiling);
  FieldObject& foot = Fixed(kFoot);
  const std::int32_t ceilingHeight = world(L(57)), speed = world(L(104));
  // Both fly up out of the play area.
  ceiling.targetY = -ceilingHeight;
  ceiling.vy = -speed;
  ceiling.state = kStateWallMoving;
  foot.targetY = -(ceilingHeight + world(L(49)));
  foot.vy = -speed;
  foot.state = kStateWallMoving;
  ObjectClear(Fixed(kMessageBanner1));
  ObjectClear(Fixed(kMessageBanner2));
  BannerInit(Fixed(kMessageBanner1), 17, kStateIdle, world(L(249)), world(L(248)), 5);
  AimGuideSetVisible(Fixed(kAimGuide), false);
  EffectsClear();
  AppPlaySound(7);
}

void EnterLost() {
  ObjectClear(Fixed(kCreature));
  ObjectClear(Fixed(kCarriedEgg));
  AimGuideSetVisible(Fixed(kAimGuide), false);
  // The ceiling comes down to the bottom of the play area, pushing the field.
  const FieldObject& ceiling = Fixed(kCeiling);
  ShiftWalls(0, world(L(404)) - ceiling.height - ceiling.y, world(L(103)));
}

void EnterGameOver() {
  EffectsClear();
  // The walls open to the widest arena.
  const std::int32_t dx = 11 * world(L(403)) - ArenaInnerWidth();
  if (dx > 0) ShiftWalls(dx, 0, world(L(105)) >> 2);
  AppPlaySound(10);
}

bool Idle(int fixed) { return Fixed(fixed).state == kStateIdle; }

}  // namespace

void NewGameState(std::uint32_t type, std::uint32_t difficulty) {
  ClearPlayState();
  ShellPlay() = ShellPlayValues{};
  GameRecord& game = Game();
  game.gameType = type;
  game.difficulty = difficulty;
  CounterInit(Fixed(kScoreCounter), kKindScoreCounter, kStateCounter, world(L(96)), world(L(95)), 0);
  // Each difficulty of Stomped starts at its own level: 1, 10 or 19.
  const std::uint32_t start = type == kStomped ? 9 * std::min<std::uint32_t>(difficulty, 2) : 0;
  CounterInit(Fixed(kRoundCounter), kKindRoundCounter, kStateInactive, 0, 0, start);
  SetGamePhase(kPhaseSetUp);
}

std::uint32_t SetGamePhase(std::uint32_t phase) {
  GameRecord& game = Game();
  game.phase = phase;
  switch (phase) {
    case kPhaseSetUp:
      // A level that cannot be built counts as cleared, so play goes on.
      SetGamePhase(RoundSetUp(RoundNext(), game.gameType, game.difficulty) ? kPhaseReady : kPhaseCleared);
      break;
    case kPhaseCleared:
      EnterCleared();
      break;
    case kPhaseNextRound:
      ObjectClear(Fixed(kMessageBanner1));
      SetGamePhase(kPhaseSetUp);
      break;
    case kPhaseLost:
      EnterLost();
      break;
    case kPhaseGameOver:
      EnterGameOver();
      break;
    default:
      break;
  }
  DirtyMarkAll();
  return game.phase;
}

std::uint32_t GetGamePhase() { return Game().phase; }

void GameFrame() {
  GameRecord& game = Game();
  ShellPlayValues& shell = ShellPlay();
  if (shell.shotGuard > 0) --shell.shotGuard;
  if (game.phase == kPhaseReady || game.phase == kPhaseAiming || game.phase == kPhasePlaying) StylusAim();

  const std::uint32_t c = ce::GetTickCount() / 10, s = c / 100;
  game.dt = Elapsed(c, game.csStamp);
  game.csStamp = c;
  game.ds = std::min(Elapsed(s, game.secStamp), kMostSecondsAFrame);
  if (game.phase == kPhasePlaying) game.secondsPlayed += game.ds;
  game.secStamp = s;

  UpdateAllObjects();
  PlayRules();
  switch (game.phase) {
    case kPhaseLost:
      if (Idle(kCeiling) && Idle(kFoot)) {
        SetGamePhase(kPhaseGameOver);
      } else {
        Fixed(kCeiling).vy = Fixed(kFoot).vy = world(L(103));
      }
      break;
    case kPhaseGameOver:
      if (Idle(kLeftWall) && Idle(kRightWall)) AppRequestNewState(kStateGameOver, true);
      break;
    case kPhasePlaying:
      // A round cleared in the frame it was lost counts as cleared.
      if (RoundCleared()) {
        SetGamePhase(kPhaseCleared);
      } else if (IsLost()) {
        SetGamePhase(kPhaseLost);
      }
      break;
    default:
      break;
  }
}

bool RoundCleared() { return Game().gameType == kStomped && Game().attachedLeft == 0; }

bool IsLost() { return Game().dangerSeconds >= 4; }

}  // namespace kabloomo
