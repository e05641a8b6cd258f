// Sample synthesis in floating point, quantised once to unsigned 8 bits.
// Everything is deterministic: the noise comes from a fixed-seed generator.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace s3m {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Silence is 128, and the swing is even on both sides: -1 gives 1 and +1 gives 255. Anything
// louder is clipped.
std::uint8_t ToUnsigned8(double v) {
  long q = std::lround(128.0 + 127.0 * std::clamp(v, -1.0, 1.0));
  return static_cast<std::uint8_t>(std::clamp(q, 0L, 255L));
}

// One period of the sum of sines, scaled to a peak of 1. Harmonic h + 1 completes a whole number
// of turns in kCycle samples, so repeats join without a step. An all-zero timbre is left silent
// rather than divided by zero.
std::vector<double> Cycle(Timbre timbre) {
  std::vector<double> cycle(kCycle, 0.0);
  for (int h = 0; h < timbre.count; ++h) {
    for (int i = 0; i < kCycle; ++i) cycle[i] += timbre.harmonics[h] * std::sin(2 * kPi * (h + 1) * i / kCycle);
  }
  double peak = 0;
  for (double v : cycle) peak = std::max(peak, std::abs(v));
  if (peak > 0) {
    for (double& v : cycle) v /= peak;
  }
  return cycle;
}

// Level at sample i of the envelope: a short ramp in, a hold, then an
// exponential fall towards the sustain level that ends exactly on it.
double Level(const Envelope& e, int i) {
  constexpr int kRamp = 8;
  int attack = e.attackCycles * kCycle;
  int decay = e.decayCycles * kCycle;
  // The ramp applies even without attack cycles, so the sample does not start with a click.
  if (i < kRamp) return static_cast<double>(i) / kRamp;
  if (i < attack) return 1.0;
  // With no decay cycles this range is empty, which also avoids dividing by zero.
  if (i < attack + decay) {
    double x = static_cast<double>(i - attack) / decay;
    // Shifted and scaled to run from exactly 1 at x = 0 to exactly 0 at x = 1.
    double fall = (std::exp(-4.0 * x) - std::exp(-4.0)) / (1.0 - std::exp(-4.0));
    return e.sustain + (1.0 - e.sustain) * fall;
  }
  return e.sustain;
}

// A xorshift generator giving values strictly between -1 and 1. The state must not be zero, or it
// would stay zero. Each drum creates its own, so its noise does not depend on which others were
// built before.
class Noise {
 public:
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x9E3779B9u;
};

Instrument Drum(const char* name, std::vector<double> wave, float peak) {
  Instrument in;
  in.name = name;
  in.c2spd = kDrumC2Spd;
  for (double v : wave) in.data.push_back(ToUnsigned8(peak * v));
  return in;
}

}  // namespace

// Lays attack, decay and loop cycles end to end. With 2, 10 and 4 of them, the sample has 16
// cycles and loops from cycle 12. The loop part sits at the sustain level and spans whole cycles,
// so its seam is smooth.
Instrument TonalInstrument(const char* name, Timbre timbre, Envelope envelope, float peak, std::uint8_t volume) {
  std::vector<double> cycle = Cycle(timbre);
  int cycles = envelope.attackCycles + envelope.decayCycles + envelope.loopCycles;
  Instrument in;
  in.name = name;
  in.volume = volume;
  in.c2spd = kTonalC2Spd;
  for (int i = 0; i < cycles * kCycle; ++i) in.data.push_back(ToUnsigned8(peak * Level(envelope, i) * cycle[i % kCycle]));
  if (envelope.loopCycles > 0) {
    in.loop = true;
    in.loopBegin = static_cast<std::uint32_t>((cycles - envelope.loopCycles) * kCycle);
  }
  return in;
}

Instrument PulseInstrument(const char* name, float duty, Envelope envelope, float peak, std::uint8_t volume) {
  float harmonics[12];
  for (int n = 1; n <= 12; ++n) {
    // The Fourier series of a pulse wave: a duty of 0.5 cancels the even harmonics, leaving a
    // square wave.
    harmonics[n - 1] = static_cast<float>(std::sin(n * kPi * duty) / n);
  }
  return TonalInstrument(name, Timbre{harmonics, 12}, envelope, peak, volume);
}

Instrument KickDrum(float peak) {
  constexpr double kRate = kDrumC2Spd;
  std::vector<double> wave;
  double phase = 0;
  for (int i = 0; i < static_cast<int>(0.3 * kRate); ++i) {
    double t = i / kRate;
    // The pitch falls from 175 Hz towards 45 Hz, so the phase is summed step by step; multiplying
    // the current frequency by t would bend the pitch wrongly.
    phase += 2 * kPi * (45.0 + 130.0 * std::exp(-t / 0.03)) / kRate;
    wave.push_back(std::sin(phase) * std::exp(-t / 0.11));
  }
  return Drum("kick", std::move(wave), peak);
}

Instrument SnareDrum(float peak) {
  constexpr double kRate = kDrumC2Spd;
  Noise noise;
  std::vector<double> wave;
  for (int i = 0; i < static_cast<int>(0.22 * kRate); ++i) {
    double t = i / kRate;
    double body = std::sin(2 * kPi * 185.0 * t) * std::exp(-t / 0.03);
    // Body and noise together can exceed 1; ToUnsigned8 clips what remains above it after `peak`.
    wave.push_back(0.55 * body + 0.6 * noise.Next() * std::exp(-t / 0.055));
  }
  return Drum("snare", std::move(wave), peak);
}

Instrument HiHat(float peak, float seconds) {
  constexpr double kRate = kDrumC2Spd;
  Noise noise;
  std::vector<double> wave;
  double last = 0;
  for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
    double t = i / kRate;
    double n = noise.Next();
    // Halving brings the difference back within -1 to 1. The fall is tied to the length, so the
    // end is at e^-4, about 2 percent.
    wave.push_back(0.5 * (n - last) * std::exp(-t / (seconds / 4.0)));  // high-passed: the difference of two draws
    last = n;
  }
  return Drum(seconds < 0.1f ? "closed hat" : "open hat", std::move(wave), peak);
}

}  // namespace s3m
