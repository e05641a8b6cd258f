// The checks a game record read back from storage must pass before play
// resumes from it: a checksum proves only that the bytes are the ones
// written, not that whoever wrote them kept every field in range.
#include <initializer_list>

#include "display.h"
#include "eggs.h"
#include "game_record.h"

namespace kabloomo {

namespace {

// The kind each fixed slot holds when it is built.
constexpr std::uint32_t kFixedKinds[kFixedObjectCount] = {
    kKindScoreCounter, kKindRoundCounter, kKindSlingshot, kKindEgg,      kKindEgg,    kKindWall,   kKindWall,
    kKindWall,         kKindWall,         kKindGauge,     kKindSprite,   kKindSprite, kKindSprite, kKindEgg,
    kKindEgg,          kKindBanner,       kKindBanner,    kKindAimGuide, kKindWall,   kKindSprite, kKindBanner,
    kKindBanner,       kKindBanner,       kKindBanner,    kKindBanner,   kKindBanner,
};

// No position, size or speed the game makes comes near these; inside them
// no sum or product of a frame can overflow.
constexpr std::int32_t kPlaceLimit = 1 << 20;
constexpr std::int32_t kSpeedLimit = 1 << 16;

bool Within(std::int32_t v, std::int32_t limit) { return v > -limit && v < limit; }

bool ColourValid(std::uint32_t colour) { return colour >= 1 && colour <= kColourBomb; }

bool SpecialValid(std::uint32_t special) {
  return special == kSpecialNone || (special >= kSpecialGuide && special <= kSpecialDecoration2);
}

bool AngleValid(const FieldObject& o) {
  // The slingshot and the guide divide by the sine and cosine of their angle.
  if (o.kind == kKindSlingshot || o.kind == kKindAimGuide) return o.angle >= 1 && o.angle <= 179;
  return o.angle >= 0 && o.angle <= 359;
}

bool ObjectValid(const FieldObject& o) {
  if (o.kind >= kKindCount || o.state >= kStateCount) return false;
  for (std::int32_t v : {o.prevX, o.prevY, o.x, o.y, o.targetX, o.targetY, o.width, o.height}) {
    if (!Within(v, kPlaceLimit)) return false;
  }
  if (!Within(o.vx, kSpeedLimit) || !Within(o.vy, kSpeedLimit) || !AngleValid(o)) return false;
  switch (o.kind) {
    case kKindEgg:
      return o.state == kStateInactive || (ColourValid(EggColour(o)) && SpecialValid(EggSpecial(o)));
    case kKindSprite:
      return SpriteFrame(o) <= kSpriteFrames;
    case kKindBanner:
      return BannerFrame(o) <= kBannerFrames;
    case kKindParticle:
      return SpriteFrame(o) <= kParticleFrames;
    case kKindGauge:
      return GaugeStep(o) > 0 && Within(GaugeTarget(o), kPlaceLimit) && Within(GaugeShown(o), kPlaceLimit);
    default:
      return true;
  }
}

// The fills follow links from any egg, even into a slot that is no longer
// in use.
bool LinksValid(const FieldObject& o) {
  for (std::int16_t link : o.links) {
    if (link < kNoLink || link >= kEggPoolSize) return false;
  }
  return true;
}

bool QueueValid(const GameRecord& r) {
  if (r.queueLength > kQueueSize || r.nextQueueEntry > r.queueLength) return false;
  for (int i = 0; i < r.queueLength; ++i) {
    const std::uint32_t colour = r.queue[i].colour;
    if (colour < 1 || colour > kColourRandom || !SpecialValid(r.queue[i].special)) return false;
  }
  if (r.colourCount > kLastPlainColour) return false;
  for (int i = 0; i < r.colourCount; ++i) {
    if (r.coloursPresent[i] < 1 || r.coloursPresent[i] > kLastPlainColour) return false;
  }
  return true;
}

bool NameTerminated(const GameRecord& r) {
  for (std::uint16_t c : r.levelName) {
    if (c == 0) return true;
  }
  return false;
}

}  // namespace

bool GameRecordFieldsValid(const GameRecord& r) {
  // Phase 0 is the record of no game, as the shell writes it after a reset.
  if (r.gameType > 1 || r.difficulty > 2 || r.phase > 8) return false;
  for (int i = 0; i < kFixedObjectCount; ++i) {
    const FieldObject& o = r.fixed[i];
    if (!ObjectValid(o) || (o.kind != kKindNone && o.kind != kFixedKinds[i])) return false;
    if (o.kind == kKindEgg && !LinksValid(o)) return false;
  }
  for (const FieldObject& egg : r.eggs) {
    // A pool slot in use holds an egg.
    if (!ObjectValid(egg) || !LinksValid(egg) || (egg.state != kStateInactive && egg.kind != kKindEgg)) return false;
  }
  if (!QueueValid(r)) return false;
  if (r.combo > 9 || !(r.multiplier == 0 || (r.multiplier >= 2 && r.multiplier <= 4))) return false;
  return NameTerminated(r) && r.instructionsPage <= 2;
}

}  // namespace kabloomo
