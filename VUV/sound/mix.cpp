// The mix itself: voices added into the accumulator chunk by chunk, then
// scaled, shifted and clamped into 16-bit output.
#include <algorithm>
#include <functional>

#include "vuv/sound/mixer.h"

namespace {

using vuv::sound::kFormatSigned16;
using vuv::sound::kFormatSigned8;
using vuv::sound::kFormatUnsigned8;

// A voice's contribution before panning: the sample value times the volume;
// a 16-bit value is brought down to the 8-bit range, truncating toward zero.
template <std::int8_t Format>
std::int32_t Contribution(const std::uint8_t* at, std::int32_t volume) {
  if constexpr (Format == kFormatUnsigned8) {
    return (at[0] - 128) * volume;
  } else if constexpr (Format == kFormatSigned8) {
    return static_cast<std::int8_t>(at[0]) * volume;
  } else {
    std::int32_t value = static_cast<std::int16_t>(at[0] | (at[1] << 8));
    return (value * volume) / 256;
  }
}

// The pan split: the first value gets pan/16 of the contribution, the
// second (15 - pan)/16, each truncated toward zero.
template <std::int8_t Format>
void BuildPanTable(vuv::sound::PanTable& table, std::int16_t volume, std::int16_t pan) {
  table.volume = volume;
  table.pan = pan;
  table.format = Format;
  for (int byte = 0; byte < 256; ++byte) {
    const auto value = static_cast<std::uint8_t>(byte);
    std::int32_t v = Contribution<Format>(&value, volume);
    table.values[2 * byte] = (v * pan) / 16;
    table.values[2 * byte + 1] = (v * (15 - pan)) / 16;
  }
}

// A mono 8-bit voice's table: the first values of a pan table built with
// pan 16 are (v x 16) / 16, the whole contributions.
constexpr std::int16_t kMonoPan = 16;

// Adds m samples (or frames) of one voice into the accumulator. 8-bit
// voices take their contributions from their pan table.
//
// The position and fraction advance as one 48.16 counter from the position,
// which equals advancing the position by (fraction + step) >> 16 and keeping
// the low 16 bits, since fraction + step never wraps. The samples before the
// end is reached are counted up front, so the inner loop has no end test;
// the sample that reaches it goes through the end handling: on to the loop
// start, or the voice goes idle and adds nothing more.
template <std::int8_t Format, bool Stereo>
void MixVoice(ZQMixerVoice& voice, std::int32_t* accumulator, int m, const std::int32_t* panTable) {
  constexpr std::size_t kWidth = Format == kFormatSigned16 ? 2 : 1;
  const std::int32_t volume = voice.volume;
  const std::int32_t pan = std::clamp<std::int32_t>(voice.pan, 0, 15);
  const std::int32_t other = 15 - pan;
  const std::uint64_t step = voice.step;
  const std::uint8_t* base = voice.position;
  std::uint64_t counter = voice.fraction & 0xFFFF;

  auto add = [&](int i) {
    const std::uint8_t* at = base + (counter >> 16) * kWidth;
    if constexpr (Format != kFormatSigned16) {
      const std::int32_t* both = panTable + 2 * std::size_t{at[0]};
      if constexpr (Stereo) {
        accumulator[2 * i] += both[0];
        accumulator[2 * i + 1] += both[1];
      } else {
        accumulator[i] += both[0];
      }
    } else if constexpr (Stereo) {
      std::int32_t v = Contribution<Format>(at, volume);
      accumulator[2 * i] += (v * pan) / 16;
      accumulator[2 * i + 1] += (v * other) / 16;
    } else {
      accumulator[i] += Contribution<Format>(at, volume);
    }
    counter += step;
  };

  int i = 0;
  while (i < m) {
    if (!std::less<>{}(base, voice.end)) {  // a voice written past its end: nothing safe to read
      voice.position = nullptr;
      return;
    }
    // Counter values below the limit keep the position before the end; the
    // samples added before it is reached:
    std::uint64_t left = (static_cast<std::size_t>(voice.end - base) + kWidth - 1) / kWidth;
    std::uint64_t limit = left << 16;
    // Most chunks end before the sample does, and need no division to say so.
    const auto wanted = static_cast<std::uint64_t>(m - i);
    std::uint64_t before = counter + wanted * step < limit ? wanted : (limit - 1 - counter) / step;
    int run = static_cast<int>(std::min<std::uint64_t>(before, wanted));
    const int stop = i + run;
    for (; i + 4 <= stop; i += 4) add(i), add(i + 1), add(i + 2), add(i + 3);
    for (; i < stop; ++i) add(i);
    if (i == m) break;
    add(i++);
    if (!voice.loopStart) {
      voice.position = nullptr;
      voice.fraction = counter & 0xFFFF;
      return;
    }
    base = voice.loopStart;
    counter &= 0xFFFF;
  }
  voice.position = base + (counter >> 16) * kWidth;
  voice.fraction = counter & 0xFFFF;
}

// The voice's pan table, brought up to date.
template <bool Stereo, std::int8_t Format>
const std::int32_t* PanTableFor(ZQMixer& mixer, int n) {
  const ZQMixerVoice& voice = mixer.voices[n];
  const auto pan = Stereo ? static_cast<std::int16_t>(std::clamp<int>(voice.pan, 0, 15)) : kMonoPan;
  vuv::sound::PanTable& table = mixer.panTables[n];
  if (table.volume != voice.volume || table.pan != pan || table.format != Format) {
    BuildPanTable<Format>(table, voice.volume, pan);
  }
  return table.values.data();
}

template <bool Stereo>
void MixChunk(ZQMixer& mixer, int count, int m, bool wide) {
  std::int32_t* accumulator = mixer.accumulator.get();
  std::fill_n(accumulator, Stereo ? 2 * m : m, 0);
  for (int n = 0; n < count; ++n) {
    ZQMixerVoice& voice = mixer.voices[n];
    if (!voice.position) continue;
    switch (voice.format) {
      case kFormatUnsigned8:
        MixVoice<kFormatUnsigned8, Stereo>(voice, accumulator, m, PanTableFor<Stereo, kFormatUnsigned8>(mixer, n));
        break;
      case kFormatSigned8:
        MixVoice<kFormatSigned8, Stereo>(voice, accumulator, m, PanTableFor<Stereo, kFormatSigned8>(mixer, n));
        break;
      case kFormatSigned16:
        // Silent in mono, and it does not advance.
        if (Stereo && wide) MixVoice<kFormatSigned16, Stereo>(voice, accumulator, m, nullptr);
        break;
      default:
        break;
    }
  }
}

// (accumulator * scale) >> shift, clamped. The product wraps in 32 bits as
// it did on the device; only voice volumes far above any the engine sets
// reach that.
void Scale(const std::int32_t* accumulator, int values, std::int32_t scale, int shift, std::int16_t* output) {
  for (int i = 0; i < values; ++i) {
    auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(accumulator[i]) *
                                             static_cast<std::uint32_t>(scale));
    output[i] = static_cast<std::int16_t>(std::clamp(product >> shift, -32767, 32767));
  }
}

}  // namespace

void ZQMixerMix(ZQMixer& mixer, std::int16_t* output, int n) {
  if (n <= 0) return;
  const bool stereo = mixer.stereo;
  const int values = stereo ? 2 : 1;
  const int count = std::clamp<int>(mixer.voiceCount, 0, vuv::sound::kMixerVoices);
  if (count == 0 || !mixer.accumulator || !mixer.panTables) {
    std::fill_n(output, n * values, 0);
    return;
  }
  const bool zoobarge = stereo && mixer.stereoMix == vuv::sound::StereoMix::kZoobarge;
  const std::int32_t scale = (zoobarge ? 1024 : 768) / count;
  const int chunkValues = std::clamp<int>(mixer.chunkLength, 2, 256);
  const int chunk = chunkValues / values;
  while (n > 0) {
    int m = std::min(n, chunk);
    if (stereo) {
      MixChunk<true>(mixer, count, m, !zoobarge);
      Scale(mixer.accumulator.get(), 2 * m, scale, 5, output);
    } else {
      MixChunk<false>(mixer, count, m, false);
      Scale(mixer.accumulator.get(), m, scale, 6, output);
    }
    output += m * values;
    n -= m;
  }
}
