// The shot in the air: the swept collision with the field and the bonus
// creature, the bounces off the side walls, the landing under the ceiling
// of a shot that met nothing, and the reload after every landing.
#include <cstdlib>

#include "arena.h"
#include "calls.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "slingshot.h"
#include "trig.h"
#include "world.h"

namespace kabloomo {

namespace {

// The square root of a squared distance, saturated where the sum no longer
// fits 32 bits.
std::uint32_t Distance(std::int64_t dx, std::int64_t dy) {
  const std::uint64_t sum = static_cast<std::uint64_t>(dx * dx) + static_cast<std::uint64_t>(dy * dy);
  return ISqrt(sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sum));
}

bool LinkFree(const FieldObject& egg, int link) { return egg.links[link] < 0; }

// Outside the edge strips, an object whose areas share none with the
// position's cannot be near it.
bool FarApart(std::int32_t x, std::int32_t y, std::int32_t rw, std::uint16_t a, std::uint16_t b) {
  return y >= 0 && x >= 0 && x <= rw && (a & b) == 0;
}

bool CreatureMet(const FieldObject& e, std::int32_t x, std::int32_t y, std::int32_t rw, std::uint16_t mask) {
  const FieldObject& creature = Fixed(kCreature);
  FieldObject& carried = Fixed(kCarriedEgg);
  const std::int32_t cell = world(L(403)), eggHeight = world(L(402));
  if (!FarApart(x, y, rw, e.regionMask, creature.regionMask) && creature.x < x &&
      x + e.width < creature.x + creature.width && y < creature.y + creature.height && creature.y < y + e.height) {
    return true;
  }
  carried.regionMask = RegionMask(static_cast<std::int16_t>(carried.x), static_cast<std::int16_t>(carried.y),
                                  static_cast<std::int16_t>(cell), static_cast<std::int16_t>(eggHeight));
  return !FarApart(x, y, rw, carried.regionMask, mask) && carried.x < x + cell && y < carried.y + carried.height &&
         x < carried.x + carried.width && carried.y < y + cell &&
         Distance(carried.x - x, carried.y - y) < static_cast<std::uint32_t>(cell);
}

// The creature is hit: its egg is gone for good and it flies straight up.
FieldObject* HitCreature(FieldObject& e) {
  GameRecord& game = Game();
  if (FieldObject* shell = EffectAlloc()) EggInit(*shell, kColourShell, 0, kStateFalling, e.x, e.y, 0, 1, false);
  AddScore(250, e.x, e.y, true);
  ObjectClear(Fixed(kCarriedEgg));
  FieldObject& creature = Fixed(kCreature);
  ObjectSetMotion(creature, 0, static_cast<std::int16_t>(4 * L(297)), kStateCreature);
  FieldObject& warning = Fixed(kMessageBanner1);
  if (warning.state != kStateInactive && BannerFrame(warning) == 15) ObjectClear(warning);
  ++game.creaturesHit;
  AppPlaySound(12);
  return &creature;
}

struct Sector {
  int from, to;   // from <= t < to
  int link;       // the met egg's link toward the slot
  bool leftSide;  // the slot lies left of the met egg
  bool sameRow;   // a whole cell aside, else half a cell and a row up or down
  std::int32_t dy;
};

// Checked in this order: the first sector that holds t decides.
constexpr Sector kSectors[] = {
    {120, 180, 4, true, false, 1536}, {180, 240, 3, false, false, 1536}, {60, 120, 5, true, true, 0},
    {240, 300, 2, false, true, 0},    {0, 60, 0, true, false, -1536},    {300, 360, 1, false, false, -1536},
};

// The slot beside `egg` that a moving egg at angle t from it takes; false
// when that slot is taken or behind a wall.
bool ChooseSlot(const FieldObject& egg, int t, std::int32_t lw, std::int32_t rw, FieldObject& e) {
  for (const Sector& s : kSectors) {
    if (t < s.from || t >= s.to) continue;
    const bool clear = s.leftSide ? egg.x > lw : egg.x + egg.width < rw;
    if (!LinkFree(egg, s.link) || !clear) return false;
    const std::int32_t step = s.sameRow ? world(L(403)) : 896;
    e.x = egg.x + (s.leftSide ? -step : step);
    e.y = egg.y + s.dy;
    return true;
  }
  return false;
}

// A shot past the ceiling's lower edge met nothing on its way: it takes the
// free slot of the top row nearest to it, or is lost when the row is full.
void LandUnderCeiling(FieldObject& shot) {
  const FieldObject& ceiling = Fixed(kCeiling);
  const FieldObject& left = Fixed(kLeftWall);
  const FieldObject& right = Fixed(kRightWall);
  if (EggColour(shot) == kColourBomb) {
    ShotLand(&shot, nullptr);
    return;
  }
  const std::int32_t cell = world(L(403)), edge = ceiling.y + ceiling.height;
  const std::int32_t first = left.x + left.width - 896;
  FieldObject* anchor = nullptr;  // gives the field's velocity and the row's parity
  for (FieldObject& egg : Game().eggs) {
    if (egg.state == kStateHidden) {
      anchor = &egg;
      break;
    }
  }
  std::int32_t x0 = first;
  if (anchor) x0 = first + (((anchor->x + 896 - first) % cell) + cell) % cell;
  std::int32_t best = 0;
  bool found = false;
  for (std::int32_t x = x0; x < right.x; x += cell) {
    bool taken = false;
    for (const FieldObject& egg : Game().eggs) {
      if (egg.state != kStateInactive && egg.x == x && egg.y == edge) taken = true;
    }
    if (!taken && (!found || std::llabs(std::int64_t{x} - shot.x) < std::llabs(std::int64_t{best} - shot.x))) {
      best = x;
      found = true;
    }
  }
  if (!found) {
    ShotLand(&shot, nullptr);
    return;
  }
  if (!anchor) {
    for (FieldObject& egg : Game().eggs) {
      if (egg.state == kStateAttached) {
        anchor = &egg;
        break;
      }
    }
  }
  FieldObject still{};
  shot.x = best;
  shot.y = edge;
  ShotLand(&shot, anchor ? anchor : &still);
}

// On the straight line from the previous position to the wall; a shot going
// straight up, which only a moving wall can meet, is put at the wall.
std::int32_t BounceY(const FieldObject& shot, std::int32_t run) {
  const std::int32_t c = Cosine(shot.angle);
  if (c == 0) return shot.y;
  return shot.prevY + (run / c) * Sine(shot.angle);
}

}  // namespace

