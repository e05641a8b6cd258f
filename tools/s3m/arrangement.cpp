/*
 * Builds one pattern at a time from a style, a chord string and a melody string, and supplies the
 * instruments those parts refer to by number. Arrange writes the parts; StartSection, LoopTo and
 * BreakAfter are then applied to the arranged pattern, each taking free effect cells instead of
 * replacing an effect already there. Bad input, such as too many bars or no room for an effect,
 * surfaces as std::invalid_argument.
 */
#include "arrangement.h"

#include <map>
#include <stdexcept>

#include "synth.h"

namespace s3m {
namespace {

const std::map<char, int> kDrumKit = {{'k', kKick}, {'s', kSnare}, {'h', kHat}, {'o', kOpenHat}};

std::string EveryBar(const char* bar, std::size_t bars) {
  std::string all;
  for (std::size_t i = 0; i < bars; ++i) all += bar;
  return all;
}

// An effect goes on the first of these channels whose cell at `row` is free.
void SectionEffect(Pattern& pattern, const Voices& voices, int row, std::uint8_t effect, std::uint8_t parameter) {
  // A cell holds one effect, so two on the same row need two channels: with the drum and hat cells
  // both free, StartSection puts the tempo on the drums and the speed on the hats. A part set to
  // -1 is skipped.
  for (int channel : {voices.drums, voices.hats, voices.bass, voices.lead}) {
    if (channel < 0 || pattern.at(row, channel).effect != kNoEffect) continue;
    pattern.at(row, channel).effect = effect;
    pattern.at(row, channel).parameter = parameter;
    return;
  }
  throw std::invalid_argument("no free channel for a section effect");
}

}  // namespace

// The order of the pushes is the numbering in Kit, which counts from 1: the lead at index 0 is
// kLead = 1 and the kick at index 4 is kKick = 5. Inserting an instrument in the middle shifts the
// later ones.
std::vector<Instrument> MakeInstruments(const Palette& palette) {
  // The length of each table is repeated by hand where it is passed below, so both must change
  // together.
  static constexpr float kSaw[] = {1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.12f};
  static constexpr float kSoft[] = {1.0f, 0.35f, 0.18f, 0.1f};
  static constexpr float kHollow[] = {1.0f, 0.0f, 0.45f, 0.0f, 0.25f, 0.0f, 0.12f};
  std::vector<Instrument> kit;
  kit.push_back(PulseInstrument("lead", palette.leadDuty, {2, 40, 0.55f, 4}, 0.85f, 44));
  kit.push_back(TonalInstrument("bass", {kSaw, 7}, {1, 48, 0.3f, 4}, 0.95f, 50));
  kit.push_back(TonalInstrument("pad", {kSoft, 4}, {4, 24, 0.8f, 8}, 0.7f, 20));
  kit.push_back(TonalInstrument("bell", {kHollow, 7}, {1, static_cast<int>(160 * palette.bellDecay), 0.0f, 0},
                                0.8f, 40));
  kit.push_back(KickDrum(0.95f));
  kit.push_back(SnareDrum(0.8f));
  kit.push_back(HiHat(0.5f, 0.05f));
  kit.push_back(HiHat(0.45f, 0.25f));
  return kit;
}

Pattern Arrange(const Style& style, const Voices& voices, const std::string& chords, const std::string& melody) {
  Pattern pattern;
  Score score(pattern, style.rowsPerBar);
  std::vector<Chord> bars = ParseChords(chords);
  // With 16 rows per bar, four bars fill a pattern of 64 rows.
  if (static_cast<int>(bars.size()) * style.rowsPerBar > kRows) throw std::invalid_argument("too many bars");
  if (!melody.empty()) {
    score.Melody(voices.lead, style.melodyInstrument, style.melodyStep, melody);
    // The echo belongs to the melody: without one, its channel gets nothing.
    if (voices.echo >= 0) score.Echo(voices.lead, voices.echo, style.echoDelay, style.echoVolume);
  }
  if (voices.bass >= 0 && style.bass) score.Figure(voices.bass, kBass, style.melodyStep, style.bass, bars, style.bassOctave);
  if (voices.arp >= 0 && style.arp) {
    score.Figure(voices.arp, kBell, style.melodyStep, style.arp, bars, style.arpOctave, style.arpVolume);
  }
  if (!voices.pad.empty() && style.padVolume > 0) score.Pad(voices.pad, kPadVoice, bars, style.padCentre, style.padVolume);
  if (voices.drums >= 0 && style.drums) {
    // The style holds a single bar, repeated here once per chord, so its length should equal
    // rowsPerBar.
    score.Drums(voices.drums, 1, EveryBar(style.drums, bars.size()), kDrumKit, style.drumVolume, style.accent);
  }
  if (voices.hats >= 0 && style.hats) {
    // Hats play at two thirds of the drum levels. Multiplying before the integer division keeps
    // precision: 48 gives 32 and an accent of 60 gives 40.
    score.Drums(voices.hats, 1, EveryBar(style.hats, bars.size()), kDrumKit, style.drumVolume * 2 / 3,
                style.accent * 2 / 3);
  }
  return pattern;
}

void StartSection(Pattern& pattern, const Voices& voices, int tempo, int speed) {
  // Both values are narrowed to a byte, so they must lie within 0..255.
  SectionEffect(pattern, voices, 0, kSetTempo, static_cast<std::uint8_t>(tempo));
  SectionEffect(pattern, voices, 0, kSetSpeed, static_cast<std::uint8_t>(speed));
}

void LoopTo(Pattern& pattern, const Voices& voices, int lastRow, int order) {
  SectionEffect(pattern, voices, lastRow, kJumpToOrder, static_cast<std::uint8_t>(order));
}

void BreakAfter(Pattern& pattern, const Voices& voices, int lastRow) {
  SectionEffect(pattern, voices, lastRow, kPatternBreak, 0);
}

}  // namespace s3m
