// libxmp rendering the same piece with the same settings: 22050 Hz, mono,
// nearest-sample interpolation.
#include <benchmark/benchmark.h>
#include <xmp.h>

#include "render_bench.h"

namespace {

// Loads the shared module once, then times whole playback passes, each from player start to player
// end, and reports seconds of audio rendered per second spent.
void BM_Libxmp(benchmark::State& state) {
  xmp_context context = xmp_create_context();
  const std::vector<std::uint8_t>& bytes = bench::BenchmarkModule();
  if (xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) != 0) {
    state.SkipWithError("libxmp does not load the benchmark module");
    xmp_free_context(context);
    return;
  }
  const std::size_t total = bench::BenchmarkSamples();
  for (auto _ : state) {
    xmp_start_player(context, bench::kRate, XMP_FORMAT_MONO);
    // Has to follow each start, which puts the interpolation back to libxmp's default.
    xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
    for (std::size_t done = 0; done < total;) {
      xmp_play_frame(context);
      xmp_frame_info frame;
      xmp_get_frame_info(context, &frame);
      benchmark::DoNotOptimize(frame.buffer);
      // The buffer size is in bytes and a 16-bit mono sample takes two, so a tick of 882 bytes
      // adds 441 samples.
      done += static_cast<std::size_t>(frame.buffer_size / 2);
    }
    xmp_end_player(context);
  }
  xmp_release_module(context);
  xmp_free_context(context);
  // One pass is 4,064,256 samples, 184.32 s of audio; kIsRate divides the sum over all passes by
  // the time taken.
  state.counters["realtime_factor"] = benchmark::Counter(
      static_cast<double>(total) / bench::kRate * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Libxmp)->Unit(benchmark::kMillisecond);

}  // namespace
