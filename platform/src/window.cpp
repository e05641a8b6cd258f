// Window classes and windows: creation, destruction, geometry, activation,
// focus and enabling.
#include "window.h"

#include <algorithm>
#include <map>
#include <memory>

#include "ce/kernel.h"
#include "host.h"
#include "instances.h"
#include "profile.h"
#include "queue.h"
#include "region.h"
#include "screen.h"
#include "text.h"

namespace ce {
namespace detail {
namespace {

// Each Window keeps a raw pointer to its class. The unique_ptr holds the class at one address
// while the vector grows, and UnregisterClass won't erase a class that still has windows.
std::vector<std::unique_ptr<WindowClass>> gClasses;
// Owns the windows, keyed by handle value. Handles only rise, so walking the map goes in creation
// order. A Window* from Find is good only until that window's DestroyWindow.
std::map<std::uintptr_t, std::unique_ptr<Window>> gWindows;
std::vector<HWND> gTopLevel;  // front first
// ForgetWindowState leaves this counter alone, so a handle kept from before a reset finds nothing
// rather than a newer window.
std::uintptr_t gNextWindow = 0x10000;
HWND gActive = nullptr;
HWND gFocus = nullptr;
HWND gCapture = nullptr;

WindowClass* FindClass(std::u16string_view name) {
  for (auto& c : gClasses) {
    if (EqualNoCase(c->name, name)) return c.get();
  }
  return nullptr;
}

// Tests the visible flag, not WS_VISIBLE: during WM_CREATE the style may already carry the bit
// while the window is still hidden.
bool Activatable(const Window& w) {
  return w.visible && w.enabled && !w.destroying && !(w.exStyle & WS_EX_NOACTIVATE);
}

// Climbs only through WS_CHILD windows. An owned dialog has a parent but not that style, so the
// climb ends at the dialog itself and not at its owner.
HWND TopLevelOf(HWND window) {
  Window* w = Find(window);
  while (w && w->parent && (w->style & WS_CHILD)) w = Find(w->parent);
  return w ? w->handle : nullptr;
}

}  // namespace

Window* Find(HWND handle) {
  auto it = gWindows.find(reinterpret_cast<std::uintptr_t>(handle));
  return it == gWindows.end() ? nullptr : it->second.get();
}

const std::vector<HWND>& TopLevelWindows() { return gTopLevel; }

// Hands back a copy, so callers may destroy or move windows while going through it. Owned
// top-level windows are left out, as they lack WS_CHILD.
std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> out;
  for (auto& [id, w] : gWindows) {
    if (w->parent == parent && (w->style & WS_CHILD)) out.push_back(w->handle);
  }
  return out;
}

// Right and bottom edges are outside: a rectangle from 0 to 10 holds x = 9 but not 10, so two
// adjoining windows never both claim a pixel.
static bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The first visible top-level window that holds the point settles the search, even if none of its
// children do. Disabled windows are found too, so callers that care must check for themselves.
HWND WindowAt(int x, int y) {
  for (HWND top : gTopLevel) {
    Window* w = Find(top);
    if (!w || !w->visible || !Contains(w->rect, x, y)) continue;
    HWND found = top;
    // Goes down one level per pass: from a dialog to a panel, then to a button, then a last pass
    // finds no child and ends the loop. Where siblings overlap, the one created first wins.
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (HWND child : ChildrenOf(found)) {
        Window* c = Find(child);
        if (c->visible && Contains(c->rect, x, y)) {
          found = child;
          deeper = true;
          break;
        }
      }
    }
    return found;
  }
  return nullptr;
}

void BringToFront(HWND window) {
  auto it = std::find(gTopLevel.begin(), gTopLevel.end(), window);
  // Child windows and unknown handles aren't in the list and are left as they are, which also
  // makes the Find below sure to succeed.
  if (it == gTopLevel.end()) return;
  gTopLevel.erase(it);
  // Top-most windows (the shell's bars, top-most boxes) stay ahead of the rest.
  auto at = gTopLevel.begin();
  // A top-most window skips this step and goes to the very front. With T top-most and the order T,
  // A, B, raising B gives T, B, A.
  if (!(Find(window)->exStyle & WS_EX_TOPMOST)) {
    while (at != gTopLevel.end() && (Find(*at)->exStyle & WS_EX_TOPMOST)) ++at;
  }
  gTopLevel.insert(at, window);
}

