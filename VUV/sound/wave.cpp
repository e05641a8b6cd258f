// Reading a RIFF wave resource: its rate and where its "data" chunk lies.
//
// Layout read (little-endian):
//   0  "RIFF"
//   8  "WAVE"
//  12  "fmt "
//  16  u32 format chunk size
//  24  u32 sample rate
//  20 + format size: chunks {4-byte id, u32 size, bytes, a pad byte when the
//                    size is odd} up to "data"
// The format chunk's other fields are not read: every sample plays as mono
// 8-bit unsigned PCM.
#include <cstring>

#include "vuv/sound/sample.h"

namespace {

std::uint32_t ReadU32LE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IsId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

constexpr std::size_t kHeaderSize = 28;  // through the rate
constexpr std::size_t kChunkHeaderSize = 8;

}  // namespace

ZQStatus ZQParseWave(ZQSample& sample) {
  const std::uint8_t* bytes = sample.data;
  const std::size_t size = sample.dataSize;
  if (!bytes || size < kHeaderSize) return -1;
  if (!IsId(bytes, "RIFF") || !IsId(bytes + 8, "WAVE") || !IsId(bytes + 12, "fmt ")) return -1;
  const std::uint32_t rate = ReadU32LE(bytes + 24);
  if (rate == 0 || rate > 0xFFFF) return -1;  // no rate factor can be made from it

  // 64-bit offsets: no size in the file can wrap them.
  const std::uint64_t formatSize = ReadU32LE(bytes + 16);
  std::uint64_t at = 20 + formatSize + (formatSize & 1);
  while (at + kChunkHeaderSize <= size) {
    const std::uint64_t chunkSize = ReadU32LE(bytes + at + 4);
    const std::uint64_t body = at + kChunkHeaderSize;
    if (chunkSize > size - body) return -1;
    if (IsId(bytes + at, "data")) {
      if (chunkSize == 0) return -1;
      sample.rate = static_cast<std::uint16_t>(rate);
      sample.pcmData = bytes + body;
      sample.pcmSize = static_cast<std::uint32_t>(chunkSize);
      return 0;
    }
    at = body + chunkSize + (chunkSize & 1);
  }
  return -1;
}
