// The table of effect samples, one per sound id 4000..4031.
#include "ce/kernel.h"
#include "vuv/sound/globals.h"

// Refills the table with one sample per id, dropping the old ones first even when the output plays
// no effects, which still counts as success. An id that fails to load leaves its slot null; -18
// means none loaded.
ZQStatus vuv::sound::LoadSampleResources(ce::HINSTANCE instance) {
  SoundGlobals& globals = Globals();
  globals.samples = {};
  if (!globals.output || !globals.output->supportsSoundEffects()) return 0;
  int loaded = 0;
  for (int i = 0; i < kSampleSlots; ++i) {
    auto sample = std::make_unique<ZQSample>();
    if (ZQLoadSample(*sample, instance, kFirstSoundId + i) != 0) continue;
    globals.samples[i] = std::move(sample);
    ++loaded;
  }
  if (loaded == 0) {
    ce::OutputDebugString(u"sound: no sample resource loaded; effects stay silent");
    return -18;
  }
  return 0;
}

void vuv::sound::ConvertSampleResources() {
  for (auto& sample : Globals().samples) {
    // The status is dropped: a sample whose buffer cannot be allocated stays in its slot, reset.
    if (sample && sample->loaded) ZQConvertSample(*sample, kSampleKindPcm);
  }
}

void vuv::sound::UnloadSampleResources() { Globals().samples = {}; }
