// Voice operations: sample, volume, pan, pitch and position of one voice.
#include <algorithm>
#include <functional>

#include "vuv/sound/mixer.h"

const std::array<std::uint16_t, 12> kZQPeriodTable = {1712, 1616, 1524, 1440, 1356, 1280,
                                                      1208, 1140, 1076, 1016, 960,  907};

namespace {

// Whether p is a place to play from in [start, end): for 16-bit samples at
// an even offset. Pointers into different samples are compared with
// std::less, whose order is total.
bool Playable(const std::uint8_t* p, const std::uint8_t* start, const std::uint8_t* end, bool wide) {
  if (std::less<>{}(p, start) || !std::less<>{}(p, end)) return false;
  return !wide || ((p - start) & 1) == 0;
}

std::size_t Length(const ZQMixerVoice& voice) {
  return voice.start && voice.end ? static_cast<std::size_t>(voice.end - voice.start) : 0;
}

}  // namespace

void ZQVoiceSetOutputRate(ZQMixerVoice& voice, std::uint16_t rate) { voice.outputRate = rate; }

void ZQVoiceSetSample(ZQMixerVoice& voice, const std::uint8_t* start, const std::uint8_t* end,
                      const std::uint8_t* loopStart, std::uint32_t rateFactor, std::int8_t format) {
  if (!start || !end || std::less<>{}(end, start)) end = start;
  bool wide = format == vuv::sound::kFormatSigned16;
  if (wide && ((end - start) & 1)) --end;
  if (loopStart && !Playable(loopStart, start, end, wide)) loopStart = nullptr;
  voice.start = start;
  voice.end = end;
  voice.loopStart = loopStart;
  voice.rateFactor = rateFactor;
  voice.format = format;
  if (voice.position && !Playable(voice.position, start, end, wide)) voice.position = nullptr;
}

void ZQVoiceSetVolume(ZQMixerVoice& voice, std::int16_t volume) { voice.volume = volume; }

void ZQVoiceSetPan(ZQMixerVoice& voice, int pan) { voice.pan = static_cast<std::int16_t>(std::clamp(pan, 0, 15)); }

// step = ((14143864 / t) << 10) / (output rate >> 5) with t = (rate factor *
// (P >> 1)) >> 12. Worked in 64 bits: in 32 the shift overflows for tiny t
// (high notes of fast samples) and the product for tiny rate factors; the
// results agree wherever 32 bits do not overflow.
void ZQVoiceSetPeriod(ZQMixerVoice& voice, std::int32_t period) {
  std::int64_t p = period >> 1;
  std::int64_t t = (static_cast<std::int64_t>(voice.rateFactor) * p) >> 12;
  std::int64_t rate = voice.outputRate >> 5;
  if (t <= 0 || rate == 0) return;  // no pitch to play at
  std::int64_t step = ((14143864 / t) << 10) / rate;
  voice.period = static_cast<std::uint32_t>(p);
  voice.step = static_cast<std::uint32_t>(std::min<std::int64_t>(step, vuv::sound::kMaxStep));
}

void ZQVoiceSetPeriodAndRestart(ZQMixerVoice& voice, std::int32_t period) {
  // The mix reads a value at the position before it tests the end, so a
  // sample shorter than one value must not start.
  std::size_t minimum = voice.format == vuv::sound::kFormatSigned16 ? 2 : 1;
  if (voice.rateFactor == 0 || Length(voice) < minimum) {
    voice.position = nullptr;
    return;
  }
  ZQVoiceSetPeriod(voice, period);
  voice.position = voice.start;
}

void ZQVoiceSetNote(ZQMixerVoice& voice, int octave, int note) {
  if (note < 0 || note > 11 || octave < 0 || octave > 31) return;
  const std::uint16_t* table = voice.periodTable ? voice.periodTable : kZQPeriodTable.data();
  ZQVoiceSetPeriodAndRestart(voice, ((table[note] * 16) >> octave) * 2);
}

void ZQVoiceSetOffset(ZQMixerVoice& voice, std::uint32_t offset) {
  if (!voice.start) return;
  if (voice.format == vuv::sound::kFormatSigned16) offset &= ~1u;
  voice.position = offset < Length(voice) ? voice.start + offset : voice.loopStart;
}

void ZQVoiceStop(ZQMixerVoice& voice) { voice.position = nullptr; }
