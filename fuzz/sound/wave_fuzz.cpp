// WAVE resources: the reader either refuses the bytes or finds a "data"
// chunk inside them, which then plays to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > UINT32_MAX) return 0;
  ZQSample sample;
  sample.data = data;
  sample.dataSize = static_cast<std::uint32_t>(size);
  if (ZQParseWave(sample) != 0) {
    if (sample.pcmData || sample.rate) std::abort();  // refused, yet half read
    return 0;
  }
  if (sample.pcmSize == 0 || sample.rate == 0 || sample.pcmData < data ||
      sample.pcmData + sample.pcmSize > data + size) {
    std::abort();
  }
  PlayToTheEnd(sample);
  return 0;
}
