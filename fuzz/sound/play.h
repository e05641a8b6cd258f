// Plays a loaded sample to its end on a stereo mixer, as an effect would,
// so that a sample reaching outside its bytes shows under AddressSanitizer.
#pragma once

#include <cstdlib>

#include "vuv/sound/mixer.h"
#include "vuv/sound/sample.h"

inline void PlayToTheEnd(const ZQSample& sample) {
  ZQMixer mixer;
  ZQMixerInit(mixer);
  ZQMixerSetOutputRate(mixer, 22050);
  ZQMixerReset(mixer, 4);
  mixer.stereo = true;
  ZQMixerVoice& voice = mixer.voices[0];
  ZQVoiceSetSample(voice, sample.pcmData, sample.pcmData + sample.pcmSize, nullptr,
                   vuv::sound::kRateFactorBase / sample.rate, vuv::sound::kFormatUnsigned8);
  ZQVoiceSetVolume(voice, 256);
  ZQVoiceSetPeriodAndRestart(voice, 1712);
  voice.step = 0x18000;  // whatever the rate: the bytes matter here, not the pitch
  std::int16_t out[2 * 256];
  for (std::uint64_t played = 0; voice.position; played += 256) {
    if (played > sample.pcmSize + 256) std::abort();  // it must end
    ZQMixerMix(mixer, out, 256);
  }
  ZQMixerFree(mixer);
}
