// Aiming and collision over a full field: the slingshot turning a step a
// frame with the lightbulb guide (two sweeps of the marker along the whole
// path), and the longest sweep of one frame's flight, past every egg of a
// full pool without meeting one. Each beside its share of the 10 ms frame.
#include <benchmark/benchmark.h>

#include "arena.h"
#include "display.h"
#include "eggs.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "phases.h"
#include "slingshot.h"
#include "stand_in_log.h"
#include "world.h"

namespace {
using namespace kabloomo;

constexpr std::int32_t kCell = 1792;

// Eleven cells of arena and the pool full: rows of eggs from the ceiling
// down as far as 128 go, the last row the hidden one above.
void FullField() {
  ClearPlayState();
  SetCurrentLayout(&kLayoutMode67);
  stand_in::Reset();
  stand_in::Control().record = false;
  Game().phase = kPhasePlaying;
  const std::int32_t left = 10240 - 11 * kCell / 2;
  SetupWalls(left, 866, 11 * kCell, 16115);
  for (int row = -1; EggAlloc(); ++row) {
    for (int c = 0; c < 11; ++c) {
      FieldObject* slot = EggAlloc();
      if (!slot) break;
      const std::int32_t x = left + c * kCell - (row % 2 == 0 ? 896 : 0);
      EggInit(*slot, 1 + (c + row) % 5, 0, row < 0 ? kStateHidden : kStateAttached, x, 866 + row * 1536, 0, 0, true);
    }
  }
  FieldObject& slingshot = Fixed(kSlingshot);
  SlingshotInit(slingshot, kKindSlingshot, kStateShown, 90);
  AimGuideInit(Fixed(kAimGuide), kKindAimGuide, kStateShown, slingshot.prevX, slingshot.prevY, 90);
}

void ShareOfFrame(benchmark::State& state) {
  state.counters["% of 10 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 10000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TurnWithGuideBonus(benchmark::State& state) {
  FullField();
  BannerInit(Fixed(kGuideBanner), 11, kStateTimedBanner, 0, 0, 60);
  FieldObject& slingshot = Fixed(kSlingshot);
  FieldObject& guide = Fixed(kAimGuide);
  int angle = 5, step = 5;
  for (auto _ : state) {
    if (angle + step > 175 || angle + step < 5) step = -step;
    angle += step;
    SlingshotSetAngle(slingshot, static_cast<std::int16_t>(angle));
    AimGuideCompute(guide, slingshot.prevX, slingshot.prevY, slingshot.angle, false);
    benchmark::DoNotOptimize(Fixed(kAimMarker).x);
  }
  ShareOfFrame(state);
}

void BM_LongestSweep(benchmark::State& state) {
  FullField();
  // Every egg keeps its links to the side free but lies beside the path.
  for (FieldObject& egg : Game().eggs) {
    egg.links[2] = kNoLink;
    egg.x += 20000;
  }
  FieldObject shot{};
  EggInit(shot, 9, 0, kStateFlying, 10240, 9000, 0, -341, false);
  for (auto _ : state) {
    shot.prevX = 10240 + 16 * 170;
    shot.prevY = 9000 + 16 * 295;
    shot.x = 10240;
    shot.y = 9000;
    bool hit = false;
    benchmark::DoNotOptimize(ShotCollide(shot, false, &hit));
  }
  ShareOfFrame(state);
}

BENCHMARK(BM_TurnWithGuideBonus);
BENCHMARK(BM_LongestSweep);

}  // namespace

BENCHMARK_MAIN();
