// A whole frame on the headless device, 240x320: the background plane, 200
// blobs, some fills and a gradient queued through the graphics pipe and
// flushed, a line of text, then the flush of the screen. Beside it, the
// copy of one screen's bytes. Both report frames per second; the aim is a
// frame in under a twentieth of the 10 ms frame period (2000 frames/s).
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ce/kernel.h"
#include "ce/testing.h"
#include "ce/user.h"
#include "full_screen_run.h"
#include "pipe_blobs.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/pipe.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"

namespace {

constexpr int kW = 240;
constexpr int kH = 320;
constexpr std::int16_t kBackground = 0;
constexpr int kBlobs = 200;


void BM_WholeFrame(benchmark::State& state) {
  RunFullScreen("240x320", "framebench", [&] {
    ZQSetLogicalScreen(16, kW, kH);
    ZQCreateBackBuffer(kW, kH);
    ZQCreatePlane(kBackground, kW, kH, 0);
    auto* bg = static_cast<std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(kBackground, 0), 0));
    for (int i = 0; i < kW * kH; ++i) bg[i] = static_cast<std::uint16_t>((i % kW) * 0x0841 ^ (i / kW) * 0x21);
    std::vector<std::uint8_t> set = pipeblobs::BlobSet({0xF800, 0x07E0, 0x001F, 0xFFE0, 0xFFFF},
                                                       {pipeblobs::Disc(1, 16, 0, 4), pipeblobs::Disc(2, 20, 1, 4),
                                                        pipeblobs::Disc(3, 24, 2, 4), pipeblobs::Disc(4, 12, 3, 4)});
    ZQBlobSet blobs;
    if (blobs.loadFromMemory(set.data(), static_cast<std::uint32_t>(set.size()), 0) != 0) {
      state.SkipWithError("the blob set did not load");
      return;
    }
    ZQGraphicsPipe pipe(4096);
    int frame = 0;
    for (auto _ : state) {
      pipe.addPlaneRect(kBackground, 0, 0, 0, 0, kW, kH, 0);
      for (int i = 0; i < kBlobs; ++i) {
        auto x = static_cast<std::int16_t>((i * 37 + frame) % (kW + 20) - 10);
        auto y = static_cast<std::int16_t>((i * 53 + frame * 2) % (kH + 20) - 10);
        pipe.addBlob(static_cast<ZQBlobId>(1 + i % 4), x, y, i % 7 == 0 ? 0x1000 : 0, i % 5 == 0 ? 160 : 256);
      }
      pipe.addGradientFill(0x001F, 0xFFFF, 0, 0, kW, 24, 0, 200);
      for (int i = 0; i < 8; ++i) {
        pipe.addFill(0x07E0, static_cast<std::int16_t>(i * 30), 290, 26, 20, 0, i % 2 ? 256 : 128);
      }
      pipe.flush();
      ZQSetFont(1);
      ZQDrawText(u"Score 004711  Level 12", kW / 2, 4, 1, 0);
      ZQRestoreFont();
      ZQFlushScreen(nullptr);
      ++frame;
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ZQDeletePlane(kBackground);
  });
}

void BM_CopyScreenBytes(benchmark::State& state) {
  std::vector<std::uint16_t> from(kW * kH, 0x1234), to(kW * kH);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint16_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_WholeFrame);
BENCHMARK(BM_CopyScreenBytes);

}  // namespace

BENCHMARK_MAIN();
