// Gildfall: a driving A minor theme for play, a fanfare for a completed
// level, a calm piece while paused, a lament for the game over and a stately
// title theme. The orders before 26 open the module with the same material.
#include "arrangement.h"
#include "songs.h"

namespace s3m {
namespace {

// Composes four looping sections and a repeating fanfare into one order list, behind an opening
// that borrows their patterns. These constants are the jump targets and must equal the positions
// that the Orders calls in ComposeGildfall produce; nothing checks this, so adding or removing an
// order means recounting them. Builder appends patterns to the song and returns their indices, and
// the order list then arranges those indices. A section starts with a pattern that sets its tempo
// and ends with one that jumps back to its start.
constexpr int kPlayOrder = 26;
constexpr int kLevelCompleteOrder = 40;
constexpr int kPausedOrder = 41;
constexpr int kGameOverOrder = 67;
constexpr int kTitleOrder = 89;

Style PlayStyle() {
  Style s;
  // Eight tokens at the default melodyStep of 2 rows make one 16-row bar; the drum and hat strings
  // use one letter per row, hence 16 letters.
  s.bass = "R R O R 5 R O R";
  s.arp = "R 3 5 O 5 3 R 3";
  s.arpOctave = 5;
  s.arpVolume = 14;
  s.drums = "K.......S.....k.";
  s.hats = "h.h.h.h.h.h.h.ho";
  s.padVolume = 14;
  return s;
}

Style CalmStyle() {
  Style s;
  s.bass = "R . . . . . . .";
  s.arp = "R 5 O 5 3+ 5 O 5";
  s.arpOctave = 4;
  s.arpVolume = 22;
  s.padVolume = 20;
  s.echoDelay = 6;
  s.echoVolume = 12;
  return s;
}

// No arpeggio is set, so Arrange leaves that channel empty although the voices provide one.
Style LamentStyle() {
  Style s;
  s.bass = "R . . . 5- . . .";
  s.drums = "k.......s.......";
  s.hats = "....h.......h...";
  s.drumVolume = 32;
  s.padVolume = 24;
  s.echoDelay = 6;
  return s;
}

Style TitleStyle() {
  Style s;
  s.bass = "R . . . 5 . O .";
  s.arp = "R . 5 . O . 5 .";
  s.arpVolume = 16;
  s.drums = "K.......S...k...";
  s.hats = "h...h...h...h.h.";
  s.padCentre = 52;
  s.padVolume = 22;
  return s;
}

// Holds references, so the song and voices must outlive it. Patterns are passed around as indices
// because growing the vector can move its elements and would leave earlier references dangling.
struct Builder {
  Song& song;
  const Voices& voices;

