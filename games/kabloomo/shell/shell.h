// Kabloomo's shell: the application states and their transitions, the
// settings record, the saved game and the high-score tables, the music
// restarts, the controls and the screen mode. The engine calls its App*
// callbacks; the screens, the play code and the forms use what is declared
// here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vuv/app.h"
#include "vuv/prefs.h"
#include "vuv/status.h"
#include "vuv/ui/events.h"

class CUIManager;
class ZQControls;
class ZQControlsBase;
struct ZQHighscoreTable;

namespace kabloomo {

// --- the settings record ('pr', 36 bytes, saved) ---------------------------------
struct SettingsRecord {
  std::uint32_t gameType;    // 1 Stomped, 0 Endless
  std::uint32_t difficulty;  // 0-2
  std::uint32_t reserved8;
  std::uint32_t reserved12;
  std::uint32_t stars;       // 0-2
  std::uint32_t aimPointer;  // 0-2
  std::uint8_t showForest;
  std::uint8_t showFoot;
  std::uint8_t showDecorations;
  std::uint8_t reserved27;
  std::uint8_t stylusFireOff;  // lifting the stylus does not fire
  std::uint8_t reserved29;
  std::int16_t musicOrder;  // the last order given to the music restart
  std::uint16_t language;
  std::uint16_t reserved34;
};
constexpr std::size_t kSettingsRecordSize = 36;
constexpr ZQPrefsId kSettingsId = vuv::PrefsId('p', 'r');
constexpr ZQPrefsId kGameId = vuv::PrefsId('g', 'a');
constexpr ZQPrefsId kFirstTableId = vuv::PrefsId('h', '0');
constexpr int kTableCount = 6;
constexpr std::uint16_t kFirstTableString = 50;

// The defaults, with the language given.
SettingsRecord DefaultSettings(std::uint16_t language);
void WriteSettingsRecord(const SettingsRecord& settings, std::uint8_t* out);
// Reads the 36 bytes over `settings`; a field out of its range keeps the
// value it had (the default), and a language that is none of the game's six
// takes `engineLanguage`.
void ReadSettingsRecord(const std::uint8_t* in, SettingsRecord* settings, std::uint16_t engineLanguage);
bool IsGameLanguage(std::uint16_t language);

// --- the shell's values --------------------------------------------------------------
struct ShellState {
  CUIManager* ui;
  ZQControls* controls;
  SettingsRecord settings;
  ZQHighscoreTable* tables[kTableCount];
  std::uint8_t exit;
  std::uint8_t menu1418;
  std::uint8_t scoreEntered;
  std::uint8_t fullScreenPending;
  std::uint8_t prefsLoaded;
  std::uint8_t changePending;      // a state was requested and the frame has not taken it yet
  std::uint32_t stateStartSecond;  // whole seconds of the tick count when the state began
  std::int16_t mode;               // 67 or 68
};
ShellState& Shell();

// --- states --------------------------------------------------------------------------
constexpr std::uint16_t kMenuPlaying = 1418;
constexpr std::uint16_t kMenuTitle = 300;

void AppRequestNewState(std::uint16_t state, bool force);
void AppSetNewState(std::uint16_t state, bool force);
void AppSetMenu(std::uint16_t state, bool force);
void AppNewGame(std::uint32_t type, std::uint32_t difficulty);
void RunGame();
void PauseGame(bool now);
void ResumeGame();
void AppStampStateTime();
void StartFrameTimer();
void SetSoftKeyLabels(std::uint16_t state);
bool UiActive();  // a form is open or a menu is showing
// The high-score table of the current game type and difficulty, or none.
ZQHighscoreTable* CurrentTable();

// --- persistence ---------------------------------------------------------------------
void AppSetDefaultPrefs();
ZQStatus AppLoadPreferences();
void AppSavePreferences(bool all);
void LoadHighscoreTables();
void SaveHighscoreTables();
void FreeHighscoreTables();

// --- music, sound --------------------------------------------------------------------
void LoadMusic();  // the module beside the program; without it no music plays
void RestartMusicAt(std::int16_t order);
ZQStatus QueueSoundEffect(std::uint32_t soundId, std::int16_t priority);

// --- start-up pieces -----------------------------------------------------------------
ZQStatus CheckMemory(bool* closing);
ZQStatus AppStartSetupScreenMode();
void AppSetupLayout();
// The start-up dialog of a Smartphone (DIALOG 110).
void ShowStartupDialog();
// The help page, in the device's browser.
void ShowHelp();

// --- controls --------------------------------------------------------------------
ZQStatus ResetControls(ZQControlsBase* controls);
// The global controls' fire and turn keys as the slingshot's buttons 0, 2
// and 3 of the controls object (a key moved away is unmapped).
void MapGlobalKeysToSlingshot();
void RegisterDialogControls();

// --- input -----------------------------------------------------------------------
bool InExitArea(std::int16_t x, std::int16_t y);
// Strict inside of the rectangle of the layout indices x, y, w, h.
bool InLayoutRect(int xi, int yi, int wi, int hi, std::int16_t px, std::int16_t py);
// Half-open in x: x <= px < x + w, strict in y.
bool InLayoutRectHalfOpen(int xi, int yi, int wi, int hi, std::int16_t px, std::int16_t py);
void KeysAsTaps(std::uint8_t kind);
// The full redraw of the current screen; `windowPaint` for the window's own
// paint, which also plays the end of a finished game again.
void RepaintScreen(bool windowPaint);

// --- language ----------------------------------------------------------------------
std::uint16_t GetLanguage();
void SetLanguage(std::uint16_t language);
ZQStatus ReloadLanguageResources();
FormsResult OnUiMenuCommand(const FormsEvent* event);

// --- the forms (their handlers live with the forms) --------------------------------
void OpenAbandonForm();
void OpenResetScoresForm();
void OpenOptionsForm();
void OpenSoundForm();
void OpenAboutForm();
void OpenScoreNameForm();

}  // namespace kabloomo
