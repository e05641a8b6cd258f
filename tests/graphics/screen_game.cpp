// The graphics test game: hooks in place of a game's own code.
#include "screen_game.h"

#include <fstream>
#include <iterator>

#include "ce/kernel.h"
#include "ce/program.h"
#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "ce/testing_resources.h"
#include "ce/user.h"
#include "graphics_state.h"

namespace screengame {

// One game for the whole process, made on the first call. The callbacks below have no argument to
// carry it, and it outlives a run, so a test assigns a new Game before filling its hooks.
Game& TheGame() {
  static Game game;
  return game;
}

// Fill the hooks before calling: only the frame count and the two baselines are set here.
int RunGame(const std::vector<std::string>& options) {
  ce::testing::StartDevice(options, "screentest");
  std::ifstream in(SCREENGAME_BUNDLE, std::ios::binary);
  ce::testing::UseBundle(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
  // Puts back the depth and bitmap settings that an earlier run's hooks may have changed.
  ce::testing::SetDisplayDepth(16);
  ce::testing::FailBitmaps(false, false);
  vuv::graphics::ResetState();
  Game& g = TheGame();
  g.frames = 0;
  // Counted before WinMain, so that whatever the program makes and doesn't release shows as a
  // difference afterwards.
  g.dcsAtStart = ce::testing::LiveDCs();
  g.objectsAtStart = ce::testing::LiveGdiObjects();
  char16_t commandLine[] = u"";
  return WinMain(ce::GetModuleHandle(nullptr), nullptr, commandLine, ce::SW_SHOW);
}

}  // namespace screengame

using screengame::TheGame;

ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowClassStringId = 7421;
  d->windowTitleStringId = 7420;
  d->planeTableSize = TheGame().planeTableSize;
  d->borderColour = TheGame().borderColour;
  return 0;
}

ZQStatus AppOnFirstRun() { return 0; }

ZQStatus AppStartApplication() {
  // A missing hook counts as success; a negative status skips the frame period and goes back to
  // the engine.
  ZQStatus status = TheGame().onStart ? TheGame().onStart() : 0;
  if (status >= 0) ZQSetFramePeriod(1);
  return status;
}

ZQStatus AppStopApplication() {
  if (TheGame().onStop) TheGame().onStop();
  return 0;
}

ZQStatus AppOnTimer() {
  // Counted before the hook runs, so the hook sees 1 in its first frame. Without a hook the
  // program quits after one frame.
  ++TheGame().frames;
  if (!TheGame().onFrame || TheGame().onFrame()) ZQRequestState(ZQAPPSTATE_QUIT);
  return 0;
}

ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
ZQStatus AppOnPaint() { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 1; }
ZQStatus AppOnKey(std::uint16_t) { return 2; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
ZQStatus AppOnPen(std::uint8_t, std::int16_t, std::int16_t) { return 2; }
