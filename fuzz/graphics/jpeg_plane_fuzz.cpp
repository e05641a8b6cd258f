// The JPEG-style container on arbitrary bytes: init accepts only a whole
// header with a nonzero size, and decoding writes exactly width x height
// pixels, never past them, whatever the entropy data holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "vuv/graphics/jpeg_decoder.h"

namespace {

constexpr std::size_t kMaxPixels = 128 * 128;
constexpr std::uint16_t kGuard = 0xA5C3;
constexpr std::size_t kGuardPixels = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZQJpegDecoder decoder;
  std::uint16_t width = 0, height = 0;
  std::uint32_t header = 0;
  int ok = decoder.init(data, static_cast<std::uint32_t>(size), &width, &height, &header);
  if (!ok) {
    if (size >= 6 && (data[0] | data[1]) && (data[2] | data[3])) std::abort();
    return 0;
  }
  if (size < 6 || header != 6 || !width || !height) std::abort();
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  if (pixels > kMaxPixels) return 0;
  std::vector<std::uint16_t> out(pixels + kGuardPixels, kGuard);
  if (decoder.decode(data + header, out.data()) != 1) std::abort();
  for (std::size_t i = pixels; i < out.size(); ++i) {
    if (out[i] != kGuard) std::abort();
  }
  return 0;
}
