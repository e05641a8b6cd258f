// The BITMAP reader on arbitrary bytes: refused or accepted without reading
// outside the buffer, and an accepted picture has all its pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bitmap_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ce::bitmap::Image image;
  if (ce::bitmap::Parse(data, size, image) != ce::bitmap::Status::Ok) return 0;
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    std::abort();
  }
  return 0;
}
