// One play frame on the headless device, 240x320, as the game runs one on
// every 10 ms tick: UpdateAllObjects, then the screen: the background plane,
// the play field's layers with 128 eggs, 32 effects and the HUD through a
// 4096-byte graphics pipe, and the whole-screen flush. The walls and the
// slingshot's bands are not drawn yet. Beside it, the copy of one screen's
// bytes. The aim: a frame in under a tenth of the period.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display.h"
#include "eggs.h"
#include "full_screen_run.h"
#include "game_record.h"
#include "layout_table.h"
#include "objects.h"
#include "pipe_blobs.h"
#include "stand_in_log.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pipe.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "world.h"

namespace {

using namespace kabloomo;

constexpr int kW = 240, kH = 320;

// The blobs of the field: eggs and items, sprites and banners, digits, the
// exit button, each a disc of its frame's size.
std::vector<std::uint8_t> FieldBlobs() {
  std::vector<pipeblobs::Picture> pictures;
  for (std::uint32_t row = 1; row < kEggFrameRows; ++row) {
    EggFrame f = EggFrameInfo(row);
    pictures.push_back(pipeblobs::Disc(f.blobId, std::max(f.width, f.height), static_cast<int>(row % 5), 5));
  }
  for (std::uint32_t frame = 1; frame <= kSpriteFrames; ++frame) {
    FrameInfo f = SpriteFrameInfo(frame);
    pictures.push_back(pipeblobs::Disc(f.blobId, std::max(f.width, f.height), 1, 5));
  }
  for (std::uint32_t frame = 1; frame <= kBannerFrames; ++frame) {
    FrameInfo f = BannerFrameInfo(frame);
    pictures.push_back(pipeblobs::Disc(f.blobId, std::min(f.width, f.height), 2, 5));
  }
  for (int digit = 0; digit < 10; ++digit)
    pictures.push_back(pipeblobs::Disc(static_cast<std::int16_t>(77 + digit), 10, 3, 5));
  pictures.push_back(pipeblobs::Disc(128, 16, 4, 5));
  return pipeblobs::BlobSet({0xF800, 0x07E0, 0x001F, 0xFFE0, 0xFFFF, 0x0000}, pictures);
}

// A Stomped round in play: a full pool (a hidden row and the field below
// it), the effects pool full of falling shells and particles, the HUD, the
// creature with its egg.
void BuildRound() {
  ClearPlayState();
  GameRecord& g = Game();
  g.gameType = 1;
  g.phase = 6;
  g.shakeChance = 0;
  g.dt = 1;
  for (int w : {kLeftWall, kRightWall, kCeiling, kBottom, kFoot}) {
    Fixed(w).kind = kKindWall;
    Fixed(w).state = kStateIdle;
  }
  Fixed(kLeftWall).width = world(12);
  Fixed(kRightWall).x = world(228);
  Fixed(kSlingshot).kind = kKindSlingshot;
  Fixed(kSlingshot).state = kStateShown;
  EggInit(Fixed(kShot), 3, 0, kStateLoaded, world(110), world(200), 0, 0, false);
  EggInit(Fixed(kNextEgg), 4, 0, kStateLoaded, world(52), world(210), 0, 0, false);
  CounterInit(Fixed(kScoreCounter), kKindScoreCounter, kStateCounter, world(222), world(75), 1234567);
  GaugeInit(Fixed(kGauge), kKindGauge, 1, kStateGauge, world(87), world(7), world(48), world(6), 2, 5, 48);
  SpriteInit(Fixed(kCreature), 7, kStateCreature, world(80), world(60), 120, 0);
  EggInit(Fixed(kCarriedEgg), 5, 0, kStateCarried, world(80), world(90), 0, 0, false);
  SpriteInit(Fixed(kAlarmSprite), 1, kStateIdle, world(10), world(200), 0, 0);
  SpriteInit(Fixed(kReactionSprite), 3, kStateIdle, world(180), world(190), 0, 0);
  BannerInit(Fixed(kMessageBanner1), 7, kStateTimedBanner, world(120), world(194), 3);
  BannerInit(Fixed(kMessageBanner2), 4, kStateTimedBanner, world(120), world(209), 3);
  BannerInit(Fixed(kDecorationBanner16), 16, kStateIdle, world(0), world(230), 0);
  BannerInit(Fixed(kSlingshotFrame), 1, kStateIdle, world(90), world(180), 0);
  int slot = 0;
  for (int c = 0; c < 11; ++c) EggInit(PoolEgg(slot++), 1, 0, kStateHidden, world(12) + c * 1792, -1536, 0, 0, true);
  for (int r = 0; slot < kEggPoolSize; ++r) {
    for (int c = 0; c < 11 && slot < kEggPoolSize; ++c) {
      EggInit(PoolEgg(slot++), 1 + (r * 3 + c) % 6, (r + c) % 13 == 0 ? 26u : 0u, kStateAttached,
              world(12) + c * 1792 - (r % 2 == 0 ? 896 : 0), r * 1536, 0, 0, true);
    }
  }
  for (int i = 0; i < kEffectsPoolSize; ++i) {
    FieldObject& e = Effects()[i];
    if (i % 2 == 0) {
      EggInit(e, kColourShell, 0, kStateFalling, world(20 + 6 * i), world(40 + 3 * i), 0, 0, false);
    } else {
      ParticleInit(e, 1 + i % 5, kStateFalling, world(20 + 6 * i), world(60 + 3 * i), 30, 0);
    }
  }
}

void BM_PlayFrame(benchmark::State& state) {
  RunFullScreen("240x320", "kabloomoframe", [&] {
    // The game's blob map, bigger than the bench program's.
    ZQStopGraphicsBlob();
    vuv::AppDescription().blobMapSize = 550;
    ZQStartGraphicsBlob();
    ZQSetLogicalScreen(16, kW, kH);
    ZQCreateBackBuffer(kW, kH);
    ZQCreatePlane(2, kW, kH, 0);
    auto* bg = static_cast<std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(2, 0), 0));
    for (int i = 0; i < kW * kH; ++i) bg[i] = static_cast<std::uint16_t>((i % kW) * 0x0841 ^ (i / kW) * 0x21);
    std::vector<std::uint8_t> set = FieldBlobs();
    ZQBlobSet blobs;
    if (blobs.loadFromMemory(set.data(), static_cast<std::uint32_t>(set.size()), 0) != 0) {
      state.SkipWithError("the blob set did not load");
      return;
    }
    SetCurrentLayout(&kLayoutMode68);
    ZQGraphicsPipe pipe(4096);
    stand_in::Reset();
    stand_in::Control().record = false;
    stand_in::Control().gamePipe = &pipe;
    BuildRound();
    const GameRecord start = Game();
    std::vector<FieldObject> effects(Effects(), Effects() + kEffectsPoolSize);
    for (auto _ : state) {
      // Each frame from the same round, so that nothing falls away.
      Game() = start;
      std::copy(effects.begin(), effects.end(), Effects());
      UpdateAllObjects();
      ZQDrawSprite(2, 0, 0, 0, 0, kW, kH);
      DrawPlayField();
      ZQFlushScreen(nullptr);
    }
    // Per cent of the 10 ms frame period: seconds per frame times 10000.
    state.counters["% of 10 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 10000.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stand_in::Reset();
    ZQDeletePlane(2);
  });
}

void BM_CopyScreenBytes(benchmark::State& state) {
  std::vector<std::uint16_t> from(kW * kH, 0x1234), to(kW * kH);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["% of 10 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 10000.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PlayFrame);
BENCHMARK(BM_CopyScreenBytes);

}  // namespace

BENCHMARK_MAIN();
