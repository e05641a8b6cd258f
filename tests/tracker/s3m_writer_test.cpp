// The S3M writer, with the engine's loader and player reading what it wrote.
#include "s3m_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixtures.h"
#include "songs.h"
#include "vuv/tracker/s3m_player.h"

namespace {

s3m::Cell Effect(std::uint8_t effect, std::uint8_t parameter) {
  s3m::Cell cell;
  cell.effect = effect;
  cell.parameter = parameter;
  return cell;
}

// What the player would play otherwise than the published way, or not at
// all, is refused with a reason.
TEST(WriteS3M, RefusesWhatThePlayerDoesNotPlay) {
  struct Case {
    const char* what;
    std::function<void(s3m::Song&)> spoil;
    const char* reason;
  };
  const auto cell = [](s3m::Song& song) -> s3m::Cell& { return song.patterns[0].at(5, 1); };
  const Case cases[] = {
      {"29 channels", [](s3m::Song& s) { s.channels = 29; }, "1 to 28 channels"},
      {"a note past the channels", [](s3m::Song& s) { s.patterns[0].at(0, 4).note = s3m::Note(4, 0); }, "beyond"},
      {"semitone 12", [&](s3m::Song& s) { cell(s).note = 0x4C; }, "low nibble"},
      {"C-0, which the player cannot start", [&](s3m::Song& s) { cell(s).note = 0x00; }, "outside"},
      {"octave 8", [&](s3m::Song& s) { cell(s).note = 0x80; }, "outside"},
      {"no such instrument", [&](s3m::Song& s) { cell(s).instrument = 2; }, "no such instrument"},
      {"volume 65", [&](s3m::Song& s) { cell(s).volume = 65; }, "volume above 64"},
      {"A00", [&](s3m::Song& s) { cell(s) = Effect(s3m::kSetSpeed, 0); }, "A00"},
      {"B past the orders", [&](s3m::Song& s) { cell(s) = Effect(s3m::kJumpToOrder, 1); }, "B jumps"},
      {"C to a row", [&](s3m::Song& s) { cell(s) = Effect(s3m::kPatternBreak, 0x10); }, "C00"},
      {"DF5 and D5F are fine, D55 is not", [&](s3m::Song& s) { cell(s) = Effect(s3m::kVolumeSlide, 0x55); },
       "volume slide"},
      {"fine portamento", [&](s3m::Song& s) { cell(s) = Effect(s3m::kPortamentoUp, 0xF1); }, "fine portamento"},
      {"SC0", [&](s3m::Song& s) { cell(s) = Effect(s3m::kSpecial, 0xC0); }, "S8x and SCx"},
      {"S3x", [&](s3m::Song& s) { cell(s) = Effect(s3m::kSpecial, 0x31); }, "S8x and SCx"},
      {"T31", [&](s3m::Song& s) { cell(s) = Effect(s3m::kSetTempo, 31); }, "T below 32"},
      {"V65", [&](s3m::Song& s) { cell(s) = Effect(s3m::kGlobalVolume, 65); }, "V above 64"},
      {"an effect the player ignores", [&](s3m::Song& s) { cell(s) = Effect('Q' - '@', 1); }, "not played"},
      {"O past the sample", [&](s3m::Song& s) { cell(s) = Effect(s3m::kSampleOffset, 1); }, "offset past"},
      {"an order naming no pattern", [](s3m::Song& s) { s.orders = {0, 3}; }, "order names pattern 3"},
      {"the end before a pattern", [](s3m::Song& s) { s.orders = {254, 255, 0}; }, "no pattern to start"},
      {"256 patterns", [](s3m::Song& s) { s.patterns.resize(256); }, "1 to 255 patterns"},
      {"a loop from the end", [](s3m::Song& s) { s.instruments[0].loopBegin = 256; }, "loop begins past the end"},
      {"an empty sample", [](s3m::Song& s) { s.instruments[0].data.clear(); }, "1..65535 bytes"},
      {"tempo 31", [](s3m::Song& s) { s.tempo = 31; }, "speed, tempo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s3m::Song song = tracker_test::SmallSong(4);
    c.spoil(song);
    s3m::WriteResult written = s3m::WriteS3M(song);
    EXPECT_TRUE(written.bytes.empty());
    EXPECT_NE(written.error.find(c.reason), std::string::npos) << written.error;
  }
}

struct GameMusic {
  const char* game;
  std::vector<int> entries;  // the orders the game starts its music at
  int sections;              // sections, counting from each entry
  // For each entry, the entry whose section its own runs on into (itself:
  // the section loops on itself).
  std::vector<int> next;
};

// Every game's module loads, and each entry order starts a section that sets
// its own tempo and speed and, while it plays, stays within itself until it
// comes back to its start or runs on into the section it leads to.
TEST(ComposeForGame, ModulesPlayTheirSectionsFromEachEntry) {
  const GameMusic games[] = {
      {"kabloomo", {1, 14, 22}, 3, {0, 0, 0}},  // game over and title run on into play
      {"zoobarge", {0}, 1, {0}},
      {"gildfall", {26, 40, 41, 67, 89}, 5, {0, 1, 2, 3, 4}},
  };
  for (const GameMusic& g : games) {
    SCOPED_TRACE(g.game);
    std::optional<s3m::Song> song = s3m::ComposeForGame(g.game);
    ASSERT_TRUE(song);
    s3m::WriteResult written = s3m::WriteS3M(*song);
    ASSERT_EQ(written.error, "");
    tracker_test::Rig rig(written.bytes);
    const ZQS3MModule::Song& loaded = rig.module.song();
    EXPECT_LE(rig.module.usedChannels(), 28);
    for (int i = 0; i < loaded.instrumentCount; ++i) EXPECT_EQ(loaded.instruments[i].format, 0);
    if (std::string(g.game) == "gildfall") {
      EXPECT_GE(loaded.orderCount, 90);
    }

    std::vector<int> ends(g.entries.begin() + 1, g.entries.end());
    ends.push_back(loaded.orderCount);
    for (std::size_t e = 0; e < g.entries.size(); ++e) {
      SCOPED_TRACE(g.entries[e]);
      rig.player.setOrderPosition(g.entries[e]);
      rig.Tick();
      ZQS3MPlayer::Position start = rig.player.position();
      EXPECT_EQ(start.order, g.entries[e]);
      const int lastOrder = g.sections > 1 ? ends[e] - 1 : loaded.orderCount - 1;
      const std::size_t n = static_cast<std::size_t>(g.next[e]);
      const int target = g.entries[n], targetLast = g.sections > 1 ? ends[n] - 1 : loaded.orderCount - 1;
      bool looped = false, arrived = n == e;
      for (int t = 0; t < 64 * 12 * 40; ++t) {
        rig.Tick();
        ZQS3MPlayer::Position at = rig.player.position();
        arrived |= at.order == target && at.row == 0 && at.tick == 0;
        ASSERT_GE(at.order, arrived ? target : g.entries[e]);
        ASSERT_LE(at.order, arrived ? targetLast : lastOrder);
        looped |= at.order == target && at.row == 0 && at.tick == 0 && t > 64 * 6;
        if (at.order == g.entries[e] && at.row == 0 && at.tick == 0) {
          EXPECT_EQ(at.tempo, start.tempo);
          EXPECT_EQ(at.speed, start.speed);
        }
      }
      EXPECT_TRUE(looped);
    }
  }
}

}  // namespace
