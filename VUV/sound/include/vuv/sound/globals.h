// The engine's sound globals: the one sound output and the sample table,
// and the engine calls that reach them. The sound start creates and opens
// the output and loads the table; the sound stop deletes both.
#pragma once

#include <memory>

#include "ce/types.h"
#include "vuv/sound/output.h"
#include "vuv/sound/sample.h"

namespace vuv::sound {

struct SoundGlobals {
  std::unique_ptr<ZQMixerOutput> output;  // none before the sound start and after its stop
  SampleTable samples;
};

SoundGlobals& Globals();

// Fills the table from resources 4000..4031 of the instance when the output
// plays effects: entries whose resource loads, none for the others. 0 when
// at least one loaded (or when the output plays no effects), -18 when none
// did; the sound start goes on either way, without effects.
ZQStatus LoadSampleResources(ce::HINSTANCE instance);
// Decodes every loaded compressed sample.
void ConvertSampleResources();
// Frees and forgets every sample.
void UnloadSampleResources();

}  // namespace vuv::sound

// Each does nothing (and answers 0) without an output.
void ZQUpdateAudio();        // restarts pending effects; after every handled message
void ZQStopSounds();         // silences every voice
void ZQStopSoundsChecked();  // the same
int ZQSupportsSoundEffects();
int ZQGetAudioDeviceType();

// The mixer voice of the channel (an index playSample reported, effects 0..3
// and music after them), when it is below the mixer's voice count; else none.
ZQMixerVoice* ZQChannelVoice(int channel);
// -18 without an output that mixes, or for channel -1; otherwise 0, having
// changed the voice under the output's lock (pan clamped to 0..15; the
// period without a restart; volume * master volume / 256).
ZQStatus ZQSetChannelPan(int channel, int pan);
ZQStatus ZQSetChannelPeriod(int channel, int period);
ZQStatus ZQSetChannelVolume(int channel, int volume);
