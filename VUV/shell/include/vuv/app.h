// The application core and the window shell: what a game fills in, the
// callbacks it defines, and the engine's start, stop, states, frames, main
// window, full screen and menu bars.
#pragma once

#include <cstdint>

#include "ce/types.h"
#include "vuv/status.h"

// --- the application description -----------------------------------------------

// Filled by the game's AppGetDescription before the window exists; the engine
// clears it at entry and owns it.
struct ZQAppDescription {
  std::uint8_t highscoreVersion;         // stamped into and required of every high-score table
  std::uint8_t lowestHighscoreEncoding;  // a stored table encoded below this is refused
  std::int16_t machineKeyStringId;       // STRING: key under HKEY_LOCAL_MACHINE ("SaveDir", "InstallDir")
  std::int16_t userKeyStringId;          // STRING: key under HKEY_CURRENT_USER
  std::uint16_t iconId;                  // ICON of the window class
  std::uint16_t acceleratorId;           // ACCELERATOR table of the message loop
  std::int16_t windowClassStringId;      // STRING: the window class
  std::int16_t windowTitleStringId;      // STRING: the window title
  std::int16_t menuBarId;                // MENUBAR made with the main window; 0 or below: none
  ce::HWND menuBars[10];                 // filled by ZQCreateMenuBars
  std::uint32_t creatorId;               // four characters, the first in the high byte
  std::uint16_t blobMapSize;
  std::uint16_t blobSetSlots;
  std::uint16_t planeTableSize;
  std::uint16_t borderColour;            // colour id of the screen borders
  ZQStatus (*menuBarCallback)(ce::HWND menuBar);  // AppSetupMenuBar, or none
  char16_t dataDirectory[128];           // where the music file is looked for first; empty: none
};

// --- application states ------------------------------------------------------------

// One bit per state, chosen by each game; these are shared. ZQAPPSTATE_QUIT
// is never stored: asking for it asks the engine to quit.
using ZQAppState = std::uint32_t;
constexpr ZQAppState ZQAPPSTATE_TITLE = 1;
constexpr ZQAppState ZQAPPSTATE_INSTRUCTIONS = 2;
constexpr ZQAppState ZQAPPSTATE_HIGHSCORES = 4;
constexpr ZQAppState ZQAPPSTATE_HIGHSCOREENTRY = 8;
constexpr ZQAppState ZQAPPSTATE_GAMEPLAYING = 16;
constexpr ZQAppState ZQAPPSTATE_GAMEPAUSED = 32;
constexpr ZQAppState ZQAPPSTATE_GAMEOVER = 64;
constexpr ZQAppState ZQAPPSTATE_QUIT = 256;
constexpr ZQAppState ZQAPPSTATE_STARTUP = 512;
constexpr ZQAppState ZQAPPSTATE_GAMECHOICESCREEN = 4096;

// The engine's unsaved preference record, 12 bytes, so that the state and the
// frame period survive a restart.
struct ZQEngineRuntime {
  std::uint16_t timerWord = 10;      // set by ZQSetTimerSetting; kept, not interpreted
  std::int16_t framePeriod = -1;     // centiseconds; below 1: no frames
  std::uint32_t currentState = 512;
  std::uint32_t requestedState = 512;
};
static_assert(sizeof(ZQEngineRuntime) == 12);

namespace vuv {

// The creator the engine gives every program before AppGetDescription, which
// may change it; only the settings database uses it.
constexpr std::uint32_t kDefaultCreatorId = 0x5A715A5A;  // "ZqZZ"

// A two-word state machine of the game's own, {current, next}; games keep
// them inside their records.
struct StatePair {
  std::uint32_t current;
  std::uint32_t next;

  void init(std::uint32_t value) { current = next = value; }
  void setNext(std::uint32_t value) { next = value; }
  std::uint32_t getNext() const { return next; }
  std::uint32_t getCurrent() const { return current; }
  bool isChanging() const { return next != current; }
  // current := next; 1 when that changed it, else 0.
  int commit() {
    bool changed = next != current;
    current = next;
    return changed ? 1 : 0;
  }
  bool test(std::uint32_t bits) const { return (current & bits) != 0; }
};
static_assert(sizeof(StatePair) == 8);

// Kinds of pen event.
namespace pen {
constexpr std::uint8_t kUp = 0;
constexpr std::uint8_t kDown = 1;
constexpr std::uint8_t kMove = 2;              // with the stylus (first button) down
constexpr std::uint8_t kMoveSecondButton = 16;  // with only the second button down
}  // namespace pen

// Handler results.
constexpr ZQStatus kHandled = 1;
constexpr ZQStatus kNotHandled = 2;

// Trace levels (ZQTrace writes nothing).
namespace trace {
constexpr int kInfo = 1;
constexpr int kError = 3;
}  // namespace trace

}  // namespace vuv

namespace vuv {
// The process's application description, for the engine's other parts.
ZQAppDescription& AppDescription();
}  // namespace vuv

