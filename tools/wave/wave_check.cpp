/*
 * Reads the header at fixed offsets and returns the first reason for refusal. The signature and
 * size are tested before any field is read, and the format tag before channels and bits, so a
 * compressed file is reported as compressed whatever its other fields hold.
 */
#include "wave_check.h"

#include <cstring>

namespace wavetools {
namespace {

// The format chunk's fields (little-endian) when it comes first, as the
// engine expects it.
constexpr std::size_t kFormatSize = 20;  // offset of the fields
constexpr std::size_t kPlainFormat = 16;
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Builds a little-endian value from its highest byte down: 40 1F becomes 0x1F40, or 8000. There is
// no bounds check, so callers must ensure `b` reaches at + bytes.
std::uint32_t Read(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

}  // namespace

std::string WaveRefusal(std::span<const std::uint8_t> b) {
  // The size test comes first because the comparisons and all later reads rely on these 36 bytes;
  // the last field, bits, ends exactly there.
  if (b.size() < kFormatSize + kPlainFormat || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0 || std::memcmp(b.data() + 12, "fmt ", 4) != 0) {
    return "not a RIFF WAVE file with its format chunk first";
  }
  if (Read(b, 16, 4) < kPlainFormat) return "a format chunk shorter than 16 bytes";
  const std::uint32_t tag = Read(b, kFormatSize, 2), channels = Read(b, kFormatSize + 2, 2);
  const std::uint32_t rate = Read(b, kFormatSize + 4, 4), bits = Read(b, kFormatSize + 14, 2);
  const std::string plays = "; the engine plays mono 8-bit PCM only";
  if (tag == kFloat) return "floating-point samples" + plays;
  if (tag == kExtensible) return "the extensible format (tag 0xFFFE)" + plays;
  if (tag != kPcm) return "compressed samples (format tag " + std::to_string(tag) + ")" + plays;
  if (channels == 2) return "stereo" + plays;
  if (channels != 1) return std::to_string(channels) + " channels" + plays;
  if (bits != 8) return std::to_string(bits) + "-bit samples" + plays;
  // The upper bound is the largest 16-bit value.
  if (rate == 0 || rate > 0xFFFF) return "a rate of " + std::to_string(rate) + " Hz; the engine takes 1 to 65535 Hz";
  return {};
}

}  // namespace wavetools
