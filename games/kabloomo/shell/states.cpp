// The application states: requests and immediate changes, each with its soft
// keys (the button list) and its menu, and the game started, paused and
// resumed through them.
#include "calls.h"
#include "ce/kernel.h"
#include "layout_table.h"
#include "phases.h"
#include "screens.h"
#include "shell.h"
#include "vuv/controls.h"
#include "vuv/graphics/metrics.h"
#include "vuv/shell.h"
#include "vuv/ui/ui_manager.h"

namespace kabloomo {

// Holds the shell's shared values and moves the application between states. AppRequestNewState
// asks the engine for a change, marks it pending and saves the game, while AppSetNewState changes
// the state at once and does neither; both update the soft keys and the menu. Starting, pausing
// and resuming a game are built on these two. The shared values start as zero, so the ui and
// controls pointers are null until set.
ShellState& Shell() {
  static ShellState shell{};
  return shell;
}

ShellPlayValues& ShellPlay() {
  static ShellPlayValues values{};
  return values;
}

ZQControlsBase* GameControls() { return Shell().controls; }

bool UiActive() { return Shell().ui && Shell().ui->isActive(); }

// Milliseconds become centiseconds and then whole seconds: 12345 gives 1234, then 12.
void AppStampStateTime() { Shell().stateStartSecond = ce::GetTickCount() / 10 / 100; }

void StartFrameTimer() {
  ZQSetFramePeriod(1);
  ZQSetTimerSetting(0);
}

void SetSoftKeyLabels(std::uint16_t state) {
  // Cleared for every state, so screens other than the title and the game choice have no buttons
  // in the list.
  ButtonListClear();
  if (state == ZQAPPSTATE_TITLE) {
    ButtonListReset();
    ButtonListAdd(129, L(385), L(384));
    ButtonListAdd(129, L(383), L(382));
    ButtonListAdd(129, L(381), L(380));
    ButtonListSelect(0);
  } else if (state == ZQAPPSTATE_GAMECHOICESCREEN) {
    ButtonListReset();
    ButtonListAdd(129, L(379), L(378));
    ButtonListAdd(129, L(377), L(376));
    ButtonListAdd(129, L(375), L(374));
    ButtonListAdd(130, L(373), L(372));
    ButtonListSelect(0);
  }
}

void AppSetMenu(std::uint16_t state, bool force) {
  ShellState& shell = Shell();
  if (!shell.ui) return;
  if (state == ZQAPPSTATE_GAMEPLAYING || state == ZQAPPSTATE_GAMEPAUSED || state == ZQAPPSTATE_GAMEOVER) {
    // Playing, paused and game over share one menu, so it is not opened again when moving between
    // them unless forced. The title menu is opened on each call.
    if (!shell.menu1418 || force) {
      shell.ui->openMenu(kMenuPlaying);
      shell.menu1418 = 1;
    }
  } else {
    shell.ui->openMenu(kMenuTitle);
    shell.menu1418 = 0;
  }
}

void AppRequestNewState(std::uint16_t state, bool force) {
  ShellState& shell = Shell();
  // The first tap after a name was entered keeps the table on screen.
  if (ZQGetState() == ZQAPPSTATE_HIGHSCORES && shell.scoreEntered) {
    // Returning here drops the request altogether rather than delaying it; the player has to ask
    // again.
    shell.scoreEntered = 0;
    AppSavePreferences(false);
    return;
  }
  SetSoftKeyLabels(state);
  ZQRequestState(state);
  shell.changePending = 1;
  AppSetMenu(state, force);
  AppSavePreferences(false);
}

void AppSetNewState(std::uint16_t state, bool force) {
  SetSoftKeyLabels(state);
  ZQSetState(state);
  AppSetMenu(state, force);
}

void AppNewGame(std::uint32_t type, std::uint32_t difficulty) {
  Shell().settings.gameType = type;
  Shell().settings.difficulty = difficulty;
  // Comes before the request, which saves the game, so that the new game is what gets stored.
  NewGameState(type, difficulty);
  AppRequestNewState(ZQAPPSTATE_GAMEPLAYING, false);
}

void RunGame() {
  if (Shell().fullScreenPending) {
    ZQSetFullScreen(1);
    Shell().fullScreenPending = 0;
  }
  GameFrame();
  DrawGameScreen();
}

void PauseGame(bool now) {
  if (ZQGetState() != ZQAPPSTATE_GAMEPLAYING) return;
  const std::uint32_t phase = GetGamePhase();
  // In other phases, such as a cleared round or the end of the game, the call does nothing and
  // play runs on.
  if (phase != kPhaseSetUp && phase != kPhaseReady && phase != kPhaseAiming && phase != kPhasePlaying) return;
  AppRequestNewState(ZQAPPSTATE_GAMEPAUSED, false);
  // The request above has already saved the game; setting the state as well makes the pause hold
  // without waiting for the next frame.
  if (now) {
    AppSetNewState(ZQAPPSTATE_GAMEPAUSED, false);
    DirtyMarkAll();
  }
}

void ResumeGame() {
  if (ZQGetState() != ZQAPPSTATE_GAMEPAUSED) return;
  AppRequestNewState(ZQAPPSTATE_GAMEPLAYING, false);
  ShellPlay().shotGuard = 2;
  DirtyMarkAll();
}

}  // namespace kabloomo
