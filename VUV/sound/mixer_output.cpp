// The mixing output: effect channels chosen by priority on the first voices.
#include <algorithm>
#include <limits>

#include "vuv/sound/output.h"

namespace {

using vuv::sound::kEffectChannels;

std::int16_t Saturate16(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX));
}

// A started sound's priority drops by one, so that a later request of the
// same priority replaces it. At the bottom it stays there: wrapping would
// make it the one sound nothing can replace.
std::int16_t Lowered(std::int16_t priority) {
  return priority == std::numeric_limits<std::int16_t>::min() ? priority : static_cast<std::int16_t>(priority - 1);
}

}  // namespace

ZQMixerOutput::ZQMixerOutput() {
  ce::InitializeCriticalSection(&deviceLock);
  ZQMixerInit(mixer);
  mixerAddress = &mixer;
}

ZQMixerOutput::~ZQMixerOutput() {
  ZQMixerFree(mixer);
  ce::DeleteCriticalSection(&deviceLock);
}

// The choice runs under the lock too: it reads voices that the refill
// changes when they end.
ZQStatus ZQMixerOutput::playSample(ZQSample* sample, int period, std::int16_t priority, int* channelOut,
                                   std::uint8_t flag) {
  if (channelOut) *channelOut = -1;
  if (!sample) return -5;
  lock();
  int chosen = -1;
  for (int c = 0; c < channelCount && chosen < 0; ++c) {
    if (!channels[c].busy && !mixer.voices[c].position) chosen = c;
  }
  for (int c = 0; c < channelCount && chosen < 0; ++c) {
    if (channels[c].priority < priority) chosen = c;
  }
  if (chosen >= 0) {
    ZQSoundChannel& channel = channels[chosen];
    channel.period = static_cast<std::uint16_t>(period);
    channel.sample = sample;
    channel.priority = priority;
    channel.flag = flag;
    channel.busy = 1;
    vuv::sound::StartMixerSound(*this, *sample, period, chosen);
    channel.priority = Lowered(channel.priority);
    channel.busy = 0;
  }
  unlock();
  if (channelOut) *channelOut = chosen;
  return 0;
}

ZQStatus ZQMixerOutput::stopAll() {
  lock();
  ZQMixerStopAll(mixer);
  unlock();
  return 0;
}

ZQStatus ZQMixerOutput::setMasterVolume(int volume) {
  lock();
  masterVolume = static_cast<std::uint16_t>(std::clamp(volume, 0, 0xFFFF));
  const std::int64_t n = mixer.voiceCount;
  const std::int64_t voiceVolume = n <= channelCount ? (n * masterVolume) / 4 : ((n / 2) * masterVolume) / 4;
  for (int c = 0; c < channelCount; ++c) ZQVoiceSetVolume(mixer.voices[c], Saturate16(voiceVolume));
  unlock();
  return 0;
}

std::int16_t ZQMixerOutput::getMasterVolume() { return static_cast<std::int16_t>(masterVolume); }

void ZQMixerOutput::restartPending() {
  lock();
  for (int c = 0; c < channelCount; ++c) {
    ZQSoundChannel& channel = channels[c];
    if (!channel.busy) continue;
    if (channel.sample) vuv::sound::StartMixerSound(*this, *channel.sample, channel.period, c);
    channel.priority = Lowered(channel.priority);
    channel.busy = 0;
  }
  unlock();
}

void ZQMixerOutput::setChannelCount(int n) { channelCount = static_cast<std::uint16_t>(std::clamp(n, 0, kEffectChannels)); }

void ZQMixerOutput::setOutputRate(std::uint16_t rate) { ZQMixerSetOutputRate(mixer, rate); }

void vuv::sound::StartMixerSound(ZQMixerOutput& output, const ZQSample& sample, int period, int channel) {
  if (channel < 0 || channel >= kMixerVoices) return;
  // 8000 Hz gives exactly 4281. A rate of 0 never loads; should one come,
  // factor 0 leaves the voice idle.
  const std::uint32_t rateFactor = sample.rate ? kRateFactorBase / sample.rate : 0;
  output.lock();
  ZQMixerVoice& voice = output.mixer.voices[channel];
  ZQVoiceSetSample(voice, sample.pcmData, sample.pcmData + sample.pcmSize, nullptr, rateFactor, kFormatUnsigned8);
  ZQVoiceSetVolume(voice, Saturate16(output.masterVolume));
  ZQVoiceSetPan(voice, 8);
  ZQVoiceSetPeriodAndRestart(voice, period);
  output.unlock();
}
