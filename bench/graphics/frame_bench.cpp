// A whole frame on the headless device, 240x320: the background plane, 200
// blobs, some fills and a gradient queued through the graphics pipe and
// flushed, a line of text, then the flush of the screen. The generated
// frame has a patterned plane and discs of 12 to 24 pixels; each photograph's
// frame has the photograph as its plane and 200 pieces of it, 16 to 64
// pixels a side. Beside them, the copy of one screen's bytes. All report
// frames per second; at the end the program prints each frame's time in
// screen copies (medians of interleaved repetitions).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ce/kernel.h"
#include "ce/testing.h"
#include "ce/user.h"
#include "full_screen_run.h"
#include "median_ratios.h"
#include "photos.h"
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


// A frame's art: the background's pixels and a blob set of `kinds` blobs,
// ids 1 up.
struct Art {
  std::vector<std::uint16_t> background;
  std::vector<std::uint8_t> set;
  int kinds;
};

Art Generated() {
  Art art;
  for (int i = 0; i < kW * kH; ++i) art.background.push_back(static_cast<std::uint16_t>((i % kW) * 0x0841 ^ (i / kW) * 0x21));
  art.set = pipeblobs::BlobSet({0xF800, 0x07E0, 0x001F, 0xFFE0, 0xFFFF},
                               {pipeblobs::Disc(1, 16, 0, 4), pipeblobs::Disc(2, 20, 1, 4), pipeblobs::Disc(3, 24, 2, 4),
                                pipeblobs::Disc(4, 12, 3, 4)});
  art.kinds = 4;
  return art;
}

Art FromPhoto(const photos::Photo& photo) {
  std::string error;
  return Art{photos::Rgb565(photo), *vuvpack::WriteBlobSet(photos::Pieces(photo, kBlobs, 13), {}, &error), kBlobs};
}

void WholeFrame(benchmark::State& state, const Art* art) {
  RunFullScreen("240x320", "framebench", [&] {
    ZQSetLogicalScreen(16, kW, kH);
    ZQCreateBackBuffer(kW, kH);
    ZQCreatePlane(kBackground, kW, kH, 0);
    auto* bg = static_cast<std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(kBackground, 0), 0));
    std::memcpy(bg, art->background.data(), art->background.size() * sizeof(std::uint16_t));
    const std::vector<std::uint8_t>& set = art->set;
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
        pipe.addBlob(static_cast<ZQBlobId>(1 + i % art->kinds), x, y, i % 7 == 0 ? 0x1000 : 0, i % 5 == 0 ? 160 : 256);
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

}  // namespace

int main(int argc, char** argv) {
  bench::InitializeInterleaved(&argc, argv);
  std::vector<std::pair<std::string, Art>> frames{{"generated", Generated()}};
  for (const photos::Photo& photo : photos::Photos()) frames.emplace_back(photo.name.substr(0, photo.name.find('_')), FromPhoto(photo));
  for (const auto& [label, art] : frames) benchmark::RegisterBenchmark(("WholeFrame/" + label).c_str(), WholeFrame, &art);
  benchmark::RegisterBenchmark("CopyScreenBytes", BM_CopyScreenBytes);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nA frame's time in screen copies (medians, CPU time):\n");
  for (const auto& [label, art] : frames) {
    const double ratio = reporter.speedRatio("CopyScreenBytes", "WholeFrame/" + label);
    if (ratio > 0) std::printf("whole frame, %-20s %6.1f screen copies (aim: at most 40)\n", (label + ":").c_str(), ratio);
  }
  benchmark::Shutdown();
  return 0;
}
