/*
 * Runs one frame of the play field: UpdateAllObjects moves the fixed objects, eggs and effects,
 * and DrawPlayField then paints them from back to front. ObjectUpdate and ObjectDraw choose a
 * handler from tables indexed by state and kind. Updating and drawing meet in the dirty marks: a
 * move marks the old and new boxes, and ObjectDraw skips most objects that no mark touches. A
 * change of look without a move therefore needs a forced mark. The fixed orders matter, because
 * some objects take their position from others updated earlier.
 */
#include "objects.h"

#include <algorithm>
#include <cstring>

#include "arena.h"
#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "slingshot.h"
#include "vuv/graphics/planes.h"
#include "vuv/sound/globals.h"
#include "vuv/system.h"
#include "world.h"

namespace kabloomo {

namespace {

using Handler = void (*)(FieldObject&);

// The position in each of these tables is the kind or state number, so a change to either
// enumeration must be repeated here. An empty entry means there is nothing to run.
constexpr Handler kUpdateByKind[kKindCount] = {
    nullptr,     EggUpdate,     nullptr,       nullptr,       nullptr, WallUpdate, SlingshotUpdate,
    GaugeUpdate, CounterUpdate, CounterUpdate, CounterUpdate, nullptr, nullptr,    nullptr,
};

// The third kind that uses CounterUpdate has no drawing here, so ObjectDraw leaves it out.
constexpr Handler kDrawByKind[kKindCount] = {
    nullptr,   EggDraw,     ParticleDraw, SpriteDraw, BannerDraw,   WallDraw, SlingshotDraw,
    GaugeDraw, CounterDraw, CounterDraw,  nullptr,    AimGuideDraw, nullptr,  nullptr,
};

// An empty entry passes the object on to its kind's handler.
constexpr Handler kUpdateByState[kStateCount] = {
    nullptr, nullptr, nullptr,       nullptr,           nullptr,       nullptr,
    nullptr, nullptr, nullptr,       CreatureUpdate,    nullptr,       nullptr,
    nullptr, nullptr, FallingUpdate, TimedBannerUpdate, CarriedUpdate, CountdownUpdate,
};

// Steps 2-5 of the marking; false when it stopped because nothing moved.
bool MarkBoxes(FieldObject& o, bool force) {
  std::int16_t prevX = px(o.prevX), prevY = px(o.prevY), x = px(o.x), y = px(o.y);
  std::int16_t w = px(o.width), h = px(o.height);
  // Positions are compared in pixels, so a move too small to change the pixel costs no redraw. The
  // region mask then keeps its earlier value too.
  if (!force && prevX == x && prevY == y) return false;
  DirtyMarkRect(prevX, prevY, w, h);
  DirtyMarkRect(x, y, w, h);
  o.regionMask = RegionMask(static_cast<std::int16_t>(o.x), static_cast<std::int16_t>(o.y),
                            static_cast<std::int16_t>(o.width), static_cast<std::int16_t>(o.height));
  return true;
}

bool IsDecoration(std::uint32_t special) { return special == kSpecialDecoration1 || special == kSpecialDecoration2; }

// The decoration of a plain-coloured egg, `shift` pixels right of and below
// its offsets.
void QueueDecoration(const FieldObject& egg, int shift) {
  // Callers pass whole pools, so free slots and other kinds have to be turned away here.
  if (egg.kind != kKindEgg || egg.state == kStateInactive || egg.state == kStateHidden) return;
  if (EggColour(egg) > kLastPlainColour || !IsDecoration(EggSpecial(egg))) return;
  EggFrame frame = EggFrameInfo(EggSpecial(egg));
  QueueClippedWhenOutside(
      frame.blobId, static_cast<std::int16_t>(px(egg.x) + EggDecorationX(egg) + EggJitterX(egg) + shift),
      static_cast<std::int16_t>(px(egg.y) + EggDecorationY(egg) + EggJitterY(egg) + shift), frame.width, frame.height);
}

void Update(int fixedIndex) { ObjectUpdate(Fixed(fixedIndex)); }
void Draw(int fixedIndex) { ObjectDraw(Fixed(fixedIndex)); }

bool ShotFlying() { return Fixed(kShot).state == kStateFlying; }

}  // namespace

// Divides the field into four by four regions, with bit 4 * row + column for each one the box
// meets. Edges count as meeting: with quarters of 100, a box at x 90, y 10, 20 wide and high,
// meets columns 0 and 1 of row 0 and gives mask 3. A box wholly outside gives 0.
std::uint16_t RegionMask(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
  const std::int32_t quarterW = world(L(405)) >> 2, quarterH = world(L(404)) >> 2;
  std::uint16_t mask = 0;
  for (int r = 0; r < 4; ++r) {
    const std::int32_t top = r * quarterH;
    if (!(y <= top + quarterH && y + h >= top)) continue;
    for (int c = 0; c < 4; ++c) {
      const std::int32_t left = c * quarterW;
      if (x <= left + quarterW && left <= x + w) mask = static_cast<std::uint16_t>(mask | 1u << (4 * r + c));
    }
  }
  return mask;
}

// The slot is not reserved: until the caller gives it a state, another call returns the same one.
FieldObject* EggAlloc() {
  for (FieldObject& egg : Game().eggs) {
    if (egg.state == kStateInactive) return &egg;
  }
  return nullptr;
}

FieldObject* EffectAlloc() {
  for (int i = 0; i < kEffectsPoolSize; ++i) {
    // Effects are free by kind, not state, so an effect made inactive but keeping its kind still
    // holds its slot.
    if (Effects()[i].kind == kKindNone) return &Effects()[i];
  }
  return nullptr;
}

void ObjectClear(FieldObject& object) {
  // Must come before the zeroing, which loses the position and size that say what to repaint.
  ObjectMarkDirty(object, true);
  object = FieldObject{};
}

void EffectsClear() {
  std::fill(Effects(), Effects() + kEffectsPoolSize, FieldObject{});
  DirtyMarkAll();
}

// State and kind index the tables unchecked, so both must stay below their counts. An egg in the
// effects pool that is falling gets FallingUpdate and not EggUpdate.
void ObjectUpdate(FieldObject& object) {
  if (object.state == kStateInactive) return;
  if (Handler byState = kUpdateByState[object.state]) {
    byState(object);
  } else if (Handler byKind = kUpdateByKind[object.kind]) {
    byKind(object);
  }
}

void ObjectDraw(FieldObject& object) {
  if (object.state == kStateInactive) return;
  Handler draw = kDrawByKind[object.kind];
  if (!draw) return;
  if (object.kind == kKindEgg && Game().phase == 8) return;
  if (object.kind == kKindAimGuide) {
    // Its lines cross tiles its box does not say, so it keeps its own flag.
    if ((DirtyAllMarked() || AimGuideNeedsRedraw(object)) && SettingsAimPointer() != 0) {
      draw(object);
      ZQUpdateAudio();
    }
    return;
  }
  std::int16_t x = px(object.x), y = px(object.y), w = px(object.width), h = px(object.height);
  if (object.kind == kKindScoreCounter) x = px(object.x - object.width);  // its x is the right edge
  if (object.kind == kKindSlingshot) {
    // The slingshot is tested by an area taken from the layout, centred across the field, instead
    // of its own box. If the field is 240 wide and L(90) is 40, that is x 80 and width 80.
    x = static_cast<std::int16_t>(px(world(L(405)) / 2) - px(world(L(90))));
    y = px(world(L(404)) - world(L(88)));
    w = px(2 * world(L(90)));
    h = px(world(L(90)));
  }
  if (!DirtyAllMarked() && !DirtyTestRect(x, y, w, h)) return;
  draw(object);
  ZQUpdateAudio();
}

void ObjectMarkDirty(FieldObject& object, bool force) {
  if (object.kind == kKindEgg) {
    EggMarkDirty(object, force);
    return;
  }
  MarkBoxes(object, force);
}

void EggMarkDirty(FieldObject& object, bool force) {
  // MarkBoxes runs first in every case, so an egg without a decoration is still marked.
  if (!MarkBoxes(object, force) || !IsDecoration(EggSpecial(object))) return;
  const std::int16_t w = L(296), h = L(295);
  const int dx = EggDecorationX(object), dy = EggDecorationY(object);
  // The offsets are pixels, added after px. The decoration can reach beyond the egg's box, so both
  // its old and new places are marked.
  DirtyMarkRect(static_cast<std::int16_t>(px(object.prevX) + dx), static_cast<std::int16_t>(px(object.prevY) + dy), w,
                h);
  DirtyMarkRect(static_cast<std::int16_t>(px(object.x) + dx), static_cast<std::int16_t>(px(object.y) + dy), w, h);
}

void ObjectSetTarget(FieldObject& object, std::int16_t x, std::int16_t y) {
  object.targetX = x;
  object.targetY = y;
}

void ObjectSetMotion(FieldObject& object, std::int16_t vx, std::int16_t vy, std::uint32_t state) {
  object.state = state;
  object.vx = vx;
  object.vy = vy;
}

// Saves the old position before overwriting it, since the marking needs both to erase and repaint.
void ObjectMoveTo(FieldObject& object, std::int32_t x, std::int32_t y) {
  object.prevX = object.x;
  object.prevY = object.y;
  object.x = x;
  object.y = y;
  if (object.kind == kKindEgg) {
    EggMarkDirty(object, false);
  } else {
    ObjectMarkDirty(object, false);
  }
}

// Unsigned arithmetic makes the wrap defined, where signed overflow would not be. Negative
// velocities still work: 100 with k 16 and v -3 gives 52.
std::int32_t AddScaled(std::int32_t a, std::int32_t k, std::int32_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                   static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(v));
}

