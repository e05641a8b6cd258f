// A game for the graphics tests: the engine's callbacks, with hooks the test
// fills. RunGame starts a fresh headless device and runs the whole program
// (description, window, engine start, frames, stop) until it quits.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vuv/shell.h"

namespace screengame {

struct Game {
  std::uint16_t borderColour = 214;
  std::uint16_t planeTableSize = 4;
  // Inside AppStartApplication; a negative answer fails the start.
  std::function<ZQStatus()> onStart;
  // Each frame, once the window shows; true ends the program.
  std::function<bool()> onFrame;
  std::function<void()> onStop;
  int frames = 0;
  // The GDI's counts once the device has started, before the program.
  int dcsAtStart = 0;
  int objectsAtStart = 0;
};

Game& TheGame();

// Device options (--screen ...); the program's exit status. The display is
// 16 bits deep and bitmaps can be made unless the hooks say otherwise.
int RunGame(const std::vector<std::string>& options);

}  // namespace screengame