// A window message as the engine hands it to the game.
struct ZQWindowMessage {
  ce::HWND window;
  ce::UINT message;
  ce::WPARAM wParam;
  ce::LPARAM lParam;
};

// --- the game's callbacks ---------------------------------------------------------
// Defined by each game under these names; the engine calls them directly.

ZQStatus AppGetDescription(ZQAppDescription* description);  // once at entry; result ignored
ZQStatus AppOnFirstRun();        // during the start until a first run has succeeded; negative ends the start
ZQStatus AppStartApplication();  // last step of the start; negative ends it
ZQStatus AppStopApplication();   // first step of the stop once the start reached AppStartApplication
ZQStatus AppOnWindowMessage(ZQWindowMessage* message);     // 1: the window procedure returns 0 at once
ZQStatus AppAfterWindowMessage(ZQWindowMessage* message);  // after each message the engine handled
ZQStatus AppOnActivate(std::uint8_t active);  // 1 active, 0 inactive, while a frame period is set
ZQStatus AppOnPaint();                        // from ZQRedraw
ZQStatus AppOnTimer();                        // a frame; negative is returned from the window procedure
std::uint16_t AppGetErrorReportMode(ZQStatus status);  // 2: start-up errors are shown as alerts
ZQStatus AppOnKey(std::uint16_t key);                   // characters and hot keys
ZQStatus MenuEvent(std::uint16_t command);  // non-zero: handled; 0: to the default window procedure
ZQStatus AppOnPen(std::uint8_t kind, std::int16_t x, std::int16_t y);  // logical screen coordinates

// --- the application core ------------------------------------------------------------

// The engine's entry is WinMain (ce/program.h): it runs the whole program and
// answers its exit status: the quit message's code, 0 when another copy runs,
// 1 when the start failed.

// Window set-up with the single-instance test and the engine start.
ZQStatus ZQInitInstance(ce::HINSTANCE instance, int showCommand);
ZQStatus ZQStartApplication();
ZQStatus ZQStopApplication();  // runs once; 0

void ZQRequestState(ZQAppState state);  // taken at the next ZQTakeStateChange; 256 quits
void ZQSetState(ZQAppState state);      // at once; a pending request stays pending; 256 quits
ZQAppState ZQGetState();
ZQAppState ZQTakeStateChange();  // the new state when the request differs from the current one, else 0

void ZQSetFramePeriod(std::int16_t centiseconds);  // starts the 10 ms frame timer while the window is active
void ZQStopFrameTimer();
void ZQSetTimerSetting(std::uint16_t value);
ZQStatus ZQFrameTick();

void ZQSuspendScreen(std::uint8_t suspended);
std::uint8_t ZQIsScreenSuspended();
ZQStatus ZQRedraw();
std::uint8_t ZQIsStopped();

struct ZQEngineSettings;
// The first run is done again at the next start; answers the engine settings.
ZQEngineSettings* ZQClearFirstRun();

// 1, or 2 when the general alert (4006) was shown.
std::uint16_t ZQReportStartupError(ZQStatus status);
// 0 on a Pocket PC newer than the oldest; otherwise alert 4022 and -1.
ZQStatus ZQCheckPlatform();

int ZQTrace(int level, const char* format, ...);  // writes nothing; 0

// --- the window shell ------------------------------------------------------------------

ce::ATOM ZQRegisterWindowClass(ce::HINSTANCE instance, const char16_t* className);
ce::LRESULT WndProc(ce::HWND window, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam);
int ZQFindRunningInstance(const char16_t* className, const char16_t* title);  // 1: found and raised
int ZQPaint(ce::HWND window);
ce::HWND ZQFindThreadWindow(ce::HWND window);
int ZQIsDeviceOEM(const char16_t* oem, int show);
int ZQIsOrvoK740();

ZQStatus ZQCreateMenuBar(ce::HWND window, std::int16_t menuBarId);  // 0, or -1 when the shell refuses
ZQStatus ZQCreateMenuBars(int count);                               // ids 7800 + i
void ZQShowMenuBar(std::int16_t menuBarId);                         // 7800..7809
ZQStatus ZQMenuBarAddBitmap(int bitmapId, int imageCount, int imageWidth, int imageHeight);
void ZQMenuBarInsertButton(int index, int image, int command);
void ZQMenuBarInsertSeparator(int index);
void ZQMenuBarSetButtonImage(int command, int image);
void ZQMenuBarSetButtonState(int command, int checked);
void ZQUpdateMenuBars();
void ZQMenuBarSendToAll(ce::WPARAM wParam, ce::LPARAM lParam);

std::uint8_t ZQSetFullScreen(std::uint8_t mode);  // answers the previous wanted mode
void ZQApplyFullScreen(std::uint8_t mode);
std::uint8_t ZQGetFullScreen();
std::uint8_t ZQIsFullScreenApplied();
void ZQLeaveFullScreen();
void ZQDisableFullScreen();
void ZQReapplyFullScreen();
int ZQReadWorkArea();