// A slow frame of 40 centiseconds moves objects as if it had taken 16, which limits how far they
// can jump. Countdowns that read dt directly are not capped.
std::int32_t FrameDt16() { return static_cast<std::int32_t>(std::min<std::uint32_t>(Game().dt, 16)); }

// Marks nothing dirty; the caller does that once it has settled the final position.
void MoveByVelocity(FieldObject& object, std::int32_t dt16) {
  object.prevX = object.x;
  object.prevY = object.y;
  object.x = AddScaled(object.x, dt16, object.vx);
  object.y = AddScaled(object.y, dt16, object.vy);
}

void UpdateAllObjects() {
  GameRecord& game = Game();
  // Attached eggs are updated only while the ceiling is idle, and directly through EggUpdate, past
  // the state table.
  if (game.phase == 6 && !game.danger && Fixed(kCeiling).state == kStateIdle) {
    for (FieldObject& egg : game.eggs) {
      if (egg.state != kStateInactive) EggUpdate(egg);
    }
    if (game.ds != 0) ShakeRoll();
  }
  for (int i : {kScoreCounter, kSlingshot, kNextEgg}) Update(i);
  Update(kShot);
  // The state is read again after this call, so a shot that stops flying in it lets the walls move
  // in the same frame.
  if (ShotFlying()) ShotFlight(Fixed(kShot));
  // In Stomped the arena holds still while a shot is in the air.
  if (!(game.gameType == 1 && game.phase == 6 && ShotFlying())) {
    for (int i : {kLeftWall, kRightWall, kCeiling, kBottom, kFoot}) Update(i);
  }
  // The creature goes before the egg it carries and the shot before the pouch, because
  // CarriedUpdate copies their positions; the other order would leave the followers a frame
  // behind.
  for (int i : {kCreature, kCarriedEgg, kAlarmSprite, kReactionSprite, kPouchSprite}) Update(i);
  for (int i = 0; i < kEffectsPoolSize; ++i) {
    if (Effects()[i].kind != kKindNone) ObjectUpdate(Effects()[i]);
  }
  for (int i : {kGuideBanner, kMultiplierBanner}) Update(i);
  for (int i : {kGauge, kMessageBanner1, kMessageBanner2}) Update(i);
}

