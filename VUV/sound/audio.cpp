// The sound device's start and stop, effects by sound id, the sound state
// and the effect volume.
#include "vuv/sound/audio.h"

#include <algorithm>

#include "vuv/app.h"
#include "vuv/prefs.h"
#include "vuv/sound/waveout_device.h"
#include "vuv/system.h"
#include "volume_rules.h"

namespace {

using vuv::sound::Globals;

// Compared with the high byte of ZQGetDevicePlatform: 0x402, 0x403 and 0x405 all give 4.
constexpr std::uint16_t kSmartphoneFamily = 4;
constexpr int kMaxVolume = 512;
constexpr std::uint16_t kDefaultVolume = 256;

ZQMixerOutput* Output() { return Globals().output.get(); }

// The sample of a sound id, or none for an id outside the table.
ZQSample* SampleOf(std::uint32_t soundId) {
  // With bit 0x2000 removed, 12195 and 4003 both name slot 3. The result can still be null for an
  // id in range when its slot is empty.
  std::uint32_t id = soundId & ~vuv::sound::kSoundIdIgnoredBit;
  if (id < vuv::sound::kFirstSoundId || id >= vuv::sound::kFirstSoundId + vuv::sound::kSampleSlots) return nullptr;
  return Globals().samples[id - vuv::sound::kFirstSoundId].get();
}

}  // namespace

namespace vuv::sound {

AudioState& Audio() {
  static AudioState state;
  return state;
}

bool IsMotoQ() { return ZQIsDeviceOEM(u"MotoQ", 0) != 0; }

// A user's volume as stored: an eighth on "MotoQ" unless raw.
std::uint16_t StoredVolume(int volume, std::uint8_t raw) {
  int v = std::clamp(volume, 0, kMaxVolume);
  // Raw skips the division but not the clamp. The eighth loses the low bits: 260 is stored as 32
  // and reads back as 256, and anything below 8 becomes 0.
  return static_cast<std::uint16_t>(!raw && IsMotoQ() ? v * 64 / kMaxVolume : v);
}

std::uint16_t UserVolume(std::uint16_t stored) { return static_cast<std::uint16_t>(IsMotoQ() ? stored * 8 : stored); }

}  // namespace vuv::sound

ZQStatus ZQStartAudio() {
  vuv::sound::SoundGlobals& globals = Globals();
  // A second start first tears down the running device, its samples and the player.
  if (globals.output) ZQStopAudio();
  std::unique_ptr<ZQWaveOutDevice> device = ZQCreateWaveOutDevice();
  // On failure the local pointer destroys the device, and the globals keep no output.
  if (!device || device->open() != 0) return -1;
  if ((ZQGetDevicePlatform() >> 8) != kSmartphoneFamily) {
    device->lock();
    device->setStereo(true);
    device->unlock();
  }
  // The device has to be in the globals before the volumes are set below, since the effect
  // volume's setter looks it up there.
  globals.output = std::move(device);
  if (vuv::sound::LoadSampleResources(ZQGetInstance()) != 0) {
    ZQTrace(vuv::trace::kInfo, "ZQStartAudio: no sound effects");
  }
  ZQEngineSettings& settings = vuv::EngineSettings();
  // Only the first start picks defaults; later ones keep the stored volumes.
  if (!settings.volumesSet) {
    const std::uint16_t volume = vuv::sound::IsMotoQ() ? kDefaultVolume / 8 : kDefaultVolume;
    settings.musicVolume = settings.effectVolume = volume;
    settings.volumesSet = 1;
  }
  // Raw, because the settings already hold stored values: on "MotoQ" a 32 would otherwise be
  // divided again, to 4.
  ZQSetSoundVolume(settings.effectVolume, 1);
  ZQSetMusicVolume(settings.musicVolume, 1);
  return globals.output->run(1);
}

// The device goes first: once it has stopped no refill runs the player's
// tick, and the player can go without touching the mixer.
ZQStatus ZQStopAudio() {
  Globals().output.reset();
  vuv::sound::UnloadSampleResources();
  vuv::sound::Audio().player.reset();
  return 0;
}

ZQStatus ZQPauseAudio(std::uint8_t on) {
  ZQMixerOutput* output = Output();
  // Any nonzero value counts as 1.
  return output ? output->run(on ? 1 : 0) : -1;
}

void ZQSetAudioType(std::uint32_t type) { vuv::EngineSettings().soundState = type; }
std::uint32_t ZQGetAudioType() { return vuv::EngineSettings().soundState; }

ZQStatus ZQPlaySound(ZQSoundRequest request, int) {
  ZQMixerOutput* output = Output();
  // Ids below the table leave here, those above it get no sample from SampleOf; both answer 0.
  if (!output || (request.soundId & ~vuv::sound::kSoundIdIgnoredBit) < vuv::sound::kFirstSoundId) return 0;
  if (ZQSample* sample = SampleOf(request.soundId)) {
    int channel = -1;
    // The channel and the status are dropped, so a caller who needs either uses
    // ZQPlaySoundOnChannel.
    output->playSample(sample, vuv::sound::kEffectPeriod, request.priority, &channel, 0);
  }
  return 0;
}

ZQStatus ZQAddSound(ZQSoundRequest request) {
  ZQTrace(vuv::trace::kInfo, "ZQAddSound: freq=%hd", static_cast<short>(vuv::sound::kEffectPeriod));
  return ZQPlaySound(request, 0);
}

ZQStatus ZQPlaySoundOnChannel(std::uint32_t soundId, std::int16_t priority, int* channelOut, std::uint8_t flag) {
  // Set before the checks, so the caller reads -1 rather than an old channel when one of them
  // fails.
  if (channelOut) *channelOut = -1;
  ZQSample* sample = SampleOf(soundId);
  ZQMixerOutput* output = Output();
  if (!sample || !sample->loaded || !output) return -1;
  return output->playSample(sample, vuv::sound::kEffectPeriod, priority, channelOut, flag);
}

int ZQIsSoundLoaded(std::uint32_t soundId) {
  // The range is tested with bit 0x2000 still in place, so 12192 answers 0 here although
  // ZQPlaySound accepts it as 4000.
  if (soundId < vuv::sound::kFirstSoundId || soundId >= vuv::sound::kFirstSoundId + vuv::sound::kSampleSlots) {
    return 0;
  }
  const ZQSample* sample = SampleOf(soundId);
  return Output() && sample && sample->loaded ? 1 : 0;
}

void ZQSetSoundVolume(int volume, std::uint8_t raw) {
  ZQEngineSettings& settings = vuv::EngineSettings();
  settings.effectVolume = vuv::sound::StoredVolume(volume, raw);
  // Without a device the setting is still kept, and ZQStartAudio applies it later.
  if (ZQMixerOutput* output = Output()) output->setMasterVolume(settings.effectVolume);
}

void ZQSetSoundEffectVolume(int volume) { ZQSetSoundVolume(volume, 0); }

std::uint16_t ZQGetSoundVolumeRaw() { return vuv::sound::UserVolume(vuv::EngineSettings().effectVolume); }
std::int16_t ZQGetSoundVolumeRawSigned() { return static_cast<std::int16_t>(ZQGetSoundVolumeRaw()); }

std::uint16_t ZQGetSoundVolume() {
  // The stored volume is untouched while effects are off, so it shows again once the state
  // changes.
  return ZQGetAudioType() == ZQAUDIO_EFFECTS_OFF ? 0 : ZQGetSoundVolumeRaw();
}