FieldObject* ShotCollide(FieldObject& e, bool guide, bool* hit) {
  *hit = false;
  const FieldObject& left = Fixed(kLeftWall);
  const FieldObject& right = Fixed(kRightWall);
  const std::int32_t lw = left.x + left.width - 1, rw = right.x + 1;
  const std::int32_t cell = world(L(403)), eggHeight = world(L(402));
  std::int32_t dx = e.x - e.prevX, dy = e.y - e.prevY;
  const std::int32_t n = static_cast<std::int32_t>(Distance(dx, dy) / kCollisionStep);
  if (n != 0) {
    dx /= n;
    dy /= n;
  }
  const bool creatureAbout =
      !guide && Fixed(kCreature).state == kStateCreature && Fixed(kCarriedEgg).state != kStateInactive;
  std::int32_t x = e.prevX, y = e.prevY;
  for (std::int32_t i = 0; i < n + 4; ++i, x += dx, y += dy) {
    const std::uint16_t mask = RegionMask(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                          static_cast<std::int16_t>(cell), static_cast<std::int16_t>(eggHeight));
    if (creatureAbout && CreatureMet(e, x, y, rw, mask)) {
      *hit = true;
      return HitCreature(e);
    }
    for (FieldObject& egg : Game().eggs) {
      if (egg.state == kStateInactive || FarApart(x, y, rw, egg.regionMask, mask)) continue;
      if (!LinkFree(egg, 2) && !LinkFree(egg, 3) && !LinkFree(egg, 4) && !LinkFree(egg, 5)) continue;
      if (!(egg.x < x + cell && egg.y + egg.height > y && egg.x + egg.width > x && egg.y < y + cell)) continue;
      if (Distance(egg.y - y, egg.x - x) >= static_cast<std::uint32_t>(kCollisionRadius)) continue;
      *hit = true;
      if (ChooseSlot(egg, Atan2Degrees(egg.x - x, egg.y - y), lw, rw, e)) return &egg;
    }
  }
  return nullptr;
}

void ShotFlight(FieldObject& shot) {
  bool hit = false;
  if (FieldObject* met = ShotCollide(shot, false, &hit)) {
    ShotLand(&shot, met);
    return;
  }
  const FieldObject& left = Fixed(kLeftWall);
  const FieldObject& right = Fixed(kRightWall);
  const std::int32_t e = left.x + left.width, f = right.x;
  bool bounced = false;
  if (shot.x < e) {
    shot.y = BounceY(shot, -(shot.prevX - e));
    shot.x = e;
    bounced = true;
  } else if (shot.x + shot.width > f) {
    shot.y = BounceY(shot, f - shot.width - shot.prevX);
    shot.x = f - shot.width;
    bounced = true;
  }
  if (bounced) {
    shot.vx = -shot.vx;
    shot.angle = static_cast<std::int16_t>(180 - shot.angle);
  }
  const FieldObject& ceiling = Fixed(kCeiling);
  if (shot.state == kStateFlying && shot.y < ceiling.y + ceiling.height) LandUnderCeiling(shot);
}

void SlingshotReload() {
  GameRecord& game = Game();
  FieldObject& shot = Fixed(kShot);
  FieldObject& next = Fixed(kNextEgg);
  if (game.combo == 9) {
    EggInit(shot, kColourBomb, 0, kStateLoaded, next.targetX - world(L(234)), next.targetY - world(L(233)), 0, 0,
            false);
  } else {
    EggInit(shot, EggColour(next), EggSpecial(next), kStateLoaded, next.targetX, next.targetY, 0, 0, false);
  }
  SlingshotMarkDirty();
  const QueueEntry dealt = NextEggColour();
  EggInit(next, dealt.colour, dealt.special, kStateLoaded, world(L(98)), world(L(97)), 0, 0, false);
  const FieldObject& slingshot = Fixed(kSlingshot);
  FieldObject& guide = Fixed(kAimGuide);
  AimGuideCompute(guide, slingshot.prevX, slingshot.prevY, slingshot.angle, true);
  AimGuideSetVisible(guide, true);
  game.shotInFlight = 0;
}

}  // namespace kabloomo
