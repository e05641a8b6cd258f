// The block decoder on arbitrary bytes, into an output buffer of exactly
// the unpacked size the header claims (at most 1 MiB, else a smaller one):
// it writes nothing outside it, and answers either a refusal or that size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "vuv/graphics/decompress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kLargest = 1u << 20;
  vuv::graphics::BlockHeader header{};
  std::size_t capacity = 64;
  if (vuv::graphics::ReadBlockHeader(data, size, &header) && header.unpackedSize <= kLargest) {
    capacity = header.unpackedSize;
  }
  // Exactly the capacity, so that the sanitizer sees a write one past it.
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[capacity ? capacity : 1]);
  const std::int64_t n = vuv::graphics::decompress(data, size, out.get(), capacity);
  if (n != -1 && (n < 0 || static_cast<std::size_t>(n) > capacity || n != header.unpackedSize)) std::abort();
  return 0;
}
