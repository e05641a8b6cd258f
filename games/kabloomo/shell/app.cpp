// Kabloomo's side of the engine's application callbacks: the description,
// the start and the stop, the frame, the paint and the activation.
#include <new>

#include "calls.h"
#include "game_record.h"
#include "layout_table.h"
#include "phases.h"
#include "screens.h"
#include "shell.h"
#include "vuv/controls.h"
#include "vuv/graphics/metrics.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/highscore.h"
#include "vuv/shell.h"
#include "vuv/sound/audio.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/ui_manager.h"

namespace kabloomo {
namespace {

// Brings the game up step by step, each step relying on earlier ones, then settles into the state
// the engine restored. From there the timer callback drives it: a tick first deals once with a
// state change, loading art and resetting the clocks, and then runs or draws the current state.
// Shell() owns the controls and the forms manager, created at the start and deleted at the stop.
constexpr std::uint32_t kLeastFreeMemory = 2500000;
constexpr std::uint16_t kLowMemoryAlert = 1012;
constexpr std::int16_t kTitleOrder = 22, kGameOverOrder = 14;

// Only the part above the low byte counts, so 0x0400 to 0x04FF all match.
bool IsSmartphone() { return (ZQGetDevicePlatform() >> 8) == 4; }

}  // namespace

// The status is 0 even when the application is to close; the caller must look at closing as well.
// Exactly kLeastFreeMemory bytes free still counts as low.
ZQStatus CheckMemory(bool* closing) {
  *closing = false;
  if (ZQGetFreeMemory() > kLeastFreeMemory) return 0;
  // An alert that cannot be shown lets the start go on.
  if (ZQAlertBox(kLowMemoryAlert) == 0) {
    ZQRequestClose();
    *closing = true;
  }
  return 0;
}

ZQStatus AppStartSetupScreenMode() {
  ZQModeDescriptor modes[2] = {};
  modes[0].modeId = 67;
  modes[0].depth = 16;
  modes[0].width = 240;
  modes[0].height = 240;
  modes[1].modeId = 68;
  modes[1].depth = 16;
  modes[1].width = 240;
  modes[1].height = 320;
  std::int16_t chosen = -1;
  if (ZQStatus s = ZQPickGraphicsMode(2, modes, &chosen); s != 0) return s;
  const ZQModeDescriptor& mode = modes[chosen];
  ZQSetGraphicsMode(mode.modeId);
  if (ZQStatus s =
          ZQSetLogicalScreen(mode.depth, static_cast<std::int16_t>(mode.width), static_cast<std::int16_t>(mode.height));
      s < 0)
    return s;
  if (ZQStatus s = ZQCreateBackBuffer(mode.width, mode.height); s != 0) return s;
  // Stored once the mode, the logical screen and the back buffer are all set up; AppSetupLayout
  // picks the table by it.
  Shell().mode = mode.modeId;
  return 0;
}

// Must run after the screen mode is stored and before anything reads a position. A mode other than
// 67 or 68 leaves the current layout as it is.
void AppSetupLayout() {
  if (Shell().mode == 67) SetCurrentLayout(&kLayoutMode67);
  if (Shell().mode == 68) SetCurrentLayout(&kLayoutMode68);
  // The forms read their sizes and positions from the same table.
  ZQSetLayoutTable(CurrentLayout()->values, 408);
}

}  // namespace kabloomo

using namespace kabloomo;

ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowTitleStringId = 7420;
  d->windowClassStringId = 7421;
  d->userKeyStringId = 7422;
  d->machineKeyStringId = 7423;
  d->iconId = 10;
  d->acceleratorId = 11;
  d->menuBarId = 0;
  d->menuBarCallback = nullptr;
  d->blobMapSize = 550;
  d->blobSetSlots = 16;
  // ReloadLanguageResources walks plane slots 0 to 9, so its kPlaneSlots must change together with
  // this size.
  d->planeTableSize = 10;
  d->borderColour = 214;
  return 0;
}

