// The application state word, the frame clock, the screen-suspended flag and
// the shell's state record.
#include <cassert>
#include <cstdarg>

#include "ce/kernel.h"
#include "ce/user.h"
#include "engine.h"
#include "services.h"
#include "vuv/prefs.h"

namespace vuv::shell {
namespace {

Shell gShell;

// Centiseconds come from a 32-bit millisecond count, so they run from 0 to
// 429,496,729 and then start again at 0.
constexpr std::uint32_t kCentisecondSpan = 429496730;

constexpr ce::UINT kFrameTimer = 1;
constexpr ce::UINT kFrameTimerMs = 10;

}  // namespace

Shell& State() { return gShell; }
void ResetState() { gShell = Shell{}; }

std::uint32_t Centiseconds() { return ce::GetTickCount() / 10; }

std::uint32_t CentisecondsSince(std::uint32_t earlier, std::uint32_t now) {
  return now >= earlier ? now - earlier : now + (kCentisecondSpan - earlier);
}

void SeedRandom(std::uint32_t seed) { gShell.randomSeed = seed; }

int NextRandom() {
  gShell.randomSeed = gShell.randomSeed * 214013u + 2531011u;
  return static_cast<int>((gShell.randomSeed >> 16) & 0x7FFF);
}

}  // namespace vuv::shell

ZQAppDescription& vuv::AppDescription() { return vuv::shell::State().description; }

using vuv::shell::State;

void ZQRequestState(ZQAppState state) {
  assert(state != 0 && "state 0 could never be taken");
  if (state == ZQAPPSTATE_QUIT) {
    State().engine.quit = 1;
    return;
  }
  State().runtime.requestedState = state;
}

void ZQSetState(ZQAppState state) {
  assert(state != 0 && "state 0 could never be taken");
  if (state == ZQAPPSTATE_QUIT) {
    State().engine.quit = 1;
    return;
  }
  State().runtime.currentState = state;
}

ZQAppState ZQGetState() { return State().runtime.currentState; }

ZQAppState ZQTakeStateChange() {
  ZQEngineRuntime& r = State().runtime;
  if (r.requestedState == r.currentState) return 0;
  r.currentState = r.requestedState;
  return r.currentState;
}

// The frame timer runs only while the main window is active; activation and
// enabling start it when a period is set.
void ZQSetFramePeriod(std::int16_t centiseconds) {
  vuv::shell::Shell& s = State();
  s.runtime.framePeriod = centiseconds;
  ce::HWND main = s.engine.mainWindow;
  if (main && ce::GetActiveWindow() == main) ce::SetTimer(main, vuv::shell::kFrameTimer, vuv::shell::kFrameTimerMs, nullptr);
}

void ZQStopFrameTimer() {
  vuv::shell::Shell& s = State();
  s.runtime.framePeriod = -1;
  if (s.engine.mainWindow) ce::KillTimer(s.engine.mainWindow, vuv::shell::kFrameTimer);
}

void ZQSetTimerSetting(std::uint16_t value) { State().runtime.timerWord = value; }

// The next frame is due one period after the last one actually ran; missed
// frames are not made up, and a failed frame is tried again on the next tick.
ZQStatus ZQFrameTick() {
  vuv::shell::Shell& s = State();
  std::int16_t period = s.runtime.framePeriod;
  if (period < 1) return vuv::status::kOk;
  std::uint32_t now = vuv::shell::Centiseconds();
  if (vuv::shell::CentisecondsSince(s.engine.lastFrameTime, now) < static_cast<std::uint32_t>(period)) {
    return vuv::status::kOk;
  }
  ZQStatus status = AppOnTimer();
  if (status < 0) return status;
  s.engine.lastFrameTime = now;
  return vuv::status::kOk;
}

void ZQSuspendScreen(std::uint8_t suspended) { State().engine.screenSuspended = suspended; }
std::uint8_t ZQIsScreenSuspended() { return State().engine.screenSuspended; }

ZQStatus ZQRedraw() {
  if (State().engine.screenSuspended) return vuv::status::kOk;
  ZQLayoutScreen(0);
  ZQDrawBorders();
  return AppOnPaint();
}

std::uint8_t ZQIsStopped() { return State().engine.stopped; }

ZQEngineSettings* ZQClearFirstRun() {
  ZQEngineSettings& settings = vuv::EngineSettings();
  settings.firstRunDone = 0;
  return &settings;
}

int ZQTrace(int, const char*, ...) { return 0; }
