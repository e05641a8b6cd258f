// The software mixer: up to 32 voices added into 16-bit PCM at the output rate,
// mono or stereo, in fixed point. Effects play on the first voices, music on
// the rest; the music player hooks a tick callback into the mix so that its
// rows fall on exact sample positions.
//
// The mixer has no lock of its own: whoever mixes and whoever changes voices
// share the sound output's lock.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace vuv::sound {

// Sample formats of a voice.
constexpr std::int8_t kFormatUnsigned8 = 0;
constexpr std::int8_t kFormatSigned8 = 1;
constexpr std::int8_t kFormatCompressed = 2;  // never given to a voice
constexpr std::int8_t kFormatSigned16 = 3;    // little-endian

constexpr int kMixerVoices = 32;

// The largest step: fraction + step then never wraps in 32 bits.
constexpr std::uint32_t kMaxStep = 0xFFFF0000u;

// 8363 * 4096: divided by a sample's rate it gives an effect's rate factor.
constexpr std::uint32_t kRateFactorBase = 34254848;

// How a program's stereo output is mixed. Zoobarge mixes its own: a
// louder scale (1024 / N in place of 768 / N) and only the 8-bit formats,
// 16-bit voices being skipped. Its mono mix is the common one.
enum class StereoMix : std::uint8_t { kNewest, kZoobarge };

// The program's choice, taken by every mixer set up afterwards.
void SetProgramStereoMix(StereoMix mix);

// An 8-bit voice's two stereo contributions for every byte value, kept by
// the mixer and rebuilt when the voice's volume, pan or format changes, so
// that the pan's divisions cost nothing per sample.
struct PanTable {
  std::int16_t volume = 0;
  std::int16_t pan = -1;  // none built yet
  std::int8_t format = 0;
  std::array<std::int32_t, 512> values{};  // first, second value for each byte
};

}  // namespace vuv::sound

// One voice. Invariants kept by the voice operations below (and required of
// anyone who writes the fields directly): a playing position lies in
// [start, end); a loop start, when there is one, too; pan is 0..15; the
// fraction is below 65536 and the step at most kMaxStep; for 16-bit voices
// every offset from start is even.
struct ZQMixerVoice {
  std::uint32_t rateFactor = 0;  // 0: no sample
  std::uint32_t period = 0;      // last period applied, after halving
  std::uint32_t step = 0;        // 16.16 source advance per output sample
  std::int16_t volume = 0;       // effects: master volume (256 normal); music 0..64 scaled
  std::int16_t pan = 0;          // 0..15; 15 puts 15/16 into the first value of a frame
  std::uint32_t fraction = 0;    // fractional source position, low 16 bits
  const std::uint8_t* start = nullptr;
  const std::uint8_t* position = nullptr;   // next byte to play; none: idle
  const std::uint8_t* loopStart = nullptr;  // none: the sample ends
  const std::uint8_t* end = nullptr;        // one past the last byte played
  std::uint16_t outputRate = 0;
  std::int8_t format = vuv::sound::kFormatUnsigned8;
  const std::uint16_t* periodTable = nullptr;  // 12 periods of one octave, C to B
};

struct ZQMixer;

// Called inside the mix with the samples mixed since its last call; answers
// the samples until it is to be called again (at least 1).
using ZQMixerTickCallback = std::int32_t (*)(ZQMixer& mixer, void* context, std::int32_t elapsed);

struct ZQMixer {
  std::array<ZQMixerVoice, vuv::sound::kMixerVoices> voices{};
  std::int16_t voiceCount = 0;  // N: voices 0..N-1 are mixed
  std::uint16_t outputRate = 0;
  bool stereo = false;
  ZQMixerTickCallback tickCallback = nullptr;
  void* tickContext = nullptr;
  std::int32_t samplesUntilTick = 0;
  std::int32_t samplesSinceTick = 0;
  std::unique_ptr<std::int32_t[]> accumulator;  // 256 values, allocated once
  std::int16_t chunkLength = 256;               // mono samples; stereo frames are half
  vuv::sound::StereoMix stereoMix = vuv::sound::StereoMix::kNewest;
  std::unique_ptr<vuv::sound::PanTable[]> panTables;  // one per voice, allocated with the accumulator
};

// The S3M period table of one octave, C to B.
extern const std::array<std::uint16_t, 12> kZQPeriodTable;

// N := 0, chunk 256, the accumulator and pan tables allocated, the program's
// stereo mix.
void ZQMixerInit(ZQMixer& mixer);
void ZQMixerFree(ZQMixer& mixer);
// The rate goes to the mixer and all 32 voices; every voice gets the period table.
void ZQMixerSetOutputRate(ZQMixer& mixer, std::uint16_t rate);
// Sets N (capped at the 32 voices there are) and clears all 32 voices, each
// keeping the output rate and the period table.
void ZQMixerReset(ZQMixer& mixer, int voiceCount);
void ZQMixerStopAll(ZQMixer& mixer);
// Sets the callback (none disables it) and zeroes both sample counters.
void ZQMixerSetTickCallback(ZQMixer& mixer, ZQMixerTickCallback callback, void* context);
// Mixes n samples (mono) or n frames of two values (stereo) into output.
void ZQMixerMix(ZQMixer& mixer, std::int16_t* output, int n);
// As ZQMixerMix, cutting the work at the tick callback's points.
void ZQMixerRender(ZQMixer& mixer, std::int16_t* output, int n);

void ZQVoiceSetOutputRate(ZQMixerVoice& voice, std::uint16_t rate);
// Sets the sample without starting the voice. A loop start outside the
// sample means no loop; a 16-bit sample drops a last odd byte, and an odd
// loop offset means no loop. A playing voice whose position falls outside
// the new sample becomes idle.
void ZQVoiceSetSample(ZQMixerVoice& voice, const std::uint8_t* start, const std::uint8_t* end,
                      const std::uint8_t* loopStart, std::uint32_t rateFactor, std::int8_t format);
void ZQVoiceSetVolume(ZQMixerVoice& voice, std::int16_t volume);
void ZQVoiceSetPan(ZQMixerVoice& voice, int pan);  // clamped to 0..15
// The step for period P, without restarting; nothing changes when the
// period gives no usable step.
void ZQVoiceSetPeriod(ZQMixerVoice& voice, std::int32_t period);
// The step, and the position back to the start (the fraction is kept). A
// voice without a sample, or with an empty one, becomes idle.
void ZQVoiceSetPeriodAndRestart(ZQMixerVoice& voice, std::int32_t period);
// Restart at the period of note 0..11 in the octave; other notes do nothing.
void ZQVoiceSetNote(ZQMixerVoice& voice, int octave, int note);
// Position := start + offset. An offset at or past the end continues at
// the loop start, or stops the voice; a voice without a sample is left alone.
void ZQVoiceSetOffset(ZQMixerVoice& voice, std::uint32_t offset);
void ZQVoiceStop(ZQMixerVoice& voice);
