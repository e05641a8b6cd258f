// kPCM resources: any bytes decode to twice as many samples, which play to
// their end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "play.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > UINT32_MAX / 2) return 0;  // the loader refuses these
  ZQSample sample;
  sample.loaded = 1;
  sample.kind = vuv::sound::kSampleKindCompressed;
  sample.storage = vuv::sound::kStorageResource;
  sample.data = data;
  sample.dataSize = static_cast<std::uint32_t>(size);
  if (ZQConvertSample(sample, vuv::sound::kSampleKindPcm) != 0) std::abort();
  if (sample.pcmSize != 2 * size || sample.rate != 8000 || sample.storage != vuv::sound::kStorageOwnBuffer) {
    std::abort();
  }
  PlayToTheEnd(sample);
  return 0;
}
