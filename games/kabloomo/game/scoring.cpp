// The score: popups, star bursts while a multiplier or bonus is active, the
// cap, matches, and the rank titles.
#include <algorithm>

#include "calls.h"
#include "display.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "vuv/system.h"
#include "world.h"

namespace kabloomo {

namespace {

// A score above entry i earns rank i.
constexpr std::uint32_t kRankThresholds[20] = {
    0,     1500,  2500,  5000,  8000,   12000,  16000,  20000,  30000,  37000,
    50000, 65000, 70000, 85000, 100000, 120000, 145000, 170000, 200000, 300000,
};

}  // namespace

// Returns the total after the cap. x and y only place the popup and the stars; they have no effect
// on the sum.
std::uint32_t AddScore(std::uint32_t points, std::int32_t x, std::int32_t y, bool popup) {
  GameRecord& game = Game();
  if (popup) {
    if (FieldObject* slot = EffectAlloc()) CounterInit(*slot, kKindScorePopup, kStatePopup, x, y, points);
  }
  // ScoreMatch clears bonusFactor only after this call, so a match scored with a bonus still gets
  // its stars.
  if (game.multiplier != 0 || game.bonusFactor != 0) {
    const std::int32_t s = world(L(232));
    for (int i = 0; i < 8 * SettingsStars(); ++i) {
      FieldObject* slot = EffectAlloc();
      if (!slot) break;
      const auto frame = static_cast<std::uint32_t>(ZQRandom(5) + 1);
      // The offset from the point doubles as the speed, so the stars start out moving away from
      // it.
      const std::int32_t dx = ZQRandom(s) - (s >> 1);
      const std::int32_t dy = ZQRandom(s) - (s >> 1);
      ParticleInit(*slot, frame, kStateFalling, x + dx, y + dy, dx, dy);
    }
  }
  FieldObject& counter = Fixed(kScoreCounter);
  std::uint32_t total = CounterAdd(counter, points);
  // CounterAdd has already stored the sum, so a total over the cap has to be written back.
  if (total > kScoreLimit) {
    CounterSet(counter, kScoreLimit);
    total = kScoreLimit;
  }
  return total;
}

void ScoreMatch(std::int16_t popped, std::int16_t dropped, std::int32_t x, std::int32_t y) {
  GameRecord& game = Game();
  // A factor of zero counts as one: 5 popped and 2 dropped with multiplier 3 and no bonus give 5 *
  // 1 * 3 * 2 * 10 = 300.
  const std::int32_t points = popped * std::max<std::int32_t>(1, game.bonusFactor) *
                              std::max<std::int32_t>(1, game.multiplier) * std::max<std::int32_t>(1, dropped) * 10;
  AddScore(static_cast<std::uint32_t>(points), x, y, true);
  game.bonusFactor = 0;
}

void ScoreSet(std::uint32_t value) { CounterSet(Fixed(kScoreCounter), value); }
std::uint32_t ScoreGet() { return CounterGet(Fixed(kScoreCounter)); }
void ScoreSnap() { ScoreSet(ScoreGet()); }

int RankOfScore(std::uint32_t score) {
  // The comparison is strict: 1500 is still rank 0, 1501 is rank 1.
  for (int i = 19; i > 0; --i) {
    if (score > kRankThresholds[i]) return i;
  }
  return 0;
}

}  // namespace kabloomo
