// The shell: full screen, the input panel and its window, dialog
// initialisation, the common controls, and the shell's state for tests.
#include <vector>

#include "ce/gdi.h"
#include "ce/kernel.h"
#include "ce/shell.h"
#include "ce/testing_shell.h"
#include "chrome_draw.h"
#include "chrome_state.h"
#include "dialogs.h"
#include "menubar.h"
#include "profile.h"
#include "screen.h"
#include "window.h"

namespace ce {
namespace detail {
namespace {

constexpr const char16_t* kPanelClass = u"SipWndClass";

// Chrome state shared by the functions below; the defaults are also what ForgetChromeState returns
// to.
struct ShellState {
  bool inputButtonShown = true;
  bool startIconShown = true;
  HWND panel = nullptr;  // the input panel's window while it is up
  std::vector<unsigned> fullScreenRequests;
};
ShellState gShell;

// Grows with the chrome scale: 80 pixels at scale 1, 160 at scale 2.
int PanelHeight() { return 80 * ChromeScale(); }

RECT WorkArea() {
  RECT r{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

void PaintPanel(HWND w) {
  Canvas c(w);
  c.fill(RECT{0, 0, c.width(), c.height()}, colour::kPanel);
  c.fill(RECT{0, 0, c.width(), 1}, colour::kEdge);
  // Rows of keys, as the soft keyboard draws them.
  int s = ChromeScale(), key = 16 * s;
  // Draws whole keys only. At scale 1 the panel is 80 high and keys are 16 with gaps of 2, so rows
  // start at 4, 22, 40 and 58; one at 76 would cross the bottom margin and is left out.
  for (int y = 4 * s; y + key <= c.height() - 2 * s; y += key + 2 * s) {
    for (int x = 4 * s; x + key <= c.width() - 2 * s; x += key + 2 * s) {
      c.fill(RECT{x, y, x + key, y + key}, colour::kWhite);
      c.frame(RECT{x, y, x + key, y + key}, colour::kEdge);
    }
  }
}

LRESULT PanelProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      PaintPanel(w);
      EndPaint(w, &ps);
      return 0;
    }
    // PaintPanel fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_CLOSE:
      // DefWindowProc would destroy the window here and leave gShell.panel naming a dead handle.
      return 0;  // the panel goes only when it is lowered
    default:
      return DefWindowProc(w, message, wParam, lParam);
  }
}

void AnnounceInputPanel() {
  // Walks a copy of the window list. The message is posted, not sent, so no window reacts to it
  // inside SetInputPanel.
  for (HWND top : std::vector<HWND>(TopLevelWindows())) {
    if (top != gShell.panel) PostMessage(top, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
  }
}

void SizeDialog(HWND dialog, const RECT& r) {
  MoveWindow(dialog, r.left, r.top, r.right - r.left, r.bottom - r.top, 1);
}

}  // namespace

bool InputPanelUp() { return gShell.panel != nullptr; }

// The panel stands directly on the bottom bar. With a screen 320 high, a bar of 26 and a panel of
// 80 it spans 214 to 294. While the panel is down the result is an empty rectangle.
RECT InputPanelArea() {
  if (!gShell.panel) return RECT{};
  int bottom = ScreenHeight() - BarHeight();
  return RECT{0, bottom - PanelHeight(), ScreenWidth(), bottom};
}

void SetInputPanel(bool up) {
  // Asking for the state that already holds does nothing, so windows hear only of real changes.
  if (up == InputPanelUp()) return;
  if (up) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PanelProc;
    wc.lpszClassName = kPanelClass;
    RegisterClass(&wc);  // refused, harmlessly, when the device has it already
    int bottom = ScreenHeight() - BarHeight();
    gShell.panel = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPanelClass, u"", WS_POPUP | WS_VISIBLE, 0,
                                  bottom - PanelHeight(), ScreenWidth(), PanelHeight(), nullptr, nullptr, nullptr,
                                  nullptr);
  } else {
    HWND panel = gShell.panel;
    // Cleared before the window is destroyed, so that code running during the destruction already
    // sees the panel as down.
    gShell.panel = nullptr;
    DestroyWindow(panel);
  }
  AnnounceInputPanel();
}

bool InputPanelButtonShown() { return gShell.inputButtonShown; }

RECT VisibleDesktop() {
  RECT r = WorkArea();
  if (AnyMenuBarShown()) r.bottom = ScreenHeight() - BarHeight();
  // Comes after the menu bar's case because the panel stands above the bar: when both are up, the
  // panel's top is the tighter limit and must win.
  if (InputPanelUp()) r.bottom = InputPanelArea().top;
  return r;
}

void ForgetChromeState() {
  gShell = ShellState{};
  ForgetMenuBars();
  ForgetControls();
  ForgetMessageBoxes();
}

}  // namespace detail

