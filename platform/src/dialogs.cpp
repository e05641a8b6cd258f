// Dialogs: the dialog window, its default handling, the keys it takes for
// its controls, and the modal run.
#include "dialogs.h"

#include <cstdio>
#include <vector>

#include "ce/gdi.h"
#include "ce/resources.h"
#include "chrome_draw.h"
#include "controls.h"
#include "menubar.h"
#include "modal.h"
#include "text.h"
#include "window.h"

namespace ce {
namespace detail {
namespace {

// Runs modal dialogs from parsed templates and supplies the Windows-style helpers that work on
// their controls. DialogBoxParam loads and checks a resource, then RunDialog creates the window
// and its controls, sends WM_INITDIALOG, disables the owner and loops until EndDialog marks the
// run as ended. The DialogState on RunDialog's stack is shared through a window slot: the window
// procedure, EndDialog and the key handling reach it by StateOf. A message goes to the caller's
// procedure first and to DefaultHandling when that declines it. IsDialogMessage sees the loop's
// messages before dispatch and turns keys into focus moves or WM_COMMAND.
constexpr const char16_t* kDialogClass = u"Dialog";
// Window extra slots, pointer-wide: DWL_MSGRESULT, DWL_USER, then ours.
constexpr int kStateSlot = 16;
// Three slots of 8 bytes: the state pointer begins at 16 and ends at 24. A further slot needs this
// raised as well.
constexpr int kExtraBytes = 24;

// Lives on RunDialog's stack for one run. The window holds a plain pointer to it, so it must
// outlive the window or be unhooked first, which WM_DESTROY does.
struct DialogState {
  DLGPROC proc = nullptr;
  int result = 0;
  // Set by EndDialog and polled by the modal loop; setting it does not itself close the window.
  bool ended = false;
  int defaultId = IDOK;
  // The control that gets the focus back when the dialog is activated again; it may have been
  // destroyed meanwhile, so it is checked with IsWindow before use.
  HWND lastFocus = nullptr;
  bool doneButton = false;
};

// The class check comes before the slot is read, because another class's extra bytes could hold
// anything. The result is also null for a dialog before WM_CREATE has filled the slot and after
// WM_DESTROY has cleared it, so callers must test it.
DialogState* StateOf(HWND dialog) {
  if (!Find(dialog) || Find(dialog)->className != kDialogClass) return nullptr;
  return reinterpret_cast<DialogState*>(GetWindowLong(dialog, kStateSlot));
}

bool IsWithin(HWND dialog, HWND window) {
  // Climbs to the parent only while the window is a WS_CHILD. A popup owned by the dialog
  // therefore does not count as within it, and its keys are not taken as the dialog's.
  for (HWND w = window; w; w = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    if (w == dialog) return true;
  }
  return false;
}

// The order is that of ChildrenOf, so it decides both the Tab sequence and which control is
// focused first.
std::vector<HWND> FocusOrder(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c : ChildrenOf(dialog)) {
    if (TakesFocus(c)) out.push_back(c);
  }
  return out;
}

HWND FirstFocus(HWND dialog) {
  std::vector<HWND> order = FocusOrder(dialog);
  return order.empty() ? nullptr : order.front();
}

void MoveFocus(HWND dialog, bool forward) {
  std::vector<HWND> order = FocusOrder(dialog);
  if (order.empty()) return;
  // An index equal to the size means that none of these controls has the focus; the move then
  // starts at the first one in either direction.
  std::size_t at = order.size();
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == GetFocus()) at = i;
  }
  // Adding the size before subtracting keeps the unsigned index from wrapping below zero. With
  // three controls, going back from 0 gives (0 + 3 - 1) % 3 = 2, and going forward from 2 gives 3
  // % 3 = 0.
  std::size_t next = at == order.size() ? 0 : (forward ? at + 1 : at + order.size() - 1) % order.size();
  SetFocus(order[next]);
}

// WM_COMMAND as its button would send it; nothing when that button is disabled.
void Command(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control does not stop the command: Escape still sends IDCANCEL in a dialog without a
  // cancel button, with a null control handle.
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Return presses the push button that has the focus, else the default one.
void PressDefault(HWND dialog, HWND from) {
  int id = IDOK;
  // The default id is asked for by message, not read from the state, so that the dialog's
  // procedure can answer for itself. Without DC_HASDEFID in the high word, IDOK stays.
  if (from != dialog && IsPushButton(from)) {
    id = GetDlgCtrlID(from);
  } else if (LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0); HIWORD(static_cast<std::uintptr_t>(answer)) == DC_HASDEFID) {
    id = LOWORD(static_cast<std::uintptr_t>(answer));
  }
  Command(dialog, id);
}

