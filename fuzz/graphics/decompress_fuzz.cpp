// The block decoder, two ways by the first input byte. Even: the rest as a
// block, into an output buffer of exactly the unpacked size the header
// claims (at most 1 MiB, else a smaller one): it writes nothing outside it,
// and answers either a refusal or that size. Odd: the rest as data, packed
// by the tools' compressor (its search depth and laziness from the byte)
// and unpacked again, which must give the data back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "pack.h"
#include "vuv/graphics/decompress.h"

namespace {

void Decode(const std::uint8_t* data, std::size_t size) {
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
}

void RoundTrip(std::uint8_t mode, const std::uint8_t* data, std::size_t size) {
  vuvpack::CompressOptions options;
  options.chainDepth = 1 + (mode >> 2);
  options.lazy = (mode & 2) != 0;
  const std::vector<std::uint8_t> packed = vuvpack::CompressBlock(data, size, options);
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[size ? size : 1]);
  const std::int64_t n = vuv::graphics::decompress(packed.data(), packed.size(), out.get(), size);
  if (n != static_cast<std::int64_t>(size) || (size && std::memcmp(out.get(), data, size) != 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    RoundTrip(data[0], data + 1, size - 1);
  } else {
    Decode(data + 1, size - 1);
  }
  return 0;
}