ZQStatus AppOnFirstRun() { return 0; }

ZQStatus AppStartApplication() {
  ShellState& shell = Shell();
  // This overwrites the ui and controls pointers without deleting them, so a second start must
  // come after AppStopApplication. It also has to precede the steps below, which store into the
  // shell.
  shell = ShellState{};
  ShellPlay() = ShellPlayValues{};
  bool closing = false;
  // When closing is set the start ends with status 0 and nothing further is set up, since the
  // close has already been requested.
  if (ZQStatus s = CheckMemory(&closing); s != 0 || closing) return s;
  if (ZQStatus s = AppStartSetupScreenMode(); s < 0) return s;
  AppSetupLayout();
  ZQSetFullScreen(1);

  shell.controls = new (std::nothrow) ZQControls;
  if (!shell.controls) return -9;
  shell.controls->start(&vuv::AppDescription(), ResetControls);
  if (IsSmartphone()) shell.controls->resetDefaults();

  if (AppLoadPreferences() != 0) return -1;
  // Needs the loaded preferences. SetLanguage throws away and reloads planes and blob sets, so it
  // is skipped when the engine already uses the saved language.
  if (shell.settings.language != ZQGetUILanguage()) SetLanguage(shell.settings.language);
  AppStampStateTime();
  StartFrameTimer();
  LoadMusic();
  // A failure here ends the start, whereas the same call in AppOnTimer is allowed to fail.
  if (ZQStatus s = LoadGraphics(ZQGetState()); s < 0) return s;
  if (LoadGameBlobSets() != 0) return -1;

  shell.ui = new (std::nothrow) CUIManager(OnUiMenuCommand);
  if (!shell.ui || !shell.ui->ok()) return -9;
  RegisterDialogControls();
  MapGlobalKeysToSlingshot();

  // Resume what the engine restored.
  const std::uint32_t state = ZQGetState();
  if (state == ZQAPPSTATE_GAMEOVER) {
    shell.settings.musicOrder = kGameOverOrder;
    Game().phase = kPhaseNextRound;
  }
  // An interrupted game comes back paused, even if it was running. An interrupted name entry goes
  // to the game over screen instead of reopening its form.
  if (state == ZQAPPSTATE_GAMEPLAYING || state == ZQAPPSTATE_GAMEPAUSED) {
    RestartMusicAt(shell.settings.musicOrder);
    PauseGame(true);
    AppSetMenu(ZQGetState(), true);
  } else if (state == ZQAPPSTATE_HIGHSCOREENTRY || state == ZQAPPSTATE_GAMEOVER) {
    RestartMusicAt(kGameOverOrder);
    AppRequestNewState(ZQAPPSTATE_GAMEOVER, true);
  } else {
    AppSetNewState(ZQAPPSTATE_STARTUP, true);
    AppRequestNewState(ZQAPPSTATE_TITLE, true);
    RestartMusicAt(kTitleOrder);
  }
  // A resumed game measures no time spent away.
  Game().csStamp = 0;
  Game().secStamp = 0;

  DirtyInit();
  shell.exit = 0;
  if (IsSmartphone()) ShowStartupDialog();
  ShellPlay().shotGuard = 0;
  shell.fullScreenPending = 1;
  return 0;
}

// Also copes with a start that failed half way: the controls are tested first, and deleting a null
// ui does nothing. The pointers are nulled so that later tests of them hold.
ZQStatus AppStopApplication() {
  ShellState& shell = Shell();
  ZQSetFullScreen(0);
  AppSavePreferences(true);
  FreeHighscoreTables();
  ZQDeleteAllPlanes();
  delete shell.ui;
  shell.ui = nullptr;
  ZQEndLogicalScreen();
  if (shell.controls) {
    shell.controls->stop();
    delete shell.controls;
    shell.controls = nullptr;
  }
  FreeGameBlobSets();
  return 0;
}

