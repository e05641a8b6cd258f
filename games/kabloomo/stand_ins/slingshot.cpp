// Stand-in for the slingshot, the shot's flight, the reload and the aim
// guide. The reload does its egg work (the shot takes the next egg, or the
// bomb after a ninth combo, and a new next egg is dealt); the guide and the
// sling's marking wait for the slingshot itself.
#include "calls.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "stand_in_log.h"
#include "world.h"

namespace kabloomo {

void SlingshotUpdate(FieldObject&) { stand_in::Record("SlingshotUpdate", {}); }
void SlingshotDraw(FieldObject&) { stand_in::Record("SlingshotDraw", {}); }
void SlingshotMarkDirty() { stand_in::Record("SlingshotMarkDirty", {}); }
void ShotFlight(FieldObject&) { stand_in::Record("ShotFlight", {}); }

void SlingshotReload() {
  stand_in::Record("SlingshotReload", {});
  GameRecord& game = Game();
  FieldObject& shot = Fixed(kShot);
  FieldObject& next = Fixed(kNextEgg);
  if (game.combo == 9) {
    EggInit(shot, kColourBomb, 0, kStateLoaded, next.targetX - world(L(234)), next.targetY - world(L(233)), 0, 0,
            false);
  } else {
    EggInit(shot, EggColour(next), EggSpecial(next), kStateLoaded, next.targetX, next.targetY, 0, 0, false);
  }
  QueueEntry dealt = NextEggColour();
  EggInit(next, dealt.colour, dealt.special, kStateLoaded, world(L(98)), world(L(97)), 0, 0, false);
  game.shotInFlight = 0;
}

void AimGuideCompute(FieldObject&, std::int32_t x0, std::int32_t y0, std::int16_t angle, bool force) {
  stand_in::Record("AimGuideCompute", {x0, y0, angle, force ? 1 : 0});
}

void AimGuideDraw(FieldObject&) { stand_in::Record("AimGuideDraw", {}); }

}  // namespace kabloomo