// Shared by painting and hit testing, so the drawn box and the clickable one stay the same. With a
// client width of 240, a text width of 14 and a scale of 1, w is 26 and the box runs from 212 to
// 238.
RECT DoneBox(HWND dialog) {
  RECT r;
  GetClientRect(dialog, &r);
  int w = TitleFont().width(u"ok") + 12 * ChromeScale();
  return RECT{r.right - w - 2, 2, r.right - 2, TitleHeight() - 2};
}

void PaintDialog(HWND dialog) {
  Canvas c(dialog);
  RECT all{0, 0, c.width(), c.height()};
  c.fill(all, colour::kWhite);
  c.frame(all, colour::kEdge);
  const std::u16string& title = Find(dialog)->title;
  DialogState* state = StateOf(dialog);
  if (!title.empty() || (state && state->doneButton)) {
    RECT strip{0, 0, c.width(), TitleHeight()};
    c.fill(strip, colour::kTitle);
    c.textIn(RECT{6 * ChromeScale(), 0, c.width(), TitleHeight()}, title, TitleFont(), colour::kWhite, Align::Left);
    if (state && state->doneButton) {
      RECT done = DoneBox(dialog);
      c.frame(done, colour::kWhite);
      c.textIn(done, u"ok", TitleFont(), colour::kWhite, Align::Centre);
    }
  }
  // Controls are drawn after the background, which would otherwise cover them. Validating each one
  // then drops its pending paint, since it has just been drawn here.
  for (HWND child : ChildrenOf(dialog)) {
    PaintControl(child);
    ValidateRect(child, nullptr);
  }
}

LRESULT DefaultHandling(HWND dialog, DialogState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(dialog, &ps);
      PaintDialog(dialog);
      EndPaint(dialog, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, because PaintDialog fills the whole client area itself.
      return 1;
    case WM_CLOSE:
      Command(dialog, IDCANCEL);
      return 0;
    case WM_INITDIALOG:
      return 1;
    case WM_ACTIVATE:
      if (!state) return 0;
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Focus on the dialog itself is not remembered, so an earlier remembered control survives.
        if (IsWithin(dialog, GetFocus()) && GetFocus() != dialog) state->lastFocus = GetFocus();
      } else {
        HWND to = IsWindow(state->lastFocus) ? state->lastFocus : FirstFocus(dialog);
        SetFocus(to ? to : dialog);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      // The casts to short keep the sign: a coordinate of 0xFFFF is -1, not 65535.
      POINT p{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
              static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
      RECT done = DoneBox(dialog);
      if (state && state->doneButton && p.x >= done.left && p.x < done.right && p.y >= done.top && p.y < done.bottom)
        Command(dialog, IDOK);
      return 0;
    }
    case DM_GETDEFID:
      return state ? static_cast<LRESULT>(MAKELPARAM(static_cast<unsigned>(state->defaultId), DC_HASDEFID)) : 0;
    case DM_SETDEFID:
      if (state) state->defaultId = static_cast<int>(wParam);
      return 1;
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // RunDialog passes the address of its state as the creation parameter. From here on StateOf
    // finds it.
    SetWindowLong(dialog, kStateSlot, reinterpret_cast<std::intptr_t>(create->lpCreateParams));
    return 0;
  }
  DialogState* state = StateOf(dialog);
  if (message == WM_DESTROY) {
    // Unhooks the state, so a message that arrives later in the teardown reaches neither it nor
    // the caller's procedure.
    SetWindowLong(dialog, kStateSlot, 0);
    return 0;
  }
  if (state && state->proc) {
    // Cleared before each call, so a procedure that handles a message without setting a result
    // returns 0 and not the answer to an earlier message.
    SetWindowLong(dialog, DWL_MSGRESULT, 0);
    BOOL handled = state->proc(dialog, message, wParam, lParam);
    // WM_INITDIALOG answers with the procedure's own return value, which tells RunDialog whether
    // to set the first focus; DWL_MSGRESULT plays no part.
    if (message == WM_INITDIALOG) return handled;
    if (handled) return GetWindowLong(dialog, DWL_MSGRESULT);
  }
  return DefaultHandling(dialog, state, message, wParam, lParam);
}

void RegisterDialogClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = DialogWindowProc;
  wc.cbWndExtra = kExtraBytes;
  wc.lpszClassName = kDialogClass;
  RegisterClass(&wc);  // refused, harmlessly, when the device has it already
}

HWND TopLevelOf(HWND window) {
  while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
  return window;
}

// Stops at the first failure and leaves the controls made so far to the caller, which destroys the
// dialog.
bool CreateControls(HWND dialog, const dialog::Template& t, DialogState& state) {
  for (const dialog::Control& c : t.controls) {
    const dialog::ControlKind* kind = dialog::FindKind(c.kind);
    if (!kind) return false;
    DWORD shown = (c.style & dialog::kHidden) ? 0 : WS_VISIBLE;
    // kHidden has a meaning only in templates, so it is masked out and expressed as the absence of
    // WS_VISIBLE.
    DWORD style = WS_CHILD | shown | kind->baseStyle | (c.style & ~dialog::kHidden);
    std::intptr_t id = c.id == dialog::kNoId ? -1 : c.id;
    HWND control = CreateWindowEx(0, kind->className, c.text.c_str(), style, c.x, c.y, c.width, c.height, dialog,
                                  reinterpret_cast<HMENU>(id), nullptr, nullptr);
    if (!control) return false;
    if (c.style & WS_DISABLED) EnableWindow(control, 0);
    // Takes the id of a default push button while defaultId is still IDOK; once another id has
    // been taken, later default buttons leave it alone.
    if (c.kind == dialog::kButton && (c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && state.defaultId == IDOK) state.defaultId = c.id;
  }
  return true;
}

}  // namespace

int RunDialog(const dialog::Template& t, HWND owner, DLGPROC proc, LPARAM param, DWORD exStyle,
              const std::string& what, int failure) {
  RegisterDialogClass();
  RegisterControlClasses();
  HWND top = TopLevelOf(owner);
  int x = t.x, y = t.y;
  // Template positions are relative to the owner: x = 10 with an owner at 50 gives 60. Without an
  // owner they are used as they stand.
  if (RECT r; top && GetWindowRect(top, &r)) {
    x += r.left;
    y += r.top;
  }
  DialogState state;
  HWND dlg = CreateWindowEx(exStyle, kDialogClass, t.title.c_str(), WS_POPUP, x, y, t.width, t.height, top, nullptr,
                            nullptr, &state);
  if (!dlg) return failure;
  if (!CreateControls(dlg, t, state)) {
    DestroyWindow(dlg);
    return failure;
  }
  // Set only after the controls exist, so messages sent during creation go to the default handling
  // and WM_INITDIALOG can rely on finding every control.
  state.proc = proc;
  HWND first = FirstFocus(dlg);
  bool focusFirst = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) != 0;
  // A zero answer means the procedure chose the focus itself. That choice is stored, so the
  // activation on showing restores it instead of moving to the first control.
  if (!focusFirst && IsWithin(dlg, GetFocus())) state.lastFocus = GetFocus();
  if (focusFirst) state.lastFocus = first;

  HWND previous = GetActiveWindow();
  // Remembers whether this run did the disabling. An owner that an outer run had already disabled
  // must stay so when this one ends.
  bool disabled = top && IsWindowEnabled(top);
  if (disabled) EnableWindow(top, 0);
  ModalEnd end = ModalEnd::Done;
  // EndDialog called during WM_INITDIALOG ends the run here, without the window being shown.
  if (!state.ended) {
    ShowWindow(dlg, SW_SHOW);
    end = RunModalLoop([&] { return state.ended || !IsWindow(dlg); }, [&](MSG& m) { return IsDialogMessage(dlg, &m) != 0; },
                       what);
  }
  // The result is the last one set before the loop ended; the dialog may be
  // told of its deactivation below, and must not end again then.
  const bool ended = end == ModalEnd::Done && state.ended;
  const int result = state.result;
  // Comes before the activation below, which requires the owner to be enabled.
  if (disabled) EnableWindow(top, 1);
  // The owner takes the activation back. An owner that a modal loop further
  // out keeps disabled (a box owned by the main window, over a dialog) cannot:
  // the front-most window that can does, as the device's window manager would.
  HWND back = top ? top : previous;
  if (IsWindow(dlg) && GetActiveWindow() == dlg) {
    HWND to = IsWindow(back) && IsWindowEnabled(back) ? back : NextActivatable(dlg);
    if (to) SetActiveWindow(to);
  }
  // Destroyed after the activation has moved on, and skipped when the procedure has already
  // destroyed the window.
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return ended ? result : failure;
}

