// The test game: defines every callback the engine calls by name, records
// each call in the call log (where the tests' wrappers of the engine's
// services log too, so that the engine's steps and the game's callbacks read
// as one sequence), and answers what the test asks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vuv/shell.h"

namespace testgame {

struct Game {
  // What a callback answers, by name; otherwise 0 (2 for the handlers).
  std::map<std::string, ZQStatus> answers;
  std::uint16_t reportMode = 2;
  std::int16_t menuBarId = 7800;
  std::int16_t framePeriod = 1;  // set by AppStartApplication; 0: none
  bool setupMenuBar = false;     // AppSetupMenuBar adds the bitmap buttons
  bool logMessages = false;      // AppOnWindowMessage and AppAfterWindowMessage are logged
  bool printSummary = false;     // the program prints one line at the stop

  // Seen by the callbacks.
  ZQAppState stateAtStart = 0;
  int frames = 0;
  int taps = 0;
  std::vector<std::uint32_t> frameTimes;  // tick counts

  // Run by AppOnTimer after counting the frame, and by AppStartApplication.
  std::function<ZQStatus()> onFrame;
  std::function<void()> onStart;
};

Game& TheGame();
// A fresh game: everything above back to its defaults, and no calls logged.
void Reset();

// The calls so far, in order, with their argument where they have one
// ("AppOnActivate(0)").
std::vector<std::string>& Calls();

}  // namespace testgame
