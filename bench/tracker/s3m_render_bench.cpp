// Offline rendering speed of our player through the mixer, side by side with
// libxmp's on the same module (libxmp_render_bench.cpp, built when libxmp is
// there). Prints each real-time factor and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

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

// Keeps each benchmark's real-time factor for the summary.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions, the mean stands for them.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      auto found = run.counters.find("realtime_factor");
      if (found != run.counters.end()) factors_[run.run_name.function_name] = found->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Print() const {
    auto ours = factors_.find("BM_OurPlayer"), theirs = factors_.find("BM_Libxmp");
    if (ours != factors_.end()) std::printf("our player: %.1f times real time\n", ours->second);
    if (theirs != factors_.end()) std::printf("libxmp: %.1f times real time\n", theirs->second);
    if (ours != factors_.end() && theirs != factors_.end()) {
      std::printf("ratio: ours renders %.2f times as fast as libxmp (aim: at least 1.5)\n", ours->second / theirs->second);
    }
  }

 private:
  std::map<std::string, double> factors_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  summary.Print();
  benchmark::Shutdown();
  return 0;
}
