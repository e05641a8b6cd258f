// Kabloomo: a bouncy tune in C major for play (orders 1-13), a slow one in A
// minor for the game over (from order 14), and a brighter title theme (from
// order 22). The game restarts the music only at start and on activation, so
// the game-over and title sections run on into the play music, which loops.
#include "arrangement.h"
#include "songs.h"

namespace s3m {
namespace {

// Composes three sections that share one song, each appending its patterns and then its orders.
// Play fills orders 0 to 13, GameOver 14 to 21 and Title 22 to 29, so those starting points depend
// on the order of the calls in ComposeKabloomo and on the length of each list. Every section ends
// in a pattern that jumps to this order, the first after the intro, so the game-over and title
// music lead into the play loop.
constexpr int kPlayOrder = 1;

Style PlayStyle() {
  Style s;
  s.bass = "R . O . 5 . O .";
  s.drums = "K...s...k.k.S...";
  s.hats = "h.h.h.h.h.h.h.ho";
  return s;
}

Style GameOverStyle() {
  Style s;
  s.bass = "R . . . 5 . . .";
  s.drums = "k.......s.......";
  s.hats = "..h...h...h...h.";
  s.drumVolume = 36;
  s.padVolume = 26;
  s.echoDelay = 6;
  return s;
}

Style TitleStyle() {
  Style s;
  s.bass = "R . 5 . O . 5 .";
  s.drums = "K.....k.S.......";
  s.hats = "h.hhh.hhh.hhh.ho";
  s.padCentre = 52;
  return s;
}

// Returns an index, not a reference, because adding further patterns can move the vector's
// elements.
int Add(Song& song, Pattern pattern) {
  song.patterns.push_back(pattern);
  return static_cast<int>(song.patterns.size()) - 1;
}

void Play(Song& song, const Voices& v) {
  Style s = PlayStyle();
  Style intro = s;
  intro.hats = "h...h...h...h...";
  // An empty melody leaves the lead and echo channels silent. This pattern is stored after the
  // others further down, but the order list alone decides that it is heard first.
  Pattern p0 = Arrange(intro, v, "C Am F G", "");
  StartSection(p0, v, 125, 6);
  int a = Add(song, Arrange(s, v, "C Am F G",
                            "E5 . G5 . C6 . G5 . | A5 . G5 E5 . . C5 . | F5 . A5 . C6 . A5 F5 | G5 . . . D5 . G5 ."));
  // The loop and the jumps from the other sections land here without passing the intro, and the
  // game-over music runs at tempo 105, so the timing has to be set again.
  StartSection(song.patterns[a], v, 125, 6);
  int a2 = Add(song, Arrange(s, v, "C Am Dm7 G7",
                             "E5 . G5 . C6 . G5 . | A5 . C6 . B5 A5 G5 . | F5 . E5 . D5 . F5 A5 | G5 . F5 . E5 . D5 ."));
  int b = Add(song, Arrange(s, v, "F G Em Am",
                            "A5 . . C6 A5 . F5 . | G5 . . B5 G5 . D5 . | E5 . G5 . B5 . G5 E5 | A5 . . . ^ . E5 ."));
  int b2 = Add(song, Arrange(s, v, "F G C C",
                             "A5 . C6 . A5 . F5 . | G5 . B5 . D6 . B5 . | C6 . G5 . E5 . G5 . | C6 . . . ^ . . ."));
  int c = Add(song, Arrange(s, v, "Dm G C Am",
                            "D5 F5 A5 . F5 . D5 . | B4 D5 G5 . D5 . B4 . | C5 E5 G5 . C6 . G5 . | A5 . E5 . C5 . E5 ."));
  int d = Add(song, Arrange(s, v, "Am F C G",
                            "A5 . . . E5 . A5 . | F5 . . . C5 . F5 . | G5 . E5 . C5 . E5 . | D5 . . . G5 . . ."));
  int d2 = Add(song, Arrange(s, v, "Am F Dm G",
                             "A5 . B5 . C6 . A5 . | F5 . G5 . A5 . F5 . | D5 . E5 . F5 . A5 . | G5 . . . . . ^ ."));
  // The phrase of `a` with a different last bar, rising to D6 to lead back to the start. It needs
  // its own pattern because it carries the jump, while `a` must play on.
  int end = Add(song, Arrange(s, v, "C Am F G",
                              "E5 . G5 . C6 . G5 . | A5 . G5 E5 . . C5 . | F5 . A5 . C6 . A5 F5 | G5 . . . B5 . D6 ."));
  LoopTo(song.patterns[end], v, 63, kPlayOrder);
  int intro0 = Add(song, p0);
  // Assigns the list instead of appending to it, so Play has to run before the other two sections
  // or their orders would be lost.
  song.orders = {static_cast<std::uint8_t>(intro0)};
  // Thirteen entries follow the intro, filling orders 1 to 13.
  for (int p : {a, a2, b, b2, c, a, a2, d, d2, b, b2, a, end}) song.orders.push_back(static_cast<std::uint8_t>(p));
}

void GameOver(Song& song, const Voices& v) {
  Style s = GameOverStyle();
  int g1 = Add(song, Arrange(s, v, "Am F C E",
                             "C6 . . . B5 . A5 . | A5 . . . G5 . F5 . | E5 . . . G5 . E5 . | G#5 . . . B5 . . ."));
  // At tempo 105 and speed 6 a row lasts about 0.14 seconds, so the eight orders of this section
  // take roughly 73 seconds before the play music starts.
  StartSection(song.patterns[g1], v, 105, 6);
  int g2 = Add(song, Arrange(s, v, "Dm Am E Am",
                             "F5 . . . E5 . D5 . | C5 . . . E5 . A5 . | G#5 . . . B5 . E5 . | A5 . . . . . ^ ."));
  int g3 = Add(song, Arrange(s, v, "F G Am Am",
                             "A5 . . . C6 . . . | B5 . . . D6 . . . | C6 . . . B5 . A5 . | A5 . . . ^ . . ."));
  Style soft = s;
  // Removing the patterns for drums and hats silences them, but their channels still exist in `v`,
  // so the jump added to `last` finds a free cell there.
  soft.drums = nullptr;
  soft.hats = nullptr;
  soft.bass = "R . . . . . . .";
  int quiet = Add(song, Arrange(soft, v, "Am F Dm E", ""));
  // The same notes as `quiet`, kept apart so that only the final pass jumps.
  int last = Add(song, Arrange(soft, v, "Am F Dm E", ""));
  LoopTo(song.patterns[last], v, 63, kPlayOrder);
  for (int p : {g1, g2, g1, g3, quiet, quiet, quiet, last}) song.orders.push_back(static_cast<std::uint8_t>(p));
}

void Title(Song& song, const Voices& v) {
  Style s = TitleStyle();
  int t1 = Add(song, Arrange(s, v, "C F C G",
                             "C5 . E5 . G5 . C6 . | A5 . . F5 . . C6 . | G5 . E5 . C5 . E5 G5 | D5 . . . . . ^ ."));
  StartSection(song.patterns[t1], v, 125, 6);
  int t2 = Add(song, Arrange(s, v, "Am Em F G",
                             "E5 . A5 . C6 . B5 A5 | G5 . E5 . B4 . E5 . | F5 . A5 . C6 . D6 . | B5 . . . G5 . . ."));
  int t3 = Add(song, Arrange(s, v, "F G Em Am",
                             "C6 . A5 . F5 . A5 . | D6 . B5 . G5 . B5 . | E6 . . . B5 . G5 . | A5 . . . C6 . . ."));
  int t4 = Add(song, Arrange(s, v, "Dm G C C",
                             "D6 . C6 . A5 . F5 . | D5 . G5 . B5 . D6 . | C6 . G5 . E5 . G5 . | C6 . . . ^ . . ."));
  // Repeats t1 up to the last bar, which climbs through G5 to B5 and leads into the C major theme
  // at the jump target.
  int end = Add(song, Arrange(s, v, "C F C G",
                              "C5 . E5 . G5 . C6 . | A5 . . F5 . . C6 . | G5 . E5 . C5 . E5 G5 | D5 . . . G5 . B5 ."));
  LoopTo(song.patterns[end], v, 63, kPlayOrder);
  for (int p : {t1, t2, t1, t3, t4, t2, t1, end}) song.orders.push_back(static_cast<std::uint8_t>(p));
}

}  // namespace

Song ComposeKabloomo() {
  Song song;
  song.title = "Kabloomo";
  song.channels = 8;
  song.pans = {6, 9, 7, 4, 8, 11, 7, 9};
  song.instruments = MakeInstruments(Palette{});
  // The defaults cover channels 0 to 7 and leave out the arpeggio, so the styles here set none.
  Voices v;
  // Play must come first, as it replaces the order list. Swapping the other two would move the
  // orders at which the game-over and title music begin.
  Play(song, v);
  GameOver(song, v);
  Title(song, v);
  return song;
}

}  // namespace s3m
