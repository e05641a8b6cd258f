// The S3M module: what the player needs from a Scream Tracker 3 module file,
// taken from the file image in place (orders, patterns and samples are never
// copied). Each game that plays music has one, a process global.
//
// The loader refuses (-1, the module left as it was) anything it could not
// play safely: no "SCRM" module signature, more than 100 instruments or 256
// patterns, an order list that never reaches a pattern, parapointers, pattern
// lengths or sample ranges outside the file, and samples beyond the first MiB
// (a MemSeg high byte other than 0).
#pragma once

#include <array>
#include <cstdint>

#include "vuv/tracker/music.h"

struct ZQS3MInstrument {
  std::uint32_t sampleOffset = 0;  // MemSeg * 16
  std::uint32_t length = 0;        // bytes; 0 for an empty (or non-sample) instrument
  std::uint8_t volume = 0;         // default volume
  std::uint8_t format = 0;         // 3 signed 16-bit, else 0 unsigned 8-bit
  std::uint16_t c4Speed = 0;       // the low 16 bits of C2Spd
  std::uint32_t rateFactor = 0;    // 0: the instrument is silent
  const std::uint8_t* start = nullptr;
  const std::uint8_t* loopStart = nullptr;  // none: the sample ends
  const std::uint8_t* end = nullptr;

  // Stores the speed; with a length and a speed, the rate factor from the
  // finetune table's entry 15 - finetune (finetune 0..15).
  void setC4Speed(std::uint16_t speed, int finetune);
};

// A pattern's packed rows; none for an empty pattern.
struct ZQS3MPattern {
  const std::uint8_t* rows = nullptr;
  const std::uint8_t* end = nullptr;
};

struct ZQS3MChannel {
  std::uint8_t enabled = 0;
  std::uint8_t pan = 0;  // 0..15
};

constexpr int kZQS3MMaxInstruments = 100;
constexpr int kZQS3MMaxPatterns = 256;
constexpr int kZQS3MChannels = 32;

class ZQS3MModule : public ZQMusicModule {
 public:
  // What the loader read, in the order of the file's header.
  struct Song {
    char songName[29] = {};
    std::uint16_t orderCount = 0;
    std::uint16_t instrumentCount = 0;
    std::uint16_t patternCount = 0;
    std::uint16_t trackerVersion = 0;
    std::uint16_t flags = 0;
    std::uint8_t globalVolume = 0;   // 0..64
    std::uint8_t masterVolume = 0;   // without the stereo bit
    std::uint8_t initialSpeed = 0;   // 1..255: a file's 0 reads as 6
    std::uint8_t initialTempo = 0;
    std::uint8_t stereo = 0;
    std::uint8_t defaultPansPresent = 0;
    const std::uint8_t* orders = nullptr;  // orderCount entries: 255 ends the song, 254 is skipped
    std::array<ZQS3MPattern, kZQS3MMaxPatterns> patterns{};
    std::uint8_t fastVolumeSlides = 0;
    std::array<ZQS3MChannel, kZQS3MChannels> channels{};
    std::array<ZQS3MInstrument, kZQS3MMaxInstruments> instruments{};
  };

  ZQS3MModule() = default;
  ~ZQS3MModule() override = default;

  ZQStatus load(const char16_t* path) override;
  void unload() override;
  std::unique_ptr<ZQMusicPlayer> createPlayer() override;

  // Takes a file image already in memory: 0, or -1 with the module as it was.
  ZQStatus loadImage(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size);
  // The same from bytes that are copied first.
  ZQStatus loadBytes(const std::uint8_t* bytes, std::size_t size);

  const Song& song() const { return song_; }
  // 1 + the index of the last enabled channel (0 when none is).
  int usedChannels() const;

 private:
  Song song_;
};

// Reads a whole file into a new block: 1, or 0 when it cannot be opened or
// read, is larger than `limit`, or the block cannot be allocated.
int ZQReadWholeFile(const char16_t* path, std::size_t limit, std::unique_ptr<std::uint8_t[]>& bytes,
                    std::size_t& size);
