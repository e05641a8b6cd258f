// ZQFlushScreen on the headless device against memcpy of the bytes it puts
// on the screen: a full-screen 240x320 flush, and a 240x240 logical screen
// scaled onto 480x640 (drawn at 480x480).
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ce/kernel.h"
#include "ce/testing.h"
#include "ce/user.h"
#include "full_screen_run.h"
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"

namespace {

// Covers the back buffer with a 16 by 16 grid, passing each cell's id to the fill. At 240x320 a
// cell is 15x20, and id 17 lands at 15, 20.
void Prepare(int width, int height) {
  ZQSetLogicalScreen(16, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
  ZQCreateBackBuffer(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
  for (int id = 0; id < 256; ++id) {
    ZQRect cell{static_cast<std::int16_t>(id % 16 * width / 16), static_cast<std::int16_t>(id / 16 * height / 16),
                static_cast<std::int16_t>(width / 16), static_cast<std::int16_t>(height / 16)};
    ZQFillRect(static_cast<std::uint8_t>(id), &cell);
  }
}

void BM_Flush240x320(benchmark::State& state) {
  RunFullScreen("240x320", "flushbench", [&] {
    // Set up before the timed loop, so that only the flush is measured.
    Prepare(240, 320);
    for (auto _ : state) ZQFlushScreen(nullptr);
    // Two bytes a pixel, 153600 a flush, the same amount BM_Memcpy240x320 copies.
    state.SetBytesProcessed(state.iterations() * 240 * 320 * 2);
  });
}

void BM_FlushScaled240x240To480x640(benchmark::State& state) {
  RunFullScreen("480x640", "flushbench", [&] {
    Prepare(240, 240);
    // Checked after Prepare, which sets the logical screen. An error raised before the loop makes
    // it run no iterations, so an unscaled flush is not timed under this name.
    if (!vuv::graphics::Layout().scaling) state.SkipWithError("the layout does not scale");
    for (auto _ : state) ZQFlushScreen(nullptr);
    // Counts the pixels drawn, 480x480, and not the 240x240 read, so the rate compares with
    // BM_Memcpy480x480.
    state.SetBytesProcessed(state.iterations() * 480 * 480 * 2);
  });
}

void Memcpy(benchmark::State& state, std::size_t pixels) {
  std::vector<std::uint16_t> from(pixels, 0x1234), to(pixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pixels * sizeof(std::uint16_t));
    // Together with the clobber below, this keeps the compiler from dropping a copy whose result
    // is never read.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * sizeof(std::uint16_t)));
}

void BM_Memcpy240x320(benchmark::State& state) { Memcpy(state, 240 * 320); }
void BM_Memcpy480x480(benchmark::State& state) { Memcpy(state, 480 * 480); }

BENCHMARK(BM_Flush240x320);
BENCHMARK(BM_Memcpy240x320);
BENCHMARK(BM_FlushScaled240x240To480x640);
BENCHMARK(BM_Memcpy480x480);

}  // namespace

BENCHMARK_MAIN();
