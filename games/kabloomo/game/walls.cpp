// The five walls: how they are made, moved and drawn, and how the egg field
// rides with the ceiling and the left wall, pops past the right wall and
// grows its hidden row as the arena widens.
#include "arena.h"
#include "calls.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "vuv/graphics/planes.h"
#include "world.h"

namespace kabloomo {

namespace {

constexpr std::int16_t kFootPlane = 3, kSideWallPlane = 7, kStripPlane = 8;

std::int32_t Cell() { return world(L(403)); }

bool FootShown(const FieldObject& wall) { return WallSubKindOf(wall) != kWallFoot || SettingsShowFoot(); }

// Arrival on one axis: the position snaps to the target and the speed stops.
void Arrive(std::int32_t& position, std::int32_t previous, std::int32_t target, std::int32_t& delta,
            std::int32_t& speed) {
  // The sign of the step tells from which side the target is reached, and an axis with no step is
  // left alone. The step is cut to what was really travelled: from 1000 towards 1100, a move to
  // 1130 ends at 1100 with a step of 100, so eggs shifted by it stay in line with the wall.
  if ((delta < 0 && position <= target) || (delta >= 1 && position >= target)) {
    position = target;
    delta = target - previous;
    speed = 0;
  }
}

// A side wall is four tiles stacked down the screen, each drawn only where
// the screen changed.
void DrawSideWall(const FieldObject& wall, std::int16_t tileW, std::int16_t tileH, std::int32_t sourceX,
                  std::int32_t sourceY) {
  const std::int16_t x = px(wall.x), sx = px(sourceX);
  std::int16_t y = px(wall.y), sy = px(sourceY);
  for (int i = 0; i < 4; ++i) {
    if (DirtyAllMarked() || DirtyTestRect(x, y, tileW, tileH)) ZQDrawSprite(kSideWallPlane, sx, sy, x, y, tileW, tileH);
    y = static_cast<std::int16_t>(y + tileH);
    sy = static_cast<std::int16_t>(sy + tileH);
  }
}

}  // namespace

// A wall's x is its left edge, so the left wall's width comes off as well to measure from its
// inner face.
std::int32_t ArenaInnerWidth() {
  const FieldObject& left = Fixed(kLeftWall);
  return Fixed(kRightWall).x - left.width - left.x;
}

void WallInit(FieldObject& wall, std::uint32_t kind, std::uint32_t subKind, std::uint32_t state, std::int32_t x,
              std::int32_t y, std::int32_t width, std::int32_t height) {
  wall.kind = kind;
  SetSpecificU32(wall, 68, subKind);
  wall.state = state;
  // Position, previous position and target start out equal, so the wall is at rest until
  // WallMoveBy gives it a target.
  wall.prevX = wall.x = wall.targetX = x;
  wall.prevY = wall.y = wall.targetY = y;
  wall.width = width;
  wall.height = height;
  wall.vx = wall.vy = 0;
  ObjectMarkDirty(wall, true);
}

// Left, top and height are taken as signed 16-bit values, the width as its
// low 16 bits.
void SetupWalls(std::int32_t leftIn, std::int32_t topIn, std::int32_t widthIn, std::int32_t heightIn) {
  const std::int32_t left = static_cast<std::int16_t>(leftIn), top = static_cast<std::int16_t>(topIn);
  const std::int32_t width = static_cast<std::uint16_t>(widthIn), height = static_cast<std::int16_t>(heightIn);
  const std::int32_t cell = Cell(), ceilingHeight = world(L(57));
  // The wall's own width is taken off, which puts its right edge exactly on the arena's left side.
  WallInit(Fixed(kLeftWall), kKindWall, kWallLeft, kStateIdle, left - world(L(66)), world(L(102)), world(L(66)),
           world(L(65)));
  WallInit(Fixed(kRightWall), kKindWall, kWallRight, kStateIdle, left + width, world(L(102)), world(L(62)),
           world(L(61)));
  // The ceiling's lower edge lies on the arena's top. Like the bottom, it reaches one cell past
  // the arena on both sides, and WallUpdate keeps that overhang when the width changes.
  WallInit(Fixed(kCeiling), kKindWall, kWallCeiling, kStateIdle, left - cell, top - ceilingHeight, width + 2 * cell,
           ceilingHeight);
  WallInit(Fixed(kBottom), kKindWall, kWallBottom, kStateIdle, left - cell, top + height, width + 2 * cell,
           world(L(53)));
  WallInit(Fixed(kFoot), kKindWall, kWallFoot, kStateIdle, left, top - world(L(49)) - ceilingHeight, width,
           world(L(49)));
}

// Moves add up: a wall at 100 on its way to 300 that is sent another 200 gets the target 500, not
// one counted from where it happens to be.
void WallMoveBy(FieldObject& wall, std::int32_t dx, std::int32_t dy, std::int32_t speed) {
  if (wall.state == kStateWallMoving) {
    wall.targetX += dx;
    wall.targetY += dy;
  } else {
    wall.targetX = wall.x + dx;
    wall.targetY = wall.y + dy;
  }
  // The speed comes in as a magnitude and takes its sign from the target's side. An axis already
  // in motion keeps the speed it has.
  if (wall.vx == 0) wall.vx = wall.targetX > wall.x ? speed : (wall.targetX < wall.x ? -speed : 0);
  if (wall.vy == 0) wall.vy = wall.targetY > wall.y ? speed : (wall.targetY < wall.y ? -speed : 0);
  wall.state = kStateWallMoving;
}

void WallUpdate(FieldObject& wall) {
  GameRecord& game = Game();
  if (wall.state != kStateWallMoving) return;
  const std::uint32_t sub = WallSubKindOf(wall);
  if ((sub == kWallCeiling || sub == kWallBottom || sub == kWallFoot) && FootShown(wall)) {
    // Marks the strip where it stands before the move; the call near the end marks the place it
    // has reached.
    ObjectMarkDirty(wall, true);
  }
  // The flag is cleared with the sound, so one request is heard once and not on each frame of the
  // descent.
  if (sub == kWallCeiling && game.ceilingSoundPending) {
    AppPlaySound(9);
    game.ceilingSoundPending = 0;
  }
  const std::int32_t dt16 = FrameDt16();
  // The steps are worked out before Arrive, which sets the speed to zero on reaching the target.
  std::int32_t dx = AddScaled(0, wall.vx, dt16), dy = AddScaled(0, wall.vy, dt16);
  MoveByVelocity(wall, dt16);
  Arrive(wall.x, wall.prevX, wall.targetX, dx, wall.vx);
  Arrive(wall.y, wall.prevY, wall.targetY, dy, wall.vy);
  const FieldObject& left = Fixed(kLeftWall);
  const std::int32_t inner = Fixed(kRightWall).x - left.width - left.x;
  switch (sub) {
    case kWallCeiling:
      wall.width = inner + 2 * Cell();
      // Only the vertical step goes to the eggs. When the arena changes width the ceiling slides
      // sideways together with the left wall, and the left wall already carries the eggs along.
      if (dy != 0) EggsShiftAll(0, dy);
      break;
    case kWallBottom:
      wall.width = inner + 2 * Cell();
      break;
    case kWallLeft:
      EggsShiftAll(dx, dy);
      break;
    case kWallRight:
      // Moving inwards, the wall can pass over eggs, which are popped; moving outwards, it
      // uncovers room at the end of the hidden row.
      if (dx < 0) PopBeyondRightWall();
      if (dx > 0) ExtendHiddenRow();
      break;
    case kWallFoot:
      wall.width = inner + Cell();
      break;
    default:
      break;
  }
  if (FootShown(wall)) ObjectMarkDirty(wall, false);
  // An axis that arrives first waits here: the wall counts as moving until both speeds are zero.
  if (wall.vx == 0 && wall.vy == 0) wall.state = kStateIdle;
}

void WallDraw(FieldObject& wall) {
  const std::int16_t x = px(wall.x), y = px(wall.y), w = px(wall.width), h = px(wall.height);
  switch (WallSubKindOf(wall)) {
    case kWallCeiling:
      // The source column equals the screen column, so the strip's picture stays fixed to the
      // screen while its edges slide.
      ZQDrawSprite(kStripPlane, x, px(world(L(59))), x, y, w, h);
      break;
    case kWallBottom:
      ZQDrawSprite(kStripPlane, x, px(world(L(55))), x, y, w, h);
      break;
    case kWallLeft:
      DrawSideWall(wall, L(66), L(65), world(L(68)), world(L(67)));
      break;
    case kWallRight:
      DrawSideWall(wall, L(62), L(61), world(L(64)), world(L(63)));
      break;
    case kWallFoot:
      if (SettingsShowFoot()) ZQDrawSprite(kFootPlane, px(world(L(52))), px(world(L(51))), x, y, w, h);
      break;
    default:
      break;
  }
}

// A sideways shift takes precedence, and dy is ignored unless dx is zero.
void ShiftWalls(std::int32_t dx, std::int32_t dy, std::int32_t speed) {
  const std::int32_t cell = Cell();
  if (dx != 0) {
    const std::int32_t inner = ArenaInnerWidth();
    // A change that would leave the arena narrower than 3 cells or wider than 11 is dropped whole,
    // before any wall has been touched.
    if (inner + dx < 3 * cell || inner + dx > 11 * cell) return;
    // Each side takes half, so the width changes by twice this value. The shift rounds down: 5
    // gives 2 and a change of 4, while -5 gives -3 and a change of -6.
    const std::int32_t h = dx >> 1;
    WallMoveBy(Fixed(kLeftWall), -h, 0, speed);
    WallMoveBy(Fixed(kRightWall), h, 0, speed);
    WallMoveBy(Fixed(kCeiling), -h, 0, speed);
    WallMoveBy(Fixed(kBottom), -h, 0, speed);
    WallMoveBy(Fixed(kFoot), -h, 0, speed);
  } else if (dy != 0) {
    FieldObject& ceiling = Fixed(kCeiling);
    FieldObject& foot = Fixed(kFoot);
    WallMoveBy(ceiling, 0, dy, speed);
    WallMoveBy(foot, 0, dy, speed);
    // Measured from the target and not the present position, since earlier moves may still be
    // under way. Ceiling and foot are cut by the same amount so that they stay together.
    const std::int32_t over = ceiling.targetY + ceiling.height - Fixed(kBottom).y;
    if (Game().phase == kPhasePlaying && over > 0) {
      ceiling.targetY -= over;
      foot.targetY -= over;
    }
  }
}

void EggsShiftAll(std::int32_t dx, std::int32_t dy) {
  for (FieldObject& egg : Game().eggs) {
    if (egg.state != kStateInactive) ObjectMoveTo(egg, egg.x + dx, egg.y + dy);
  }
}

void PopBeyondRightWall() {
  const std::int16_t wallX = static_cast<std::int16_t>(Fixed(kRightWall).x);
  for (FieldObject& egg : Game().eggs) {
    if (egg.state != kStateInactive && egg.x >= wallX) EggPopOrDrop(egg, false);
  }
  // Done once after the loop, because an egg may have hung from several of those just removed.
  DropUnattached();
}

// Whichever hidden egg comes first in the pool will do as a start, since the walk goes on to the
// right end of its row. With no hidden egg there is no row to extend.
void ExtendHiddenRow() {
  const FieldObject* last = nullptr;
  for (const FieldObject& egg : Game().eggs) {
    if (egg.state == kStateHidden) {
      last = &egg;
      break;
    }
  }
  if (!last) return;
  // Along the right links to the row's end; a row never holds more than the pool.
  for (int steps = 0; steps < kEggPoolSize && last->links[2] >= 0 && last->links[2] < kEggPoolSize; ++steps) {
    last = &PoolEgg(last->links[2]);
  }
  // Starts one cell past the last egg and copies its speed, so the new eggs travel with the row.
  SpawnEggRow(last->x + Cell(), last->y, last->vx, last->vy);
}

void SpawnEggRow(std::int32_t x, std::int32_t y, std::int32_t vx, std::int32_t vy) {
  const std::int32_t cell = Cell(), end = Fixed(kRightWall).x;
  // With a cell of 1792, a start at 0 and the wall at 5000, eggs are placed at 0, 1792 and 3584.
  for (std::int32_t at = x; at < end; at += cell) {
    FieldObject* slot = EggAlloc();
    if (!slot) return;  // a full pool: the row keeps its gaps
    EggInit(*slot, RandomPresentColour(), kSpecialNone, kStateHidden, at, y, vx, vy, true);
  }
}

// Even rows sit 896 units further left than odd ones. With a cell of 1792 and the wall's inner
// face at 2000, column 2 is at 5584 in row 1 and at 4688 in row 2.
std::int32_t CellX(int column, int row) {
  const FieldObject& left = Fixed(kLeftWall);
  return static_cast<std::int16_t>(Cell()) * column + (row % 2 != 0 ? 0 : -896) +
         static_cast<std::int16_t>(left.x + left.width);
}

// Row 0 begins at the ceiling's lower edge, so the whole grid comes down with the ceiling.
std::int32_t CellY(int, int row) {
  const FieldObject& ceiling = Fixed(kCeiling);
  return row * 1536 + static_cast<std::int16_t>(ceiling.height) + static_cast<std::int16_t>(ceiling.y);
}

}  // namespace kabloomo
