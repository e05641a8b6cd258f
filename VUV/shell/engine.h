// The shell's process-global state: one record, cleared at the program's
// entry (and by tests).
#pragma once

#include <array>
#include <cstdint>

#include "ce/types.h"
#include "vuv/app.h"

namespace vuv::shell {

// The engine state block.
struct EngineState {
  ce::HINSTANCE instance = nullptr;
  ce::HWND mainWindow = nullptr;
  ce::HWND menuBar = nullptr;  // the current menu bar
  char16_t windowTitle[128] = {};
  char16_t windowClass[128] = {};
  char16_t machineKey[256] = {};
  char16_t userKey[256] = {};
  std::uint8_t screenSuspended = 0;
  std::uint8_t started = 0;  // set just before AppStartApplication
  std::uint32_t lastFrameTime = 0;  // centiseconds
  std::uint8_t quit = 0;
  std::uint8_t stopped = 0;
};

struct FullScreenState {
  std::uint8_t wanted = 0;
  std::uint8_t enabled = 0;  // set by any request for full screen, cleared by the windowed layout
  std::uint8_t applied = 0;
  ce::RECT fullScreen{};
  ce::RECT workArea{};
};

struct Shell {
  EngineState engine;
  ZQAppDescription description{};
  ZQEngineRuntime runtime;
  FullScreenState fullScreen;
  std::uint32_t randomSeed = 1;
};

Shell& State();
void ResetState();

// The engine's services in their start order (graphics, audio, controls,
// fonts); the stop runs them backwards. Tests may wrap an entry to watch it or
// make it fail.
struct Service {
  const char* startName;
  ZQStatus (*start)();
  const char* stopName;
  ZQStatus (*stop)();
};
std::array<Service, 4>& Services();

// The generator behind ZQRandom: the device runtime's, 0..32767.
void SeedRandom(std::uint32_t seed);
int NextRandom();

// The centisecond clock: the tick count / 10.
std::uint32_t Centiseconds();
// Centiseconds from `earlier` to `now` on that clock, across its wrap.
std::uint32_t CentisecondsSince(std::uint32_t earlier, std::uint32_t now);

// The text of the device-id rule, for ZQFormatDeviceId.
void FormatDeviceId(std::uint32_t id, char16_t* buffer);

}  // namespace vuv::shell
