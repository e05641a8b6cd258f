// The mixer's set-up and the rendering that cuts the mix at tick points.
#include <algorithm>

#include "vuv/sound/mixer.h"

namespace {

vuv::sound::StereoMix gProgramStereoMix = vuv::sound::StereoMix::kNewest;

constexpr int kAccumulatorValues = 256;

// A cleared voice keeps what the mixer gave it: the rate and the table.
void ClearVoice(ZQMixerVoice& voice, std::uint16_t rate) {
  voice = ZQMixerVoice{};
  voice.outputRate = rate;
  voice.periodTable = kZQPeriodTable.data();
}

}  // namespace

void vuv::sound::SetProgramStereoMix(StereoMix mix) { gProgramStereoMix = mix; }

void ZQMixerInit(ZQMixer& mixer) {
  mixer.voiceCount = 0;
  mixer.chunkLength = kAccumulatorValues;
  mixer.accumulator = std::make_unique<std::int32_t[]>(kAccumulatorValues);
  mixer.panTables = std::make_unique<vuv::sound::PanTable[]>(vuv::sound::kMixerVoices);
  mixer.stereoMix = gProgramStereoMix;
}

void ZQMixerFree(ZQMixer& mixer) {
  mixer.accumulator.reset();
  mixer.panTables.reset();
}

void ZQMixerSetOutputRate(ZQMixer& mixer, std::uint16_t rate) {
  mixer.outputRate = rate;
  for (ZQMixerVoice& voice : mixer.voices) {
    ZQVoiceSetOutputRate(voice, rate);
    voice.periodTable = kZQPeriodTable.data();
  }
}

void ZQMixerReset(ZQMixer& mixer, int voiceCount) {
  // A module of 32 channels after the 4 effect voices asks for 36.
  mixer.voiceCount = static_cast<std::int16_t>(std::clamp(voiceCount, 0, vuv::sound::kMixerVoices));
  for (ZQMixerVoice& voice : mixer.voices) ClearVoice(voice, mixer.outputRate);
}

void ZQMixerStopAll(ZQMixer& mixer) {
  for (ZQMixerVoice& voice : mixer.voices) ZQVoiceStop(voice);
}

void ZQMixerSetTickCallback(ZQMixer& mixer, ZQMixerTickCallback callback, void* context) {
  mixer.tickCallback = callback;
  mixer.tickContext = context;
  mixer.samplesUntilTick = 0;
  mixer.samplesSinceTick = 0;
}

void ZQMixerRender(ZQMixer& mixer, std::int16_t* output, int n) {
  if (!mixer.tickCallback) {
    ZQMixerMix(mixer, output, n);
    return;
  }
  while (n > 0) {
    if (mixer.samplesUntilTick <= 0) {
      // An answer below 1 would stop the render here for ever.
      mixer.samplesUntilTick = std::max(1, mixer.tickCallback(mixer, mixer.tickContext, mixer.samplesSinceTick));
      mixer.samplesSinceTick = 0;
    }
    int k = std::min(n, static_cast<int>(mixer.samplesUntilTick));
    ZQMixerMix(mixer, output, k);
    mixer.samplesUntilTick -= k;
    mixer.samplesSinceTick += k;
    n -= k;
    output += mixer.stereo ? 2 * k : k;
  }
}
