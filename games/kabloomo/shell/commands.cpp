// Commands from the menus, the soft keys and the accelerators; the forms the
// shell opens; the language switch; help.
#include "calls.h"
#include "ce/kernel.h"
#include "forms/forms.h"
#include "phases.h"
#include "screens.h"
#include "shell.h"
#include "vuv/controls.h"
#include "vuv/graphics/planes.h"
#include "vuv/shell.h"
#include "vuv/sound/audio.h"
#include "vuv/ui/ui_manager.h"

namespace kabloomo {
namespace {

// Turns a command id into an action and then repaints. MenuEvent is the entry: it runs Command and
// calls RepaintScreen, and menu events from the forms reach it through OnUiMenuCommand. Commands
// mostly set a flag, request a state or open a form whose handler does the rest. The language
// switch discards the loaded art and fetches it again.
constexpr std::uint16_t kNewGameAlert = 1003, kHighScoresAlert = 1007, kMusicAlert = 1010;
constexpr std::uint16_t kNoMusicSettingsLevel = 768;
constexpr std::int16_t kPlaneSlots = 10;

// A paused game counts as playing, so it too is protected from being replaced or left unasked.
bool Playing() {
  const std::uint32_t state = ZQGetState();
  return state == ZQAPPSTATE_GAMEPLAYING || state == ZQAPPSTATE_GAMEPAUSED;
}

bool FireControlExists() {
  for (int slot = 0; slot < vuv::controls::kSlotCount; ++slot)
    if (vuv::controls::SlotMask(slot) == 16) return true;
  return false;
}

// Without a forms manager nothing opens, and a failed opening is not reported; OpenScoreNameForm
// calls openForm itself because it needs that result.
void OpenForm(std::uint16_t id, FormsCallback handler) {
  if (Shell().ui) Shell().ui->openForm(id, handler, 0);
}

void StartNewGame() {
  AppRequestNewState(ZQAPPSTATE_GAMEPLAYING, false);
  ZQSuspendScreen(0);
  AppNewGame(Shell().settings.gameType, Shell().settings.difficulty);
}

ZQStatus Command(std::uint16_t id) {
  switch (id) {
    case 1400:
      if (!Playing()) {
        StartNewGame();
        return 1;
      }
      // Only the answer 0 starts the new game; with another the running game goes on.
      if (ZQAlertBox(kNewGameAlert) == 0) StartNewGame();
      return 0;
    case 1401:
      // One command serves both ways: it pauses a running game and otherwise resumes.
      if (ZQGetState() == ZQAPPSTATE_GAMEPLAYING)
        PauseGame(false);
      else
        ResumeGame();
      ZQSuspendScreen(0);
      return 1;
    case 1402:
      OpenAbandonForm();
      ZQSuspendScreen(0);
      return 1;
    case 1404:
      OpenResetScoresForm();
      ZQSuspendScreen(0);
      return 1;
    case 1405:
      OpenOptionsForm();
      ZQSuspendScreen(0);
      return 1;
    case 1407:
      ZQShowControlsDialog(3);
      // The dialog may have left no control with the fire mask. Stylus fire is then turned back
      // on, or the player could not shoot; this comes before the save so that it is kept.
      if (!FireControlExists()) Shell().settings.stylusFireOff = 0;
      MapGlobalKeysToSlingshot();
      AppSavePreferences(false);
      ZQSuspendScreen(0);
      return 1;
    case 1409:
      ShowHelp();
      ZQSuspendScreen(0);
      return 1;
    case 1410:
      FlushGamePipe();
      OpenAboutForm();
      return 1;
    case 1412:
      // The table is refused during a game, because showing it would mean leaving the play state.
      if (Playing()) {
        ZQAlertBox(kHighScoresAlert);
      } else {
        ZQSuspendScreen(0);
        AppRequestNewState(ZQAPPSTATE_HIGHSCORES, false);
      }
      return 0;
    case 1417:
      OpenSoundForm();
      ZQSuspendScreen(0);
      return 1;
    case 1419:
      Shell().exit = 1;
      ZQSuspendScreen(0);
      return 1;
    case 1422:
      ZQSetAudioType(ZQGetAudioType() == ZQAUDIO_EFFECTS_OFF ? ZQAUDIO_EFFECTS_ON : ZQAUDIO_EFFECTS_OFF);
      ZQSuspendScreen(0);
      return 0;
    case 1424:
      if (ZQGetOSLevel() == kNoMusicSettingsLevel) {
        ZQAlertBox(kMusicAlert);
      } else {
        ZQSetMusicMute(!ZQIsMusicMuted());
        ZQSuspendScreen(0);
      }
      return 0;
    case 1425:
      ZQShowBuildDetails("Feb 26 2007", "13:02:55");
      return 0;
    default:
      return 0;
  }
}

}  // namespace

// Form 313 serves both this question and the score reset; only the handler tells them apart.
void OpenAbandonForm() { OpenForm(313, OnAbandonForm); }
void OpenResetScoresForm() { OpenForm(313, OnResetScoresForm); }
void OpenOptionsForm() { OpenForm(315, OnOptionsForm); }
void OpenSoundForm() { OpenForm(316, OnSoundForm); }
void OpenAboutForm() { OpenForm(310, AboutFormHandler); }

void OpenScoreNameForm() {
  // Without the form the score cannot be named: on to the table.
  if (!Shell().ui || Shell().ui->openForm(317, OnScoreNameForm, 0) < 0)
    AppRequestNewState(ZQAPPSTATE_HIGHSCORES, false);
}

void ShowHelp() {
  ce::CreateProcess(u"peghelp.exe", u"file:kabloomo.htm", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// Other events are passed back as not handled. For menu commands the 0 or 1 from Command becomes
// the form result unchanged in value.
FormsResult OnUiMenuCommand(const FormsEvent* event) {
  if (event->type != FORMS_EVENT_MENU_COMMAND) return FORMS_NOT_HANDLED;
  return static_cast<FormsResult>(MenuEvent(event->menuCommand.command));
}

std::uint16_t GetLanguage() { return Shell().settings.language; }

// The engine's language is set before the reload, so that the art is fetched under the new one.
void SetLanguage(std::uint16_t language) {
  Shell().settings.language = language;
  ZQSetUILanguage(language);
  ReloadLanguageResources();
}

ZQStatus ReloadLanguageResources() {
  // Empty slots are skipped. Afterwards only the planes for the current state are requested; those
  // of other states come with their state change in AppOnTimer.
  for (std::int16_t plane = 0; plane < kPlaneSlots; ++plane) {
    if (ZQGetPlane(plane, 0)) ZQDeletePlane(plane);
  }
  FreeGameBlobSets();
  // Art that fails to load here is left undrawn; the game goes on.
  LoadGraphics(ZQGetState());
  // Only the blob sets decide the status.
  return LoadGameBlobSets() != 0 ? -1 : 0;
}

}  // namespace kabloomo

// The repaint follows each command, including unknown ids and refused ones, which may have had an
// alert over the screen.
ZQStatus MenuEvent(std::uint16_t id) {
  ZQStatus result = kabloomo::Command(id);
  kabloomo::RepaintScreen(false);
  return result;
}
