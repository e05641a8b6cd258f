// Small modules built in code, and a mixer with a player to run them on.
#pragma once

#include <cstdint>
#include <vector>

#include "s3m_writer.h"
#include "vuv/tracker/s3m_player.h"

namespace tracker_test {

// `channels` channels panned 0, 1, 2 ...; one instrument: a 256-byte looping
// ramp (loop from byte 64) at C2Spd 8363, volume 40; `patterns` empty
// patterns played in order.
s3m::Song SmallSong(int channels = 4, int patterns = 1);

// The packed module; a writer refusal fails the test.
std::vector<std::uint8_t> Pack(const s3m::Song& song);

// Offset in a packed module of one byte of the event on `channel` at `row`
// of `pattern`, for spoiling it; 0 when the event has no such byte.
enum class Field { kNote, kInstrument, kVolume, kEffect, kParameter };
std::size_t FieldOffset(const std::vector<std::uint8_t>& bytes, int pattern, int row, int channel, Field field);
inline std::size_t ParameterOffset(const std::vector<std::uint8_t>& bytes, int pattern, int row, int channel) {
  return FieldOffset(bytes, pattern, row, channel, Field::kParameter);
}

// A 22050 Hz mono mixer with the player attached (first music voice 4) and
// bound to the module.
class Rig {
 public:
  explicit Rig(const s3m::Song& song);
  explicit Rig(const std::vector<std::uint8_t>& bytes);
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // One call of the tick callback as the mixer makes it: with the samples
  // the previous call asked for.
  std::int32_t Tick();
  // Ticks until the player is on `row` at tick 0 (at most `limit` ticks).
  void RunToRow(int row, int limit = 10000);
  ZQMixerVoice& Voice(int channel) { return mixer.voices[4 + channel]; }

  ZQMixer mixer;
  ZQS3MModule module;
  ZQS3MPlayer player;

 private:
  void Start(const std::vector<std::uint8_t>& bytes);
  std::int32_t elapsed_ = 0;
};

}  // namespace tracker_test
