// A small score notation for writing patterns by hand: melodies as note names,
// accompaniment as figures over a chord per bar, drums as one letter per hit.
// Mistakes in a score are the composer's own: they throw std::invalid_argument.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "s3m_writer.h"

namespace s3m {

// Pitch as semitones from C-0; Note() of it is pitch / 12, pitch % 12.
int ParsePitch(std::string_view name);  // "C4", "F#3", "Bb5"
std::uint8_t PitchNote(int pitch);

struct Chord {
  int root = 0;  // 0 = C .. 11 = B
  bool minor = false;
  bool seventh = false;
  int Tone(char degree) const;  // semitones above C of degree 'R', '3', '5', '7' (the seventh is minor)
};
Chord ParseChord(std::string_view name);            // "C", "Am", "F#m7", "G7", "Bb"
std::vector<Chord> ParseChords(std::string_view names);  // space-separated, one per bar

class Score {
 public:
  Score(Pattern& pattern, int rowsPerBar) : pattern_(pattern), rowsPerBar_(rowsPerBar) {}

  // Tokens one `step` rows apart from `row`: a note name (optionally ":v" for
  // its volume 0..64), "." to let the note ring, "^" to cut it; "|" marks bars
  // and takes no time.
  void Melody(int channel, int instrument, int step, std::string_view tokens, int row = 0);

  // A figure repeated in every bar over that bar's chord. Tokens as in Melody,
  // with chord degrees in place of notes: R, 3, 5, 7 from `octave`, and O
  // (the root an octave up), each optionally followed by "-" or "+" for an
  // octave down or up; notes take `volume` unless they carry ":v" (-1: the
  // instrument's own).
  void Figure(int channel, int instrument, int step, std::string_view figure, const std::vector<Chord>& chords,
              int octave, int volume = -1);

  // Held chords: voice v of each bar's chord on channels[v], voiced close to
  // `centre` (a pitch) and to the previous bar's notes.
  void Pad(const std::vector<int>& channels, int instrument, const std::vector<Chord>& chords, int centre,
           int volume);

  // Drum hits one `step` rows apart: each letter names an instrument in `kit`
  // ("." is silence, "|" marks bars); an upper-case letter plays accented.
  void Drums(int channel, int step, std::string_view hits, const std::map<char, int>& kit, int volume, int accent);

  void Effect(int row, int channel, std::uint8_t effect, std::uint8_t parameter);

  // Copies a channel's notes `delay` rows later onto another channel at a
  // volume, for an echo.
  void Echo(int from, int to, int delay, int volume);

 private:
  Cell& At(int row, int channel);
  void Place(int row, int channel, int instrument, std::string_view token, int pitch, int volume = -1);

  Pattern& pattern_;
  int rowsPerBar_;
};

}  // namespace s3m
