// The slingshot: its angle and geometry, the keys that turn it, aiming at a
// point, firing with the next egg's hop, and the rubber bands.
#include "slingshot.h"

#include <algorithm>

#include "arena.h"
#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "trig.h"
#include "vuv/controls.h"
#include "world.h"

namespace kabloomo {

namespace {

// Button bits of the controls object.
constexpr std::uint32_t kButtonUp = 1, kButtonLeft = 4, kButtonRight = 8, kButtonSelect = 256;
// Keys and stylus both clamp to this range, which keeps the shot from flying level.
constexpr std::int16_t kLeastAngle = 5, kGreatestAngle = 175;
constexpr std::uint32_t kBandColour = 0xB000;

// Degrees per frame while a key turns the slingshot: not part of the game.
std::int16_t g_rotationStep = 0;

// The slingshot keeps its pivot in prevX and prevY; these are not an earlier position.
std::int32_t PivotX(const FieldObject& slingshot) { return slingshot.prevX; }
std::int32_t PivotY(const FieldObject& slingshot) { return slingshot.prevY; }

bool WallsIdle() {
  for (int i : {kLeftWall, kRightWall, kCeiling, kBottom}) {
    if (Fixed(i).state != kStateIdle) return false;
  }
  return true;
}

// The caller has already read the step for delta, so the growth here, up to L(83), applies to a
// later call.
void TurnBy(FieldObject& slingshot, int delta) {
  const int angle = std::clamp(slingshot.angle + delta, int{kLeastAngle}, int{kGreatestAngle});
  g_rotationStep = static_cast<std::int16_t>(std::min<int>(g_rotationStep + 1, L(83)));
  SlingshotSetAngle(slingshot, static_cast<std::int16_t>(angle));
  AimGuideCompute(Fixed(kAimGuide), PivotX(slingshot), PivotY(slingshot), slingshot.angle, false);
  if (Game().phase == kPhaseReady) SetGamePhase(kPhaseAiming);
}

// The two bands from the frame's anchors to the sides of an egg in the sling.
void DrawBands(const FieldObject& egg, std::int16_t leftX, std::int16_t rightX, std::int16_t y) {
  // Half a width above the egg's bottom edge is the height of the pivot for a loaded egg, so the
  // bands grip a bomb by its lower part.
  const std::int16_t e = px(egg.y + egg.height - egg.width / 2);
  const auto width = static_cast<std::uint8_t>(L(283));
  DrawThickLine(leftX, y, px(egg.x), e, kBandColour, width, 0);
  DrawThickLine(px(egg.x + egg.width), e, rightX, y, kBandColour, width, 0);
}

}  // namespace

// An angle outside 1 to 179 leaves the object untouched.
void SlingshotInit(FieldObject& slingshot, std::uint32_t kind, std::uint32_t state, std::int16_t angle) {
  if (angle < 1 || angle > 179) return;
  slingshot.kind = kind;
  slingshot.state = state;
  SlingshotSetAngle(slingshot, angle);
}

void SlingshotSetAngle(FieldObject& slingshot, std::int16_t angle) {
  slingshot.angle = angle;
  const std::int32_t c = Cosine(angle), s = Sine(angle);
  // Sine and cosine are scaled by 256, hence the shifts. At 90 degrees the pivot is centred; below
  // 90 it swings to the right, opposite to a shot that flies left.
  slingshot.prevX = (world(L(405)) >> 1) + ((c * world(L(89))) >> 8);
  slingshot.prevY = ((s * world(L(89))) >> 8) - world(L(88)) + world(L(404));
  slingshot.x = slingshot.prevX - ((c * world(L(90))) >> 8);
  slingshot.y = slingshot.prevY - ((s * world(L(90))) >> 8);
  // Only a loaded shot follows the pivot; one in flight keeps its own path.
  FieldObject& shot = Fixed(kShot);
  // A plain egg is centred on the pivot; the taller bomb hangs above it.
  if (shot.state == kStateLoaded) {
    // With width 10 and height 14 the top lies 9 above the pivot, so the lowest 10 units are
    // centred on it.
    ObjectMoveTo(shot, slingshot.prevX - shot.width / 2, slingshot.prevY + shot.width / 2 - shot.height);
  }
  SlingshotMarkDirty();
}

void SlingshotAimAt(FieldObject& slingshot, std::int32_t x, std::int32_t y) {
  // A point straight above the pivot measures 180 and gives 90. One level to the right measures 90
  // and gives 180, clamped to 175; one below left measures 315 and gives -45, clamped to 5.
  int angle = 270 - Atan2Degrees(x - PivotX(slingshot), y - PivotY(slingshot));
  if (angle < kLeastAngle) angle = kLeastAngle;
  if (angle > kGreatestAngle) angle = kGreatestAngle;
  SlingshotSetAngle(slingshot, static_cast<std::int16_t>(angle));
  // SlingshotSetAngle has just moved the pivot, so the guide must be updated after it.
  AimGuideUpdate(Fixed(kAimGuide), PivotX(slingshot), PivotY(slingshot), x, y, slingshot.angle);
}

// Without a controls object no button counts as held, and nothing happens.
void SlingshotUpdate(FieldObject& slingshot) {
  GameRecord& game = Game();
  std::uint32_t held = 0, before = 0;
  if (ZQControlsBase* controls = GameControls()) {
    controls->updateControlStatus();
    held = controls->current();
    before = controls->previous();
  }
  // The return keeps the press that starts the next round from also firing or turning in this
  // frame.
  if (game.phase == kPhaseCleared || game.phase == kPhaseNextRound) {
    if (held & (kButtonUp | kButtonSelect)) SetGamePhase(kPhaseNextRound);
    return;
  }
  if ((held & kButtonLeft) || ((held & kButtonRight) && !(before & kButtonRight))) g_rotationStep = 5;
  // Firing comes before the turns, so the shot leaves at the angle in force before this frame's
  // keys.
  if ((held & kButtonUp) && !game.shotInFlight) {
    SlingshotFire(slingshot);
    SlingshotMarkDirty();
  }
  if (held & kButtonLeft) TurnBy(slingshot, -g_rotationStep);
  if (held & kButtonRight) TurnBy(slingshot, g_rotationStep);
}

// Turns the loaded egg into the flying shot and sends the next egg hopping to its place. It does
// nothing while a shot is out, the guard runs or a wall moves.
void SlingshotFire(FieldObject& slingshot) {
  GameRecord& game = Game();
  const std::uint32_t phase = game.phase;
  if (game.shotInFlight || ShellPlay().shotGuard > 0 || !WallsIdle()) return;
  if (phase != kPhasePlaying && phase != kPhaseReady && phase != kPhaseAiming) return;
  // Only Ready and Aiming get here. Elapsed takes a zero stamp as no time, so the wait before the
  // first shot is not counted.
  if (phase != kPhasePlaying) {
    // The round starts with its first shot, its clock from zero.
    game.dt = game.csStamp = game.ds = game.secStamp = 0;
    ObjectClear(Fixed(kMessageBanner1));
    SetGamePhase(kPhasePlaying);
  }
  const std::int16_t angle = slingshot.angle;
  const std::int32_t speed = world(L(99)), cell = world(L(403)), eggHeight = world(L(402));
  // The top left corner of a cell centred on the pivot: the shot starts here and the next egg hops
  // here.
  const std::int32_t slotX = PivotX(slingshot) - cell / 2, slotY = PivotY(slingshot) - eggHeight / 2;
  FieldObject& shot = Fixed(kShot);
  EggInit(shot, EggColour(shot), EggSpecial(shot), kStateFlying, slotX, slotY, -((Cosine(angle) * speed) >> 8),
          -((Sine(angle) * speed) >> 8), false);
  // ShotFlight places and mirrors bounces by this angle, so the shot must carry it.
  shot.angle = angle;

  FieldObject& next = Fixed(kNextEgg);
  const std::int32_t distance = next.x > slotX ? next.x - slotX : slotX - next.x;
  const std::int16_t p = px(distance);
  ObjectSetTarget(next, static_cast<std::int16_t>(slotX), static_cast<std::int16_t>(slotY));
  // The hop starts to the right and upward in proportion to the distance: p = 40 gives 20 + 160 =
  // 180 across and 20 - 160 = -140 down.
  const auto fourP = static_cast<std::int16_t>(4 * p);
  ObjectSetMotion(next, static_cast<std::int16_t>((p >> 1) + fourP), static_cast<std::int16_t>((p >> 1) - fourP),
                  kStateHopping);

  // In Stomped the gauge counts shots, and CeilingDrop reads it; in Endless it is a timer and is
  // left alone here.
  if (game.gameType == kStomped) GaugeAdd(Fixed(kGauge), 1);
  AimGuideSetVisible(Fixed(kAimGuide), false);
  AppPlaySound(0);
  // Set before the contact check below, because a reload after a landing clears it again.
  game.shotInFlight = 1;
  bool hit = false;
  // Catches an egg already touching the sling; the guide flag leaves the bonus creature out. A hit
  // with no egg returned means that no touched egg had a usable slot, and the shot still lands.
  FieldObject* met = ShotCollide(shot, true, &hit);
  if (hit) ShotLand(&shot, met);
  SlingshotMarkDirty();
}

void SlingshotMarkDirty() {
  // The rectangle does not depend on the angle: two L(90) lengths to either side of the centre,
  // one above and one below the base.
  const std::int16_t c = px(world(L(405)) / 2), b = px(world(L(404)) - world(L(88))), u = px(world(L(90)));
  DirtyMarkRect(static_cast<std::int16_t>(c - 2 * u), static_cast<std::int16_t>(b - u),
                static_cast<std::int16_t>(4 * u), static_cast<std::int16_t>(2 * u));
}

void SlingshotDraw(FieldObject&) {
  const FieldObject& frame = Fixed(kSlingshotFrame);
  const auto leftX = static_cast<std::int16_t>(px(frame.x) + L(282));
  const auto rightX = static_cast<std::int16_t>(px(frame.x + frame.width) - L(281));
  const std::int16_t y = px(frame.y + world(L(280)));
  const FieldObject& shot = Fixed(kShot);
  const FieldObject& next = Fixed(kNextEgg);
  // The bands hold the loaded shot, or the next egg once its hop has reached the target; otherwise
  // they run straight between the anchors.
  if (shot.state == kStateLoaded) {
    DrawBands(shot, leftX, rightX, y);
  } else if (next.state == kStateHopping && next.x == next.targetX && next.y == next.targetY) {
    DrawBands(next, leftX, rightX, y);
  } else {
    DrawThickLine(leftX, y, rightX, y, kBandColour, static_cast<std::uint8_t>(L(283)), 0);
  }
}

void AimAtPoint(std::int16_t x, std::int16_t y) { SlingshotAimAt(Fixed(kSlingshot), world(x), world(y)); }

void StylusAim() {
  ShellPlayValues& shell = ShellPlay();
  const auto x = static_cast<std::int16_t>(shell.stylusX), y = static_cast<std::int16_t>(shell.stylusY);
  // An unchanged point is skipped, so a stylus held still does not undo a turn made with the keys.
  if (!shell.stylusDown || (x == shell.lastAimX && y == shell.lastAimY)) return;
  AimAtPoint(x, y);
  shell.lastAimX = x;
  shell.lastAimY = y;
}

}  // namespace kabloomo
