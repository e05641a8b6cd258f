// A level record of arbitrary bytes: when the game accepts it, the round is
// built from it and played for two hundred frames, the slingshot turning and
// firing, the walls moving, the field scanned and drawn. A refused record
// must leave the field as it was.
#include <cstdlib>

#include "arena.h"
#include "ce/testing.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "slingshot.h"
#include "stand_in_log.h"
#include "world.h"

using namespace kabloomo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    ce::testing::StartDevice();
    return true;
  }();
  (void)started;
  ClearPlayState();
  stand_in::Reset();
  stand_in::Control().record = false;
  SetCurrentLayout(size > 0 && (data[size - 1] & 1) ? &kLayoutMode68 : &kLayoutMode67);
  Game().gameType = kStomped;
  if (!HlpInitArena(data, size)) {
    for (const FieldObject& egg : Game().eggs) {
      if (egg.state != kStateInactive) std::abort();
    }
    return 0;
  }
  FieldObject& slingshot = Fixed(kSlingshot);
  SlingshotInit(slingshot, kKindSlingshot, kStateShown, 90);
  AimGuideInit(Fixed(kAimGuide), kKindAimGuide, kStateShown, slingshot.prevX, slingshot.prevY, 90);
  QueueEntry dealt = NextEggColour();
  EggInit(Fixed(kShot), dealt.colour, dealt.special, kStateLoaded, slingshot.prevX - 896, slingshot.prevY - 896, 0, 0,
          false);
  dealt = NextEggColour();
  EggInit(Fixed(kNextEgg), dealt.colour, dealt.special, kStateLoaded, world(52), world(210), 0, 0, false);
  Game().phase = kPhasePlaying;
  for (int frame = 0; frame < 200 && Game().phase == kPhasePlaying; ++frame) {
    const std::uint8_t b = data[frame % size];
    Game().dt = 1 + (b & 15);
    Game().ds = frame % 50 == 0 ? 1 : 0;
    ++Game().frameCounter;
    if (!Game().shotInFlight) {
      SlingshotSetAngle(slingshot, static_cast<std::int16_t>(5 + b % 171));
      SlingshotFire(slingshot);
    }
    UpdateAllObjects();
    PlayRules();
    DrawPlayField();
  }
  return 0;
}
