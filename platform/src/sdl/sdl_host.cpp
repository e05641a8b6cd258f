#include "sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <thread>

#include "sdl/audio.h"
#include "sdl/input.h"
#include "sdl/launch.h"
#include "sdl/video.h"

namespace ce::host {
namespace {

// After a timed run's close request, a program that keeps running is ended.
constexpr std::uint64_t kCloseGrace = 10000;

// Starts SDL's video and events on construction and stops all of SDL on
// destruction, so that it outlives everything made with it. A part that needs
// more of SDL (sound) starts it with SDL_InitSubSystem and stops before this ends.
struct SdlSession {
  bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  ~SdlSession() {
    if (started) SDL_Quit();
  }
};

class SdlHost : public Host {
 public:
  explicit SdlHost(const Profile& profile)
      : start_(std::chrono::steady_clock::now()),
        clockStart_(profile.clockStart),
        scale_(profile.scale),
        runSet_(profile.runSet),
        runMilliseconds_(profile.runMilliseconds) {}

  bool start(const Profile& profile);

  std::uint32_t now() override { return static_cast<std::uint32_t>(clockStart_ + elapsed()); }
  std::optional<Event> waitEvent(std::optional<std::uint32_t> deadline) override;
  void wake() override;
  void sleep(std::uint32_t milliseconds, bool) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  void present(const Screen& screen) override { video_->present(screen); }
  bool open(const std::string& target) override { return launcher_.open(target); }
  void raise() override { video_->raise(); }
  unsigned audioDevices() override { return audio_->devices(); }
  std::unique_ptr<AudioStream> openAudio(unsigned, const AudioFormat& format) override {
    return audio_->open(format);
  }

 private:
  std::uint64_t elapsed() const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
    return static_cast<std::uint64_t>(ms.count());
  }
  std::optional<Event> runLimit(int* wait);

  const std::chrono::steady_clock::time_point start_;
  const std::uint32_t clockStart_;
  int scale_;  // 0 until start() chose one
  const bool runSet_;
  const std::uint64_t runMilliseconds_;
  bool closeSent_ = false;
  bool quitSent_ = false;
  std::deque<Event> translated_;  // the rest of a key's events, handed out one by one

  // Declared first among the SDL members so it is destroyed last.
  SdlSession session_;
  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SdlAudio> audio_;
  Uint32 wakeType_ = 0;
  std::atomic<bool> wakePending_{false};
  Launcher launcher_;
};

bool SdlHost::start(const Profile& profile) {
  if (!session_.started) {
    std::fprintf(stderr, "vuv: cannot start SDL: %s\n", SDL_GetError());
    return false;
  }
  // Closing the window arrives as its own event; without this SDL would add a
  // quit event and the program would be asked to close twice.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  wakeType_ = SDL_RegisterEvents(1);
  if (wakeType_ == static_cast<Uint32>(-1)) {
    std::fprintf(stderr, "vuv: cannot register an SDL event: %s\n", SDL_GetError());
    return false;
  }
  // Without a display SDL falls back to drawing nowhere, and the program
  // would run unseen for ever.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    std::fprintf(stderr,
                 "vuv: no display to open a window on (no X or Wayland display was found); "
                 "use --headless to run without a window\n");
    return false;
  }
  if (scale_ <= 0) {
    // The largest zoom whose window fits the display beside its panels.
    SDL_Rect usable{};
    scale_ = SDL_GetDisplayUsableBounds(0, &usable) == 0
                 ? FittingScale(profile.screenWidth, profile.screenHeight, usable.w, usable.h)
                 : 1;
  }
  std::string error;
  video_ =
      SdlVideo::Open("VUV \u2014 " + profile.programName, profile.screenWidth, profile.screenHeight, scale_, &error);
  if (!video_) {
    std::fprintf(stderr, "vuv: cannot open the SDL window: %s\n", error.c_str());
    return false;
  }
  // Characters come with the key-downs, so SDL's text input would only
  // deliver them a second time.
  SDL_StopTextInput();
  audio_ = std::make_unique<SdlAudio>();
  std::fprintf(stderr, "vuv: SDL window %dx%d (scale %d)\n", profile.screenWidth * scale_,
               profile.screenHeight * scale_, scale_);
  return true;
}

// The close request of a timed run, and the quit after it when the program
// did not close. Otherwise lowers `wait` (milliseconds, -1 for ever) to the
// time until the next of them.
std::optional<Event> SdlHost::runLimit(int* wait) {
  if (!runSet_ || quitSent_) return std::nullopt;
  std::uint64_t due = closeSent_ ? runMilliseconds_ + kCloseGrace : runMilliseconds_;
  std::uint64_t at = elapsed();
  if (at >= due && !closeSent_) {
    closeSent_ = true;
    return Event{Event::Kind::Close};
  }
  if (at >= due) {
    quitSent_ = true;
    return Event{Event::Kind::Quit};
  }
  int ahead = static_cast<int>(std::min<std::uint64_t>(due - at, INT32_MAX));
  if (*wait < 0 || ahead < *wait) *wait = ahead;
  return std::nullopt;
}

std::optional<Event> SdlHost::waitEvent(std::optional<std::uint32_t> deadline) {
  launcher_.reap();
  for (;;) {
    if (!translated_.empty()) {
      Event next = translated_.front();
      translated_.pop_front();
      return next;
    }
    int wait = -1;
    if (deadline) wait = std::max<std::int32_t>(0, static_cast<std::int32_t>(*deadline - now()));
    if (auto limit = runLimit(&wait)) return limit;

    SDL_Event event;
    int got = wait == 0 ? SDL_PollEvent(&event) : wait < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, wait);
    if (!got) {
      if (deadline && static_cast<std::int32_t>(*deadline - now()) <= 0) return std::nullopt;
      continue;
    }
    if (event.type == wakeType_) {
      wakePending_ = false;
      return std::nullopt;  // the caller looks at its posted messages again
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      video_->redraw();
      continue;
    }
    for (const Event& e : TranslateSdlEvent(event, scale_)) translated_.push_back(e);
  }
}

void SdlHost::wake() {
  // One pending wake-up is enough, however many threads post meanwhile.
  if (wakePending_.exchange(true)) return;
  SDL_Event event{};
  event.type = wakeType_;
  if (SDL_PushEvent(&event) != 1) wakePending_ = false;
}

}  // namespace

std::unique_ptr<Host> MakeSdlHost(const Profile& profile) {
  auto host = std::make_unique<SdlHost>(profile);
  if (!host->start(profile)) return nullptr;
  return host;
}

}  // namespace ce::host