HWND NextActivatable(HWND except) {
  for (HWND h : gTopLevel) {
    Window* w = Find(h);
    if (h != except && w && Activatable(*w)) return h;
  }
  return nullptr;
}

// Drops the records outright: no WM_DESTROY or other message is sent, so window procedures don't
// hear of it.
void ForgetWindowState() {
  gWindows.clear();
  gClasses.clear();
  gTopLevel.clear();
  gActive = gFocus = gCapture = nullptr;
}

bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT UnionRect(const RECT& a, const RECT& b) {
  // An empty rectangle counts as no area at all. Without these checks, uniting an all-zero one
  // with 50,50-60,60 would stretch the result back to the origin.
  if (RectEmpty(a)) return b;
  if (RectEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace detail

using detail::Find;

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string name(detail::WideView(windowClass->lpszClassName));
  if (detail::FindClass(name)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_unique<detail::WindowClass>();
  c->name = name;
  c->info = *windowClass;
  c->info.lpszClassName = nullptr;  // the caller's string may not outlive the call
  c->info.lpszMenuName = nullptr;
  detail::gClasses.push_back(std::move(c));
  return static_cast<ATOM>(0xC000 + detail::gClasses.size());
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
  auto& classes = detail::gClasses;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (detail::EqualNoCase((*it)->name, detail::WideView(className))) {
      // A live window still points at its class, so erasing the class would leave that pointer
      // dangling. The comma expression sets the error and returns 0 in one statement.
      for (auto& [id, w] : detail::gWindows) {
        if (w->windowClass == it->get()) return SetLastError(ERROR_ACCESS_DENIED), 0;
      }
      classes.erase(it);
      return 1;
    }
  }
  SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
  return 0;
}

// Stores the window before sending WM_CREATE, so the procedure can already use its handle with the
// other calls here. Publishing and showing wait until creation has been accepted.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  detail::WindowClass* c = detail::FindClass(detail::WideView(className));
  if (!c) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  detail::Window* parentWindow = parent ? Find(parent) : nullptr;
  if (parent && !parentWindow) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto w = std::make_unique<detail::Window>();
  w->handle = reinterpret_cast<HWND>(detail::gNextWindow);
  detail::gNextWindow += 4;
  w->windowClass = c;
  w->className = c->name;
  w->title = std::u16string(detail::WideView(title));
  // The window has its own copy of the procedure, so SetWindowLong with GWL_WNDPROC replaces it
  // for this window and leaves the class unchanged.
  w->proc = c->info.lpfnWndProc;
  w->parent = parent;
  w->style = style;
  w->exStyle = exStyle;
  w->thread = GetCurrentThreadId();
  // Rounds the class's extra bytes up to whole 8-byte slots: 4 bytes give (4 + 7) / 8 = 1 slot, 12
  // give 2. A negative count is taken as 0.
  w->extra.assign(static_cast<std::size_t>(std::max(0, c->info.cbWndExtra) + 7) / 8, 0);
  bool child = parentWindow && (style & WS_CHILD);
  if (child) {
    // For a child the menu argument carries its id, which GWL_ID reads back.
    w->id = reinterpret_cast<std::intptr_t>(menu);
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    // The caller gives child positions relative to the parent, while rect holds screen
    // coordinates: x = 5 in a parent at 10 is stored as 15.
    x += parentWindow->rect.left;
    y += parentWindow->rect.top;
  } else {
    // Top-level windows default to the work area, below the task bar.
    const Profile& p = CurrentProfile();
    RECT work{0, p.taskBarHeight(), p.screenWidth, p.screenHeight};
    if (x == CW_USEDEFAULT) {
      x = work.left;
      y = work.top;
    }
    // A default width also replaces the height, whatever was passed for it. The size then runs
    // from x and y to the work area's far corner.
    if (width == CW_USEDEFAULT) {
      width = work.right - x;
      height = work.bottom - y;
    }
  }
  w->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  // Taken now because the next line moves w into the map and leaves it null.
  HWND handle = w->handle;
  detail::gWindows.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(w));
  if (!child) {
    detail::gTopLevel.push_back(handle);
    detail::BringToFront(handle);
  }

  CREATESTRUCT create{param,  instance, menu, parent, height, width, y, x, static_cast<LONG>(style),
                      title,  className, exStyle};
  // The procedure may run any call here, even DestroyWindow on this handle. That is why the steps
  // below look the handle up again and keep no pointer from before.
  if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  if (!Find(handle)) return nullptr;  // destroyed during its creation
  if (!child) detail::PublishWindows();
  if (style & WS_VISIBLE) {
    // The window is still hidden whatever its style says. ShowWindow sets the bit again together
    // with the visible flag, and as it sees a change from hidden to shown, it also invalidates the
    // window and may activate it.
    Find(handle)->style &= ~WS_VISIBLE;
    ShowWindow(handle, SW_SHOW);
  }
  return handle;
}

