// Encoding 16-bit samples as kPCM: 4-bit Yamaha ADPCM codes, two per byte,
// the low nibble first. Each code is the one whose decoded value comes
// nearest the input, found by running the engine's own decoder step, so
// the encoder's picture of the signal is exactly what the engine will play.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace wavetools {

// An odd count is padded by repeating the last sample.
std::vector<std::uint8_t> EncodeAdpcm4(std::span<const std::int16_t> samples);

}  // namespace wavetools
