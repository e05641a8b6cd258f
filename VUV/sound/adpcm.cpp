// 4-bit ADPCM, the Yamaha scheme: each code moves the value by a multiple of
// the step and scales the step for the next code.
#include <algorithm>

#include "vuv/sound/sample.h"

namespace {

constexpr std::int32_t kStepScale[8] = {230, 230, 230, 230, 307, 409, 512, 614};

}  // namespace

std::uint8_t vuv::sound::DecodeAdpcm4Code(Adpcm4State& state, unsigned code) {
  std::int32_t step = state.step;
  std::int32_t d = step / 2;
  if (code & 1) d += step;
  if (code & 2) d += 2 * step;
  if (code & 4) d += 4 * step;
  d /= 4;
  state.value = code & 8 ? std::max(state.value - d, -32768) : std::min(state.value + d, 32767);
  state.step = std::clamp(step * kStepScale[code & 7] / 256, 127, 24576);
  return static_cast<std::uint8_t>((std::max(state.value, -32767) >> 8) + 128);
}

void ZQDecodeAdpcm4(const std::uint8_t* source, std::uint32_t byteCount, std::uint8_t* destination) {
  vuv::sound::Adpcm4State state;
  for (std::uint32_t i = 0; i < byteCount; ++i) {
    *destination++ = vuv::sound::DecodeAdpcm4Code(state, source[i] & 0x0F);
    *destination++ = vuv::sound::DecodeAdpcm4Code(state, source[i] >> 4);
  }
}
