// Music: finding and loading the module file, starting it on the player,
// the music volume and the mute.
#include <algorithm>
#include <iterator>
#include <string>

#include "ce/registry.h"
#include "vuv/app.h"
#include "vuv/prefs.h"
#include "vuv/sound/audio.h"
#include "vuv/system.h"
#include "vuv/tracker/s3m_player.h"
#include "volume_rules.h"

namespace {

// The oldest Pocket PC plays no music.
constexpr std::uint16_t kNoMusicOSLevel = 768;
constexpr std::size_t kInstallDirCapacity = 130;  // 129 characters and the terminator
constexpr std::size_t kPathCapacity = 260;
constexpr std::size_t kTextCapacity = 1024;

ZQMusicPlayer* Player() { return vuv::sound::Audio().player.get(); }

void ApplyMusicVolume() {
  const ZQEngineSettings& settings = vuv::EngineSettings();
  if (auto* s3m = dynamic_cast<ZQS3MPlayer*>(Player())) s3m->setMasterVolume(settings.musicMuted ? 0 : settings.musicVolume);
}

// The player, made from the module when there is none yet.
ZQMusicPlayer* MakePlayer(ZQMusicModule& module) {
  vuv::sound::AudioState& audio = vuv::sound::Audio();
  if (!audio.player) {
    audio.player = module.createPlayer();
    ApplyMusicVolume();
  }
  return audio.player.get();
}

// The program's "InstallDir"; empty when its key or the value is missing or
// the value is not a terminated string that fits.
std::u16string InstallDir() {
  char16_t keyName[kTextCapacity] = {};
  if (ZQLoadString(keyName, static_cast<std::uint16_t>(vuv::AppDescription().machineKeyStringId)) == 0) return {};
  ce::HKEY key = nullptr;
  if (ce::RegOpenKeyEx(ce::HKEY_LOCAL_MACHINE, keyName, 0, ce::KEY_QUERY_VALUE, &key) != ce::ERROR_SUCCESS) return {};
  char16_t text[kInstallDirCapacity] = {};
  ce::DWORD type = 0;
  ce::DWORD size = sizeof(text);
  ce::LONG result = ce::RegQueryValueEx(key, u"InstallDir", nullptr, &type, reinterpret_cast<ce::BYTE*>(text), &size);
  ce::RegCloseKey(key);
  if (result != ce::ERROR_SUCCESS || type != ce::REG_SZ) return {};
  std::u16string directory(text, size / sizeof(char16_t));
  std::size_t end = directory.find(u'\0');
  if (end == std::u16string::npos) return {};
  directory.resize(end);
  return directory;
}

// "<directory>\<file>" loaded into the module: 0, or -1 (also when the path
// would not fit).
ZQStatus LoadFrom(ZQMusicModule& module, const std::u16string& directory, const char16_t* fileName) {
  std::u16string path = directory + u"\\" + fileName;
  if (path.size() >= kPathCapacity) return -1;
  return module.load(path.c_str()) == 0 ? 0 : -1;
}

}  // namespace

ZQStatus ZQLoadMusicModule(ZQMusicModule* module, const char16_t* fileName) {
  if (!module || !fileName) return -1;
  ZQMusicPlayer* player = MakePlayer(*module);
  if (ZQGetOSLevel() == kNoMusicOSLevel) return -18;
  // Loading replaces the file image that a bound player's voices play from.
  if (player && player->getModule() == module) player->setModule(nullptr);
  const auto& data = vuv::AppDescription().dataDirectory;
  std::u16string dataDirectory(data, std::find(std::begin(data), std::end(data), u'\0'));
  if (!dataDirectory.empty() && LoadFrom(*module, dataDirectory, fileName) == 0) return 0;
  return LoadFrom(*module, InstallDir(), fileName);
}

void ZQStartMusic(ZQMusicModule* module) {
  ZQMusicPlayer* player = Player();
  if (!player) {
    if (!module || !(player = MakePlayer(*module))) return;
  }
  player->setModule(nullptr);
  ZQSleepTicks(10);
  if (module) player->setModule(module);
  ZQMixerOutput* output = vuv::sound::Globals().output.get();
  if (!output) return;
  // Under the device's lock, as the refill mixes: the player leaves the mix
  // (attaching it again puts its tick back) and every voice falls silent.
  output->lock();
  if (ZQMixer* mixer = player->getMixer()) {
    ZQMixerSetTickCallback(*mixer, nullptr, nullptr);
    ZQMixerStopAll(*mixer);
  }
  player->setFirstMusicVoice(vuv::sound::kEffectChannels);
  output->unlock();
  player->attachDevice(*output);
}

void ZQSetMusicVolume(int volume, std::uint8_t raw) {
  vuv::EngineSettings().musicVolume = vuv::sound::StoredVolume(volume, raw);
  ApplyMusicVolume();
}

void ZQSetMusicMute(std::uint8_t muted) {
  ZQEngineSettings& settings = vuv::EngineSettings();
  settings.musicMuted = muted ? 1 : 0;
  ZQSetMusicVolume(settings.musicVolume, 1);
}

std::uint16_t ZQGetMusicVolumeRaw() { return vuv::sound::UserVolume(vuv::EngineSettings().musicVolume); }
std::uint16_t ZQGetMusicVolume() { return ZQIsMusicMuted() ? 0 : ZQGetMusicVolumeRaw(); }
std::uint8_t ZQIsMusicMuted() { return vuv::EngineSettings().musicMuted; }

ZQMusicPlayer* ZQGetMusicPlayer() { return Player(); }

int ZQIsMusicLoaded() { return Player() && Player()->getModule() ? 1 : 0; }

int ZQIsMusicPlaying() { return ZQIsMusicLoaded() && Player()->getModule()->isLoaded() ? 1 : 0; }
