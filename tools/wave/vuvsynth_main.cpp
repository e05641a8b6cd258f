// vuvsynth RECIPE OUTPUT: synthesises a sound effect from a recipe (see
// synth.h) into a mono 8-bit WAVE file, or, for an OUTPUT ending in ".kpcm",
// into kPCM codes (the recipe's rate must then be 8000).
#include <cstdio>
#include <string>

#include "adpcm_encoder.h"
#include "file_io.h"
#include "synth.h"
#include "wave_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vuvsynth RECIPE OUTPUT.wav|OUTPUT.kpcm\n");
    return 2;
  }
  const std::string recipePath = argv[1], outputPath = argv[2];
  auto text = wavetools::ReadFile(recipePath);
  if (!text) {
    std::fprintf(stderr, "vuvsynth: cannot read %s\n", recipePath.c_str());
    return 1;
  }
  std::string error;
  auto recipe = wavetools::ParseRecipe(std::string(text->begin(), text->end()), error);
  if (!recipe) {
    std::fprintf(stderr, "vuvsynth: %s: %s\n", recipePath.c_str(), error.c_str());
    return 1;
  }
  const std::vector<double> signal = wavetools::Render(*recipe);
  std::vector<std::uint8_t> bytes;
  if (outputPath.ends_with(".kpcm")) {
    if (recipe->rate != 8000) {
      std::fprintf(stderr, "vuvsynth: %s: kPCM plays at 8000 Hz; say 'rate 8000'\n", recipePath.c_str());
      return 1;
    }
    bytes = wavetools::EncodeAdpcm4(wavetools::MasterSigned16(signal, recipe->peakDb));
  } else {
    wavetools::WaveFormat format;
    format.rate = recipe->rate;
    bytes = wavetools::WriteWave(format, wavetools::MasterUnsigned8(signal, recipe->peakDb));
  }
  if (!wavetools::WriteFile(outputPath, bytes)) {
    std::fprintf(stderr, "vuvsynth: cannot write %s\n", outputPath.c_str());
    return 1;
  }
  return 0;
}
