// Instruments synthesised as unsigned 8-bit samples. Tonal ones hold a whole
// number of 64-sample cycles and are tuned so that C-4 plays middle C; drums
// are one-shot samples played at C-4.
#pragma once

#include <cstdint>

#include "s3m_writer.h"

namespace s3m {

// Rate at which a 64-sample cycle sounds as middle C (261.63 Hz).
constexpr std::uint16_t kTonalC2Spd = 16744;
constexpr std::uint16_t kDrumC2Spd = 16000;
constexpr int kCycle = 64;

// Relative strengths of harmonics 1, 2, 3, ... of a tonal voice.
struct Timbre {
  const float* harmonics;
  int count;
};

// Shape of a tonal sample: attack cycles at full level, a decay over
// `decayCycles` to `sustain`, then a loop of `loopCycles` at that level
// (no loop when loopCycles is 0: the sample ends after the decay).
struct Envelope {
  int attackCycles = 2;
  int decayCycles = 32;
  float sustain = 0.6f;
  int loopCycles = 4;
};

Instrument TonalInstrument(const char* name, Timbre timbre, Envelope envelope, float peak, std::uint8_t volume);
// A square wave of the given duty (0..1), softened to its first harmonics.
Instrument PulseInstrument(const char* name, float duty, Envelope envelope, float peak, std::uint8_t volume);

Instrument KickDrum(float peak);
Instrument SnareDrum(float peak);
Instrument HiHat(float peak, float seconds);

}  // namespace s3m
