/*
 * Supplies a small song, its packed bytes and a rig that plays them one tick at a time. Tests
 * usually edit a SmallSong and hand it to Rig, which packs it. To feed the player altered data,
 * they call Pack, overwrite a byte at the place FieldOffset finds, and give Rig the bytes.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

namespace tracker_test {
namespace {

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

s3m::Song SmallSong(int channels, int patterns) {
  s3m::Song song;
  song.title = "fixture";
  song.channels = channels;
  for (int c = 0; c < channels; ++c) song.pans[c] = static_cast<std::uint8_t>(c % 16);
  s3m::Instrument ramp;
  ramp.name = "ramp";
  for (int i = 0; i < 256; ++i) ramp.data.push_back(static_cast<std::uint8_t>(i));
  ramp.loop = true;
  ramp.loopBegin = 64;
  ramp.volume = 40;
  song.instruments.push_back(ramp);
  song.patterns.resize(static_cast<std::size_t>(patterns));
  for (int p = 0; p < patterns; ++p) song.orders.push_back(static_cast<std::uint8_t>(p));
  return song;
}

std::vector<std::uint8_t> Pack(const s3m::Song& song) {
  s3m::WriteResult written = s3m::WriteS3M(song);
  EXPECT_EQ(written.error, "");
  return written.bytes;
}

std::size_t FieldOffset(const std::vector<std::uint8_t>& bytes, int pattern, int row, int channel, Field field) {
  std::size_t orders = U16(bytes, 0x20), instruments = U16(bytes, 0x22);
  // Pattern pointers follow the 0x60-byte header, the orders and the two-byte instrument pointers,
  // and count in units of 16 bytes. With 2 orders and 3 instruments the first is at 0x60 + 2 + 6 =
  // 104. The last 2 skips the packed length.
  std::size_t at = std::size_t{U16(bytes, 0x60 + orders + 2 * instruments + 2 * pattern)} * 16 + 2;
  for (int r = 0; r <= row; ++r) {
    // Rows have no index, so every earlier event must be stepped over by its exact size; a 0 byte
    // ends a row.
    for (std::uint8_t what = bytes[at++]; what != 0; what = bytes[at++]) {
      std::size_t note = (what & 0x20) ? at : 0;
      std::size_t volume = (what & 0x40) ? at + (note ? 2 : 0) : 0;
      std::size_t effect = (what & 0x80) ? at + (note ? 2 : 0) + (volume ? 1 : 0) : 0;
      at += (note ? 2 : 0) + (volume ? 1 : 0) + (effect ? 2 : 0);
      if (r != row || (what & 31) != channel) continue;
      switch (field) {
        case Field::kNote: return note;
        case Field::kInstrument: return note ? note + 1 : 0;
        case Field::kVolume: return volume;
        case Field::kEffect: return effect;
        case Field::kParameter: return effect ? effect + 1 : 0;
      }
    }
  }
  return 0;
}

Rig::Rig(const s3m::Song& song) { Start(Pack(song)); }

Rig::Rig(const std::vector<std::uint8_t>& bytes) { Start(bytes); }

void Rig::Start(const std::vector<std::uint8_t>& bytes) {
  ZQMixerInit(mixer);
  ZQMixerSetOutputRate(mixer, 22050);
  EXPECT_EQ(module.loadBytes(bytes.data(), bytes.size()), 0);
  player.setFirstMusicVoice(4);
  player.setModule(&module);
  player.attachMixer(mixer);
}

Rig::~Rig() { ZQMixerFree(mixer); }

std::int32_t Rig::Tick() {
  // The first call passes 0, since nothing has been mixed yet.
  elapsed_ = player.onMixerTick(mixer, elapsed_);
  return elapsed_;
}

void Rig::RunToRow(int row, int limit) {
  for (int i = 0; i < limit; ++i) {
    Tick();
    // Checked after a tick, so a player already at this row's start runs on until it next gets
    // there.
    ZQS3MPlayer::Position at = player.position();
    if (at.row == row && at.tick == 0) return;
  }
  ADD_FAILURE() << "row " << row << " not reached";
}

}  // namespace tracker_test
