/*
 * Plays the game's side of the engine's callbacks for the tests. Callbacks write to one shared
 * call log, and most take their status from the answers a test has stored under the logged name,
 * arguments included. Tests steer them through the single Game object and read its counters
 * afterwards, so Reset must run between tests that share a process.
 */
#include "test_game.h"

#include <cstdio>

#include "ce/kernel.h"

namespace testgame {
namespace {

void Log(const std::string& entry) { Calls().push_back(entry); }

// Logs before the lookup, so a call shows up whether or not an answer was set for it.
ZQStatus Answer(const std::string& name, ZQStatus otherwise = 0) {
  Log(name);
  auto it = TheGame().answers.find(name);
  return it == TheGame().answers.end() ? otherwise : it->second;
}

}  // namespace

// Built on first use, so an initializer in another source file can already set fields before main.
Game& TheGame() {
  static Game game;
  return game;
}

void Reset() {
  // The summary flag outlives a reset, because the stand-alone program sets it only once, during
  // static initialization.
  bool summary = TheGame().printSummary;
  TheGame() = Game{};
  TheGame().printSummary = summary;
  Calls().clear();
}

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace testgame

using testgame::Answer;
using testgame::Log;
using testgame::TheGame;

ZQStatus AppSetupMenuBar(ce::HWND) {
  Log("AppSetupMenuBar");
  if (!TheGame().setupMenuBar) return 0;
  ZQMenuBarAddBitmap(199, 2, 16, 16);
  // Positions 0 and 1 are taken by the bar's own New and Menu items.
  ZQMenuBarInsertSeparator(2);
  ZQMenuBarInsertButton(3, 0, 40010);
  ZQMenuBarInsertButton(4, 1, 40011);
  return 0;
}

ZQStatus AppGetDescription(ZQAppDescription* d) {
  Log("AppGetDescription");
  d->machineKeyStringId = 7423;
  d->userKeyStringId = 7422;
  d->windowClassStringId = 7421;
  d->windowTitleStringId = 7420;
  d->iconId = 10;
  d->acceleratorId = 11;
  d->menuBarId = TheGame().menuBarId;
  d->menuBarCallback = AppSetupMenuBar;
  return 0;
}

ZQStatus AppOnFirstRun() { return Answer("AppOnFirstRun"); }

ZQStatus AppStartApplication() {
  testgame::Game& g = TheGame();
  g.stateAtStart = ZQGetState();
  ZQStatus status = Answer("AppStartApplication");
  // A negative answer fails the start before any frame period, state request or onStart.
  if (status < 0) return status;
  if (g.framePeriod > 0) ZQSetFramePeriod(g.framePeriod);
  ZQRequestState(ZQAPPSTATE_TITLE);
  if (g.onStart) g.onStart();
  return status;
}

ZQStatus AppStopApplication() {
  testgame::Game& g = TheGame();
  if (g.printSummary) std::printf("testgame: %d frames, %d taps, stopped\n", g.frames, g.taps);
  return Answer("AppStopApplication");
}

// Answers "AppOnWindowMessage(N)" for message N when the test says so.
ZQStatus AppOnWindowMessage(ZQWindowMessage* m) {
  std::string name = "AppOnWindowMessage(" + std::to_string(m->message) + ")";
  // Status 2 passes the message on to the engine. Without logging, the lookup below leaves the log
  // untouched, so window messages don't crowd out the other calls.
  if (TheGame().logMessages) return Answer(name, 2);
  auto it = TheGame().answers.find(name);
  return it == TheGame().answers.end() ? 2 : it->second;
}

ZQStatus AppAfterWindowMessage(ZQWindowMessage* m) {
  if (TheGame().logMessages) Log("AppAfterWindowMessage(" + std::to_string(m->message) + ")");
  return 2;
}

ZQStatus AppOnActivate(std::uint8_t active) { return Answer("AppOnActivate(" + std::to_string(active) + ")"); }
ZQStatus AppOnPaint() { return Answer("AppOnPaint"); }

ZQStatus AppOnTimer() {
  testgame::Game& g = TheGame();
  // Counted and timed before onFrame runs, so the hook sees its own frame included.
  ++g.frames;
  g.frameTimes.push_back(ce::GetTickCount());
  ZQTakeStateChange();
  return g.onFrame ? g.onFrame() : 0;
}

std::uint16_t AppGetErrorReportMode(ZQStatus status) {
  Log("AppGetErrorReportMode(" + std::to_string(status) + ")");
  return TheGame().reportMode;
}

ZQStatus AppOnKey(std::uint16_t key) { return Answer("AppOnKey(" + std::to_string(key) + ")", 2); }

ZQStatus MenuEvent(std::uint16_t command) {
  return Answer("MenuEvent(" + std::to_string(command) + ")", 1);
}

// Only pen-down counts as a tap. The coordinates are part of the name, so a stored answer applies
// to one exact point.
ZQStatus AppOnPen(std::uint8_t kind, std::int16_t x, std::int16_t y) {
  if (kind == vuv::pen::kDown) ++TheGame().taps;
  return Answer("AppOnPen(" + std::to_string(kind) + "," + std::to_string(x) + "," + std::to_string(y) + ")", 2);
}
