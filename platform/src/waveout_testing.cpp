// The test knobs of the headless device's wave-out (ce/testing_audio.h).
#include <cstdio>
#include <cstdlib>

#include "ce/testing_audio.h"
#include "headless/headless_host.h"

namespace ce::testing {
namespace {

// Looks the host up afresh on each call, so no knob holds a reference from an earlier device. The
// dynamic_cast gives null for another kind of host; that and a missing host both abort, since a
// returned reference can't report failure.
host::HeadlessAudio& Audio() {
  auto* headless = host::installed() ? dynamic_cast<host::HeadlessHost*>(&host::current()) : nullptr;
  if (!headless) {
    std::fprintf(stderr, "ce::testing: the audio knobs need a headless device (StartDevice)\n");
    std::abort();
  }
  return headless->audio();
}

}  // namespace

void SetAudioDevices(unsigned count) { Audio().setDevices(count); }
void RefuseAudioDevice(unsigned id, bool refuse) { Audio().refuse(id, refuse); }
void StallAudio() { Audio().stall(); }
void PlayAudioInRealTime(bool on) { Audio().playInRealTime(on); }
void FailAudioWrites(int count) { Audio().failWrites(count); }
void CaptureAudio(bool on) { Audio().capture(on); }
std::vector<std::int16_t> CapturedAudio() { return Audio().captured(); }
AudioActivity GetAudioActivity() {
  // The braces below fill ce::testing's struct by position, so their order must follow its field
  // declarations.
  host::AudioActivity a = Audio().activity();
  return {a.opens,  a.openNow,  a.lastDevice, a.lastFormat.rate, a.lastFormat.channels, a.pauses,
          a.restarts, a.resets, a.buffersPlayed, a.restartTimes};
}

}  // namespace ce::testing
