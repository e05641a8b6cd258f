// The movers of the update-by-state table: falling effects, the bonus
// creature, timed banners, carried objects and countdown sprites.
#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "slingshot.h"
#include "world.h"

namespace kabloomo {

void FallingUpdate(FieldObject& o) {
  const std::int32_t dt16 = FrameDt16();
  if (o.vx != 0 || o.vy != 0) MoveByVelocity(o, dt16);
  if (o.x + o.width >= 0 && o.x <= world(L(405)) && o.y <= world(L(404))) {
    o.vy = AddScaled(o.vy, dt16, L(290));  // gravity: world units per centisecond per centisecond
    EggMarkDirty(o, false);
  } else {
    ObjectClear(o);
    EggMarkDirty(o, false);
  }
}

void CreatureUpdate(FieldObject& o) {
  if (o.vx == 0 && o.vy == 0) return;
  MoveByVelocity(o, FrameDt16());
  if (o.y + o.height <= -(world(L(404)) / 4)) {
    ObjectClear(o);
    Game().creatureWarned = 0;
    return;
  }
  const FieldObject& left = Fixed(kLeftWall);
  const FieldObject& right = Fixed(kRightWall);
  if (o.x < left.x + left.width) {
    SetSpriteFrame(o, 6);
    o.x = left.x + left.width;
    o.vx = -o.vx;
  } else if (o.x + o.width > right.x) {
    SetSpriteFrame(o, 10);
    o.x = right.x - o.width;
    o.vx = -o.vx;
  }
  ObjectMarkDirty(o, false);
}

void TimedBannerUpdate(FieldObject& o) {
  GameRecord& game = Game();
  SetBannerCountdown(o, BannerCountdown(o) - static_cast<std::int16_t>(game.ds));
  const std::uint32_t frame = BannerFrame(o);
  if (BannerCountdown(o) < 0) {
    if (frame == 11) {
      // The guide bonus is over: the guide falls back to its short form.
      o.kind = kKindNone;
      o.state = kStateInactive;
      FieldObject& guide = Fixed(kAimGuide);
      AimGuideCompute(guide, static_cast<std::int16_t>(SpecificU16(guide, 68)),
                      static_cast<std::int16_t>(SpecificU16(guide, 70)), guide.angle, true);
      DirtyMarkAll();
    } else if (frame >= 12 && frame <= 14) {
      game.multiplier = 0;
    }
    ObjectClear(o);
  } else if (frame >= 11 && frame <= 14 && BannerCountdown(o) < 6 && (game.frameCounter & 1) == 0) {
    // The bonus icons blink through their last seconds.
    SetBannerVisible(o, BannerVisible(o) ? 0 : 1);
    ObjectMarkDirty(o, true);
  }
}

void CarriedUpdate(FieldObject& o) {
  GameRecord& game = Game();
  if (IsFixed(o, kPouchSprite)) {
    const FieldObject& shot = Fixed(kShot);
    if (shot.state == kStateLoaded) ObjectMoveTo(o, shot.x, shot.y + shot.height - shot.width / 2);
  } else if (IsFixed(o, kCarriedEgg)) {
    const FieldObject& creature = Fixed(kCreature);
    if (creature.state != kStateCreature) return;
    if (o.y + o.height < 1) {
      // It got away over the top: its colour joins the field.
      if (game.colourCount < kColoursPresentSize) game.coloursPresent[game.colourCount++] = EggColour(o);
      EggPopOrDrop(o, true);
    } else {
      ObjectMoveTo(o, creature.x + creature.width / 2 - o.width / 2, creature.y + creature.height);
    }
  }
}

void CountdownUpdate(FieldObject& o) {
  SetSpriteCountdown(o, SpriteCountdown(o) - static_cast<std::int16_t>(Game().dt));
  if (IsFixed(o, kReactionSprite) && SpriteCountdown(o) < 0) {
    SetSpriteFrame(o, 3);
    o.state = kStateIdle;
    ObjectMarkDirty(o, true);
  }
}

}  // namespace kabloomo
