// Full-screen mode through the shell: the main window covers the whole
// screen and the task bar, input-panel button and start icon are hidden.
#include "ce/kernel.h"
#include "ce/shell.h"
#include "ce/user.h"
#include "engine.h"
#include "services.h"

using vuv::shell::State;

namespace {

constexpr ce::DWORD kHideShell = ce::SHFS_HIDETASKBAR | ce::SHFS_HIDESIPBUTTON | ce::SHFS_HIDESTARTICON;
constexpr ce::DWORD kShowShell = ce::SHFS_SHOWTASKBAR | ce::SHFS_SHOWSIPBUTTON | ce::SHFS_SHOWSTARTICON;

// A rectangle's right and bottom lie just outside it, so the differences are the size: top 26 and
// bottom 320 give a height of 294. Before the main window exists this does nothing.
void MoveMainTo(const ce::RECT& r) {
  if (ce::HWND main = State().engine.mainWindow) ce::MoveWindow(main, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
}

void AskShell(ce::DWORD flags) {
  if (ce::HWND main = State().engine.mainWindow) ce::SHFullScreen(main, flags);
}

}  // namespace

std::uint8_t ZQSetFullScreen(std::uint8_t mode) {
  vuv::shell::FullScreenState& f = State().fullScreen;
  std::uint8_t previous = f.wanted;
  // This must come before ZQApplyFullScreen, which returns at once while `enabled` is 0. A request
  // for windowed mode before any for full screen therefore changes `wanted` alone.
  if (mode) f.enabled = 1;
  ZQApplyFullScreen(mode);
  // Set after the layout has run, so code called from ZQLayoutScreen still gets the earlier mode
  // from ZQGetFullScreen.
  f.wanted = mode;
  return previous;
}

void ZQApplyFullScreen(std::uint8_t mode) {
  vuv::shell::FullScreenState& f = State().fullScreen;
  if (!f.enabled) return;
  if (mode) {
    ZQReadWorkArea();
    MoveMainTo(f.fullScreen);
    AskShell(kHideShell);
  } else {
    // With this cleared, a second windowed call returns early and ZQReapplyFullScreen does nothing
    // until full screen is requested again.
    f.enabled = 0;
    // The work area is the one read on the way into full screen; it is not read again here.
    MoveMainTo(f.workArea);
    AskShell(kShowShell);
  }
  f.applied = mode != 0;
  ZQLayoutScreen(0);
}

std::uint8_t ZQGetFullScreen() { return State().fullScreen.wanted; }
std::uint8_t ZQIsFullScreenApplied() { return State().fullScreen.applied; }

void ZQLeaveFullScreen() {
  if (State().fullScreen.applied) ZQSetFullScreen(0);
}

// Unlike ZQLeaveFullScreen, this bypasses ZQSetFullScreen, so `wanted` keeps the last requested
// mode.
void ZQDisableFullScreen() {
  if (State().fullScreen.enabled) ZQApplyFullScreen(0);
}

void ZQReapplyFullScreen() {
  vuv::shell::Shell& s = State();
  // The active-window test keeps the shell's parts from being hidden while another program is in
  // front.
  if (s.fullScreen.enabled && s.engine.mainWindow && ce::GetActiveWindow() == s.engine.mainWindow) {
    ZQApplyFullScreen(s.fullScreen.wanted);
  }
}

// The work area is read before the shell's parts are hidden.
int ZQReadWorkArea() {
  ce::RECT work{};
  // On failure both rectangles keep their earlier values.
  if (!ce::SystemParametersInfo(ce::SPI_GETWORKAREA, 0, &work, 0)) return 0;
  vuv::shell::FullScreenState& f = State().fullScreen;
  f.workArea = work;
  f.fullScreen = ce::RECT{0, 0, ce::GetSystemMetrics(ce::SM_CXSCREEN), ce::GetSystemMetrics(ce::SM_CYSCREEN)};
  return 1;
}
