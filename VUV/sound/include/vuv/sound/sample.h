// Samples of the sound effects: resources 4000 + i of type "WAVE" (a RIFF
// wave file, played in place) or "kPCM" (headerless 4-bit ADPCM, decoded to
// 8-bit PCM once, when first played). Every sample plays as mono 8-bit
// unsigned PCM.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ce/types.h"
#include "vuv/sound/status.h"

namespace vuv::sound {

constexpr std::uint32_t kSampleKindPcm = 1;
constexpr std::uint32_t kSampleKindCompressed = 2;
constexpr std::uint32_t kStorageResource = 1;
constexpr std::uint32_t kStorageOwnBuffer = 2;

constexpr unsigned kFirstSoundId = 4000;
constexpr int kSampleSlots = 32;  // sound ids 4000..4031

// The rate of decoded kPCM samples.
constexpr std::uint16_t kCompressedRate = 8000;

}  // namespace vuv::sound

struct ZQSample {
  std::uint32_t loaded = 0;   // 1 when a resource was found
  std::uint32_t kind = 0;     // kSampleKindPcm or kSampleKindCompressed
  std::uint32_t storage = 0;  // kStorageResource or kStorageOwnBuffer
  ce::HGLOBAL resource = nullptr;
  const std::uint8_t* data = nullptr;  // the resource's bytes, or the own buffer
  std::uint32_t dataSize = 0;
  const std::uint8_t* pcmData = nullptr;  // 8-bit unsigned samples to play
  std::uint32_t pcmSize = 0;              // one byte per sample
  std::uint16_t rate = 0;
  std::unique_ptr<std::uint8_t[]> buffer;  // the own buffer, when storage is 2
};

// Looks for resource `number` of type "WAVE", then of type "kPCM". 0, or -1
// when neither exists or the one found cannot be loaded or is malformed; the
// sample is left as it was on failure.
ZQStatus ZQLoadSample(ZQSample& sample, ce::HINSTANCE instance, unsigned number);
// Reads the WAVE file in sample.data: the rate from offset 24, the format
// chunk's size from offset 16, then the chunks after the format chunk up to
// "data", whose bytes become the PCM data. 0, or -1 with the sample
// unchanged when the file is not RIFF/WAVE, a chunk runs out of the bytes,
// there is no "data" or it is empty, or the rate is 0 or above 65535.
ZQStatus ZQParseWave(ZQSample& sample);
// Frees the own buffer and forgets everything: not loaded, kind and storage 0.
void ZQFreeSample(ZQSample& sample);
// 0 when the sample is already of that kind; a compressed one wanted as PCM
// is decoded (-1 when its buffer cannot be had, the sample then being
// freed); any other combination gives -18.
ZQStatus ZQConvertSample(ZQSample& sample, std::uint32_t wantedKind);
// Decodes byteCount bytes of 4-bit codes, low nibble first, into
// 2 * byteCount bytes of 8-bit unsigned PCM.
void ZQDecodeAdpcm4(const std::uint8_t* source, std::uint32_t byteCount, std::uint8_t* destination);

namespace vuv::sound {

// The decoder's running state, for encoders that must mirror it.
struct Adpcm4State {
  std::int32_t value = 0;
  std::int32_t step = 127;
};
// Applies one code (0..15) and answers the output byte.
std::uint8_t DecodeAdpcm4Code(Adpcm4State& state, unsigned code);

// A compressed sample decoded into its own buffer: storage 2, kind 1, rate
// 8000, both sizes twice the old data size, no resource. -1 when the buffer
// cannot be had (the sample is freed), else 0.
ZQStatus LoadStreamSample(ZQSample& sample);

// One entry per sound id 4000..4031, none where no resource loaded.
using SampleTable = std::array<std::unique_ptr<ZQSample>, kSampleSlots>;

}  // namespace vuv::sound
