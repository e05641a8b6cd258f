// A per-language text of arbitrary bytes: the first input byte is the
// destination's capacity (1 to 256), the rest is the resource.
#include <cstdlib>
#include <vector>

#include "resource_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::size_t capacity = static_cast<std::size_t>(data[0]) + 1;
  std::vector<std::uint8_t> text(data + 1, data + size);
  std::vector<char16_t> out(capacity, u'\xFFFF');
  vuv::shell::DecodeResourceText(text.data(), text.size(), out.data(), capacity);
  std::size_t length = vuv::shell::ResourceTextLength(text.data(), text.size());
  std::size_t kept = length < capacity - 1 ? length : capacity - 1;
  if (out[kept] != 0) std::abort();
  for (std::size_t i = 0; i < kept; ++i) {
    if (out[i] == 0) std::abort();
  }
  return 0;
}
