// ZQFlushScreen on the headless device against memcpy of the bytes it puts
// on the screen: a full-screen 240x320 flush, and a 240x240 logical screen
// scaled onto 480x640 (drawn at 480x480).
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ce/kernel.h"
#include "ce/program.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "ce/user.h"
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"

namespace {

std::function<void()> gFrame;

// The STRING block that holds the window's title (7420) and class (7421).
std::vector<std::uint8_t> TitleBlock() {
  std::vector<std::uint8_t> block;
  for (unsigned i = 0; i < 16; ++i) {
    std::u16string text = i == 12 || i == 13 ? u"Flush" : u"";
    block.push_back(static_cast<std::uint8_t>(text.size()));
    block.push_back(0);
    for (char16_t c : text) block.push_back(static_cast<std::uint8_t>(c)), block.push_back(0);
  }
  return block;
}

// Runs the program full screen on a fresh device; `frame` runs in its first
// frame, once the window shows.
void RunFullScreen(const std::string& screen, std::function<void()> frame) {
  ce::testing::StartDevice({"--screen", screen}, "flushbench");
  ce::testing::UseResources({{{6, u""}, {7420 / 16 + 1, u""}, TitleBlock()}});
  gFrame = std::move(frame);
  char16_t commandLine[] = u"";
  WinMain(ce::GetModuleHandle(nullptr), nullptr, commandLine, ce::SW_SHOW);
}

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
  RunFullScreen("240x320", [&] {
    Prepare(240, 320);
    for (auto _ : state) ZQFlushScreen(nullptr);
    state.SetBytesProcessed(state.iterations() * 240 * 320 * 2);
  });
}

void BM_FlushScaled240x240To480x640(benchmark::State& state) {
  RunFullScreen("480x640", [&] {
    Prepare(240, 240);
    if (!vuv::graphics::Layout().scaling) state.SkipWithError("the layout does not scale");
    for (auto _ : state) ZQFlushScreen(nullptr);
    state.SetBytesProcessed(state.iterations() * 480 * 480 * 2);
  });
}

void Memcpy(benchmark::State& state, std::size_t pixels) {
  std::vector<std::uint16_t> from(pixels, 0x1234), to(pixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), pixels * sizeof(std::uint16_t));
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

// The program around the flushes.
ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowClassStringId = 7421;
  d->windowTitleStringId = 7420;
  return 0;
}
ZQStatus AppOnFirstRun() { return 0; }
ZQStatus AppStartApplication() {
  ZQSetFullScreen(1);
  ZQSetFramePeriod(1);
  return 0;
}
ZQStatus AppOnTimer() {
  if (gFrame) gFrame();
  gFrame = nullptr;
  ZQRequestState(ZQAPPSTATE_QUIT);
  return 0;
}
ZQStatus AppStopApplication() { return 0; }
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
ZQStatus AppOnPaint() { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 1; }
ZQStatus AppOnKey(std::uint16_t) { return 2; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
ZQStatus AppOnPen(std::uint8_t, std::int16_t, std::int16_t) { return 2; }
