// Engine calls on the one output: pending effects, stops, and changes of a
// playing channel's voice.
#include <algorithm>

#include "vuv/sound/globals.h"

namespace {

ZQMixerOutput* Output() { return vuv::sound::Globals().output.get(); }

// Runs a change of a channel's voice under the output's lock.
template <typename Change>
ZQStatus ChangeChannel(int channel, Change change) {
  ZQMixerOutput* output = Output();
  if (!output || !output->supportsMixing() || channel == -1) return -18;
  output->lock();
  if (ZQMixerVoice* voice = ZQChannelVoice(channel)) change(*voice, *output);
  output->unlock();
  return 0;
}

}  // namespace

vuv::sound::SoundGlobals& vuv::sound::Globals() {
  static SoundGlobals globals;
  return globals;
}

void ZQUpdateAudio() {
  if (ZQMixerOutput* output = Output()) output->restartPending();
}

void ZQStopSounds() {
  if (ZQMixerOutput* output = Output()) output->stopAll();
}

void ZQStopSoundsChecked() { ZQStopSounds(); }

int ZQSupportsSoundEffects() {
  ZQMixerOutput* output = Output();
  return output ? output->supportsSoundEffects() : 0;
}

int ZQGetAudioDeviceType() {
  ZQMixerOutput* output = Output();
  return output ? output->getDeviceType() : 0;
}

// Negative channels other than -1 name no voice (a plain remainder would
// keep their sign and index before the array).
ZQMixerVoice* ZQChannelVoice(int channel) {
  ZQMixerOutput* output = Output();
  if (!output || channel < 0) return nullptr;
  ZQMixer& mixer = output->getMixer();
  int index = channel % vuv::sound::kMixerVoices;
  return index < mixer.voiceCount ? &mixer.voices[index] : nullptr;
}

ZQStatus ZQSetChannelPan(int channel, int pan) {
  return ChangeChannel(channel, [pan](ZQMixerVoice& voice, ZQMixerOutput&) { ZQVoiceSetPan(voice, pan); });
}

ZQStatus ZQSetChannelPeriod(int channel, int period) {
  return ChangeChannel(channel, [period](ZQMixerVoice& voice, ZQMixerOutput&) { ZQVoiceSetPeriod(voice, period); });
}

ZQStatus ZQSetChannelVolume(int channel, int volume) {
  return ChangeChannel(channel, [volume](ZQMixerVoice& voice, ZQMixerOutput& output) {
    std::int64_t scaled = static_cast<std::int64_t>(volume) * output.masterVolume / 256;
    ZQVoiceSetVolume(voice, static_cast<std::int16_t>(std::clamp<std::int64_t>(scaled, INT16_MIN, INT16_MAX)));
  });
}
