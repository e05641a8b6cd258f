// Zoobarge: a shanty in F major, in 6/8 (bars of 12 rows, four to a pattern,
// each pattern broken off after its 48th row).
#include "arrangement.h"
#include "songs.h"

namespace s3m {
namespace {

constexpr int kBarRows = 12;
// Rows count from 0, so the 48th row is 4 * 12 - 1 = 47.
constexpr int kLastRow = 4 * kBarRows - 1;

Style ShantyStyle() {
  Style s;
  s.rowsPerBar = kBarRows;
  // Six steps here against twelve characters in the drum and hat strings, which match kBarRows.
  s.bass = "R . . 5 . .";
  s.drums = "K.....S.....";
  s.hats = "h.h.h.h.h.h.";
  s.padCentre = 50;
  s.padVolume = 16;
  s.echoDelay = 4;
  s.echoVolume = 14;
  return s;
}

}  // namespace

Song ComposeZoobarge() {
  Song song;
  song.title = "Zoobarge";
  song.channels = 7;
  song.pans = {5, 10, 7, 4, 11, 7, 9};
  song.instruments = MakeInstruments(Palette{0.5f, 1.5f});
  Voices v;
  v.pad = {3, 4};
  v.drums = 5;
  v.hats = 6;
  Style s = ShantyStyle();
  Style intro = s;
  intro.hats = "h.....h.....";

  // The style is held by reference, so `s` and `intro` must outlive the table; both are locals of
  // this function.
  struct Part {
    const Style& style;
    const char* chords;
    const char* melody;
  };
  // A row's position becomes its pattern number, so inserting or moving a row means renumbering
  // `song.orders`.
  const Part parts[] = {
      {intro, "F Bb F C", ""},
      {s, "F Bb F C", "C5 . F5 . F5 G5 | A5 . F5 . D5 . | C5 . F5 . A5 . | G5 . . . C5 ."},
      {s, "F Bb C F", "C5 . F5 . F5 G5 | A5 . Bb5 . A5 G5 | G5 . E5 . C5 . | F5 . . . ^ ."},
      {s, "Bb F C F", "D6 . . C6 . Bb5 | A5 . . F5 . . | G5 . A5 . Bb5 . | A5 . . F5 . ."},
      {s, "Bb F C7 F", "D6 . C6 . Bb5 . | A5 . F5 . C5 . | E5 . G5 . Bb5 . | F5 . . . . ."},
      {s, "Dm Am Bb C", "D5 . F5 . A5 . | C6 . A5 . E5 . | F5 . D5 . Bb4 . | C5 . E5 . G5 ."},
  };
  for (const Part& part : parts) {
    Pattern p = Arrange(part.style, v, part.chords, part.melody);
    BreakAfter(p, v, kLastRow);
    song.patterns.push_back(p);
  }
  // This has to follow the loop, because pattern 0 must already exist; the order list starts with
  // it.
  StartSection(song.patterns[0], v, 105, 6);
  // Indices into `parts`: the intro, 0, is heard once, while 5 is played twice running.
  song.orders = {0, 1, 2, 3, 4, 1, 2, 5, 5, 3, 4, 2};
  return song;
}

}  // namespace s3m
