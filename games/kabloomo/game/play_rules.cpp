// The rules of a frame of play: the Endless timer and its bonus creature,
// the Stomped ceiling drop, the scan of the field with the Endless hidden
// row coming into view, the danger line, and the Endless descent.
#include <algorithm>

#include "arena.h"
#include "calls.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "vuv/system.h"
#include "world.h"

namespace kabloomo {

namespace {

constexpr std::uint32_t kWarningFrame = 15;

// The gauge counts only once it is made; a record without one has no timer.
bool GaugeMade() { return Fixed(kGauge).kind == kKindGauge && GaugeStep(Fixed(kGauge)) > 0; }

bool WarningShown() {
  const FieldObject& banner = Fixed(kMessageBanner1);
  return banner.state != kStateInactive && BannerFrame(banner) == kWarningFrame;
}

// The bonus creature rises from the bottom edge with an egg of a colour new
// to the field.
void ReleaseCreature() {
  const GameRecord& game = Game();
  const int r = ZQRandom(2);
  const std::int32_t offset = ZQRandom(ArenaInnerWidth() >> 2) * ZQRandomSign();
  const std::int32_t x = offset + world(L(405)) / 4, bottom = world(L(404));
  SpriteInit(Fixed(kCreature), r != 0 ? 10 : 6, kStateCreature, x, bottom, r != 0 ? -L(298) : L(298), L(297));
  EggInit(Fixed(kCarriedEgg), game.colourCount + 1u, 0, kStateCarried, x, bottom, 0, 0, false);
  if (WarningShown()) ObjectClear(Fixed(kMessageBanner1));
}

void EndlessTimer() {
  GameRecord& game = Game();
  FieldObject& gauge = Fixed(kGauge);
  const std::int32_t units = GaugeUnits(gauge);
  // A frame of more than one second may step past 0 or 4: each is caught on the way.
  if (units <= 0) {
    if (game.colourCount < kLastPlainColour) ReleaseCreature();
    GaugeSet(gauge, game.endlessTimerUnits);
    return;
  }
  if (!game.creatureWarned && units <= 4 && !WarningShown()) {
    AppPlaySound(3);
    ObjectClear(Fixed(kMessageBanner1));
    ObjectClear(Fixed(kMessageBanner2));
    BannerInit(Fixed(kMessageBanner1), kWarningFrame, kStateTimedBanner, world(L(247)), world(L(246)), 4);
    game.creatureWarned = 1;
  }
  if (Fixed(kCreature).state == kStateInactive) {
    GaugeAdd(gauge, -static_cast<std::int32_t>(game.ds));
    if (GaugeTarget(gauge) < 0) SetGaugeTarget(gauge, 0);
  }
}

void CeilingDrop() {
  GameRecord& game = Game();
  FieldObject& gauge = Fixed(kGauge);
  // On the shot after the gauge was full.
  if (GaugeUnits(gauge) > GaugeCapacity(gauge)) {
    ShiftWalls(0, world(L(402)), world(L(105)) >> 2);
    GaugeSet(gauge, 0);
    game.ceilingSoundPending = 1;
  }
}

// The hidden row has come down into view: it joins the field, and a new
// hidden row is made above it.
void Promote(FieldObject& egg) {
  GameRecord& game = Game();
  for (int link : {2, 5}) {
    FieldObject* at = &egg;
    for (int steps = 0; steps < kEggPoolSize; ++steps) {
      const std::int16_t next = at->links[link];
      if (next < 0 || next >= kEggPoolSize || PoolEgg(next).state != kStateHidden) break;
      at = &PoolEgg(next);
      at->state = kStateAttached;
    }
  }
  egg.state = kStateAttached;
  const FieldObject& left = Fixed(kLeftWall);
  const int r = game.rowsMade++;
  SpawnEggRow(left.x + left.width + (r % 2 != 0 ? 0 : -896), egg.y - 1536, egg.vx, egg.vy);
}

struct Scan {
  std::int32_t lowestAttachedY;
  std::int32_t greatestBottom;
  std::int32_t anchorY;
};

Scan ScanEggs() {
  GameRecord& game = Game();
  const std::int32_t eggHeight = world(L(402));
  const FieldObject& ceiling = Fixed(kCeiling);
  // With no hidden row left (a full pool), the ceiling stays where it is.
  Scan scan{-world(L(404)), 0, ceiling.y + world(L(57)) - 1536};
  bool promoted = false;
  game.liveEggs = 0;
  for (FieldObject& egg : game.eggs) {
    const std::int32_t y = egg.state == kStateInactive ? 0 : egg.y;
    scan.greatestBottom = std::max(scan.greatestBottom, y + eggHeight);
    if (egg.state == kStateInactive) continue;
    ++game.liveEggs;
    if (egg.state == kStateAttached) {
      if (game.gameType == kEndless) {
        scan.lowestAttachedY = std::max(scan.lowestAttachedY, y);
      } else {
        ++game.attachedLeft;
        const std::uint32_t colour = EggColour(egg);
        const auto end = game.coloursPresent + game.colourCount;
        if (colour >= 1 && colour <= kLastPlainColour && std::find(game.coloursPresent, end, colour) == end &&
            game.colourCount < kColoursPresentSize) {
          game.coloursPresent[game.colourCount++] = colour;
        }
      }
    } else if (egg.state == kStateHidden && !promoted) {
      scan.anchorY = y;
      if (game.gameType == kEndless && y + eggHeight >= 0) {
        Promote(egg);
        scan.anchorY = y - 1536;
        promoted = true;
      }
    }
  }
  return scan;
}

void SetSprite(int fixed, std::uint32_t frame) {
  FieldObject& sprite = Fixed(fixed);
  if (SpriteFrame(sprite) == frame) return;
  SetSpriteFrame(sprite, frame);
  ObjectMarkDirty(sprite, true);
}

void Danger(std::int32_t greatestBottom) {
  GameRecord& game = Game();
  const std::int32_t line = Fixed(kBottom).y + world(L(402)) / 4;
  if (!game.danger && greatestBottom > line) {
    SetSprite(kAlarmSprite, 2);
    AppPlaySound(6);
    game.danger = 1;
  } else if (game.danger && greatestBottom <= line) {
    SetSprite(kReactionSprite, 3);
    SetSprite(kAlarmSprite, 1);
    game.danger = 0;
  }
  if (game.danger) {
    SetSprite(kReactionSprite, 5);
    game.dangerSeconds = static_cast<std::uint16_t>(game.dangerSeconds + game.ds);
  } else {
    game.dangerSeconds = 0;
  }
}

// The field comes down fast while above the top and slowly once past the
// middle of the play area.
void Descend(const Scan& scan) {
  FieldObject& ceiling = Fixed(kCeiling);
  ceiling.y = scan.anchorY - world(L(57)) + 1536;
  Fixed(kFoot).y = ceiling.y - world(L(49));
  const std::int32_t m = scan.lowestAttachedY;
  if (m < 0) {
    EggsSetVelocity(L(285), L(284));
  } else if (m < 2 * world(L(402))) {
    EggsSetVelocity(L(287), L(286));
  } else if (m > world(L(404)) >> 1) {
    EggsSetVelocity(L(289), L(288));
  }
}

}  // namespace

void PlayRules() {
  GameRecord& game = Game();
  if (game.phase != kPhasePlaying) return;
  if (game.gameType == kEndless) {
    if (GaugeMade()) EndlessTimer();
  } else {
    game.colourCount = 0;
    game.attachedLeft = 0;
    if (GaugeMade()) CeilingDrop();
  }
  const Scan scan = ScanEggs();
  Danger(scan.greatestBottom);
  if (game.gameType == kEndless) Descend(scan);
}

}  // namespace kabloomo
