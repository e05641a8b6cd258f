// vuvkpcm INPUT.wav OUTPUT.kpcm: encodes the samples of a mono 8-bit WAVE
// file at 8000 Hz (read as the engine reads it) as kPCM codes; any other
// WAVE file is refused with the reason.
#include <cstdio>
#include <string>

#include "adpcm_encoder.h"
#include "file_io.h"
#include "wave_check.h"
#include "vuv/sound/sample.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vuvkpcm INPUT.wav OUTPUT.kpcm\n");
    return 2;
  }
  auto bytes = wavetools::ReadFile(argv[1]);
  if (!bytes) {
    std::fprintf(stderr, "vuvkpcm: cannot read %s\n", argv[1]);
    return 1;
  }
  if (std::string why = wavetools::WaveRefusal(*bytes); !why.empty()) {
    std::fprintf(stderr, "vuvkpcm: %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  ZQSample sample;
  if (bytes->size() <= UINT32_MAX) {
    sample.data = bytes->data();
    sample.dataSize = static_cast<std::uint32_t>(bytes->size());
  }
  if (ZQParseWave(sample) != 0) {
    std::fprintf(stderr, "vuvkpcm: %s: no \"data\" chunk the engine reads\n", argv[1]);
    return 1;
  }
  if (sample.rate != 8000) {
    std::fprintf(stderr, "vuvkpcm: %s: a rate of %u Hz; kPCM plays at 8000 Hz\n", argv[1], unsigned{sample.rate});
    return 1;
  }
  std::vector<std::int16_t> samples;
  samples.reserve(sample.pcmSize);
  for (std::uint32_t i = 0; i < sample.pcmSize; ++i) {
    samples.push_back(static_cast<std::int16_t>((sample.pcmData[i] - 128) * 256));
  }
  if (!wavetools::WriteFile(argv[2], wavetools::EncodeAdpcm4(samples))) {
    std::fprintf(stderr, "vuvkpcm: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