void DrawPlayField() {
  GameRecord& game = Game();
  const bool decorations = game.phase != 8 && SettingsShowEggDecorations();
  for (FieldObject& egg : game.eggs) {
    if (egg.state != kStateInactive) ObjectDraw(egg);
  }
  // Flushed before the decorations are queued, so that they lie on top of the eggs.
  FlushGamePipe();
  if (decorations) {
    for (const FieldObject& egg : game.eggs) QueueDecoration(egg, 2);
    FlushGamePipe();
  }
  // Walls come after the eggs and effects after the walls, so falling pieces pass in front.
  for (int i : {kFoot, kCeiling, kBottom, kLeftWall, kRightWall}) Draw(i);
  for (int i = 0; i < kEffectsPoolSize; ++i) {
    if (Effects()[i].kind != kKindNone) ObjectDraw(Effects()[i]);
  }
  if (decorations) {
    for (int i = 0; i < kEffectsPoolSize; ++i) QueueDecoration(Effects()[i], 0);
    FlushGamePipe();
  }
  if ((ZQGetDevicePlatform() >> 8) != 4) QueueBlob(128, L(48), L(47), false);  // the exit button
  ZQDrawSprite(2, 0, 240, 0, 240, 240, 28);                                    // the strip below the play area
  if (game.phase != 7 && game.phase != 8) {
    Draw(kAimGuide);
    if (Fixed(kAimGuide).state != kStateInactive && SettingsAimPointer() != 0) Draw(kAimMarker);
    FlushGamePipe();
    for (int i : {kReactionSprite, kSlingshotFrame, kShot, kNextEgg, kAlarmSprite, kPouchSprite, kDecorationBanner2,
                  kDecorationBanner3}) {
      Draw(i);
    }
    FlushGamePipe();
    Draw(kSlingshot);
  }
  // Fills what lies below L(407) when the screen is taller than that: 240 and 320 would give a
  // strip 80 high.
  if (L(407) < L(406)) {
    FlushGamePipe();
    ZQDrawSprite(2, 0, L(407), 0, L(407), L(407), static_cast<std::int16_t>(L(406) - L(407)));
  }
  if (game.phase == 2 || game.phase == 3 || game.phase == 4 || game.phase == 6) {
    for (int i : {kGauge, kDecorationBanner16, kGuideBanner, kMultiplierBanner, kMessageBanner1, kMessageBanner2,
                  kScoreCounter}) {
      Draw(i);
    }
  }
  // Drawn last, so the creature and its egg cover the banners and the score.
  Draw(kCreature);
  Draw(kCarriedEgg);
  FlushGamePipe();
}

// Calls EggDraw directly, so neither the dirty test nor the phase 8 rule of ObjectDraw applies.
void DrawAllEggs() {
  for (FieldObject& egg : Game().eggs) {
    if (egg.state != kStateInactive) EggDraw(egg);
  }
  FlushGamePipe();
}

}  // namespace kabloomo
