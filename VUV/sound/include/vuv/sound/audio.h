// What the engine's start and stop and the games see of sound: the sound
// device with its samples, effects by sound id, the sound state, the effect
// and music volumes (0 to 512, 256 normal) with the music mute, the music
// module and its player, and the volume dialog. Volumes and states live in
// the engine settings record, so they persist.
//
// On the device whose OEM string is "MotoQ" every volume set through the
// normal setters is kept at an eighth (v * 64 / 512) and read back times 8.
#pragma once

#include <cstdint>
#include <memory>

#include "ce/types.h"
#include "vuv/sound/globals.h"
#include "vuv/sound/status.h"
#include "vuv/tracker/music.h"

// ZQAudioType: the sound state.
constexpr std::uint32_t ZQAUDIO_EFFECTS_OFF = 1;
constexpr std::uint32_t ZQAUDIO_EFFECTS_ON = 3;

struct ZQSoundRequest {
  std::uint32_t soundId;  // 4000 + the sample's index; bit 0x2000 is ignored
  std::int16_t priority;
};

namespace vuv::sound {

constexpr std::uint32_t kSoundIdIgnoredBit = 0x2000;
constexpr int kEffectPeriod = 1712;
constexpr std::uint16_t kVolumeDialog = 6340;

// The rest of the sound state: the music player (made on first use) and the
// volume dialog's preview sound.
struct AudioState {
  std::unique_ptr<ZQMusicPlayer> player;
  std::uint32_t previewSound = 0;
};
AudioState& Audio();

}  // namespace vuv::sound

// --- the device and the samples -------------------------------------------------

// The engine start: creates and opens the wave-out device (-1 when it
// cannot), stereo except on a Smartphone, loads the samples (missing ones
// only leave effects silent), chooses the volumes on the first start (256,
// or 32 on "MotoQ"), applies both as stored and runs the device: its
// status, 0 or -1. The device stays for ZQStopAudio even when it fails.
ZQStatus ZQStartAudio();
// The engine stop: the device stops and goes, the samples and the player too.
ZQStatus ZQStopAudio();
// 1 reopens the wave-out device, 0 closes it; -1 without a device.
ZQStatus ZQPauseAudio(std::uint8_t on);

void ZQSetAudioType(std::uint32_t type);
std::uint32_t ZQGetAudioType();

// --- effects -----------------------------------------------------------------------

// Plays the request's sample (period 1712) when its id is one of the table;
// other ids do nothing. 0.
ZQStatus ZQAddSound(ZQSoundRequest request);
ZQStatus ZQPlaySound(ZQSoundRequest request, int ignored);
// -1 when the id names no loaded sample (or there is no device); else the
// output's playSample status, with the channel used in channelOut.
ZQStatus ZQPlaySoundOnChannel(std::uint32_t soundId, std::int16_t priority, int* channelOut, std::uint8_t flag);
// The id lies in 4000..4031, there is a device, and its sample is loaded.
int ZQIsSoundLoaded(std::uint32_t soundId);

// Stores the effect volume (divided on "MotoQ" unless raw) and makes it the
// output's master volume.
void ZQSetSoundVolume(int volume, std::uint8_t raw);
void ZQSetSoundEffectVolume(int volume);
// The effect volume as the user sees it; 0 while effects are off.
std::uint16_t ZQGetSoundVolume();
std::uint16_t ZQGetSoundVolumeRaw();  // without the state test
std::int16_t ZQGetSoundVolumeRawSigned();

// --- music -------------------------------------------------------------------------

// Makes the player when there is none; then loads the module from
// "<data directory>\<file>", else from "<InstallDir>\<file>" (the value under
// the program's machine-wide key, empty when missing). 0, -1 when neither
// loads, -18 on the oldest Pocket PC (no music).
ZQStatus ZQLoadMusicModule(ZQMusicModule* module, const char16_t* fileName);
// Binds the module (none: unbinds) and plays it from its first order on
// the voices after the four effect channels.
void ZQStartMusic(ZQMusicModule* module);
void ZQSetMusicVolume(int volume, std::uint8_t raw);
void ZQSetMusicMute(std::uint8_t muted);
std::uint16_t ZQGetMusicVolume();  // 0 while muted
std::uint16_t ZQGetMusicVolumeRaw();
std::uint8_t ZQIsMusicMuted();
ZQMusicPlayer* ZQGetMusicPlayer();
int ZQIsMusicLoaded();   // a player holds a module
int ZQIsMusicPlaying();  // ... and that module is loaded

// --- the volume dialog --------------------------------------------------------------

// Runs DIALOG 6340, owned by the main window; the preview sound (0: none)
// plays when the effects slider is let go. Answers how the dialog ended: 1
// by OK, 0 when it lost the activation (the sound device is then closed).
int ZQVolumeDialog(std::uint32_t previewSound);
ce::BOOL ZQVolumeDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
