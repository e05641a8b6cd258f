// Writes Scream Tracker 3 modules (S3M) that the engine's music player plays
// as intended: 8-bit unsigned samples, channels contiguous from 0, and only the
// effects and note ranges the player handles the published way.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace s3m {

constexpr int kRows = 64;
constexpr int kMaxChannels = 28;     // 4 of the mixer's 32 voices serve the sound effects
constexpr int kMaxInstruments = 100;
constexpr int kMaxPatterns = 255;

constexpr std::uint8_t kNoNote = 255;
constexpr std::uint8_t kNoteCut = 254;
constexpr std::uint8_t kNoVolume = 255;

// Effect letters as numbers (A = 1).
enum Effect : std::uint8_t {
  kNoEffect = 0,
  kSetSpeed = 'A' - '@',
  kJumpToOrder = 'B' - '@',
  kPatternBreak = 'C' - '@',
  kVolumeSlide = 'D' - '@',
  kPortamentoDown = 'E' - '@',
  kPortamentoUp = 'F' - '@',
  kTonePortamento = 'G' - '@',
  kVibrato = 'H' - '@',
  kVibratoVolumeSlide = 'K' - '@',
  kSampleOffset = 'O' - '@',
  kSpecial = 'S' - '@',  // S8x pan, SCx note cut
  kSetTempo = 'T' - '@',
  kGlobalVolume = 'V' - '@',
};

// A note from octave (1..7) and semitone (0 = C .. 11 = B).
constexpr std::uint8_t Note(int octave, int semitone) {
  return static_cast<std::uint8_t>((octave << 4) | semitone);
}

struct Cell {
  std::uint8_t note = kNoNote;      // kNoNote, kNoteCut or Note(...)
  std::uint8_t instrument = 0;      // 1-based; 0 keeps the channel's instrument
  std::uint8_t volume = kNoVolume;  // 0..64 or kNoVolume
  std::uint8_t effect = kNoEffect;
  std::uint8_t parameter = 0;
};

struct Pattern {
  std::array<std::array<Cell, kMaxChannels>, kRows> rows{};
  Cell& at(int row, int channel) { return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)]; }
  const Cell& at(int row, int channel) const {
    return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(channel)];
  }
};

struct Instrument {
  std::string name;                 // up to 27 characters
  std::vector<std::uint8_t> data;   // unsigned 8-bit PCM, 1..65535 bytes
  bool loop = false;
  std::uint32_t loopBegin = 0;      // a loop runs from here to the end of the data
  std::uint8_t volume = 64;         // default volume, 0..64
  std::uint16_t c2spd = 8363;       // playback rate of C-4, in Hz
};

struct Song {
  std::string title;                // up to 27 characters
  int channels = 4;                 // 1..kMaxChannels, numbered from 0
  std::array<std::uint8_t, 32> pans{};  // per channel, 0 (left) .. 15 (right)
  std::uint8_t globalVolume = 64;
  std::uint8_t speed = 6;           // ticks per row, 1..255
  std::uint8_t tempo = 125;         // 32..255
  std::uint8_t masterVolume = 48;   // 16..127
  std::vector<std::uint8_t> orders; // pattern numbers and 254 markers (255 ends the song)
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
};

// The packed module, or an empty `bytes` and the reason in `error`.
struct WriteResult {
  std::vector<std::uint8_t> bytes;
  std::string error;
};
WriteResult WriteS3M(const Song& song);

}  // namespace s3m
