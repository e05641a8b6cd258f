// A small synthesiser for sound effects: layers of tones and noise with
// pitch sweeps and linear attack and release, summed and mastered to a peak
// level. Effects are mastered to about -10 dB: the engine's mix gives a lone
// effect about three times its sample's amplitude, so louder samples clip
// whenever no music shares the mix.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavetools {

enum class Waveform { kSine, kSquare, kTriangle, kSaw, kNoise };

struct Layer {
  Waveform wave = Waveform::kSine;
  double from = 440;     // Hz at the layer's start
  double to = 440;       // Hz at its end, reached exponentially
  double start = 0;      // seconds
  double length = 0.1;   // seconds
  double attack = 0.002; // seconds of linear rise
  double release = 0.02; // seconds of linear fall before the end
  double level = 1;      // relative amplitude
};

struct Recipe {
  unsigned rate = 8000;
  double peakDb = -10;  // peak of the mastered sound, in dB of full scale
  std::vector<Layer> layers;
};

// The text form, one statement a line, '#' to the end of a line a comment:
//   rate 8000
//   peak -10
//   tone sine|square|triangle|saw FROM [TO] [start=S] [length=L] [attack=A] [release=R] [level=V]
//   noise [start=S] [length=L] [attack=A] [release=R] [level=V]
// On a mistake: nothing, and `error` says which line and why.
std::optional<Recipe> ParseRecipe(std::string_view text, std::string& error);

// The summed layers at the recipe's rate, not yet mastered. Deterministic.
std::vector<double> Render(const Recipe& recipe);

// Scaled so that the largest magnitude sits at the peak level.
std::vector<std::uint8_t> MasterUnsigned8(const std::vector<double>& signal, double peakDb);
std::vector<std::int16_t> MasterSigned16(const std::vector<double>& signal, double peakDb);

}  // namespace wavetools
