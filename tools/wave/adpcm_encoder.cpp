/*
 * Encodes by greedy search: for each sample all sixteen codes are tried on a copy of the decoder
 * state, and the closest result's state carries into the next sample. The codes therefore depend
 * on order and cannot be computed independently.
 */
#include "adpcm_encoder.h"

#include <cstdlib>

#include "vuv/sound/sample.h"

namespace wavetools {
namespace {

unsigned NearestCode(vuv::sound::Adpcm4State& state, std::int32_t target) {
  unsigned best = 0;
  vuv::sound::Adpcm4State bestState;
  // Negative means no candidate yet, so code 0 is taken first; later ties keep the lower code.
  std::int64_t bestError = -1;
  for (unsigned code = 0; code < 16; ++code) {
    vuv::sound::Adpcm4State trial = state;
    vuv::sound::DecodeAdpcm4Code(trial, code);
    std::int64_t error = std::llabs(std::int64_t{trial.value} - target);
    if (bestError < 0 || error < bestError) {
      best = code;
      bestState = trial;
      bestError = error;
    }
  }
  state = bestState;
  return best;
}

}  // namespace

std::vector<std::uint8_t> EncodeAdpcm4(std::span<const std::int16_t> samples) {
  std::vector<std::uint8_t> out;
  out.reserve((samples.size() + 1) / 2);
  vuv::sound::Adpcm4State state;
  for (std::size_t i = 0; i < samples.size(); i += 2) {
    // With three samples, the second byte encodes the third sample twice.
    std::int16_t second = i + 1 < samples.size() ? samples[i + 1] : samples[i];
    unsigned low = NearestCode(state, samples[i]);
    unsigned high = NearestCode(state, second);
    out.push_back(static_cast<std::uint8_t>(low | (high << 4)));
  }
  return out;
}

}  // namespace wavetools
