// A dense piece for measuring players: 16 channels that all play, 24 orders
// of 64 rows at tempo 125 and speed 6 (just over three minutes).
#include "arrangement.h"
#include "songs.h"

namespace s3m {

// Arranges eight phrases in one style, then adds further parts on channels 2, 4, 6, 13, 14 and 15,
// which the voices below leave free, so that all 16 are used. The eight patterns are then ordered
// three times over.
Song ComposeBenchmark() {
  Song song;
  song.title = "Sixteen voices";
  song.channels = 16;
  // c * 5 modulo 10 is 0 for even and 5 for odd channels, so the pans alternate between 3 and 8.
  for (int c = 0; c < 16; ++c) song.pans[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(3 + (c * 5) % 10);
  song.instruments = MakeInstruments(Palette{});

  Voices v;
  v.lead = 0;
  v.echo = 1;
  v.bass = 3;
  v.arp = 5;
  v.pad = {7, 8, 9, 10};
  v.drums = 11;
  v.hats = 12;
  Style s;
  s.arp = "R 3 5 O 5 3 R 3";
  s.drums = "K...s...k.k.S...";
  s.hats = "h.h.h.h.h.h.h.ho";

  struct Phrase {
    const char* chords;
    const char* melody;
  };
  const Phrase phrases[] = {
      {"C Am F G", "E5 . G5 . C6 . G5 . | A5 . G5 E5 . . C5 . | F5 . A5 . C6 . A5 F5 | G5 . . . D5 . G5 ."},
      {"C Am Dm7 G7", "E5 . G5 . C6 . G5 . | A5 . C6 . B5 A5 G5 . | F5 . E5 . D5 . F5 A5 | G5 . F5 . E5 . D5 ."},
      {"F G Em Am", "A5 . . C6 A5 . F5 . | G5 . . B5 G5 . D5 . | E5 . G5 . B5 . G5 E5 | A5 . . . ^ . E5 ."},
      {"F G C C", "A5 . C6 . A5 . F5 . | G5 . B5 . D6 . B5 . | C6 . G5 . E5 . G5 . | C6 . . . ^ . . ."},
      {"Am Em F C", "E5 . A5 . C6 . B5 A5 | G5 . E5 . B4 . E5 . | F5 . A5 . C6 . D6 . | B5 . . . G5 . . ."},
      {"Dm G C Am", "D5 F5 A5 . F5 . D5 . | B4 D5 G5 . D5 . B4 . | C5 E5 G5 . C6 . G5 . | A5 . E5 . C5 . E5 ."},
      {"Am F C G", "A5 . . . E5 . A5 . | F5 . . . C5 . F5 . | G5 . E5 . C5 . E5 . | D5 . . . G5 . . ."},
      {"Am F Dm G", "A5 . B5 . C6 . A5 . | F5 . G5 . A5 . F5 . | D5 . E5 . F5 . A5 . | G5 . . . . . ^ ."},
  };
  for (const Phrase& phrase : phrases) {
    Pattern p = Arrange(s, v, phrase.chords, phrase.melody);
    // A second score over the same pattern, with its channels given as literal numbers. They must
    // stay clear of those in `v`.
    Score extra(p, s.rowsPerBar);
    std::vector<Chord> chords = ParseChords(phrase.chords);
    extra.Echo(v.lead, 2, 6, 12);
    extra.Figure(4, kBass, 2, "O . O . O . O .", chords, 2, 30);
    extra.Figure(6, kBell, 2, "5 . 3 . R . 3 .", chords, 4, 18);
    // Four tokens at 4 rows each fill a 16-row bar, as eight tokens at 2 rows do in the figures
    // above.
    extra.Figure(13, kLead, 4, "5 3 R 3", chords, 4, 14);
    extra.Echo(v.lead, 14, 0, 20);
    // Unlike a style's drums this string isn't repeated, so it spells out all 64 rows.
    extra.Drums(15, 1, "....o.......o.......o.......o.......o.......o.......o.......o...", {{'o', kOpenHat}}, 24,
                24);
    song.patterns.push_back(p);
  }
  // Only the first pattern sets the timing, and the rest inherit it. At tempo 125 a tick lasts 20
  // ms, so a row of 6 ticks takes 120 ms and 24 orders of 64 rows take about 184 seconds.
  StartSection(song.patterns[0], v, 125, 6);
  for (int i = 0; i < 24; ++i) song.orders.push_back(static_cast<std::uint8_t>(i % 8));
  return song;
}

}  // namespace s3m
