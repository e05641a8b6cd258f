// The colour of each new egg, and the field's common velocity.
#include "eggs.h"
#include "game_record.h"
#include "vuv/system.h"

namespace kabloomo {

namespace {

// After a baby hatches, the next dealt egg carries one of these.
constexpr std::uint32_t kLuckyTable[22] = {25, 29, 30, 31, 26, 26, 26, 27, 27, 27, 28,
                                           28, 28, 32, 32, 32, 33, 33, 33, 34, 34, 34};

}  // namespace

std::uint32_t RandomPresentColour() {
  const GameRecord& game = Game();
  if (game.colourCount == 0) return 1;
  return game.coloursPresent[ZQRandom(game.colourCount)];
}

QueueEntry NextEggColour() {
  GameRecord& game = Game();
  QueueEntry next{};
  if (game.nextQueueEntry < game.queueLength) {
    next = game.queue[game.nextQueueEntry++];
    // Resolved when dealt, not when the level was read.
    if (next.colour == kColourRandom) next.colour = RandomPresentColour();
  } else {
    next = QueueEntry{RandomPresentColour(), kSpecialNone};
  }
  if (game.lucky) {
    next.special = kLuckyTable[ZQRandom(22)];
    game.lucky = 0;
  }
  return next;
}

void EggsSetVelocity(std::int32_t vx, std::int32_t vy) {
  // All live eggs share one velocity: when the first already has it, so do all.
  for (FieldObject& egg : Game().eggs) {
    if (egg.kind == kKindNone) continue;
    const bool had = egg.vx == vx && egg.vy == vy;
    egg.vx = vx;
    egg.vy = vy;
    if (had) break;
  }
}

}  // namespace kabloomo
