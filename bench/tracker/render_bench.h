// The piece both players render: three minutes on 16 channels, at 22050 Hz
// mono with nearest-sample resampling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int kRate = 22050;

const std::vector<std::uint8_t>& BenchmarkModule();
// Samples in one pass through the piece (tempo 125 and speed 6 throughout).
std::size_t BenchmarkSamples();

}  // namespace bench
