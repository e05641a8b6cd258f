// The headless device's wave-out, as tests steer and watch it. Each call
// acts on the device that ce::testing::StartDevice started last.
#pragma once

#include <cstdint>
#include <vector>

namespace ce::testing {

// How many wave-out devices there are (1 at the start).
void SetAudioDevices(unsigned count);
// Device `id` answers every open with an error (or opens again).
void RefuseAudioDevice(unsigned id, bool refuse = true);
// Every open device stops handing buffers back, as a hung driver does,
// until it is paused and restarted.
void StallAudio();
// Devices opened from now on play in real time: each buffer comes back once
// its playing time has passed on the wall clock, and the virtual clock no
// longer waits for it, so the driver's callbacks run beside the test's own
// thread as on a device. Buffers are still captured and counted.
void PlayAudioInRealTime(bool on = true);
// The next `count` buffer writes fail.
void FailAudioWrites(int count);
// Keeps (or stops keeping) the samples that play, for CapturedAudio.
void CaptureAudio(bool on);
// Interleaved 16-bit samples of every buffer played while capturing, with
// the silence between buffers when a device ran dry.
std::vector<std::int16_t> CapturedAudio();

struct AudioActivity {
  int opens = 0;        // devices opened
  int openNow = 0;      // of them still open
  int lastDevice = -1;  // the id of the last one opened
  unsigned rate = 0;    // its format
  unsigned channels = 0;
  int pauses = 0;
  int restarts = 0;
  int resets = 0;
  std::uint64_t buffersPlayed = 0;
  std::vector<std::uint64_t> restartTimes;  // virtual milliseconds of each restart
};
AudioActivity GetAudioActivity();

}  // namespace ce::testing
