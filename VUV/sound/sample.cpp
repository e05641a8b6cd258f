// Loading, converting and freeing one sample.
#include <new>

#include "ce/resources.h"
#include "vuv/sound/sample.h"

namespace {

using namespace vuv::sound;

// Turns a numbered resource into a sample. A "WAVE" one is parsed and used in place from resource
// memory; a "kPCM" one stays compressed until ZQConvertSample has LoadStreamSample decode it into
// a buffer the sample owns. Loading builds a local sample and moves it out only at the end, so a
// failed load leaves the caller's untouched.
struct Found {
  ce::HGLOBAL resource = nullptr;
  const std::uint8_t* bytes = nullptr;
  std::uint32_t size = 0;
};

// A resource of the type, or nothing; `exists` tells a missing resource from
// one that would not load.
Found FindBytes(ce::HINSTANCE instance, unsigned number, const char16_t* type, bool& exists) {
  ce::HRSRC found = ce::FindResource(instance, ce::MAKEINTRESOURCE(number), type);
  exists = found != nullptr;
  if (!found) return {};
  ce::HGLOBAL loaded = ce::LoadResource(instance, found);
  const void* bytes = loaded ? ce::LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {loaded, static_cast<const std::uint8_t*>(bytes), ce::SizeofResource(instance, found)};
}

}  // namespace

ZQStatus ZQLoadSample(ZQSample& sample, ce::HINSTANCE instance, unsigned number) {
  bool exists = false;
  Found wave = FindBytes(instance, number, u"WAVE", exists);
  ZQSample loaded;
  // A "WAVE" that exists but will not load or parse fails the call; "kPCM" is tried only when no
  // "WAVE" has this number.
  if (exists) {
    loaded.data = wave.bytes;
    loaded.dataSize = wave.size;
    if (!wave.bytes || ZQParseWave(loaded) != 0) return -1;
    loaded.kind = kSampleKindPcm;
    loaded.resource = wave.resource;
  } else {
    Found codes = FindBytes(instance, number, u"kPCM", exists);
    // Empty it would decode to nothing to play; twice its size must fit the sizes.
    if (!codes.bytes || codes.size == 0 || codes.size > UINT32_MAX / 2) return -1;
    loaded.kind = kSampleKindCompressed;
    loaded.resource = codes.resource;
    loaded.data = codes.bytes;
    loaded.dataSize = codes.size;
  }
  loaded.storage = kStorageResource;
  loaded.loaded = 1;
  sample = std::move(loaded);
  return 0;
}

void ZQFreeSample(ZQSample& sample) { sample = ZQSample{}; }

ZQStatus ZQConvertSample(ZQSample& sample, std::uint32_t wantedKind) {
  if (sample.kind == wantedKind) return 0;
  if (sample.kind == kSampleKindCompressed && wantedKind == kSampleKindPcm) return LoadStreamSample(sample);
  return -18;
}

ZQStatus vuv::sound::LoadStreamSample(ZQSample& sample) {
  // Two output bytes for each compressed one: 1000 become 2000. Above UINT32_MAX / 2 the product
  // wraps, so the next line then allocates nothing and the call fails.
  const std::uint32_t size = sample.dataSize * 2;
  std::unique_ptr<std::uint8_t[]> buffer;
  if (sample.dataSize <= UINT32_MAX / 2) buffer.reset(new (std::nothrow) std::uint8_t[size]);
  if (!buffer) {
    // Failure costs the compressed data too: the sample is reset, not left for another try.
    ZQFreeSample(sample);
    return -1;
  }
  // Must run before `data` and `dataSize` are overwritten below, since they still describe the
  // compressed source.
  ZQDecodeAdpcm4(sample.data, sample.dataSize, buffer.get());
  sample.buffer = std::move(buffer);
  sample.data = sample.pcmData = sample.buffer.get();
  sample.dataSize = sample.pcmSize = size;
  sample.storage = kStorageOwnBuffer;
  sample.kind = kSampleKindPcm;
  sample.rate = kCompressedRate;
  sample.resource = nullptr;
  return 0;
}
