// Sound outputs: the interface the engine plays through, and the mixing
// output that owns the mixer and the effect channels. The concrete device
// derives from ZQMixerOutput and supplies open, close, run and its type.
#pragma once

#include <atomic>
#include <cstdint>

#include "ce/kernel.h"
#include "vuv/sound/mixer.h"
#include "vuv/sound/sample.h"
#include "vuv/sound/status.h"

class ZQSoundOutput {
 public:
  virtual ~ZQSoundOutput() = default;

  virtual ZQStatus open() = 0;         // prepares channels, mixer and rate
  virtual ZQStatus close() = 0;        // stops the output
  virtual ZQStatus run(int on) = 0;    // starts (1) or stops (0) the hardware output
  // Starts a sound effect; the channel used, or -1, goes to channelOut.
  virtual ZQStatus playSample(ZQSample* sample, int period, std::int16_t priority, int* channelOut,
                              std::uint8_t flag) = 0;
  virtual ZQStatus stopAll() = 0;
  virtual ZQStatus setMasterVolume(int volume) = 0;
  virtual std::int16_t getMasterVolume() = 0;
  virtual void restartPending() = 0;   // restarts channels left marked busy
  virtual int getDeviceType() = 0;     // the wave-out device answers 3
  virtual int supportsMixing() = 0;    // whether a music player may attach
  virtual int supportsSoundEffects() = 0;
  virtual int furtherQuery() = 0;      // a capability no caller asks for
};

namespace vuv::sound {
constexpr int kEffectChannels = 4;
}

// Effect channel n plays on mixer voice n.
struct ZQSoundChannel {
  std::uint8_t busy = 0;  // set only while a sound is being started on it
  ZQSample* sample = nullptr;
  std::uint16_t period = 0;
  std::int16_t priority = 0;  // lowered by 1 once the sound has started
  std::uint8_t flag = 0;
};

class ZQMixerOutput : public ZQSoundOutput {
 public:
  ZQMixerOutput();
  ~ZQMixerOutput() override;
  ZQMixerOutput(const ZQMixerOutput&) = delete;
  ZQMixerOutput& operator=(const ZQMixerOutput&) = delete;

  // Takes the first channel that is neither busy nor sounding, else the
  // first whose stored priority is below the request's, else none (channel
  // -1, result 0). -5 for no sample.
  ZQStatus playSample(ZQSample* sample, int period, std::int16_t priority, int* channelOut,
                      std::uint8_t flag) override;
  ZQStatus stopAll() override;
  // Stores the volume; each effect channel's voice gets (N * volume) / 4,
  // or ((N / 2) * volume) / 4 when the mixer has more voices N than channels.
  // A sound started later gets the stored volume itself, so with music in the
  // mix the effects playing while the volume is set sound louder than the
  // ones started after it. Kept so: changing either would change the
  // loudness of every game's effects.
  ZQStatus setMasterVolume(int volume) override;
  std::int16_t getMasterVolume() override;
  void restartPending() override;
  int supportsMixing() override { return 1; }
  int supportsSoundEffects() override { return 1; }
  int furtherQuery() override { return 1; }

  ZQMixer& getMixer() { return mixer; }
  void setChannelCount(int n);  // at most 4
  void setOutputRate(std::uint16_t rate);
  std::uint16_t getOutputRate() const { return mixer.outputRate; }
  void setStereo(bool stereo) { mixer.stereo = stereo; }
  bool getStereo() const { return mixer.stereo; }
  // The device's lock, shared by the refill that mixes and by every change
  // of a voice from the window's thread. Recursive. It lives as long as the
  // output, so that changes made while the device is stopped are guarded too.
  void lock() { ce::EnterCriticalSection(&deviceLock); }
  void unlock() { ce::LeaveCriticalSection(&deviceLock); }

  std::uint16_t masterVolume = 256;
  std::uint16_t channelCount = 1;  // 4 once opened
  ZQSoundChannel channels[vuv::sound::kEffectChannels];
  std::atomic<std::uint32_t> fillCounter{0};  // refills, watched from another thread
  ZQMixer* mixerAddress = nullptr;            // for the refill callback
  ce::CRITICAL_SECTION deviceLock;
  ZQMixer mixer;
};

namespace vuv::sound {

// Starts the sample on the channel's voice under the output's lock: its PCM
// data without a loop, format 0, rate factor 34254848 / rate, the master
// volume, pan 8, and the period with a restart.
void StartMixerSound(ZQMixerOutput& output, const ZQSample& sample, int period, int channel);

}  // namespace vuv::sound