ZQStatus AppOnTimer() {
  ShellState& shell = Shell();
  CGLUpdateMetrics();
  // The exit command only sets this flag; the close is requested here, on the next tick, and the
  // rest of the tick is skipped.
  if (shell.exit) {
    ZQRequestClose();
    return 1;
  }
  if (shell.ui) {
    shell.ui->update();
    // Checked after the update, which may open or close forms: a form that is active during play
    // pauses the game.
    if (UiActive() && ZQGetState() == ZQAPPSTATE_GAMEPLAYING) PauseGame(false);
  }
  ++Game().frameCounter;
  std::uint32_t state = ZQTakeStateChange();
  shell.changePending = 0;
  // Zero means no change, so this block runs once per change and not on each tick.
  if (state != 0) {
    // A plane missing here leaves its art undrawn; play goes on.
    LoadGraphics(state);
    AppStampStateTime();
    if (state == ZQAPPSTATE_INSTRUCTIONS) {
      Game().instructionsPage = 0;
      BuildInstructionsPage();
    } else if (state == ZQAPPSTATE_HIGHSCORES) {
      // A key still down here was taken by what led to the table (the name
      // form's Enter, a menu item): it counts as a tap only once released.
      ZQFreezeControls();
    } else if (state == ZQAPPSTATE_HIGHSCOREENTRY) {
      shell.scoreEntered = 0;
      ZQHighscoreTable* table = CurrentTable();
      // The name is asked for only if the score earns a place; with no table or no place the high
      // scores follow directly.
      if (table && ZQGetHighscorePosition(table, ScoreGet()) >= 0)
        OpenScoreNameForm();
      else
        AppRequestNewState(ZQAPPSTATE_HIGHSCORES, false);
    } else if (state == ZQAPPSTATE_GAMEOVER) {
      AppSavePreferences(false);
    }
    Game().csStamp = 0;
    Game().secStamp = 0;
    DirtyMarkAll();
  }
  StartFrameTimer();
  // Read afresh, because state is 0 on ticks without a change.
  switch (ZQGetState()) {
    case ZQAPPSTATE_TITLE:
      ButtonListUpdate(false);
      DrawTitleScreen();
      break;
    case ZQAPPSTATE_INSTRUCTIONS:
      ButtonListUpdate(false);
      DrawInstructionsScreen();
      break;
    case ZQAPPSTATE_HIGHSCORES:
      // While a form is open the keys belong to it, and turning them into taps would also act on
      // the screen beneath.
      if (!UiActive()) KeysAsTaps(vuv::pen::kDown);
      DrawHighScoreScreen();
      break;
    case ZQAPPSTATE_HIGHSCOREENTRY:
      DrawStatsScreen();
      AppSavePreferences(false);
      break;
    case ZQAPPSTATE_GAMEPLAYING:
      RunGame();
      break;
    case ZQAPPSTATE_GAMEPAUSED:
      DrawGameScreen();
      // Renewed on each paused tick, so it is still 2 when play resumes.
      ShellPlay().shotGuard = 2;
      break;
    case ZQAPPSTATE_GAMEOVER:
      if (!UiActive()) KeysAsTaps(vuv::pen::kUp);
      DrawStatsScreen();
      ZQDrawToBackBuffer();
      break;
    case ZQAPPSTATE_STARTUP:
      DrawTitleScreen();
      break;
    case ZQAPPSTATE_GAMECHOICESCREEN:
      ButtonListUpdate(false);
      DrawChoiceScreen();
      break;
    default:
      break;
  }
  return 1;
}

std::uint16_t AppGetErrorReportMode(ZQStatus) { return 2; }

// Losing the activation pauses a game but leaves other states alone. Regaining it restarts the
// music only; a paused game stays paused until it is resumed.
ZQStatus AppOnActivate(std::uint8_t active) {
  const std::uint32_t state = ZQGetState();
  if (!active && (state == ZQAPPSTATE_GAMEPLAYING || state == ZQAPPSTATE_GAMEPAUSED))
    PauseGame(true);
  else if (active)
    RestartMusicAt(Shell().settings.musicOrder);
  return 2;
}