// WM_DESTROY goes to the window first, while its children still exist; then children and owned
// windows are destroyed, and only then does the record go. The handle thus stays usable throughout
// its own WM_DESTROY.
BOOL DestroyWindow(HWND window) {
  detail::Window* w = Find(window);
  // The destroying flag turns away a second DestroyWindow made from inside the WM_DESTROY handler,
  // which would otherwise recurse.
  if (!w || w->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  w->destroying = true;
  bool wasTopLevel = std::find(detail::gTopLevel.begin(), detail::gTopLevel.end(), window) != detail::gTopLevel.end();
  if (w->visible) {
    w->visible = false;
    detail::MarkScreenChanged(w->rect);
    detail::UncoverArea(w->rect);
  }
  SendMessage(window, WM_DESTROY, 0, 0);
  for (HWND child : detail::ChildrenOf(window)) DestroyWindow(child);
  // Owned top-level windows (dialogs) go with their owner.
  for (HWND top : std::vector<HWND>(detail::gTopLevel)) {
    // The loop runs over a copy because each nested DestroyWindow erases from gTopLevel. A handle
    // in the copy may already have gone along with an earlier one, hence the null check.
    detail::Window* t = Find(top);
    if (t && t->parent == window && !t->destroying) DestroyWindow(top);
  }
  detail::ForgetQueuedFor(window);
  if (detail::gCapture == window) detail::gCapture = nullptr;
  if (detail::gFocus == window) detail::gFocus = nullptr;
  auto& top = detail::gTopLevel;
  top.erase(std::remove(top.begin(), top.end(), window), top.end());
  bool wasActive = detail::gActive == window;
  detail::gWindows.erase(reinterpret_cast<std::uintptr_t>(window));
  if (wasActive) {
    // Cleared before the next activation, so that window's WM_ACTIVATE names null as the previous
    // one and not a handle that no longer exists.
    detail::gActive = nullptr;
    if (HWND next = detail::NextActivatable(nullptr)) SetActiveWindow(next);
  }
  if (wasTopLevel) detail::PublishWindows();
  return 1;
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives 0.
BOOL ShowWindow(HWND window, int command) {
  detail::Window* w = Find(window);
  if (!w) return 0;
  bool was = w->visible;
  bool show = command != SW_HIDE;
  if (show) {
    w->style |= WS_VISIBLE;
  } else {
    w->style &= ~WS_VISIBLE;
  }
  w->visible = show;
  // Showing a window that is already visible, or hiding a hidden one, causes no repaint.
  if (was != show) {
    detail::MarkScreenChanged(w->rect);
    if (show) InvalidateRect(window, nullptr, 1);
    if (!show) detail::UncoverArea(w->rect);
  }
  bool topLevel = !(w->style & WS_CHILD);
  if (topLevel && show && command != SW_SHOWNA && !was && w->enabled && !(w->exStyle & WS_EX_NOACTIVATE)) {
    detail::BringToFront(window);
    SetActiveWindow(window);
  } else if (topLevel && !show && detail::gActive == window) {
    if (HWND next = detail::NextActivatable(window)) SetActiveWindow(next);
  }
  return was ? 1 : 0;
}

// Sends WM_PAINT straight to the procedure, so painting is done on return. With an empty update
// region nothing is sent, and the result is still 1.
BOOL UpdateWindow(HWND window) {
  detail::Window* w = Find(window);
  if (!w) return 0;
  if (!detail::RectEmpty(w->invalid)) SendMessage(window, WM_PAINT, 0, 0);
  return 1;
}

BOOL IsWindowVisible(HWND window) {
  detail::Window* w = Find(window);
  return w && w->visible ? 1 : 0;
}

// Returns 1 if the window was disabled before the call. WM_ENABLE goes out only on a real change,
// after flag and style agree.
BOOL EnableWindow(HWND window, BOOL enable) {
  detail::Window* w = Find(window);
  if (!w) return 0;
  bool wasDisabled = !w->enabled;
  if (w->enabled != (enable != 0)) {
    w->enabled = enable != 0;
    if (enable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
    SendMessage(window, WM_ENABLE, enable ? 1 : 0, 0);
  }
  return wasDisabled ? 1 : 0;
}

BOOL IsWindowEnabled(HWND window) {
  detail::Window* w = Find(window);
  return w && w->enabled ? 1 : 0;
}

// Stores the new rectangle before any step that can send a message, so a procedure called from
// here already reads the final position and size.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  detail::Window* w = Find(window);
  if (!w) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), 0;
  RECT old = w->rect;
  if (flags & SWP_NOMOVE) {
    x = old.left;
    y = old.top;
  } else if ((w->style & WS_CHILD) && w->parent) {
    detail::Window* p = Find(w->parent);
    x += p->rect.left;
    y += p->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    width = old.right - old.left;
    height = old.bottom - old.top;
  }
  RECT now{x, y, x + std::max(0, width), y + std::max(0, height)};
  // Children move with their parent.
  int dx = now.left - old.left, dy = now.top - old.top;
  // Descendants hold screen coordinates too, so each must shift by the same amount: moving a
  // window from 10 to 30 takes a grandchild at 15 to 35. The pending list works as a stack that
  // takes in every level below.
  if (dx || dy) {
    std::vector<HWND> pending = detail::ChildrenOf(window);
    while (!pending.empty()) {
      detail::Window* c = Find(pending.back());
      pending.pop_back();
      c->rect = RECT{c->rect.left + dx, c->rect.top + dy, c->rect.right + dx, c->rect.bottom + dy};
      for (HWND g : detail::ChildrenOf(c->handle)) pending.push_back(g);
    }
  }
  w->rect = now;
  if (!(flags & SWP_NOZORDER) && !(w->style & WS_CHILD) && insertAfter != HWND_TOPMOST) detail::BringToFront(window);
  if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
  if (w->visible) {
    // Both the place left and the place taken have changed: a move from 0-10 to 5-15 marks 0-15.
    detail::MarkScreenChanged(detail::UnionRect(old, now));
    if (!(flags & SWP_NOREDRAW)) InvalidateRect(window, nullptr, 1);
  }
  if (dx || dy) SendMessage(window, WM_MOVE, 0, MAKELPARAM(static_cast<unsigned>(now.left), static_cast<unsigned>(now.top)));
  if (now.right - now.left != old.right - old.left || now.bottom - now.top != old.bottom - old.top) {
    SendMessage(window, WM_SIZE, 0,
                MAKELPARAM(static_cast<unsigned>(now.right - now.left), static_cast<unsigned>(now.bottom - now.top)));
  }
  return 1;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // SWP_NOZORDER makes the null insertAfter irrelevant, so a move never raises or activates the
  // window.
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  detail::Window* w = Find(window);
  if (!w || !rect) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), 0;
  *rect = w->rect;
  return 1;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  detail::Window* w = Find(window);
  if (!w || !rect) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), 0;
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return 1;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  detail::Window* w = Find(window);
  if (!w || !point) return 0;
  point->x += w->rect.left;
  point->y += w->rect.top;
  return 1;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  detail::Window* w = Find(window);
  if (!w || !point) return 0;
  point->x -= w->rect.left;
  point->y -= w->rect.top;
  return 1;
}

