// The headless host's wave-out driver: buffers play in lockstep with the
// virtual clock. Each queued buffer is due when its last frame has played;
// the clock stops at that time until the driver's callback for the buffer
// has returned, so what is played (and written to the WAV capture) is the
// same on every run. A device opened in real time plays instead against the
// wall clock, free of the virtual one, as a sound card would: its driver's
// callbacks then run whenever they fall due, beside the window's thread.
// Tests can stall the devices, make one refuse to open,
// make writes fail, and keep what played.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host.h"

namespace ce::host {

class HeadlessStream;

// What the devices did, for tests.
struct AudioActivity {
  int opens = 0;
  int openNow = 0;
  int lastDevice = -1;
  AudioFormat lastFormat{0, 0};
  int pauses = 0;
  int restarts = 0;
  int resets = 0;
  std::uint64_t buffersPlayed = 0;
  std::vector<std::uint64_t> restartTimes;
};

class HeadlessAudio {
 public:
  // `wavPath` empty: no WAV file.
  explicit HeadlessAudio(std::string wavPath);
  ~HeadlessAudio();
  HeadlessAudio(const HeadlessAudio&) = delete;
  HeadlessAudio& operator=(const HeadlessAudio&) = delete;

  unsigned devices();
  std::unique_ptr<AudioStream> open(const std::shared_ptr<HeadlessAudio>& self, unsigned id,
                                    const AudioFormat& format);

  // The window's thread moved the clock.
  void clockMovedTo(std::uint64_t elapsed);
  // The earliest completion whose callback has not yet returned.
  std::optional<std::uint64_t> nextGate();
  // Waits until the clock may pass `gate`.
  void waitGatePassed(std::uint64_t gate);
  // The host is going: every wait ends and no gate holds the clock.
  void detach();

  void setDevices(unsigned count);
  void refuse(unsigned id, bool refuse);
  void stall();
  // Devices opened from now on play in real time (or on the virtual clock).
  void playInRealTime(bool on);
  void failWrites(int count);
  void capture(bool on);
  std::vector<std::int16_t> captured();
  AudioActivity activity();

 private:
  friend class HeadlessStream;

  std::optional<std::uint64_t> nextGateLocked();
  // Appends played PCM (little-endian bytes) to the capture; lock_ held.
  void record(const HeadlessStream& stream, const std::uint8_t* bytes, std::size_t size);
  void recordSilence(const HeadlessStream& stream, std::uint64_t frames);
  void writeWav(const std::uint8_t* bytes, std::size_t size);

  std::mutex lock_;
  std::condition_variable changed_;
  std::atomic<std::uint64_t> clock_{0};  // written under lock_ while a device follows it
  std::atomic<int> virtualStreams_{0};   // open devices on the virtual clock
  bool detached_ = false;
  std::vector<HeadlessStream*> streams_;

  unsigned deviceCount_ = 1;
  std::set<unsigned> refused_;
  bool realTime_ = false;
  int failWrites_ = 0;
  bool capturing_ = false;
  std::vector<std::int16_t> captured_;
  AudioActivity activity_;

  std::string wavPath_;
  std::FILE* wav_ = nullptr;
  AudioFormat wavFormat_;
  std::uint64_t wavBytes_ = 0;
  bool wavFailed_ = false;
};

}  // namespace ce::host
