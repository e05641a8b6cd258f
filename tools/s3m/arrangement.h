// How the games' modules are arranged: one set of instruments, a style per
// section (groove, bass figure, drums, pads), and a pattern per four bars
// made from the section's style, a chord per bar and a melody.
#pragma once

#include <string>
#include <vector>

#include "score.h"
#include "s3m_writer.h"

namespace s3m {

// Instrument numbers in every game's module.
enum Kit : int { kLead = 1, kBass, kPadVoice, kBell, kKick, kSnare, kHat, kOpenHat };

struct Palette {
  float leadDuty = 0.25f;    // pulse width of the lead
  float bellDecay = 1.0f;    // 1 = the standard pluck, larger rings longer
};
std::vector<Instrument> MakeInstruments(const Palette& palette);

// Channels a section plays on; -1 leaves a part out.
struct Voices {
  int lead = 0;
  int echo = 1;
  int bass = 2;
  int arp = -1;
  std::vector<int> pad = {3, 4, 5};
  int drums = 6;
  int hats = 7;
};

struct Style {
  int rowsPerBar = 16;
  int melodyStep = 2;
  int melodyInstrument = kLead;
  const char* bass = "R . O . 5 . O .";  // figure, one token per melodyStep rows
  int bassOctave = 2;
  const char* arp = nullptr;
  int arpOctave = 5;
  int arpVolume = 20;
  const char* drums = nullptr;  // one bar of kick and snare, one letter per row
  const char* hats = nullptr;   // one bar of hats
  int drumVolume = 48;
  int accent = 60;
  int padCentre = 48;           // C-4
  int padVolume = 18;
  int echoDelay = 3;
  int echoVolume = 16;
};

// One pattern: the style's parts over `chords` (one per bar) and `melody`
// (Score::Melody tokens, one per melodyStep rows; empty for none).
Pattern Arrange(const Style& style, const Voices& voices, const std::string& chords, const std::string& melody);

// Tempo and speed at the first row of a section, so the section sounds the
// same whether it is reached by playing on or by a jump.
void StartSection(Pattern& pattern, const Voices& voices, int tempo, int speed);
// A jump to `order` at the last row played of the pattern.
void LoopTo(Pattern& pattern, const Voices& voices, int lastRow, int order);
// A break to the next order after `lastRow`, for patterns shorter than 64 rows.
void BreakAfter(Pattern& pattern, const Voices& voices, int lastRow);

}  // namespace s3m
