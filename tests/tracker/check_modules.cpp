/*
 * Builds the songs on which the players are compared and packs each into S3M bytes, along with the
 * number of ticks to walk and the orders to start from. Three songs are put together here: one for
 * order and timing changes, one for instrument fields and one for measuring single notes. Nothing
 * is cached, so each call to AllModules composes and packs everything again.
 */
#include "check_modules.h"

#include "fixtures.h"
#include "score.h"
#include "songs.h"
#include "synth.h"

namespace check {
namespace {

s3m::Cell Effect(std::uint8_t effect, std::uint8_t parameter) {
  s3m::Cell cell;
  cell.effect = effect;
  cell.parameter = parameter;
  return cell;
}

// Orders 0, 254, 1, 2, 254, 3, 255: a jump, a break, markers, the end marker,
// and speed and tempo changes mid-pattern. Order 4 is a marker, a game's
// entry that moves on to order 5.
s3m::Song SequencingSong() {
  s3m::Song song = tracker_test::SmallSong(4, 4);
  song.title = "Sequencing";
  song.orders = {0, 254, 1, 2, 254, 3, 255, 1};
  auto note = [&](int pattern, int row, int channel, int semitone) {
    s3m::Cell& cell = song.patterns[static_cast<std::size_t>(pattern)].at(row, channel);
    cell.note = s3m::Note(4 + row % 2, semitone);
    cell.instrument = 1;
  };
  // Notes fall on every fourth row, one channel further each time: rows 0, 4, 8 and 12 use
  // channels 0 to 3. They go in before the effects because Effect replaces a whole cell: the jump
  // at row 40 removes a note on channel 2, the break at row 20 one on channel 1.
  for (int p = 0; p < 4; ++p) {
    for (int r = 0; r < 64; r += 4) note(p, r, r / 4 % 4, r % 12);
  }
  song.patterns[0].at(0, 3) = Effect(s3m::kSetTempo, 125);
  song.patterns[0].at(8, 3) = Effect(s3m::kSetSpeed, 4);
  song.patterns[0].at(16, 3) = Effect(s3m::kSetTempo, 150);
  song.patterns[0].at(40, 2) = Effect(s3m::kJumpToOrder, 2);
  song.patterns[1].at(0, 3) = Effect(s3m::kSetSpeed, 6);
  song.patterns[1].at(20, 1) = Effect(s3m::kPatternBreak, 0);
  song.patterns[2].at(0, 3) = Effect(s3m::kSetTempo, 175);
  song.patterns[2].at(32, 3) = Effect(s3m::kSetSpeed, 3);
  // Tempo and speed are both set on row 0 because entries 4 and 5 start here, without the values
  // the earlier patterns would have left.
  song.patterns[3].at(0, 3) = Effect(s3m::kSetTempo, 105);
  song.patterns[3].at(0, 2) = Effect(s3m::kSetSpeed, 5);
  song.patterns[3].at(50, 0) = Effect(s3m::kGlobalVolume, 40);
  return song;
}

// Samples of several rates and loops, so the instrument checks see more than
// the games' two rates.
s3m::Song InstrumentSong() {
  s3m::Song song = tracker_test::SmallSong(3);
  song.title = "Instruments";
  const std::uint16_t rates[] = {8363, 11025, 22050, 44100, 4000};
  for (std::size_t i = 0; i < 5; ++i) {
    s3m::Instrument in = song.instruments[0];
    in.c2spd = rates[i];
    in.volume = static_cast<std::uint8_t>(10 * i + 5);
    in.loop = i % 2 == 0;
    in.loopBegin = static_cast<std::uint32_t>(16 * i);
    // Keeps the 256 ramp bytes and pads with 128, the unsigned midpoint, to lengths of 300 up to
    // 700.
    in.data.resize(300 + 100 * i, 128);
    song.instruments.push_back(in);
  }
  for (int i = 0; i < 6; ++i) {
    s3m::Cell& cell = song.patterns[0].at(8 * i, i % 3);
    cell.note = s3m::Note(3 + i % 3, 2 * i);
    cell.instrument = static_cast<std::uint8_t>(i + 1);
  }
  return song;
}

Module Packed(std::string name, const s3m::Song& song, int ticks, std::vector<int> entries = {}) {
  return Module{std::move(name), s3m::WriteS3M(song).bytes, ticks, std::move(entries)};
}

}  // namespace

std::vector<Module> AllModules() {
  return {
      Packed("kabloomo", s3m::ComposeKabloomo(), 6000, {1, 14, 22}),
      Packed("zoobarge", s3m::ComposeZoobarge(), 4000),
      Packed("gildfall", s3m::ComposeGildfall(), 12000, {26, 40, 41, 67, 89}),
      Packed("benchmark", s3m::ComposeBenchmark(), 10000),
      Packed("sequencing", SequencingSong(), 2000, {4, 5}),
      Packed("instruments", InstrumentSong(), 400),
      Packed("playback", PlaybackSong(), 1500),
  };
}

s3m::Song PlaybackSong() {
  static constexpr float kTone[] = {1.0f, 0.3f, 0.12f};
  s3m::Song song;
  song.title = "Playback";
  song.channels = 1;
  song.pans[0] = 7;
  song.instruments.push_back(s3m::TonalInstrument("tone", {kTone, 3}, {2, 8, 0.8f, 16}, 0.9f, 64));
  const int tempos[] = {105, 125, 175};
  const char* notes[] = {"C3", "G3", "E4", "C5", "A4", "D5", "G5", "C6", "F4", "B3"};
  const std::uint8_t volumes[] = {64, 48, 32, 56};
  for (int p = 0; p < 3; ++p) {
    s3m::Pattern pattern;
    s3m::Score score(pattern, 16);
    for (int n = 0; n < 10; ++n) {
      int row = n * 6;
      // The offsets give each pattern another order of notes and volumes: pattern 1 starts with
      // notes[3] and volumes[1], "C5:48". Ten notes of six rows fill 60 of the 64 rows.
      score.Melody(0, 1, 1, std::string(notes[(n + 3 * p) % 10]) + ":" + std::to_string(volumes[(n + p) % 4]), row);
      score.Melody(0, 1, 1, "^", row + 4);
    }
    // Only the effect fields change, as this cell also holds the first note. At 22050 Hz the three
    // tempos give whole ticks of 525, 441 and 315 samples.
    pattern.at(0, 0).effect = s3m::kSetTempo;
    pattern.at(0, 0).parameter = static_cast<std::uint8_t>(tempos[p]);
    song.patterns.push_back(pattern);
    song.orders.push_back(static_cast<std::uint8_t>(p));
  }
  return song;
}

}  // namespace check
