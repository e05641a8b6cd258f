/*
 * Builds the whole file in memory, field by field in file order. Sizes are computed up front from
 * the data length, so nothing is patched afterwards.
 */
#include "wave_writer.h"

#include <algorithm>

namespace wavetools {
namespace {

void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

void PutU16LE(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first: 0x12345678 is written as 78 56 34 12.
void PutU32LE(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16LE(out, v & 0xFFFF);
  PutU16LE(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> WriteWave(const WaveFormat& format, std::span<const std::uint8_t> data) {
  const auto size = static_cast<std::uint32_t>(data.size());
  const std::uint32_t pad = size & 1;
  const std::uint32_t bitsPerFrame = std::uint32_t{format.channels} * format.bitsPerSample;
  std::vector<std::uint8_t> out;
  out.reserve(44 + size + pad);
  PutId(out, "RIFF");
  // Counts everything after these first 8 bytes: the other 36 header bytes, data and pad. Five
  // data bytes give 42.
  PutU32LE(out, 36 + size + pad);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  PutU32LE(out, 16);
  PutU16LE(out, format.tag);
  PutU16LE(out, format.channels);
  PutU32LE(out, format.rate);
  // Widened to 64 bits so the product cannot overflow, and divided last: 4-bit mono at 8000 Hz
  // gives 4000.
  PutU32LE(out, static_cast<std::uint32_t>(std::uint64_t{format.rate} * bitsPerFrame / 8));  // bytes per second
  // A 4-bit mono frame would divide to 0, so 1 is the minimum.
  PutU16LE(out, std::max<std::uint32_t>(1, bitsPerFrame / 8));                               // block align
  PutU16LE(out, format.bitsPerSample);
  PutId(out, "data");
  // The pad byte is left out of this size, though the RIFF size includes it.
  PutU32LE(out, size);
  out.insert(out.end(), data.begin(), data.end());
  if (pad) out.push_back(0);
  return out;
}

}  // namespace wavetools
