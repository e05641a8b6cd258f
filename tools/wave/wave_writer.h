// Writing RIFF wave files: a 44-byte header ("fmt " of 16 bytes, "data"
// right after it) and the data, with a pad byte when its size is odd.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace wavetools {

struct WaveFormat {
  std::uint16_t tag = 1;  // 1 PCM; other tags (0x20 Yamaha ADPCM) for checks against other readers
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bitsPerSample = 8;
};

std::vector<std::uint8_t> WriteWave(const WaveFormat& format, std::span<const std::uint8_t> data);

}  // namespace wavetools
