// Mixing speed: nanoseconds per output frame for 4, 12 and 32 voices, mono
// and stereo, and how many times faster than real time a refill of 2000
// frames at 22050 Hz is mixed. The voices play looping 8-bit samples at
// assorted pitches, volumes and pans, as effects and music do. At the end it
// prints the medians of the interleaved repetitions' real-time factors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "median_ratios.h"

#include "vuv/sound/mixer.h"

namespace {

constexpr int kRate = 22050;
constexpr int kRefillFrames = 2000;

struct Setup {
  Setup(int voices, bool stereo) : samples(voices) {
    std::mt19937 rng(1);
    ZQMixerInit(mixer);
    ZQMixerSetOutputRate(mixer, kRate);
    ZQMixerReset(mixer, voices);
    mixer.stereo = stereo;
    for (int i = 0; i < voices; ++i) {
      samples[i].resize(4000 + 500 * i);
      for (auto& b : samples[i]) b = static_cast<std::uint8_t>(rng());
      ZQMixerVoice& voice = mixer.voices[i];
      const std::uint8_t* start = samples[i].data();
      ZQVoiceSetSample(voice, start, start + samples[i].size(), start + 1000, 4281, static_cast<std::int8_t>(i & 1));
      ZQVoiceSetVolume(voice, static_cast<std::int16_t>(64 + (i * 37) % 192));
      ZQVoiceSetPan(voice, i % 16);
      ZQVoiceSetPeriodAndRestart(voice, kZQPeriodTable[i % 12] * 2 >> (i % 3));
    }
    out.resize(2 * kRefillFrames);
  }
  ~Setup() { ZQMixerFree(mixer); }

  ZQMixer mixer;
  std::vector<std::vector<std::uint8_t>> samples;
  std::vector<std::int16_t> out;
};

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kRefillFrames);
  state.counters["time_per_frame"] =
      benchmark::Counter(kRefillFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(kRefillFrames) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Mix(benchmark::State& state) {
  Setup setup(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    ZQMixerMix(setup.mixer, setup.out.data(), kRefillFrames);
    benchmark::DoNotOptimize(setup.out.data());
  }
  Report(state);
}
BENCHMARK(BM_Mix)->ArgsProduct({{4, 12, 32}, {0, 1}})->ArgNames({"voices", "stereo"});

// A refill as the device makes it: rendered with the music's tick every
// 441 samples (tempo 125).
void BM_Refill(benchmark::State& state) {
  Setup setup(32, true);
  ZQMixerSetTickCallback(setup.mixer, [](ZQMixer&, void*, std::int32_t) -> std::int32_t { return 441; }, nullptr);
  for (auto _ : state) {
    ZQMixerRender(setup.mixer, setup.out.data(), kRefillFrames);
    benchmark::DoNotOptimize(setup.out.data());
  }
  Report(state);
}
BENCHMARK(BM_Refill);

}  // namespace

int main(int argc, char** argv) {
  bench::InitializeInterleaved(&argc, argv);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMedian real-time factors at %d Hz:\n", kRate);
  const std::pair<const char*, const char*> aims[] = {{"BM_Mix/voices:32/stereo:0", "1500"},
                                                      {"BM_Mix/voices:32/stereo:1", "1000"}};
  for (const auto& [name, aim] : aims) {
    if (!reporter.has(name)) continue;
    std::printf("%-28s %8.0f times real time (aim: %s)\n", name, reporter.medianCounter(name, "realtime_factor"), aim);
  }
  benchmark::Shutdown();
  return 0;
}
