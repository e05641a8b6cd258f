// Making, linking, moving and drawing eggs, and the shaking that hatches
// bonus babies.
#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "slingshot.h"
#include "vuv/system.h"
#include "world.h"

namespace kabloomo {

namespace {

// Subtracts as unsigned so that overflow wraps instead of being undefined, then keeps the low 16
// bits: a distance of 65536 + 896 comes out as 896.
std::int16_t Difference16(std::int32_t a, std::int32_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A hop coordinate stays on its target once it reached it or crossed to the
// far side, seen from where it was before this frame's move (an egg that
// rises first and then falls onto a target below its start lands on it).
bool ReachedTarget(std::int32_t before, std::int32_t now, std::int32_t target) {
  return (before <= target && now >= target) || (before >= target && now <= target);
}

bool HasSameColouredNeighbour(const FieldObject& egg) {
  for (std::int16_t link : egg.links) {
    // The range test drops kNoLink before PoolEgg indexes with it. The links must be current, so
    // EggInit asks only after EggLinkNeighbours has run.
    if (link >= 0 && link < kEggPoolSize && EggColour(PoolEgg(link)) == EggColour(egg)) return true;
  }
  return false;
}

}  // namespace

EggFrame EggFrameInfo(std::uint32_t row) {
  // Colours and specials share one row numbering, so either can be passed in. Row 0 and rows from
  // 37 up give blob -1, which EggDraw takes as nothing to draw.
  if (row == 0 || row >= kEggFrameRows) return EggFrame{-1, 0, 0};
  const auto blob = static_cast<std::int16_t>(row - 1);
  if (row == kColourShell) return EggFrame{blob, L(195), L(193)};
  if (row == kColourBomb) return EggFrame{blob, L(192), L(191)};
  if (row == kSpecialDecoration1 || row == kSpecialDecoration2) return EggFrame{blob, L(190), L(189)};
  return EggFrame{blob, L(195), L(194)};
}

// Rows lie 1536 units (18 pixels) apart, shifted sideways by 896 units (10.5 pixels). Opposite
// links must stay exact negatives, since EggLinkNeighbours fills in both ends from one match.
LinkOffset EggLinkOffset(int link) {
  const std::int32_t cell = world(L(403));
  constexpr std::int32_t kHalf = 896, kRow = 1536;
  switch (link) {
    case 0:
      return {-kHalf, -kRow};
    case 1:
      return {kHalf, -kRow};
    case 2:
      return {cell, 0};
    case 3:
      return {kHalf, kRow};
    case 4:
      return {-kHalf, kRow};
    default:
      return {-cell, 0};
  }
}

void EggInit(FieldObject& o, std::uint32_t colour, std::uint32_t special, std::uint32_t state, std::int32_t x,
             std::int32_t y, std::int32_t vx, std::int32_t vy, bool link) {
  o.kind = kKindEgg;
  o.state = state;
  o.prevX = o.x = o.targetX = x;
  o.prevY = o.y = o.targetY = y;
  SetEggColour(o, colour);
  SetEggSpecial(o, special);
  EggFrame frame = EggFrameInfo(colour);
  o.width = world(frame.width);
  o.height = world(frame.height);
  SetEggShaking(o, 0);
  SetEggJitter(o, 0, 0);
  o.vx = vx;
  o.vy = vy;
  // Links hold pool indices, so only pool eggs get them. The position must be set before this step
  // and the decoration chosen after it, because the neighbour test reads the new links. With
  // `link` false the object keeps the links it had.
  if (link && EggPoolIndex(o) >= 0) {
    EggLinkNeighbours(o);
    if (SettingsShowEggDecorations() && special == kSpecialNone && HasSameColouredNeighbour(o)) {
      if (ZQRandom(2) == 0) {
        SetEggSpecial(o, kSpecialDecoration1);
        SetEggDecoration(o, static_cast<std::int8_t>(L(82)), static_cast<std::int8_t>(L(81)));
      } else {
        SetEggSpecial(o, kSpecialDecoration2);
        SetEggDecoration(o, static_cast<std::int8_t>(L(80)), static_cast<std::int8_t>(L(79)));
      }
    }
  }
  EggMarkDirty(o, true);
}

void EggLinkNeighbours(FieldObject& egg) {
  const int i = EggPoolIndex(egg);
  if (i < 0) return;
  for (std::int16_t& link : egg.links) link = kNoLink;
  for (int j = 0; j < kEggPoolSize; ++j) {
    FieldObject& other = PoolEgg(j);
    if (j == i || other.state == kStateInactive) continue;
    const std::int16_t dx = Difference16(other.x, egg.x), dy = Difference16(other.y, egg.y);
    for (int l = 0; l < 6; ++l) {
      LinkOffset offset = EggLinkOffset(l);
      // The match is exact, so eggs even one unit off the grid stay unlinked. An egg at (1000,
      // 3000) and another at (1896, 4536) differ by (896, 1536): link 3 from this egg, link 0 back
      // from the other.
      if (dx == offset.dx && dy == offset.dy) {
        egg.links[l] = static_cast<std::int16_t>(j);
        other.links[(l + 3) % 6] = static_cast<std::int16_t>(i);
        break;
      }
    }
  }
}

void EggUpdate(FieldObject& egg) {
  GameRecord& game = Game();
  const std::int32_t dt16 = FrameDt16();
  if (EggShaking(egg)) {
    // The timer counts whole seconds, so it drops only in frames that cross a second boundary.
    // ShakeRoll starts it at 7, and shaking ends once it falls below 1.
    SetEggShakeTimer(egg, EggShakeTimer(egg) - static_cast<std::int8_t>(game.ds));
    SetEggShaking(egg, EggShakeTimer(egg) >= 1 ? 1 : 0);
    // Marked before the flag is tested again, so the frame that ends the shaking still repaints
    // around the last shifted picture.
    DirtyMarkRect(static_cast<std::int16_t>(px(egg.x) - 21), static_cast<std::int16_t>(px(egg.y) - 21), 42, 42);
  }
  if (EggShaking(egg)) {
    SetEggJitter(egg, ZQRandom(3) - 1, ZQRandom(3) - 1);
  } else {
    SetEggJitter(egg, 0, 0);
  }
  if (egg.vx != 0 || egg.vy != 0) MoveByVelocity(egg, dt16);
  if (egg.state == kStateHopping) {
    // Gravity is added after the move, so the new speed counts from the next frame. The axes then
    // land separately, and the slingshot is marked only when both are on target.
    egg.vy = AddScaled(egg.vy, dt16, L(290));
    if (ReachedTarget(egg.prevX, egg.x, egg.targetX)) egg.x = egg.targetX;
    if (ReachedTarget(egg.prevY, egg.y, egg.targetY)) egg.y = egg.targetY;
    if (egg.x == egg.targetX && egg.y == egg.targetY) SlingshotMarkDirty();
  }
  EggMarkDirty(egg, false);
}

void EggDraw(FieldObject& egg) {
  if (egg.state == kStateHidden) return;
  std::int16_t x = px(egg.x), y = px(egg.y);
  if (EggShaking(egg)) {
    x = static_cast<std::int16_t>(x + EggJitterX(egg));
    y = static_cast<std::int16_t>(y + EggJitterY(egg));
  }
  // Tested after the jitter, which can push an egg at the border across it.
  const bool clip = x < 0 || y < 0 || x + px(egg.width) > L(407) || y + px(egg.height) > L(406);
  EggFrame body = EggFrameInfo(EggColour(egg));
  if (body.blobId >= 0) QueueBlob(static_cast<std::uint16_t>(body.blobId), x, y, clip);
  const std::uint32_t special = EggSpecial(egg);
  // Decorations are drawn by the play field's own layer, above every egg.
  if (special != kSpecialNone && special != kSpecialDecoration1 && special != kSpecialDecoration2) {
    EggFrame item = EggFrameInfo(special);
    if (item.blobId >= 0) QueueBlob(static_cast<std::uint16_t>(item.blobId), x, y, clip);
  }
}

// Two draws decide: the chance out of 1024, then one of the 128 slots, suitable or not. With
// shakeChance 512 and 32 suitable eggs, 1/2 times 1/4 gives a start in about one call in eight.
void ShakeRoll() {
  GameRecord& game = Game();
  if (ZQRandom(1024) >= game.shakeChance) return;
  FieldObject& egg = PoolEgg(ZQRandom(kEggPoolSize));
  const std::uint32_t colour = EggColour(egg);
  if (egg.state == kStateAttached && colour >= 1 && colour <= kLastPlainColour && EggSpecial(egg) == kSpecialNone) {
    SetEggShaking(egg, 1);
    SetEggShakeTimer(egg, 7);
  }
}

}  // namespace kabloomo
