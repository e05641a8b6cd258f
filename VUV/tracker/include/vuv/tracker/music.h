// The music interfaces: a module loaded from a file, and a player that
// sequences it on the mixer's music voices. The S3M module and player are the
// one kind of each (s3m_module.h, s3m_player.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "ce/kernel.h"
#include "vuv/sound/mixer.h"
#include "vuv/sound/output.h"
#include "vuv/sound/status.h"

class ZQMusicPlayer;

class ZQMusicModule {
 public:
  ZQMusicModule() = default;
  virtual ~ZQMusicModule() = default;
  ZQMusicModule(const ZQMusicModule&) = delete;
  ZQMusicModule& operator=(const ZQMusicModule&) = delete;

  // Reads the module file at a device path: 0, or -1 when it cannot be read
  // or is not a module this engine plays (the module then stays as it was).
  // A player bound to the module must be unbound first (setModule(nullptr)):
  // a successful load replaces the file image its voices play from.
  virtual ZQStatus load(const char16_t* path) = 0;
  // Frees the file image; the same rule about a bound player holds.
  virtual void unload();
  // A new player for this kind of module, or none when memory runs out.
  virtual std::unique_ptr<ZQMusicPlayer> createPlayer() = 0;

  bool isLoaded() const { return loaded; }
  const std::uint8_t* fileImage() const { return image.get(); }
  std::size_t fileImageSize() const { return imageSize; }

 protected:
  std::unique_ptr<std::uint8_t[]> image;  // the whole file, used in place
  std::size_t imageSize = 0;
  bool loaded = false;
};

class ZQMusicPlayer {
 public:
  ZQMusicPlayer();
  // Leaves the mixer alone: it may be gone already (the sound stop deletes
  // the output first). Delete a player only once its mixer no longer calls it.
  virtual ~ZQMusicPlayer();
  ZQMusicPlayer(const ZQMusicPlayer&) = delete;
  ZQMusicPlayer& operator=(const ZQMusicPlayer&) = delete;

  // Back to the first order with fresh channels.
  virtual void reset() = 0;
  // -18 when the output does not mix; otherwise its effect channels come
  // first, the player attaches to its mixer and takes its lock for every
  // change of a voice from the window's thread. 0.
  virtual ZQStatus attachDevice(ZQSoundOutput& output) = 0;
  // Sizes the mixer for the module, installs the tick callback and resets. 0.
  virtual ZQStatus attachMixer(ZQMixer& mixer) = 0;
  // Binds a module (none unbinds) and resets.
  virtual void setModule(ZQMusicModule* module) = 0;

  ZQMixer* getMixer() const { return mixer; }
  ZQMusicModule* getModule() const { return module; }
  int getMusicVolume() const { return musicVolume; }
  std::uint16_t getFirstMusicVoice() const { return firstMusicVoice; }
  void setFirstMusicVoice(std::uint16_t voice) { firstMusicVoice = voice; }
  std::int16_t getUsedChannels() const { return usedChannels; }

 protected:
  // Holds the device's lock (when attached through a device), then the
  // player's: the order the refill takes them in. Both are recursive, so the
  // player's own operations may run inside its tick. An attach names the
  // device it is about to join, whose refill may already be mixing.
  class Guard {
   public:
    explicit Guard(ZQMusicPlayer& player) : Guard(player, player.device) {}
    Guard(ZQMusicPlayer& player, ZQMixerOutput* device);
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    ZQMusicPlayer& player_;
    ZQMixerOutput* device_;
  };

  ZQMixer* mixer = nullptr;
  ZQMusicModule* module = nullptr;
  int musicVolume = 256;
  std::uint16_t firstMusicVoice = 0;  // the voices before it belong to the effect channels
  std::int16_t usedChannels = 0;
  ZQMixerOutput* device = nullptr;    // set by attachDevice
  ce::CRITICAL_SECTION playerLock;
};