BOOL SHFullScreen(HWND window, DWORD flags) {
  if (!IsWindow(window)) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), 0;
  detail::ShellState& s = detail::gShell;
  // Each request with a valid window is recorded, even one that changes nothing below; tests read
  // the list through Shell().
  s.fullScreenRequests.push_back(flags);
  // Checking TaskBarShown() makes a repeated hide or show harmless: the area is uncovered and the
  // menu bars are switched only on a real change.
  if ((flags & SHFS_HIDETASKBAR) && detail::TaskBarShown()) {
    detail::ShowTaskBar(false);
    RECT band{0, 0, detail::ScreenWidth(), detail::BarHeight()};
    detail::UncoverArea(band);
    detail::HideMenuBarsForFullScreen(true);
  } else if ((flags & SHFS_SHOWTASKBAR) && !detail::TaskBarShown()) {
    detail::ShowTaskBar(true);
    detail::DrawTaskBar();
    detail::HideMenuBarsForFullScreen(false);
  }
  if (flags & (SHFS_HIDESIPBUTTON | SHFS_SHOWSIPBUTTON)) {
    // Show wins when both button flags are given.
    s.inputButtonShown = (flags & SHFS_SHOWSIPBUTTON) != 0;
    detail::RepaintMenuBars();
  }
  if (flags & SHFS_HIDESTARTICON) s.startIconShown = false;
  // Tested after the hide flag, so show wins here as well.
  if (flags & SHFS_SHOWSTARTICON) s.startIconShown = true;
  return 1;
}

BOOL SHSipInfo(UINT action, UINT, void* info, UINT) {
  auto* sip = static_cast<SIPINFO*>(info);
  // The caller must fill in cbSize for reading as well as for setting.
  if (!sip || sip->cbSize != sizeof(SIPINFO)) return SetLastError(ERROR_INVALID_PARAMETER), 0;
  switch (action) {
    case SPI_GETSIPINFO:
      sip->fdwFlags = SIPF_DOCKED | (detail::InputPanelUp() ? SIPF_ON : SIPF_OFF);
      // While the panel is down this is the plain work area, which a shown menu bar does not
      // shorten, unlike VisibleDesktop().
      sip->rcVisibleDesktop = detail::InputPanelUp() ? detail::VisibleDesktop() : detail::WorkArea();
      sip->rcSipRect = detail::InputPanelArea();
      sip->dwImDataSize = 0;
      sip->pvImData = nullptr;
      return 1;
    case SPI_SETSIPINFO:
      detail::SetInputPanel((sip->fdwFlags & SIPF_ON) != 0);
      return 1;
    default:
      return SetLastError(ERROR_INVALID_PARAMETER), 0;
  }
}

BOOL SHSipPreference(HWND window, SIPSTATE state) {
  if (!IsWindow(window)) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), 0;
  // A state that is neither up nor down leaves the panel alone and still succeeds.
  if (state == SIP_UP) detail::SetInputPanel(true);
  if (state == SIP_DOWN || state == SIP_FORCEDOWN) detail::SetInputPanel(false);
  return 1;
}

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (!info || !(info->dwMask & SHIDIM_FLAGS) || !detail::IsDialog(info->hDlg)) {
    return SetLastError(ERROR_INVALID_PARAMETER), 0;
  }
  DWORD f = info->dwFlags;
  RECT work = detail::WorkArea();
  // The first matching size flag decides: the whole work area, then the area down to the bottom
  // bar, then whatever the menu bar and panel leave free. With none of them the dialog keeps its
  // size.
  if (f & SHIDIF_FULLSCREENNOMENUBAR) {
    detail::SizeDialog(info->hDlg, work);
  } else if (f & SHIDIF_SIZEDLGFULLSCREEN) {
    detail::SizeDialog(info->hDlg, RECT{work.left, work.top, work.right, detail::ScreenHeight() - detail::BarHeight()});
  } else if (f & SHIDIF_SIZEDLG) {
    detail::SizeDialog(info->hDlg, detail::VisibleDesktop());
  }
  if (f & SHIDIF_SIPDOWN) detail::SetInputPanel(false);
  if (f & SHIDIF_DONEBUTTON) detail::ShowDoneButton(info->hDlg);
  return 1;
}

BOOL SHInitExtraControls() { return 1; }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* info) {
  // Only the structure's size is checked; the classes asked for play no part in the answer.
  if (!info || info->dwSize != sizeof(INITCOMMONCONTROLSEX)) return SetLastError(ERROR_INVALID_PARAMETER), 0;
  return 1;
}

namespace testing {

ShellView Shell() {
  const detail::ShellState& s = detail::gShell;
  return ShellView{detail::TaskBarShown(), s.inputButtonShown, s.startIconShown, detail::InputPanelUp(),
                   s.fullScreenRequests};
}

void SetInputPanel(bool up) { detail::SetInputPanel(up); }

}  // namespace testing
}  // namespace ce
