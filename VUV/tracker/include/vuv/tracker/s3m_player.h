// The S3M player: sequences a module on the mixer's music voices from the
// mixer's tick callback, so every tick falls on an exact sample of the output.
// Music channel c plays on voice firstMusicVoice + c; a channel past the
// mixer's voices has no voice and its voice operations do nothing.
//
// Threads: the tick runs inside the refill, which holds the device's lock,
// and takes the player's lock. Every other operation runs on the window's
// thread and takes the device's lock (when attached through a device), then
// the player's, the same order.
//
// Played the published way: A (not A00), B, C (always to row 0 of the next
// order), D, E, F, G, H, K, O, S8x, SCx, T (at least 32) and V (at most 64).
// Other effects are ignored, as are notes with a low nibble above 11.
#pragma once

#include <array>
#include <cstdint>

#include "vuv/tracker/music.h"
#include "vuv/tracker/s3m_module.h"

namespace vuv::tracker {
struct S3MEffects;
}

// One channel's entry of the row being played.
struct ZQS3MRowEntry {
  std::uint8_t note = 0;        // 0 none; 254 cut; else octave << 4 | semitone
  std::uint8_t instrument = 0;  // 1-based; 0 none
  std::uint8_t volume = 0;      // volume + 1; 0 none
  std::uint8_t effect = 0;      // 1 = A .. 26 = Z; 0 none
  std::uint8_t parameter = 0;
};

struct ZQS3MChannelState {
  std::int16_t volume = 0;  // 0..64
  std::int16_t period = 0;  // half the period the voice is given
  std::uint8_t note = 0;
  std::uint8_t octave = 0;  // octave + 1
  std::uint8_t instrument = 0;
  std::uint8_t pan = 0;     // 0..15
  std::uint8_t lastVolumeSlide = 0;
  std::int16_t portamentoSpeed = 0;
  std::uint32_t targetPeriod = 0;
  std::uint8_t vibratoDepth = 0;
  std::uint8_t vibratoSpeed = 0;
  std::int8_t vibratoPosition = 0;  // -32..31
};

class ZQS3MPlayer : public ZQMusicPlayer {
 public:
  // Where playing stands, for the engine and for tests.
  struct Position {
    std::uint16_t order = 0;
    std::uint16_t pattern = 0;
    std::uint8_t row = 0;
    std::uint8_t tick = 0;
    std::uint8_t speed = 0;
    std::uint8_t tempo = 0;
    std::int32_t samplesPerTick = 0;
    std::uint8_t globalVolume = 0;
  };

  ZQS3MPlayer();

  void reset() override;
  ZQStatus attachDevice(ZQSoundOutput& output) override;
  ZQStatus attachMixer(ZQMixer& mixer) override;
  void setModule(ZQMusicModule* module) override;

  // The music volume (256 normal, 0 silent) for every used channel's voice:
  // ((global volume * channel volume) / 64 * music volume) / 256.
  void setMasterVolume(int volume);
  // A channel's volume, limited to 0..64, and its voice's.
  void setChannelVolume(int channel, int volume);
  ZQMixerVoice* channelVoice(int channel);
  // Plays on from the start of an order at the next tick: row, tick and
  // samples to 0, any pending jump dropped; a 254 marker there is skipped and
  // an order past the end wraps to 0, as in normal playing.
  void setOrderPosition(int order);
  Position position();
  const ZQS3MChannelState& channelState(int channel) const { return channels[channel & 31]; }

  // The tick callback: the samples until it wants to be called again
  // (8000 without a loaded module, which plays nothing).
  std::int32_t onMixerTick(ZQMixer& mixer, std::int32_t elapsed);
  // Unpacks one row from `read` (never past `end`) into `row`, advancing
  // `read`; a pattern that runs out of bytes yields empty rows.
  static void unpackRow(const std::uint8_t*& read, const std::uint8_t* end,
                        std::array<ZQS3MRowEntry, kZQS3MChannels>& row);

 private:
  friend struct vuv::tracker::S3MEffects;

  struct Jump {
    bool pending = false;
    std::uint16_t order = 0;
    std::uint8_t row = 0;
  };

  // The bound module when it is an S3M module and loaded, else none.
  const ZQS3MModule* s3m() const;
  void attach(ZQMixer& mixer, ZQMixerOutput* output, std::uint16_t firstVoice);
  void setTempo(int tempo);
  void applyVolume(int channel);
  void applyPeriod(int channel, int period);
  bool enterPattern();
  void startRow();
  void startNote(int channel, const ZQS3MRowEntry& entry);
  void runTickEffects();

  const ZQS3MModule* s3mModule = nullptr;

  // Sequencing.
  std::uint16_t orderPosition = 0;
  std::uint16_t currentPattern = 0;
  std::uint8_t row = 0;
  std::uint8_t tick = 0;
  std::int32_t samplesCounted = 0;
  std::uint8_t tempo = 0;
  std::int32_t samplesPerTick = 0;
  std::uint8_t speed = 0;
  std::uint8_t globalVolume = 0;
  bool newPattern = true;
  Jump jump;

  std::array<ZQS3MRowEntry, kZQS3MChannels> rowBuffer{};
  const std::uint8_t* readPosition = nullptr;
  const std::uint8_t* readEnd = nullptr;
  const int stepUnit = 4;  // of slides and vibrato depth
  std::array<ZQS3MChannelState, kZQS3MChannels> channels{};
  const std::uint16_t* periodTable;
  const std::uint8_t* vibratoTable;
};
