// The wave-out device: the mixing output that plays through the device's
// wave-out as 16-bit PCM at 22050 Hz, mono or stereo, from two buffers of
// 2000 frames refilled in the driver's callback on the driver's thread. A
// watchdog thread restarts the device when the callbacks stop coming.
//
// Locks: every refill runs under the output's lock (the device's lock); the
// music player's tick inside it takes the player's lock after it. Starting
// and stopping (run) hold no lock while they wait, reset or close, so the
// callbacks they wait for can always take it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "ce/waveout.h"
#include "vuv/sound/output.h"

namespace vuv::sound {

constexpr std::uint16_t kWaveOutRate = 22050;
constexpr std::uint32_t kWaveOutFrames = 2000;  // per buffer
constexpr std::uint32_t kWatchdogPeriod = 500;  // milliseconds

// Whether devices created from now on run the watchdog (the newest build
// does; Zoobarge's build runs the device without it).
void SetProgramWatchdog(bool on);

}  // namespace vuv::sound

class ZQWaveOutDevice : public ZQMixerOutput {
 public:
  explicit ZQWaveOutDevice(bool watchdog);
  ~ZQWaveOutDevice() override;  // close, then the mixing output goes

  // Four effect channels on a mixer of four voices, mono, 22050 Hz, no tick
  // callback; 0.
  ZQStatus open() override;
  ZQStatus close() override;  // run(0)
  // 1: opens the first wave-out device that takes the format, queues both
  // buffers and starts the watchdog; 0, or at once 0 when already running,
  // -1 when no device opens, -9 when the buffers cannot be had (nothing is
  // left open or allocated on failure). 0: waits (at most a second) for
  // the queued buffers, resets and closes the device; 0.
  ZQStatus run(int on) override;
  // A compressed sample is converted to PCM first (-18 when it cannot be).
  ZQStatus playSample(ZQSample* sample, int period, std::int16_t priority, int* channelOut,
                      std::uint8_t flag) override;
  int getDeviceType() override { return 3; }

  bool isRunning() const { return running.load(); }
  bool isOpen() const { return waveOut != nullptr; }
  std::uint32_t getDeviceId() const { return deviceId; }
  ce::WAVEHDR* header(int i) { return headers ? &headers[i] : nullptr; }

  ce::HWAVEOUT waveOut = nullptr;
  std::uint32_t deviceId = 0;
  std::atomic<bool> running{false};
  bool watchdogEnabled;
  std::unique_ptr<ce::WAVEHDR[]> headers;  // the pair, while open
  std::unique_ptr<std::int16_t[]> blocks[2];
  std::thread watchdog;
  ce::HANDLE watchdogStop = nullptr;  // set to end the watchdog

 private:
  void stopWatchdog();
  void freeBuffers();
};

// A new device, running the watchdog as the program chose; none when
// memory runs out.
std::unique_ptr<ZQWaveOutDevice> ZQCreateWaveOutDevice();

// The callback given at the open: on WOM_DONE offers both buffers to
// ZQWaveOutFillBuffer, the first and then the second. `instance` is the
// device.
void ZQWaveOutCallback(ce::HWAVEOUT waveOut, ce::UINT message, ce::DWORD_PTR instance, ce::DWORD_PTR param1,
                       ce::DWORD_PTR param2);
// Under the device's lock: counts the refill; a done buffer is unprepared,
// refilled from the mixer and written again while running. 1 when written
// or nothing was to be done; 0 when the buffer is still queued or the
// device refused it (it is then left unprepared, so that a later offer
// refills it).
int ZQWaveOutFillBuffer(ce::HWAVEOUT waveOut, ce::WAVEHDR* header, ZQWaveOutDevice& device);
// The watchdog's body: every 500 ms, when no refill came since the last
// look while running, pauses and restarts the device and offers both
// buffers again. Ends when watchdogStop is set.
void ZQWaveOutWatchdog(ZQWaveOutDevice& device);
