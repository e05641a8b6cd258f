// Offline rendering speed of our player through the mixer, side by side with
// libxmp's on the same module (libxmp_render_bench.cpp, built when libxmp is
// there). Prints the medians of the interleaved repetitions' real-time
// factors and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "median_ratios.h"
#include "render_bench.h"
#include "songs.h"
#include "vuv/tracker/s3m_player.h"

namespace bench {

const std::vector<std::uint8_t>& BenchmarkModule() {
  static const std::vector<std::uint8_t> bytes = s3m::WriteS3M(s3m::ComposeBenchmark()).bytes;
  return bytes;
}

std::size_t BenchmarkSamples() { return std::size_t{24} * 64 * 6 * (kRate / (2 * 125 / 5)); }

}  // namespace bench

namespace {

// The refill's way: 2000 samples at a time, the player ticking inside.
void BM_OurPlayer(benchmark::State& state) {
  ZQS3MModule module;
  const std::vector<std::uint8_t>& bytes = bench::BenchmarkModule();
  if (module.loadBytes(bytes.data(), bytes.size()) != 0) {
    state.SkipWithError("the benchmark module does not load");
    return;
  }
  const std::size_t total = bench::BenchmarkSamples();
  std::vector<std::int16_t> buffer(2000);
  for (auto _ : state) {
    ZQMixer mixer;
    ZQMixerInit(mixer);
    ZQMixerSetOutputRate(mixer, bench::kRate);
    ZQS3MPlayer player;
    player.setFirstMusicVoice(4);
    player.setModule(&module);
    player.attachMixer(mixer);
    for (std::size_t done = 0; done < total; done += buffer.size()) {
      ZQMixerRender(mixer, buffer.data(), static_cast<int>(std::min(buffer.size(), total - done)));
      benchmark::DoNotOptimize(buffer.data());
    }
    ZQMixerFree(mixer);
  }
  state.counters["realtime_factor"] = benchmark::Counter(
      static_cast<double>(total) / bench::kRate * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OurPlayer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::InitializeInterleaved(&argc, argv, 5);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = reporter.medianCounter("BM_OurPlayer", "realtime_factor");
  const double theirs = reporter.medianCounter("BM_Libxmp", "realtime_factor");
  if (ours > 0) std::printf("our player: %.1f times real time\n", ours);
  if (theirs > 0) std::printf("libxmp: %.1f times real time\n", theirs);
  if (ours > 0 && theirs > 0) {
    std::printf("ratio: ours renders %.2f times as fast as libxmp (aim: at least 2.5)\n", ours / theirs);
  }
  benchmark::Shutdown();
  return 0;
}
