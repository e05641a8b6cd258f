// The MENUBAR reader on arbitrary bytes: refused or accepted without reading
// outside the buffer; what it accepts writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "menubar_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ce::menubar::Bar bar;
  if (ce::menubar::Parse(data, size, bar) != ce::menubar::Status::Ok) return 0;
  std::vector<std::uint8_t> again = ce::menubar::Write(bar);
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
  return 0;
}
