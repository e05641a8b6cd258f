// The main window: its class, the window procedure that turns messages into
// the game's callbacks, activation, pen events and the paint path.
#include <cstdio>
#include <string>

#include "ce/gdi.h"
#include "ce/kernel.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "ce/user.h"
#include "engine.h"
#include "services.h"
#include "vuv/graphics/screen.h"
#include "vuv/system.h"

using vuv::shell::State;

namespace {

constexpr ce::UINT kFrameTimer = 1;
constexpr ce::UINT kFrameTimerMs = 10;
constexpr ce::DWORD kNoActivate = 0x08000000;  // extended style bit 27

void DebugLine(const char* text) {
  // Each byte is widened by itself with no code page conversion, which suits the plain ASCII lines
  // logged here.
  std::u16string wide(text, text + std::char_traits<char>::length(text));
  ce::OutputDebugString(wide.c_str());
}

unsigned long Bits(const void* handle) { return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(handle)); }

bool Framing() { return State().runtime.framePeriod > 0; }

void OnCreate(ce::HWND window, ce::LPARAM lParam) {
  vuv::shell::Shell& s = State();
  auto* create = reinterpret_cast<const ce::CREATESTRUCT*>(lParam);
  // WM_CREATE arrives before the window's creation call returns, so the handle is stored here for
  // the handlers that already need it. The class test keeps a window of another class from
  // replacing it.
  if (create && create->lpszClass && std::u16string_view(create->lpszClass) == s.engine.windowClass) {
    s.engine.mainWindow = window;
  }
  if (s.description.menuBarId > 0) {
    ZQCreateMenuBar(window, s.description.menuBarId);
    // The callback comes after the creation because it is handed the bar's handle from the engine
    // state.
    if (s.description.menuBarCallback) s.description.menuBarCallback(s.engine.menuBar);
    ZQUpdateMenuBars();
  }
  ZQFreezeControls();
  ZQReadWorkArea();
}

void OnActivate(ce::WPARAM wParam, ce::LPARAM lParam) {
  ce::HWND main = State().engine.mainWindow;
  ce::WORD code = ce::LOWORD(wParam);
  if (code == ce::WA_ACTIVE || code == ce::WA_CLICKACTIVE) {
    if (Framing()) {
      // Setting a timer with the same window and id replaces the old one, so repeated activations,
      // or OnEnable doing the same, never stack timers. Without a frame period there is no timer
      // and the game is not told.
      ce::SetTimer(main, kFrameTimer, kFrameTimerMs, nullptr);
      AppOnActivate(1);
    }
    // The argument reads opposite to the name: 1 runs the sound device, 0 stops it.
    ZQPauseAudio(1);
    ZQFreezeControls();
    // Focus goes to a visible, enabled window of the main window's thread, so an open dialog can
    // receive it instead of the main window.
    ce::SetFocus(ZQFindThreadWindow(main));
    ZQReapplyFullScreen();
    ZQLayoutScreen(0);
    return;
  }
  // Losing the activation to the game's own dialog changes nothing.
  auto other = reinterpret_cast<ce::HWND>(lParam);
  if (other && ce::GetParent(other) == main) return;
  if (Framing()) {
    // The reverse of the activation order: the game hears of the loss first, then its timer ends.
    AppOnActivate(0);
    ce::KillTimer(main, kFrameTimer);
  }
  ZQPauseAudio(0);
}

void OnEnable(ce::HWND window, ce::WPARAM enabled) {
  char line[160];
  std::snprintf(line, sizeof(line), "WndProc: WM_ENABLE: enable=%d, hwnd=%p [zqwin=%p]\r\n", static_cast<int>(enabled),
                static_cast<void*>(window), static_cast<void*>(State().engine.mainWindow));
  DebugLine(line);
  // Disabling is only logged; the frame timer and the sound keep going. Enabling sets both running
  // again.
  if (!enabled) return;
  if (Framing()) ce::SetTimer(State().engine.mainWindow, kFrameTimer, kFrameTimerMs, nullptr);
  ZQPauseAudio(1);
  ZQFreezeControls();
}

// The input panel moved: the visible desktop may have changed its bottom.
void OnInputPanelChange() {
  std::int16_t height = ZQGetScreenHeight();
  ce::SIPINFO info{};
  info.cbSize = sizeof(info);
  if (ce::SHSipInfo(ce::SPI_GETSIPINFO, 0, &info, 0)) {
    // The scaled buffer is dropped even when the height is unchanged; only the new layout and
    // borders depend on a difference between the desktop's bottom and the screen height.
    ZQDeleteScaledBuffer();
    if (info.rcVisibleDesktop.bottom != height) {
      ZQLayoutScreen(0);
      ZQDrawBorders();
    }
  }
  ZQRedraw();
}

