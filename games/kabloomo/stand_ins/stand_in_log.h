// Stand-ins for the play code's neighbours in its own tests: the shell's play
// values, controls and state requests, the game screen's drawing queue,
// lines and dirty tiles, the sound effects, the settings record and what the
// forms call in the shell. Each records its calls here and answers from the
// controls below, so the play code can be run and watched apart from the
// program.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class ZQControlsBase;
class ZQGraphicsPipe;
struct ZQHighscoreTable;

namespace kabloomo::stand_in {

struct Call {
  std::string name;
  std::vector<std::int32_t> args;
};

std::vector<Call>& Calls();
void Record(const char* name, std::initializer_list<std::int32_t> args);

struct Controls {
  bool record = true;  // off: nothing is recorded (for measuring)
  // Where queued blobs also go, as the game screen's queue will take them.
  ZQGraphicsPipe* gamePipe = nullptr;
  bool allDirty = true;    // the whole screen is marked for redrawing
  bool tileDirty = false;  // what a tile test answers otherwise
  std::uint16_t language = 1033;
  bool eggDecorations = true;
  std::uint8_t aimPointer = 2;
  std::uint8_t stars = 2;
  bool showFoot = true;
  ZQControlsBase* controls = nullptr;  // the shell's controls object
  bool showForest = true;
  // The shell's six high-score tables (none unless a test gives them) and
  // the index of the current game's.
  ZQHighscoreTable* tables[6] = {};
  int currentTable = 0;
  bool scoreEntered = false;
};
Controls& Control();

// Forgets the calls and restores the default controls.
void Reset();

}  // namespace kabloomo::stand_in