  int Add(const Style& style, const char* chords, const char* melody) {
    song.patterns.push_back(Arrange(style, voices, chords, melody));
    return static_cast<int>(song.patterns.size()) - 1;
  }
  // For a pattern that can be entered from music of another tempo, by a jump or by playing on.
  int Section(const Style& style, int tempo, int speed, const char* chords, const char* melody) {
    int p = Add(style, chords, melody);
    StartSection(song.patterns[static_cast<std::size_t>(p)], voices, tempo, speed);
    return p;
  }
  int Looping(const Style& style, int order, const char* chords, const char* melody) {
    int p = Add(style, chords, melody);
    // 63 is the last row of a full pattern, so each looping pattern needs four bars of 16 rows for
    // its music to reach the jump.
    LoopTo(song.patterns[static_cast<std::size_t>(p)], voices, 63, order);
    return p;
  }
  void Orders(std::initializer_list<int> patterns) {
    for (int p : patterns) song.orders.push_back(static_cast<std::uint8_t>(p));
  }
};

}  // namespace

Song ComposeGildfall() {
  Song song;
  song.title = "Gildfall";
  song.channels = 8;
  song.pans = {6, 9, 7, 10, 4, 11, 7, 8};
  song.instruments = MakeInstruments(Palette{0.125f, 2.0f});
  Voices v;
  // The arpeggio takes channel 3, which the default pad would also use, so the pad shrinks to two
  // channels. The other parts keep their defaults, and together they fill all eight channels.
  v.arp = 3;
  v.pad = {4, 5};
  Builder b{song, v};

  Style play = PlayStyle();
  const char* kPlay1 = "A5 . C6 . E6 . C6 . | B5 . D6 . G5 . B5 . | A5 . C6 . F5 . A5 . | G#5 . B5 . E5 . G#5 .";
  const char* kPlay6 = "A5 . F5 . C6 . A5 . | B5 . G5 . D6 . B5 . | G#5 . B5 . E6 . D6 . | B5 . G#5 . E5 . ^ .";
  // Only this pattern of the theme sets the tempo. The others rely on being played after it, so
  // each run of them in the orders below begins with p1.
  int p1 = b.Section(play, 175, 6, "Am G F E", kPlay1);
  int p2 = b.Add(play, "Am G F E", "A5 . . B5 C6 . . D6 | E6 . D6 . C6 . B5 . | A5 . . G5 F5 . E5 . | E5 . . . ^ . . .");
  int p3 = b.Add(play, "F G C Am", "F5 . A5 . C6 . A5 . | G5 . B5 . D6 . B5 . | C6 . E6 . G6 . E6 . | A5 . . . E5 . . .");
  int p4 = b.Add(play, "Dm E Am Am", "D6 . C6 . B5 . A5 . | G#5 . A5 . B5 . E5 . | A5 . . . C6 . E6 . | A6 . . . ^ . . .");
  int p5 = b.Add(play, "Dm Am E Am", "F5 . . F5 E5 . D5 . | C5 . E5 . A5 . C6 . | B5 . . . G#5 . E5 . | A5 . . . . . ^ .");
  int p6 = b.Add(play, "F G E E", kPlay6);
  // The same music as p6 plus the jump. It has to be a separate pattern because p6 is also played
  // in the middle of the theme and in the opening, where the music must go on.
  int p6loop = b.Looping(play, kPlayOrder, "F G E E", kPlay6);

  Style fanfare = play;
  fanfare.bass = "R . . . . . . .";
  fanfare.arp = nullptr;
  fanfare.drums = "S.S.S...........";
  fanfare.hats = nullptr;
  // Speed 12 doubles the ticks per row compared with the theme at the same tempo, so a row lasts
  // twice as long and the pattern takes about 11 seconds.
  int level = b.Section(fanfare, 175, 12, "A D E A",
                        "E5 . A5 . C#6 . E6 . | F#6 . . . D6 . . . | E6 . . . B5 . G#5 . | A5 . . . . . . .");
  // The jump leads to the fanfare's own order, so it repeats until playback is moved elsewhere.
  LoopTo(song.patterns[static_cast<std::size_t>(level)], v, 63, kLevelCompleteOrder);

  Style calm = CalmStyle();
  int q1 = b.Section(calm, 105, 6, "Am Em F C", "E5 . . . . . . . | B4 . . . . . . . | C5 . . . A4 . . . | G4 . . . . . . .");
  int q2 = b.Add(calm, "Dm Am E Am", "F5 . . . . . . . | E5 . . . . . . . | G#4 . . . B4 . . . | A4 . . . . . . .");
  int q3 = b.Add(calm, "F C G Am", "A4 . . . . . . . | G4 . . . . . . . | B4 . . . D5 . . . | C5 . . . . . . .");
  const char* kCalm4 = "D5 . . . . . . . | E5 . . . G#4 . . . | A4 . . . . . . . | ^ . . . . . . .";
  int q4 = b.Add(calm, "Dm E Am Am", kCalm4);
  // As with p6loop, a twin of q4 that carries the jump, since q4 itself is played several times
  // before the section ends.
  int q4loop = b.Looping(calm, kPausedOrder, "Dm E Am Am", kCalm4);

  Style lament = LamentStyle();
  const char* kLament3 = "C5 . B4 . A4 . . . | A4 . C5 . F5 . . . | E5 . D5 . B4 . G#4 . | A4 . . . ^ . . .";
  int g1 = b.Section(lament, 105, 6, "Am Dm E Am",
                     "E5 . . . D5 . C5 . | F5 . . . E5 . D5 . | B4 . . . G#4 . E4 . | A4 . . . . . ^ .");
  int g2 = b.Add(lament, "F C Dm E", "A4 . C5 . F5 . . . | E5 . . . C5 . . . | D5 . F5 . A5 . . . | G#5 . . . . . ^ .");
  int g3 = b.Add(lament, "Am F E Am", kLament3);
  int g3loop = b.Looping(lament, kGameOverOrder, "Am F E Am", kLament3);

  Style title = TitleStyle();
  const char* kTitle3 = "A5 . C6 . F6 . E6 . | D6 . B5 . G5 . B5 . | C6 . B5 . A5 . E5 . | A5 . . . . . ^ .";
  int t1 = b.Section(title, 125, 6, "Am F C G",
                     "E5 . . . A5 . . . | C6 . . B5 A5 . . . | G5 . . . E5 . . . | D5 . . E5 G5 . . .");
  int t2 = b.Add(title, "Am F G E", "E5 . . . A5 . . . | C6 . . D6 E6 . . . | D6 . C6 . B5 . . . | G#5 . . . . . ^ .");
  int t3 = b.Add(title, "F G Am Am", kTitle3);
  int t3loop = b.Looping(title, kTitleOrder, "F G Am Am", kTitle3);

  // 0-25: the opening, heard when the module plays from its start.
  b.Orders({t1, t2, t1, t3, p1, p2, p3, p4, p1, p2, p5, p6, q1, q2, g1, g2, t1, t2, t1, t3, p1, p2, p3, p4, p5, p6});
  // The opening above has 26 entries, 0 to 25, so this list starts at kPlayOrder. Its 14 entries
  // end at 39, which puts the fanfare at 40.
  b.Orders({p1, p2, p3, p4, p1, p2, p5, p6, p3, p4, p1, p2, p5, p6loop});  // 26-39
  b.Orders({level});                                                     // 40
  // Six rounds of four and the closing pair make 26 orders, from 41 to 66.
  for (int i = 0; i < 6; ++i) b.Orders({q1, q2, q3, q4});                // 41-66
  b.Orders({q1, q4loop});
  // Five rounds of four and the closing pair make 22 orders, so the title starts at 67 + 22 = 89.
  for (int i = 0; i < 5; ++i) b.Orders({g1, g2, g1, g3});                // 67-88
  b.Orders({g1, g3loop});
  b.Orders({t1, t2, t1, t3, t1, t2, t3loop});                            // 89-95
  return song;
}

}  // namespace s3m