// Signed in both modes, so that a stylus dragged off the left or top edge
// gives negative positions rather than wrapping.
void OnPen(ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
  std::uint8_t kind = 0;
  if (message == ce::WM_LBUTTONDOWN) {
    kind = vuv::pen::kDown;
  } else if (message == ce::WM_LBUTTONUP) {
    // Moves count only while a button is held, and the left one wins when both are. A move with no
    // button leaves without a callback.
    kind = vuv::pen::kUp;
  } else if (wParam & ce::MK_LBUTTON) {
    kind = vuv::pen::kMove;
  } else if (wParam & ce::MK_RBUTTON) {
    kind = vuv::pen::kMoveSecondButton;
  } else {
    return;
  }
  // For example, a low half of 0xFFFB is read as -5, not 65531.
  auto low = static_cast<std::int16_t>(ce::LOWORD(static_cast<std::uintptr_t>(lParam)));
  auto high = static_cast<std::int16_t>(ce::HIWORD(static_cast<std::uintptr_t>(lParam)));
  std::int16_t x, y;
  vuv::graphics::WindowToLogical(low, high, &x, &y);
  AppOnPen(kind, x, y);
}

struct ThreadSearch {
  ce::DWORD thread;
  ce::HWND found;
};

// Answering 1 continues the enumeration and 0 ends it, so the first window that passes stays in
// the search record. It must belong to the thread, be visible and enabled, and accept activation.
ce::BOOL MatchThreadWindow(ce::HWND window, ce::LPARAM param) {
  auto* search = reinterpret_cast<ThreadSearch*>(param);
  if (ce::GetWindowThreadProcessId(window, nullptr) != search->thread || !ce::IsWindowVisible(window) ||
      !ce::IsWindowEnabled(window) || (ce::GetWindowLong(window, ce::GWL_EXSTYLE) & kNoActivate)) {
    return 1;
  }
  search->found = window;
  return 0;
}

}  // namespace

ce::ATOM ZQRegisterWindowClass(ce::HINSTANCE instance, const char16_t* className) {
  ce::WNDCLASS wc{};
  // These two styles have the whole window repainted when its width or height changes.
  wc.style = ce::CS_HREDRAW | ce::CS_VREDRAW;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hIcon = ce::LoadIcon(instance, ce::MAKEINTRESOURCE(State().description.iconId));
  wc.hbrBackground = static_cast<ce::HBRUSH>(ce::GetStockObject(ce::WHITE_BRUSH));
  wc.lpszClassName = className;
  return ce::RegisterClass(&wc);
}