HWND GetParent(HWND window) {
  detail::Window* w = Find(window);
  return w ? w->parent : nullptr;
}

HWND GetActiveWindow() { return detail::gActive; }
HWND GetForegroundWindow() { return detail::gActive; }

// Accepts a child and activates its top-level window instead. gActive changes before either
// message is sent, so both procedures already see the new active window; an unknown handle changes
// nothing.
HWND SetActiveWindow(HWND window) {
  HWND old = detail::gActive;
  if (!Find(window)) return old;
  window = detail::TopLevelOf(window);
  // Compared after the climb, so naming a child of the active window sends no messages and leaves
  // the focus alone.
  if (window == old) return old;
  detail::gActive = window;
  detail::BringToFront(window);
  if (Find(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  if (detail::gActive != window) return old;  // the deactivated window moved activation on
  // This handler may activate another window or place the focus itself, so both are checked again
  // before focus is moved.
  SendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  // Focus follows activation unless the window procedure placed it inside.
  if (detail::gActive == window && detail::TopLevelOf(detail::gFocus) != window) SetFocus(window);
  return old;
}

BOOL SetForegroundWindow(HWND window) {
  if (detail::IsRemoteWindow(window)) return detail::RaiseRemoteWindow(window) ? 1 : 0;
  if (!Find(window)) return 0;
  SetActiveWindow(window);
  // Reached even when the window was already active, so the program is still raised on the host.
  host::current().raise();
  return 1;
}

HWND GetFocus() { return detail::gFocus; }

// Null is allowed and takes the focus away from every window; an unknown handle returns null and
// leaves the focus as it was.
HWND SetFocus(HWND window) {
  HWND old = detail::gFocus;
  if (window && !Find(window)) return nullptr;
  if (window == old) return old;
  detail::gFocus = window;
  if (Find(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // The WM_KILLFOCUS handler may have moved the focus on. The second test keeps WM_SETFOCUS from
  // reaching a window that no longer has it.
  if (window && detail::gFocus == window) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetCapture() { return detail::gCapture; }

HWND SetCapture(HWND window) {
  HWND old = detail::gCapture;
  // A null or unknown handle ends the capture, so gCapture isn't set to a window without a record.
  detail::gCapture = Find(window) ? window : nullptr;
  return old;
}

BOOL ReleaseCapture() {
  detail::gCapture = nullptr;
  return 1;
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  detail::Window* w = Find(window);
  if (!w) return 0;
  if (processId) *processId = 1;
  return w->thread;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM param) {
  // Walks a copy, since the callback may create, destroy or reorder windows. Those destroyed
  // meanwhile are skipped, and new ones aren't visited.
  for (HWND h : std::vector<HWND>(detail::gTopLevel)) {
    if (Find(h) && !callback(h, param)) break;
  }
  return 1;
}

std::intptr_t GetWindowLong(HWND window, int index) {
  detail::Window* w = Find(window);
  if (!w) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), 0;
  switch (index) {
    case GWL_STYLE: return static_cast<std::intptr_t>(w->style);
    case GWL_EXSTYLE: return static_cast<std::intptr_t>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return reinterpret_cast<std::intptr_t>(w->proc);
    case GWL_ID: return w->id;
    default:
      // The index is a byte offset, but slots are 8 bytes wide, so only multiples of 8 are
      // accepted: 8 reads slot 1, while 4 is an error.
      if (index >= 0 && index % 8 == 0 && static_cast<std::size_t>(index / 8) < w->extra.size()) {
        return w->extra[static_cast<std::size_t>(index / 8)];
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

std::intptr_t SetWindowLong(HWND window, int index, std::intptr_t value) {
  detail::Window* w = Find(window);
  if (!w) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), 0;
  // For an index that fits no case or slot, this read sets the error and gives 0, and the switch
  // below then stores nothing.
  std::intptr_t old = GetWindowLong(window, index);
  switch (index) {
    // Changes the stored bits alone; the visible and enabled flags are set by ShowWindow and
    // EnableWindow.
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_USERDATA: w->userData = value; break;
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_ID: w->id = value; break;
    default:
      if (index >= 0 && index % 8 == 0 && static_cast<std::size_t>(index / 8) < w->extra.size()) {
        w->extra[static_cast<std::size_t>(index / 8)] = value;
      }
  }
  return old;
}

int GetWindowText(HWND window, LPWSTR buffer, int size) {
  detail::Window* w = Find(window);
  if (!w || !buffer || size <= 0) return 0;
  // Leaves room for the closing zero: a title of 10 characters in a buffer of 4 is cut to 3, and 3
  // is returned.
  int n = std::min(static_cast<int>(w->title.size()), size - 1);
  std::copy_n(w->title.begin(), n, buffer);
  buffer[n] = 0;
  return n;
}

BOOL SetWindowText(HWND window, LPCWSTR text) {
  detail::Window* w = Find(window);
  if (!w) return 0;
  w->title = std::u16string(detail::WideView(text));
  if (!(w->style & WS_CHILD)) detail::PublishWindows();
  return 1;
}

// Gives the name in the letter case it was registered with, even if CreateWindowEx was passed
// another. Long names are cut as in GetWindowText.
int GetClassName(HWND window, LPWSTR buffer, int size) {
  detail::Window* w = Find(window);
  if (!w || !buffer || size <= 0) return 0;
  int n = std::min(static_cast<int>(w->className.size()), size - 1);
  std::copy_n(w->className.begin(), n, buffer);
  buffer[n] = 0;
  return n;
}

}  // namespace ce
