/*
 * Turns short text notations into cells of one 64-row pattern. The parsing functions split the
 * text into tokens and reduce notes and chords to plain semitone counts, which PitchNote packs
 * into the cell format only at the end. The Score methods write through At, which checks the
 * bounds, into a pattern they share, so a later call overwrites the notes of an earlier one. Echo
 * reads notes already placed and must therefore follow them. An error throws midway and leaves the
 * cells written so far.
 */
#include "score.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace s3m {
namespace {

// The tokens are views into `text`, which must outlive them. Spaces and bars separate alike, so
// "C4 .|E4" gives three tokens.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|')) ++i;
    std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '|') ++i;
    // After trailing separators nothing is left to take, and no empty token is added.
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

[[noreturn]] void Bad(std::string_view what, std::string_view token) {
  throw std::invalid_argument(std::string(what) + " \"" + std::string(token) + "\"");
}

int SemitoneOfLetter(char letter) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // Upper case only; this also keeps the index within the table.
  if (letter < 'A' || letter > 'G') return -1;
  return kSemitones[letter - 'A'];
}

// Splits "C5:40" into the note part and its volume (-1 when none).
std::string_view SplitVolume(std::string_view token, int& volume) {
  volume = -1;
  std::size_t colon = token.find(':');
  if (colon == std::string_view::npos) return token;
  std::string digits(token.substr(colon + 1));
  char* end = nullptr;
  long v = std::strtol(digits.c_str(), &end, 10);
  // A colon promises a volume, so "C5:" is an error, as are "C5:x", "C5:40x" and "C5:65".
  if (digits.empty() || *end != 0 || v < 0 || v > 64) Bad("bad volume in", token);
  volume = static_cast<int>(v);
  return token.substr(0, colon);
}

}  // namespace

// "F#3" gives 3 * 12 + 6 = 42 and "Bb5" gives 5 * 12 + 10 = 70. An accidental may cross the
// octave: "Cb4" is 47, the same as "B3". The range is left to PitchNote.
int ParsePitch(std::string_view name) {
  if (name.size() < 2) Bad("bad note", name);
  int semitone = SemitoneOfLetter(name[0]);
  if (semitone < 0) Bad("bad note", name);
  std::size_t i = 1;
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b') --semitone, ++i;
  else if (name[i] == '-') ++i;
  // Exactly one octave digit must remain, which rules out "C", "C#" and "C10".
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) Bad("bad note", name);
  return (name[i] - '0') * 12 + semitone;
}

std::uint8_t PitchNote(int pitch) {
  // Admits C-1 to B-7, that is 12 to 95. Pitch 49 becomes octave 4, semitone 1, or 0x41.
  if (pitch < 12 || pitch >= 8 * 12) throw std::invalid_argument("pitch " + std::to_string(pitch) + " out of range");
  return Note(pitch / 12, pitch % 12);
}

// The result can pass 11, as with the fifth of B, 11 + 7 = 18; Figure relies on this to stack
// degrees upwards from the root. '7' is answered whether or not `seventh` is set.
int Chord::Tone(char degree) const {
  switch (degree) {
    case 'R': return root;
    case '3': return root + (minor ? 3 : 4);
    case '5': return root + 7;
    case '7': return root + 10;
    case 'O': return root + 12;
    default: throw std::invalid_argument(std::string("bad chord degree ") + degree);
  }
}

Chord ParseChord(std::string_view name) {
  Chord chord;
  if (name.empty() || SemitoneOfLetter(name[0]) < 0) Bad("bad chord", name);
  chord.root = SemitoneOfLetter(name[0]);
  std::size_t i = 1;
  if (i < name.size() && name[i] == '#') chord.root += 1, ++i;
  else if (i < name.size() && name[i] == 'b') chord.root += 11, ++i;
  chord.root %= 12;
  // The suffixes are read in this order only, so "Am7" parses while "A7m" leaves a character over
  // and is refused.
  if (i < name.size() && name[i] == 'm') chord.minor = true, ++i;
  if (i < name.size() && name[i] == '7') chord.seventh = true, ++i;
  if (i != name.size()) Bad("bad chord", name);
  return chord;
}

std::vector<Chord> ParseChords(std::string_view names) {
  std::vector<Chord> chords;
  for (std::string_view t : Tokens(names)) chords.push_back(ParseChord(t));
  return chords;
}

Cell& Score::At(int row, int channel) {
  // The limit is what a Pattern can hold; whether the song uses the channel is checked when the
  // module is written.
  if (row < 0 || row >= kRows || channel < 0 || channel >= kMaxChannels) {
    throw std::invalid_argument("row " + std::to_string(row) + " channel " + std::to_string(channel) + " outside");
  }
  return pattern_.at(row, channel);
}

// The token is used only for its volume, which overrides `volume`; the pitch was worked out by the
// caller. With neither given, the cell's volume stays as it was.
void Score::Place(int row, int channel, int instrument, std::string_view token, int pitch, int volume) {
  int own = -1;
  SplitVolume(token, own);
  if (own >= 0) volume = own;
  Cell& cell = At(row, channel);
  cell.note = PitchNote(pitch);
  cell.instrument = static_cast<std::uint8_t>(instrument);
  if (volume >= 0) cell.volume = static_cast<std::uint8_t>(volume);
}

void Score::Melody(int channel, int instrument, int step, std::string_view tokens, int row) {
  for (std::string_view token : Tokens(tokens)) {
    if (token == "^") {
      // Only the note changes; an instrument, volume or effect already in the cell remains.
      At(row, channel).note = kNoteCut;
    } else if (token != ".") {
      int volume = -1;
      Place(row, channel, instrument, token, ParsePitch(SplitVolume(token, volume)));
    }
    row += step;
  }
  // Rests never reach At, so trailing dots past the end are caught only here. Ending exactly on
  // row 64 is allowed.
  if (row > kRows) throw std::invalid_argument("melody runs past the pattern's end");
}

