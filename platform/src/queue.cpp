// The message queue: posted messages, input from the host, paints and timers,
// retrieved in the device's order (posted and input first, then paints, then
// timers), with the host's clock moved on when nothing is due.
#include "queue.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "ce/kernel.h"
#include "controls.h"
#include "device.h"
#include "host.h"
#include "instances.h"
#include "region.h"
#include "screen.h"
#include "window.h"

namespace ce {
namespace detail {
namespace {

struct Timer {
  HWND window;
  UINT id;
  UINT period;
  // An absolute tick count, which may have wrapped past zero. Compare it by signed difference, as
  // Due does, and not with a plain less-than.
  DWORD due;
  TIMERPROC proc;
};

std::mutex gPostLock;  // posting is allowed from any thread
std::deque<MSG> gPosted;
// Quitting is a flag and not a queued message, so WM_QUIT is delivered after the matching posted
// messages however early it was asked for.
bool gQuit = false;
int gQuitCode = 0;
std::vector<Timer> gTimers;
UINT gNextTimerId = 0x7F00;
std::atomic<bool> gKeys[256];
// Set when the stylus goes down and cleared when it lifts, so a drag keeps going to the window it
// began on even outside that window's edges.
HWND gStylusWindow = nullptr;

// The signed difference survives the wrap of the tick count. With due at 0xFFFFFFF0 and now at
// 0x10 the difference is 32, so the timer is due; the other way round it is -32. This holds while
// the two are less than 2^31 milliseconds apart.
bool Due(DWORD due, DWORD now) { return static_cast<std::int32_t>(now - due) >= 0; }

// Both limits at zero mean any message. A window filter also lets through messages for windows
// below it, found by climbing the parents; a message without a window passes only when there is no
// filter.
bool Matches(const MSG& msg, HWND filter, UINT low, UINT high) {
  if (low || high) {
    if (msg.message < low || msg.message > high) return false;
  }
  if (!filter) return true;
  for (HWND w = msg.hwnd; w; w = GetParent(w)) {
    if (w == filter) return true;
  }
  return false;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  return msg;
}

void Post(const MSG& msg) {
  {
    std::lock_guard lock(gPostLock);
    gPosted.push_back(msg);
  }
  // Called after the lock is released, to rouse a GetMessage that is waiting in the host for
  // something to do.
  host::current().wake();
}

// Where stylus input goes: the capture, the window the stylus went down on,
// or the window under the point; none when that window's top is disabled.
HWND StylusTarget(const host::Event& e) {
  if (HWND capture = GetCapture()) return capture;
  if (gStylusWindow && IsWindow(gStylusWindow)) return gStylusWindow;
  return WindowAt(e.x, e.y);
}

bool AcceptsInput(HWND window) {
  for (HWND w = window; w; w = GetParent(w)) {
    if (!IsWindowEnabled(w)) return false;
    // The climb ends at the first window that isn't a child, so a disabled owner doesn't block
    // input to a dialog it owns.
    if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return window != nullptr;
}

void TakeHostEvent(const host::Event& e) {
  using Kind = host::Event::Kind;
  switch (e.kind) {
    case Kind::Close:
      for (HWND top : std::vector<HWND>(TopLevelWindows())) {
        // Windows with a parent or owner are passed over; only the independent ones are asked to
        // close.
        if (!GetParent(top)) Post(MakeMessage(top, WM_CLOSE, 0, 0));
      }
      return;
    case Kind::Quit:
      PostQuitMessage(0);
      return;
    case Kind::Control:
      ScriptControl(e.key, e.slide, e.x);
      return;
    case Kind::KeyDown:
    case Kind::KeyUp: {
      bool down = e.kind == Kind::KeyDown;
      // Recorded before a target is looked for, so GetAsyncKeyState is right even when no window
      // accepts the key. The range check guards the array.
      if (e.key > 0 && e.key < 256) gKeys[e.key] = down;
      HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
      if (!AcceptsInput(target)) return;
      if (e.key == VK_HELP) {
        // The press turns into one WM_HELP, and the release is dropped.
        if (down) Post(MakeMessage(GetActiveWindow() ? GetActiveWindow() : target, WM_HELP, 0, 0));
        return;
      }
      // The low bits are a repeat count of 1. On a release, bits 30 and 31 also say that the key
      // was down and is now going up.
      LPARAM flags = down ? 1 : static_cast<LPARAM>(0xC0000001u);
      MSG msg = MakeMessage(target, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(e.key), flags);
      // Carries the character along with the key press, for TranslateMessage to turn into WM_CHAR.
      msg.character = down ? e.character : 0;
      Post(msg);
      return;
    }
    case Kind::StylusDown:
    case Kind::StylusMove:
    case Kind::StylusUp: {
      // Found before the code below clears gStylusWindow, so the lift still goes to the window
      // that had the press.
      HWND target = StylusTarget(e);
      if (e.kind == Kind::StylusDown) {
        gKeys[VK_LBUTTON] = true;
        gStylusWindow = target;
      } else if (e.kind == Kind::StylusUp) {
        gKeys[VK_LBUTTON] = false;
        gStylusWindow = nullptr;
      }
      // Comes after the button state is updated; otherwise a lift over a disabled window would
      // leave the button held down.
      if (!AcceptsInput(target)) return;
      HWND top = target;
      while (GetParent(top) && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
      // A press brings its top-level window forward unless that window declines activation, as the
      // pop-up menus do.
      if (e.kind == Kind::StylusDown && top != GetActiveWindow() &&
          !(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) {
        SetActiveWindow(top);
      }
      POINT p{e.x, e.y};
      ScreenToClient(target, &p);
      UINT message = e.kind == Kind::StylusDown ? WM_LBUTTONDOWN : e.kind == Kind::StylusUp ? WM_LBUTTONUP : WM_MOUSEMOVE;
      WPARAM buttons = 0;
      if (e.kind == Kind::StylusDown) buttons = MK_LBUTTON;
      if (e.kind == Kind::StylusMove) buttons = e.rightButton ? MK_RBUTTON : MK_LBUTTON;
      // The coordinates are packed as 16-bit values. A drag 3 pixels left of the window gives x =
      // -3, stored as 0xFFFD, which reads as -3 again once sign-extended.
      MSG msg = MakeMessage(target, message, buttons,
                            MAKELPARAM(static_cast<unsigned>(p.x) & 0xFFFF, static_cast<unsigned>(p.y) & 0xFFFF));
      // The screen position travels beside the client one; the pop-up menu tests its rows against
      // this.
      msg.pt = POINT{e.x, e.y};
      Post(msg);
      return;
    }
  }
}

// Takes whatever input the host has ready now, without waiting.
void PollHost() {
  while (auto event = host::current().waitEvent(GetTickCount())) TakeHostEvent(*event);
}

// Takes the oldest match and leaves those it skips in place, so a filtered call doesn't disturb
// the order of the rest.
bool TakePosted(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
  std::lock_guard lock(gPostLock);
  for (auto it = gPosted.begin(); it != gPosted.end(); ++it) {
    if (Matches(*it, filter, low, high)) {
      *out = *it;
      if (remove) gPosted.erase(it);
      return true;
    }
  }
  return false;
}

// Nothing is removed here: the same WM_PAINT comes back until the window's invalid area is
// emptied, for example by ValidateRect.
bool TakePaint(MSG* out, HWND filter) {
  std::vector<HWND> order(TopLevelWindows().rbegin(), TopLevelWindows().rend());
  // The list grows while it is walked, which puts parents ahead of their children. The index is
  // needed because push_back may move the elements and break an iterator.
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (HWND child : ChildrenOf(order[i])) order.push_back(child);
  }
  for (HWND h : order) {
    Window* w = Find(h);
    MSG msg = MakeMessage(h, WM_PAINT, 0, 0);
    if (w->visible && !RectEmpty(w->invalid) && Matches(msg, filter, 0, 0)) {
      *out = msg;
      return true;
    }
  }
  return false;
}

bool TakeTimer(MSG* out, HWND filter, bool remove) {
  DWORD now = GetTickCount();
  Timer* best = nullptr;
  for (Timer& t : gTimers) {
    if (!Due(t.due, now)) continue;
    if (filter && !Matches(MakeMessage(t.window, WM_TIMER, 0, 0), filter, 0, 0)) continue;
    // Picks the timer that has been due longest; on a tie the one earlier in the list wins.
    if (!best || static_cast<std::int32_t>(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  *out = MakeMessage(best->window, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
  // A late timer fires once; the next one is a whole period from now.
  if (remove) best->due = now + best->period;
  return true;
}

// Empty when no timer is set. GetMessage passes the result to the host as the limit of its wait.
std::optional<DWORD> NextTimerDue() {
  std::optional<DWORD> next;
  for (const Timer& t : gTimers) {
    if (!next || static_cast<std::int32_t>(t.due - *next) < 0) next = t.due;
  }
  return next;
}

}  // namespace

// Clears what still refers to a window: posted messages, timers and a stylus press in progress.
// Otherwise these could still be delivered under its handle.
void ForgetQueuedFor(HWND window) {
  {
    std::lock_guard lock(gPostLock);
    gPosted.erase(std::remove_if(gPosted.begin(), gPosted.end(), [&](const MSG& m) { return m.hwnd == window; }),
                  gPosted.end());
  }
  gTimers.erase(std::remove_if(gTimers.begin(), gTimers.end(), [&](const Timer& t) { return t.window == window; }),
                gTimers.end());
  if (gStylusWindow == window) gStylusWindow = nullptr;
}

void ForgetQueueState() {
  std::lock_guard lock(gPostLock);
  gPosted.clear();
  gQuit = false;
  gQuitCode = 0;
  gTimers.clear();
  gNextTimerId = 0x7F00;
  for (auto& k : gKeys) k = false;
  gStylusWindow = nullptr;
}

}  // namespace detail

BOOL PeekMessage(MSG* msg, HWND window, UINT low, UINT high, UINT remove) {
  detail::ServiceRaiseRequests();
  // Host input is moved into the posted queue first, which is how it keeps its place among the
  // posted messages and ahead of paints and timers.
  detail::PollHost();
  bool take = (remove & PM_REMOVE) != 0;
  if (detail::TakePosted(msg, window, low, high, take)) return 1;
  // The message range applies to WM_QUIT, but the window filter doesn't, so a loop that reads for
  // one window still learns of the quit.
  if (detail::gQuit && (!(low || high) || (WM_QUIT >= low && WM_QUIT <= high))) {
    *msg = detail::MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(detail::gQuitCode), 0);
    // Taking the message clears the flag, so one request ends one loop; a peek without removal
    // leaves it set.
    if (take) detail::gQuit = false;
    return 1;
  }
  if ((!(low || high) || (WM_PAINT >= low && WM_PAINT <= high)) && detail::TakePaint(msg, window)) return 1;
  if ((!(low || high) || (WM_TIMER >= low && WM_TIMER <= high)) && detail::TakeTimer(msg, window, take)) return 1;
  return 0;
}

BOOL GetMessage(MSG* msg, HWND window, UINT low, UINT high) {
  for (;;) {
    if (PeekMessage(msg, window, low, high, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    // Reached only when nothing is left to deliver, so the drawing from a run of messages is shown
    // together.
    detail::PresentScreen();
    // The event is queued and not returned directly; the next turn of the loop applies the filter
    // and the order to it.
    if (auto event = host::current().waitEvent(detail::NextTimerDue())) detail::TakeHostEvent(*event);
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || msg->character == 0) return 0;
  MSG ch = detail::MakeMessage(msg->hwnd, WM_CHAR, msg->character, msg->lParam);
  {
    std::lock_guard lock(detail::gPostLock);
    detail::gPosted.push_front(ch);  // the character comes next, before later input
  }
  return 1;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // TakeTimer puts the callback in lParam. Such a timer goes straight to its function, which lets
  // it work without a window.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The handle is checked only on the window thread; posts from other threads are queued
  // unchecked. A null window is allowed.
  if (window && detail::IsWindowThread() && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  detail::Post(detail::MakeMessage(window, message, wParam, lParam));
  return 1;
}

// Calls the window procedure at once on the calling thread, past the queue, and gives 0 for an
// unknown window.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  detail::Window* w = detail::Find(window);
  if (!w || !w->proc) return 0;
  return w->proc(window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) {
  detail::gQuit = true;
  detail::gQuitCode = exitCode;
}

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC proc) {
  if (window && !IsWindow(window)) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), 0;
  // A timer without a window gets a fresh id and the caller's is ignored, so KillTimer needs the
  // id returned here.
  if (!window) id = detail::gNextTimerId++;
  DWORD due = GetTickCount() + milliseconds;
  for (detail::Timer& t : detail::gTimers) {
    // Setting the same window and id again restarts that timer with the new period and callback
    // instead of adding a second one.
    if (t.window == window && t.id == id) {
      t.period = milliseconds;
      t.due = due;
      t.proc = proc;
      // An id of 0 is reported as 1 because 0 means failure. The timer itself keeps id 0, and
      // KillTimer must be given that.
      return id ? id : 1;
    }
  }
  detail::gTimers.push_back(detail::Timer{window, id, milliseconds, due, proc});
  return id ? id : 1;
}

BOOL KillTimer(HWND window, UINT id) {
  auto& timers = detail::gTimers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const detail::Timer& t) { return t.window == window && t.id == id; });
  if (it == timers.end()) return 0;
  timers.erase(it);
  return 1;
}

short GetAsyncKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey > 255) return 0;
  // The high bit means the key is down, so the result is negative as a short. The low bit isn't
  // used.
  return detail::gKeys[virtualKey] ? static_cast<short>(0x8000) : 0;
}

short GetKeyState(int virtualKey) { return GetAsyncKeyState(virtualKey); }

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) {
    for (HWND top : detail::TopLevelWindows()) InvalidateRect(top, rect, erase);
    return 1;
  }
  detail::Window* w = detail::Find(window);
  if (!w) return 0;
  RECT area = w->rect;
  if (rect) {
    // The caller's rectangle is relative to the window, while the invalid area is kept in screen
    // coordinates. For a window at (10, 20), {0, 0, 5, 5} becomes {10, 20, 15, 25} and is then cut
    // to the window.
    RECT r{rect->left + w->rect.left, rect->top + w->rect.top, rect->right + w->rect.left, rect->bottom + w->rect.top};
    area = RECT{std::max(r.left, area.left), std::max(r.top, area.top), std::min(r.right, area.right),
                std::min(r.bottom, area.bottom)};
  }
  if (detail::RectEmpty(area)) return 1;
  // The invalid area is a single box, so marking two opposite corners marks everything between
  // them too.
  w->invalid = detail::UnionRect(w->invalid, area);
  // A request to erase sticks: a later call without it doesn't cancel it, and ValidateRect clears
  // it.
  if (erase) w->erase = true;
  host::current().wake();
  return 1;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  detail::Window* w = detail::Find(window);
  if (!w) return 0;
  if (rect) {
    RECT r{rect->left + w->rect.left, rect->top + w->rect.top, rect->right + w->rect.left, rect->bottom + w->rect.top};
    const RECT& inv = w->invalid;
    // The update region is kept as a box: validating part of it keeps all.
    if (!(r.left <= inv.left && r.top <= inv.top && r.right >= inv.right && r.bottom >= inv.bottom)) return 1;
  }
  w->invalid = RECT{};
  w->erase = false;
  return 1;
}

BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
  detail::Window* w = detail::Find(window);
  if (!w || detail::RectEmpty(w->invalid)) {
    if (rect) *rect = RECT{};
    return 0;
  }
  if (rect) {
    *rect = RECT{w->invalid.left - w->rect.left, w->invalid.top - w->rect.top, w->invalid.right - w->rect.left,
                 w->invalid.bottom - w->rect.top};
  }
  return 1;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM) {
  detail::Window* w = detail::Find(window);
  if (!w) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_PAINT:
      // Must come before ValidateRect, which clears the erase flag.
      if (w->erase) SendMessage(window, WM_ERASEBKGND, 0, 0);
      // Without this, a window that leaves WM_PAINT to the default would be sent it again and
      // again, and timers would not get their turn.
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      // Until brushes have colours of their own, a class background is white.
      if (w->windowClass && w->windowClass->info.hbrBackground) detail::FillVisible(window, 0xFFFF);
      return 1;
    default:
      return 0;
  }
}

}  // namespace ce
