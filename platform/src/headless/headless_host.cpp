/*
 * Runs a program on a clock that jumps instead of waiting. waitEvent picks the earliest of the
 * next queued action, the caller's deadline and the end of the run, and setElapsed moves the clock
 * there, stopping at audio gates on the way. One mutex guards the clock, the action queue and the
 * screen copy. Steps that wait for audio or save a screenshot drop it, so state must be read again
 * after them.
 */
#include "headless/headless_host.h"

#include <cstdio>

namespace ce::host {
namespace {
// After the run's close request, a program that keeps running is ended.
constexpr std::uint64_t kCloseGrace = 10000;
}  // namespace

HeadlessHost::HeadlessHost(const Profile& profile)
    : start_(profile.clockStart),
      runEnd_(profile.runMilliseconds),
      width_(profile.screenWidth),
      height_(profile.screenHeight),
      screen_(static_cast<std::size_t>(profile.screenWidth) * profile.screenHeight, 0),
      audio_(std::make_shared<HeadlessAudio>(profile.wav)) {}

// Devices still open belong to a run that is over: they stop holding the clock.
HeadlessHost::~HeadlessHost() { audio_->detach(); }

std::uint32_t HeadlessHost::now() {
  std::lock_guard guard(lock_);
  // The 64-bit sum is cut to 32 bits: a start of 0xFFFFFF00 with 0x200 elapsed reads 0x100.
  return static_cast<std::uint32_t>(start_ + elapsed_);
}

std::uint64_t HeadlessHost::elapsed() {
  std::lock_guard guard(lock_);
  return elapsed_;
}

// Call with lock_ held. A value at or behind the clock is ignored, so time cannot run backwards.
void HeadlessHost::moveClock(std::uint64_t value) {
  if (value > elapsed_) {
    elapsed_ = value;
    clockMoved_.notify_all();
    audio_->clockMovedTo(value);
  }
}

void HeadlessHost::setElapsed(std::unique_lock<std::mutex>& lock, std::uint64_t value) {
  // The gate is asked for afresh each round, as a callback may have queued another buffer. With
  // gates at 40 and 80 and a value of 100, the clock stops at 40, then 80, then reaches 100.
  for (auto gate = audio_->nextGate(); gate && *gate <= value; gate = audio_->nextGate()) {
    moveClock(*gate);
    // A callback that asks for the time needs lock_, so holding it across the wait could deadlock.
    lock.unlock();
    audio_->waitGatePassed(*gate);
    lock.lock();
  }
  moveClock(value);
}

void HeadlessHost::runDueActions(std::unique_lock<std::mutex>& lock) {
  while (!actions_.empty() && actions_.begin()->first <= elapsed_ && !actions_.begin()->second.screenshot.empty()) {
    // Copied and erased before the unlock, because saveScreenshot takes lock_ itself through
    // pixels.
    std::string path = actions_.begin()->second.screenshot;
    actions_.erase(actions_.begin());
    lock.unlock();
    if (!saveScreenshot(path)) std::fprintf(stderr, "vuv: cannot write screenshot %s\n", path.c_str());
    lock.lock();
  }
}

std::optional<Event> HeadlessHost::waitEvent(std::optional<std::uint32_t> deadline) {
  std::unique_lock lock(lock_);
  for (;;) {
    std::uint64_t due = UINT64_MAX;
    if (deadline) {
      // The signed difference survives the wrap: at tick 0xFFFFFFF0 a deadline of 0x10 is 32 ms
      // ahead. A past deadline counts as due now.
      std::int32_t ahead = static_cast<std::int32_t>(*deadline - static_cast<std::uint32_t>(start_ + elapsed_));
      due = elapsed_ + static_cast<std::uint64_t>(ahead > 0 ? ahead : 0);
    }
    std::uint64_t next = actions_.empty() ? UINT64_MAX : actions_.begin()->first;
    std::uint64_t end = closeSent_ ? runEnd_ + kCloseGrace : runEnd_;
    // An action that falls exactly on the deadline wins over the timeout.
    if (next <= due && next <= end) {
      setElapsed(lock, next);
      // setElapsed may have dropped the lock, so the front action is checked again.
      if (actions_.empty() || actions_.begin()->first > elapsed_) continue;
      if (!actions_.begin()->second.screenshot.empty()) {
        runDueActions(lock);
        continue;
      }
      Event event = actions_.begin()->second.event;
      actions_.erase(actions_.begin());
      return event;
    }
    if (due <= end) {
      setElapsed(lock, due);
      return std::nullopt;
    }
    // With a run of 5000 ms, Close comes at 5000 and Quit at 15000; actions due in between are
    // still delivered.
    setElapsed(lock, end);
    if (!closeSent_) {
      closeSent_ = true;
      return Event{Event::Kind::Close};
    }
    return Event{Event::Kind::Quit};
  }
}

void HeadlessHost::sleep(std::uint32_t milliseconds, bool windowThread) {
  std::unique_lock lock(lock_);
  std::uint64_t target = elapsed_ + milliseconds;
  if (windowThread) {
    setElapsed(lock, target);
    // Saves due screenshots up to the first input event, which stays queued for waitEvent.
    runDueActions(lock);
    return;
  }
  // Other threads do not move time; they block until the clock has been carried to their target.
  clockMoved_.wait(lock, [&] { return elapsed_ >= target; });
}

void HeadlessHost::advance(std::uint32_t milliseconds) { sleep(milliseconds, true); }

void HeadlessHost::present(const Screen& screen) {
  std::lock_guard guard(lock_);
  if (screen.width == width_ && screen.height == height_ && screen.pixels) {
    screen_.assign(screen.pixels, screen.pixels + screen_.size());
  }
}

bool HeadlessHost::open(const std::string& target) {
  std::lock_guard guard(lock_);
  opened_.push_back(target);
  // A scripted run shows what the program would have opened.
  std::fprintf(stderr, "vuv: opened %s\n", target.c_str());
  return true;
}

void HeadlessHost::raise() {
  std::lock_guard guard(lock_);
  ++raised_;
}

void HeadlessHost::queue(std::uint64_t at, const Event& event) {
  std::lock_guard guard(lock_);
  // A multimap keeps equal times in insertion order, so events queued for one instant arrive as
  // queued.
  actions_.emplace(at, Action{event, {}});
}

void HeadlessHost::queueScreenshot(std::uint64_t at, const std::string& path) {
  std::lock_guard guard(lock_);
  actions_.emplace(at, Action{Event{}, path});
}

bool HeadlessHost::saveScreenshot(const std::string& path) {
  std::vector<std::uint16_t> copy = pixels();
  return WritePng(path, copy.data(), width_, height_);
}

std::vector<std::uint16_t> HeadlessHost::pixels() {
  std::lock_guard guard(lock_);
  return screen_;
}

std::vector<std::string> HeadlessHost::opened() {
  std::lock_guard guard(lock_);
  return opened_;
}

int HeadlessHost::raised() {
  std::lock_guard guard(lock_);
  return raised_;
}

}  // namespace ce::host