void Score::Figure(int channel, int instrument, int step, std::string_view figure, const std::vector<Chord>& chords,
                   int octave, int volume) {
  std::vector<std::string_view> tokens = Tokens(figure);
  // Eight tokens at step 2 just fill a 16-row bar. A shorter figure leaves the rest of the bar
  // untouched.
  if (static_cast<int>(tokens.size()) * step > rowsPerBar_) throw std::invalid_argument("figure longer than a bar");
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    int row = static_cast<int>(bar) * rowsPerBar_;
    for (std::string_view token : tokens) {
      int own = -1;
      std::string_view degree = SplitVolume(token, own);
      if (degree == "^") {
        At(row, channel).note = kNoteCut;
      } else if (degree != ".") {
        // In octave 3 over "Am", the token "3-" gives 36 + (9 + 3) - 12 = 36, or C-3.
        int shift = degree.size() == 2 && degree[1] == '-' ? -12 : degree.size() == 2 && degree[1] == '+' ? 12 : 0;
        if (degree.size() != 1 && shift == 0) Bad("bad figure token", token);
        Place(row, channel, instrument, token, octave * 12 + chords[bar].Tone(degree[0]) + shift, volume);
      }
      row += step;
    }
  }
}

// Tries candidate voicings for each bar and keeps the one that moves least from the bar before.
// Bars are settled one at a time, so an earlier choice is not revisited.
void Score::Pad(const std::vector<int>& channels, int instrument, const std::vector<Chord>& chords, int centre,
                int volume) {
  std::vector<int> previous;
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    std::vector<int> tones = {chords[bar].Tone('R'), chords[bar].Tone('3'), chords[bar].Tone('5')};
    if (chords[bar].seventh) tones.push_back(chords[bar].Tone('7'));
    std::vector<int> best;
    int bestCost = 1 << 30;
    // Every inversion, stacked upwards from each octave near the centre.
    for (std::size_t inversion = 0; inversion < tones.size(); ++inversion) {
      for (int base = centre - 12; base <= centre + 12; ++base) {
        // The bass must carry the inversion's first tone; the double modulo also handles a
        // negative base.
        if ((base % 12 + 12) % 12 != tones[inversion] % 12) continue;
        std::vector<int> voicing = {base};
        for (std::size_t v = 1; v < channels.size(); ++v) {
          // Wraps round the chord, so a fourth voice over a triad doubles the first. For C major,
          // inversion 1 from base 52 gives 52, 55 and 60.
          int pc = tones[(inversion + v) % tones.size()] % 12;
          // Starting one above the voice below keeps the voices in strictly rising order.
          int p = voicing.back() + 1;
          while (p % 12 != pc) ++p;
          voicing.push_back(p);
        }
        int cost = 0;
        for (std::size_t v = 0; v < voicing.size(); ++v) {
          // The cost is the total movement in semitones. The first bar has nothing to follow, so
          // its voices aim at centre, centre + 4, centre + 8 and so on.
          cost += std::abs(voicing[v] - (previous.empty() ? centre + 4 * static_cast<int>(v) : previous[v]));
        }
        // A tie keeps the voicing found first.
        if (cost < bestCost) bestCost = cost, best = voicing;
      }
    }
    for (std::size_t v = 0; v < channels.size(); ++v) {
      Cell& cell = At(static_cast<int>(bar) * rowsPerBar_, channels[v]);
      cell.note = PitchNote(best[v]);
      cell.instrument = static_cast<std::uint8_t>(instrument);
      cell.volume = static_cast<std::uint8_t>(volume);
    }
    previous = best;
  }
}

void Score::Drums(int channel, int step, std::string_view hits, const std::map<char, int>& kit, int volume,
                  int accent) {
  int row = 0;
  for (char c : hits) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '|') continue;
    if (c != '.') {
      // The lookup is by lower-case letter, so the kit's keys must be lower case; the case of the
      // hit only selects the volume.
      auto found = kit.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      if (found == kit.end()) Bad("no drum for", std::string_view(&c, 1));
      Cell& cell = At(row, channel);
      // All hits play at C-4, the pitch at which a sample runs at its own c2spd.
      cell.note = Note(4, 0);
      cell.instrument = static_cast<std::uint8_t>(found->second);
      cell.volume = static_cast<std::uint8_t>(std::isupper(static_cast<unsigned char>(c)) ? accent : volume);
    }
    row += step;
  }
  if (row > kRows) throw std::invalid_argument("drums run past the pattern's end");
}

void Score::Effect(int row, int channel, std::uint8_t effect, std::uint8_t parameter) {
  // Leaves note, instrument and volume alone, so it may come before or after the notes.
  Cell& cell = At(row, channel);
  if (cell.effect != kNoEffect) throw std::invalid_argument("two effects in one cell");
  cell.effect = effect;
  cell.parameter = parameter;
}

void Score::Echo(int from, int to, int delay, int volume) {
  // With a delay of 3 the first source row is 60, echoed on 63; later notes have no room and are
  // dropped. Going backwards matters if both channels are the same: each row is read before an
  // echo lands on it, so echoes are not echoed again.
  for (int row = kRows - 1 - delay; row >= 0; --row) {
    const Cell& source = At(row, from);
    if (source.note == kNoNote) continue;
    Cell& echo = At(row + delay, to);
    echo.note = source.note;
    echo.instrument = source.instrument;
    if (source.note != kNoteCut) echo.volume = static_cast<std::uint8_t>(volume);
  }
}

}  // namespace s3m