bool IsDialog(HWND window) { return StateOf(window) != nullptr; }

void ShowDoneButton(HWND dialog) {
  if (DialogState* state = StateOf(dialog)) {
    state->doneButton = true;
    InvalidateRect(dialog, nullptr, 0);
  }
}

}  // namespace detail

int DialogBoxParam(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  HRSRC found = FindResource(instance, name, RT_DIALOG());
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  if (!loaded) return -1;
  dialog::Template t;
  dialog::Status status =
      dialog::Parse(static_cast<const std::uint8_t*>(LockResource(loaded)), SizeofResource(instance, found), t);
  // An integer name is labelled by its number, such as "101"; a string name is converted to UTF-8.
  std::string label = IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                           : detail::ToUtf8(detail::WideView(name));
  if (status != dialog::Status::Ok) {
    std::fprintf(stderr, "vuv: DIALOG %s is malformed (%s)\n", label.c_str(), dialog::StatusText(status));
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return -1;
  }
  return detail::RunDialog(t, owner, proc, param, 0, "dialog " + label + " \"" + detail::ToUtf8(t.title) + "\"", -1);
}

// Only records the result. The window stays until RunDialog's loop sees the flag and destroys it;
// a second call before then replaces the result.
BOOL EndDialog(HWND dialog, int result) {
  detail::DialogState* state = detail::StateOf(dialog);
  if (!state) return 0;
  state->result = result;
  state->ended = true;
  return 1;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  // A zero return leaves the message to the caller. Everything addressed to the dialog or its
  // children returns 1, as it is either used up here or dispatched below.
  if (!msg || !detail::IsDialog(dialog) || !detail::IsWithin(dialog, msg->hwnd)) return 0;
  if (msg->message == WM_KEYDOWN) {
    // Asks the target control which keys it needs itself. A break in the switch below falls
    // through to normal dispatch, so the control gets the key.
    LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    bool arrows = (code & DLGC_WANTARROWS) == 0;
    if (!(code & DLGC_WANTALLKEYS)) {
      switch (static_cast<int>(msg->wParam)) {
        case VK_RETURN:
          detail::PressDefault(dialog, msg->hwnd);
          return 1;
        case VK_ESCAPE:
          detail::Command(dialog, IDCANCEL);
          return 1;
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          // The high bit tells that Shift is held down, which reverses the direction.
          detail::MoveFocus(dialog, !(GetAsyncKeyState(VK_SHIFT) & 0x8000));
          return 1;
        case VK_UP:
        case VK_LEFT:
          if (!arrows) break;
          detail::MoveFocus(dialog, false);
          return 1;
        case VK_DOWN:
        case VK_RIGHT:
          if (!arrows) break;
          detail::MoveFocus(dialog, true);
          return 1;
        case VK_TSOFT1:
        case VK_TSOFT2: {
          WORD command = 0;
          // The index is 0 for the first soft key and 1 for the second. A key without a command
          // goes on to the control like other keys.
          if (!detail::SoftKeyCommand(dialog, msg->wParam == static_cast<WPARAM>(VK_TSOFT1) ? 0 : 1, &command)) break;
          SendMessage(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
          return 1;
        }
        default:
          break;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return 1;
}

HWND GetDlgItem(HWND dialog, int id) {
  // Looks through ChildrenOf and returns the first match. Controls made without an id carry -1, so
  // several of them may share it.
  for (HWND child : detail::ChildrenOf(dialog)) {
    if (static_cast<int>(GetWindowLong(child, GWL_ID)) == id) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND control) { return static_cast<int>(GetWindowLong(control, GWL_ID)); }

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  if (!control || !SetWindowText(control, text)) return 0;
  InvalidateRect(control, nullptr, 0);
  return 1;
}

UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    // Leaves an empty string rather than stale buffer contents when the control is missing.
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowText(control, buffer, size));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control gives 0, which cannot be told apart from a control that answers 0.
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  SendMessage(control, BM_SETCHECK, check, 0);
  return 1;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  // Tested before any button is touched, so an unknown id leaves the group as it was.
  if (!GetDlgItem(dialog, check)) return 0;
  for (HWND child : detail::ChildrenOf(dialog)) {
    int id = GetDlgCtrlID(child);
    // The group is chosen by id, not by position. With first 10, last 12 and check 11, 11 is
    // checked while 10 and 12 are cleared.
    if (id >= first && id <= last) SendMessage(child, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return 1;
}

}  // namespace ce
