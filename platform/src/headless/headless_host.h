// The headless host: a virtual clock, scripted input and a screen kept in
// memory, so that whole runs are deterministic and fast.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "headless/audio.h"
#include "host.h"
#include "profile.h"

namespace ce::host {

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(const Profile& profile);
  ~HeadlessHost() override;

  std::uint32_t now() override;
  std::optional<Event> waitEvent(std::optional<std::uint32_t> deadline) override;
  void wake() override {}
  void sleep(std::uint32_t milliseconds, bool windowThread) override;
  void present(const Screen& screen) override;
  bool open(const std::string& target) override;
  void raise() override;
  unsigned audioDevices() override { return audio_->devices(); }
  std::unique_ptr<AudioStream> openAudio(unsigned device, const AudioFormat& format) override {
    return audio_->open(audio_, device, format);
  }
  HeadlessAudio& audio() { return *audio_; }

  // Input and actions at a virtual time, in milliseconds from the start.
  void queue(std::uint64_t at, const Event& event);
  void queueScreenshot(std::uint64_t at, const std::string& path);
  // Reads a script ("TIME verb args" lines); on a bad line, returns false with
  // the line number and reason in `error`, queueing nothing.
  bool queueScript(const std::string& text, std::string* error);

  // Moves the clock forward as the window's thread would.
  void advance(std::uint32_t milliseconds);
  std::uint64_t elapsed();

  bool saveScreenshot(const std::string& path);
  std::vector<std::uint16_t> pixels();
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  std::vector<std::string> opened();
  int raised();

 private:
  // Moves the clock forward, stopping at each buffer that plays until the
  // driver has called back for it; call with `lock` (on lock_) held.
  void setElapsed(std::unique_lock<std::mutex>& lock, std::uint64_t value);
  void moveClock(std::uint64_t value);
  void runDueActions(std::unique_lock<std::mutex>& lock);

  struct Action {
    Event event;
    std::string screenshot;  // non-empty: save the screen instead of an input event
  };

  std::mutex lock_;
  std::condition_variable clockMoved_;
  std::uint32_t start_;
  std::uint64_t elapsed_ = 0;
  std::uint64_t runEnd_;
  bool closeSent_ = false;
  std::multimap<std::uint64_t, Action> actions_;
  int width_;
  int height_;
  std::vector<std::uint16_t> screen_;
  std::vector<std::string> opened_;
  int raised_ = 0;
  std::shared_ptr<HeadlessAudio> audio_;
};

// Writes an RGB565 screen as an 8-bit RGB PNG.
bool WritePng(const std::string& path, const std::uint16_t* pixels, int width, int height);

}  // namespace ce::host
