// The DIALOG template reader on arbitrary bytes: it refuses or accepts
// without reading outside the buffer, and what it accepts writes back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ce::dialog::Template t;
  if (ce::dialog::Parse(data, size, t) != ce::dialog::Status::Ok) return 0;
  std::vector<std::uint8_t> again = ce::dialog::Write(t);
  if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
  return 0;
}
