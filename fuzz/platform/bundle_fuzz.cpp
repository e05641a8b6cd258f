// The resource bundle reader on arbitrary bytes: it must refuse or accept
// without reading outside the buffer, and what it accepts must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bundle.h"

namespace {
volatile std::uint8_t gSink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ce::bundle::Parsed parsed = ce::bundle::Parse(data, size);
  if (parsed.status != ce::bundle::Status::Ok) {
    if (!parsed.entries.empty()) std::abort();
    return 0;
  }
  for (const ce::bundle::Entry& e : parsed.entries) {
    if (std::uint64_t{e.offset} + e.size > size || e.offset % ce::bundle::kPayloadAlignment != 0) std::abort();
    // Touch every payload byte, so a sanitizer sees any read past the buffer.
    for (std::uint32_t i = 0; i < e.size; ++i) gSink = gSink ^ data[e.offset + i];
  }
  return 0;
}
