#include "sdl/audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace ce::host {
namespace {

using Clock = std::chrono::steady_clock;

// How often a driver waiting for a buffer looks again.
constexpr auto kPoll = std::chrono::milliseconds(2);

// A buffer is done when SDL has taken its last byte from the queue; the
// buffer queued after it is already there, so the sound runs on while the
// driver calls back.
class SdlStream : public AudioStream {
 public:
  explicit SdlStream(SDL_AudioDeviceID device) : device_(device) {}
  ~SdlStream() override { SDL_CloseAudioDevice(device_); }

  std::uint64_t queue(const std::uint8_t* bytes, std::size_t size) override {
    std::lock_guard guard(lock_);
    if (SDL_QueueAudio(device_, bytes, static_cast<Uint32>(size)) != 0) return 0;
    queuedBytes_ += size;
    entries_.push_back({++lastNumber_, queuedBytes_});
    return lastNumber_;
  }

  bool waitPlayed(std::uint64_t number) override {
    for (;;) {
      {
        std::lock_guard guard(lock_);
        const Entry* entry = find(number);
        if (!entry) return false;
        std::uint64_t taken = queuedBytes_ - SDL_GetQueuedAudioSize(device_);
        if (taken >= entry->endByte) return true;
      }
      std::this_thread::sleep_for(kPoll);
    }
  }

  void release(std::uint64_t number) override {
    std::lock_guard guard(lock_);
    if (!entries_.empty() && entries_.front().number == number) entries_.pop_front();
  }

  void pause(bool paused) override { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

  void reset() override {
    std::lock_guard guard(lock_);
    SDL_ClearQueuedAudio(device_);
    entries_.clear();
    queuedBytes_ = 0;
  }

 private:
  struct Entry {
    std::uint64_t number;
    std::uint64_t endByte;  // bytes queued up to its end
  };

  const Entry* find(std::uint64_t number) const {
    for (const Entry& e : entries_) {
      if (e.number == number) return &e;
    }
    return nullptr;
  }

  SDL_AudioDeviceID device_;
  std::mutex lock_;
  std::deque<Entry> entries_;
  std::uint64_t lastNumber_ = 0;
  std::uint64_t queuedBytes_ = 0;
};

// No sound output: each buffer takes its playing time on the wall clock.
class SilentStream : public AudioStream {
 public:
  explicit SilentStream(const AudioFormat& format) : bytesPerSecond_(format.rate * 2 * format.channels) {}

  std::uint64_t queue(const std::uint8_t*, std::size_t size) override {
    std::lock_guard guard(lock_);
    Clock::time_point now = Clock::now();
    Clock::time_point start = entries_.empty() ? now : std::max(now, entries_.back().due);
    if (paused_) start = std::max(start, pausedAt_);
    auto length = std::chrono::microseconds(static_cast<std::int64_t>(size) * 1000000 / bytesPerSecond_);
    entries_.push_back({++lastNumber_, start + std::chrono::duration_cast<Clock::duration>(length)});
    return lastNumber_;
  }

  bool waitPlayed(std::uint64_t number) override {
    for (;;) {
      {
        std::lock_guard guard(lock_);
        const Entry* entry = find(number);
        if (!entry) return false;
        if (!paused_ && Clock::now() >= entry->due) return true;
      }
      std::this_thread::sleep_for(kPoll);
    }
  }

  void release(std::uint64_t number) override {
    std::lock_guard guard(lock_);
    if (!entries_.empty() && entries_.front().number == number) entries_.pop_front();
  }

  void pause(bool paused) override {
    std::lock_guard guard(lock_);
    if (paused && !paused_) pausedAt_ = Clock::now();
    if (!paused && paused_) {
      Clock::duration frozen = Clock::now() - pausedAt_;
      for (Entry& e : entries_) e.due += frozen;
    }
    paused_ = paused;
  }

  void reset() override {
    std::lock_guard guard(lock_);
    entries_.clear();
  }

 private:
  struct Entry {
    std::uint64_t number;
    Clock::time_point due;
  };

  const Entry* find(std::uint64_t number) const {
    for (const Entry& e : entries_) {
      if (e.number == number) return &e;
    }
    return nullptr;
  }

  const std::int64_t bytesPerSecond_;
  std::mutex lock_;
  std::deque<Entry> entries_;
  std::uint64_t lastNumber_ = 0;
  bool paused_ = false;
  Clock::time_point pausedAt_;
};

// While it lives, the process's standard error goes nowhere. The sound
// library prints its own lines while it looks for a sound card (eight of
// them when there is none); the one line the device prints says it all.
// Only the window's thread runs while the output is opened.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

SdlAudio::SdlAudio() {
  {
    QuietStandardError quiet;
    started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  }
  if (!started_) std::fprintf(stderr, "vuv: no sound output (%s); playing silence\n", SDL_GetError());
}

SdlAudio::~SdlAudio() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioStream> SdlAudio::open(const AudioFormat& format) {
  if (started_) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.rate);
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    SDL_AudioSpec have{};
    // SDL converts to whatever the hardware plays.
    SDL_AudioDeviceID device = 0;
    {
      QuietStandardError quiet;
      device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device != 0) {
      SDL_PauseAudioDevice(device, 0);
      return std::make_unique<SdlStream>(device);
    }
    std::fprintf(stderr, "vuv: cannot open the sound output (%s); playing silence\n", SDL_GetError());
  }
  return std::make_unique<SilentStream>(format);
}

}  // namespace ce::host
