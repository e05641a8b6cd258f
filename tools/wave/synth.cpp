/*
 * Turns a recipe into samples in two stages. Render adds every layer into one buffer of doubles
 * with no limit on amplitude; the mastering functions then measure the peak of the whole sum and
 * scale it to integers, so layer levels matter only relative to each other.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wavetools {
namespace {

// Expects a phase in [0, 1). The triangle runs from -1 at 0 up to 1 at 0.5 and back; `noise`
// advances only for kNoise.
double Oscillator(Waveform wave, double phase, std::uint32_t& noise) {
  switch (wave) {
    case Waveform::kSine:
      return std::sin(2 * std::numbers::pi * phase);
    case Waveform::kSquare:
      return phase < 0.5 ? 1.0 : -1.0;
    case Waveform::kTriangle:
      return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Waveform::kSaw:
      return 2 * phase - 1;
    case Waveform::kNoise:
      noise = noise * 1664525u + 1013904223u;  // fixed seed: the same sound on every build
      // The top 24 bits, divided by 2^23 and less 1, give a value in [-1, 1).
      return static_cast<double>(noise >> 8) / (1u << 23) - 1;
  }
  return 0;
}

// The lower of the two ramps wins, so overlapping attack and release still meet cleanly. With
// length 0.1 and release 0.02, t = 0.09 gives 0.5. A zero time skips its ramp and the division.
double Envelope(const Layer& layer, double t) {
  double rise = layer.attack > 0 ? t / layer.attack : 1;
  double fall = layer.release > 0 ? (layer.length - t) / layer.release : 1;
  return std::clamp(std::min(rise, fall), 0.0, 1.0);
}

void AddLayer(const Layer& layer, unsigned rate, std::vector<double>& out) {
  const auto first = static_cast<std::size_t>(std::lround(layer.start * rate));
  const auto count = static_cast<std::size_t>(std::lround(layer.length * rate));
  // Only ever grows the buffer, so earlier layers survive and gaps stay silent.
  if (out.size() < first + count) out.resize(first + count, 0.0);
  std::uint32_t noise = 0x2545F491u;
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    // Equal times give equal ratios: a sweep from 400 to 1600 Hz passes 800 halfway.
    double frequency = layer.from * std::pow(layer.to / layer.from, t / layer.length);
    out[first + i] += layer.level * Envelope(layer, t) * Oscillator(layer.wave, phase, noise);
    // Phase is accumulated step by step so the wave stays continuous while the frequency changes.
    phase += frequency / rate;
    phase -= std::floor(phase);
  }
}

double Gain(const std::vector<double>& signal, double peakDb, double fullScale) {
  double peak = 0;
  for (double v : signal) peak = std::max(peak, std::abs(v));
  // Silence gets gain 0 instead of a division by zero. At -20 dB and full scale 127, the largest
  // sample becomes 12.7 before rounding.
  return peak > 0 ? std::pow(10.0, peakDb / 20) * fullScale / peak : 0;
}

}  // namespace

std::vector<double> Render(const Recipe& recipe) {
  std::vector<double> out;
  for (const Layer& layer : recipe.layers) AddLayer(layer, recipe.rate, out);
  return out;
}

std::vector<std::uint8_t> MasterUnsigned8(const std::vector<double>& signal, double peakDb) {
  const double gain = Gain(signal, peakDb, 127);
  std::vector<std::uint8_t> out;
  out.reserve(signal.size());
  // Silence lands on 128 and the output spans 1 to 255, symmetric about it.
  for (double v : signal) out.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(v * gain), -127L, 127L) + 128));
  return out;
}

std::vector<std::int16_t> MasterSigned16(const std::vector<double>& signal, double peakDb) {
  const double gain = Gain(signal, peakDb, 32767);
  std::vector<std::int16_t> out;
  out.reserve(signal.size());
  for (double v : signal) out.push_back(static_cast<std::int16_t>(std::clamp(std::lround(v * gain), -32767L, 32767L)));
  return out;
}

}  // namespace wavetools