ce::LRESULT WndProc(ce::HWND window, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
  vuv::shell::Shell& s = State();
  ZQWindowMessage record{window, message, wParam, lParam};
  // The game sees each message first and can swallow it by answering 1; then neither the engine's
  // handling nor the default one runs, and the after-message callback is skipped too.
  if (AppOnWindowMessage(&record) == 1) return 0;
  switch (message) {
    case ce::WM_CREATE:
      OnCreate(window, lParam);
      break;
    case ce::WM_DESTROY:
      // The stored handle may outlive the bar, so it is checked before the bar is destroyed.
      if (s.engine.menuBar && ce::IsWindow(s.engine.menuBar)) ce::DestroyWindow(s.engine.menuBar);
      ZQLeaveFullScreen();
      ce::PostQuitMessage(0);
      break;
    case ce::WM_SIZE: {
      const vuv::graphics::ScreenLayout& g = vuv::graphics::Layout();
      int width = ce::LOWORD(static_cast<std::uintptr_t>(lParam)), height = ce::HIWORD(static_cast<std::uintptr_t>(lParam));
      // Only a size that differs from the current layout causes a new one; a repeated WM_SIZE
      // costs nothing.
      if (width != g.physicalWidth || height != g.visibleHeight) {
        ZQLayoutScreen(0);
        ZQDrawBorders();
      }
      break;
    }
    case ce::WM_ACTIVATE: {
      char line[160];
      std::snprintf(line, sizeof(line), "WndProc: WM_ACTIVATE: active=%d, hwnd=%lx, previous=%lx [zqwin=%lx]\r\n",
                    static_cast<int>(ce::LOWORD(wParam)), Bits(window), Bits(reinterpret_cast<void*>(lParam)),
                    Bits(s.engine.mainWindow));
      DebugLine(line);
      if (window == s.engine.mainWindow) OnActivate(wParam, lParam);
      break;
    }
    case ce::WM_SETFOCUS:
      ZQReapplyFullScreen();
      ZQLayoutScreen(0);
      ZQFreezeControls();
      break;
    case ce::WM_KILLFOCUS:
      ZQFreezeControls();
      break;
    case ce::WM_ENABLE:
      OnEnable(window, wParam);
      break;
    case ce::WM_PAINT:
      // Painting lifts the suspension set when a popup menu opens, so timer frames can resume once
      // the window is drawn again.
      s.engine.screenSuspended = 0;
      ZQPaint(window);
      break;
    case ce::WM_CLOSE:
      // Closing only asks for the quit state. As the message does not reach the default procedure,
      // the window is not destroyed here.
      ZQRequestState(ZQAPPSTATE_QUIT);
      break;
    case ce::WM_SETTINGCHANGE:
      if (wParam == ce::SPI_SETSIPINFO) OnInputPanelChange();
      return ce::DefWindowProc(window, message, wParam, lParam);
    case ce::WM_CHAR:
    case ce::WM_HOTKEY:
      // For WM_HOTKEY this word holds the hot key's id rather than a character; both reach the
      // game through the same callback.
      AppOnKey(ce::LOWORD(wParam));
      break;
    case ce::WM_COMMAND:
      ZQFreezeControls();
      // 0 from MenuEvent means the command was not taken, and the system's default handling gets
      // it.
      if (MenuEvent(ce::LOWORD(wParam)) == 0) return ce::DefWindowProc(window, message, wParam, lParam);
      break;
    case ce::WM_TIMER:
      // The timer keeps firing while a menu is open or the engine is stopped; the ticks are just
      // passed over.
      if (!s.engine.screenSuspended && !s.engine.stopped) {
        // A failing frame hands its negative status back as the message's result and skips the
        // audio update and the callback below.
        if (ZQStatus status = ZQFrameTick(); status < 0) return status;
      }
      break;
    case ce::WM_INITMENUPOPUP:
      s.engine.screenSuspended = 1;
      break;
    case ce::WM_LBUTTONDOWN:
    case ce::WM_LBUTTONUP:
    case ce::WM_MOUSEMOVE:
      OnPen(message, wParam, lParam);
      break;
    default:
      return ce::DefWindowProc(window, message, wParam, lParam);
  }
  // Messages that break out of the switch end here; those given to the default procedure have
  // already returned.
  ZQUpdateAudio();
  AppAfterWindowMessage(&record);
  return 0;
}

int ZQFindRunningInstance(const char16_t* className, const char16_t* title) {
  ce::HWND running = ce::FindWindow(className, title);
  if (!running) return 0;
  ce::SetForegroundWindow(running);
  return 1;
}

int ZQPaint(ce::HWND window) {
  if (window != State().engine.mainWindow) return 0;
  ce::PAINTSTRUCT ps;
  ce::HDC dc = ce::BeginPaint(window, &ps);
  // Redrawing uses this context only between BeginPaint and EndPaint. It is cleared first, because
  // the handle is no longer valid after EndPaint.
  ZQSetPaintDC(dc);
  ZQRedraw();
  ZQSetPaintDC(nullptr);
  ce::EndPaint(window, &ps);
  return 1;
}

ce::HWND ZQFindThreadWindow(ce::HWND window) {
  // The result starts as null and stays so when no window of the thread qualifies.
  ThreadSearch search{ce::GetWindowThreadProcessId(window, nullptr), nullptr};
  ce::EnumWindows(MatchThreadWindow, reinterpret_cast<ce::LPARAM>(&search));
  return search.found;
}

int ZQIsDeviceOEM(const char16_t* oem, int show) {
  char16_t text[50] = {};  // the query's buffer of 100 bytes
  if (!ce::SystemParametersInfo(ce::SPI_GETOEMINFO, sizeof(text), text, 0)) text[0] = 0;
  if (show) ZQMessageBox(text);
  // The whole name has to match, including case.
  return std::u16string_view(text) == std::u16string_view(oem ? oem : u"") ? 1 : 0;
}

int ZQIsOrvoK740() { return ZQIsDeviceOEM(u"ORVO K740", 0); }
