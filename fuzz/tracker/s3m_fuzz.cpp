// Loads a module from the input and plays two seconds of it through the
// mixer, at most a bounded number of ticks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vuv/tracker/s3m_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZQS3MModule module;
  if (module.loadBytes(data, size) != 0) return 0;
  constexpr int kRate = 22050;
  constexpr int kSamples = 2 * kRate;
  // The shortest tick is 216 samples (tempo 255); a tick loop that ran on
  // past this many calls would be a fault in itself.
  constexpr int kMaxTicks = kSamples / 216 + 2;
  ZQMixer mixer;
  ZQMixerInit(mixer);
  ZQMixerSetOutputRate(mixer, kRate);
  mixer.stereo = size % 2 == 1;  // both mixes, chosen by the input
  ZQS3MPlayer player;
  player.setFirstMusicVoice(4);
  player.setModule(&module);
  player.attachMixer(mixer);
  std::vector<std::int16_t> out(2 * kSamples);
  std::int32_t elapsed = 0;
  int rendered = 0;
  for (int ticks = 0; rendered < kSamples && ticks < kMaxTicks; ++ticks) {
    std::int32_t next = std::max(1, player.onMixerTick(mixer, elapsed));
    int n = std::min(next, kSamples - rendered);
    ZQMixerMix(mixer, out.data() + (mixer.stereo ? 2 : 1) * rendered, n);
    rendered += n;
    elapsed = n;
  }
  ZQMixerFree(mixer);
  return 0;
}
