/*
 * Implements the static, button and edit window classes over a map from window to State, which
 * WM_CREATE fills and WM_DESTROY empties. Each class procedure handles the messages special to its
 * kind and passes the rest to Common, which keeps the map and paints through PaintControl. Stylus,
 * space key, BM_CLICK and script presses all end in Click, which tells the parent by WM_COMMAND.
 * Text and style stay with the window and are read afresh for each paint.
 */
#include "controls.h"

#include <cstdio>
#include <map>
#include <string>

#include "ce/gdi.h"
#include "chrome_draw.h"
#include "window.h"

namespace ce::detail {
namespace {

enum class Kind { Static, Button, Edit };

struct State {
  Kind kind = Kind::Static;
  bool pressed = false;  // the stylus is down on the button
  bool checked = false;
  // Counted in UTF-16 units; EM_LIMITTEXT with 0 restores this default.
  std::size_t limit = 0x7FFE;
};

std::map<HWND, State> gControls;

// Null for a window without an entry: before its WM_CREATE, after its WM_DESTROY or after
// ForgetControls. The procedures test for it.
State* StateOf(HWND control) {
  auto it = gControls.find(control);
  return it == gControls.end() ? nullptr : &it->second;
}

DWORD Style(HWND w) { return static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)); }
std::u16string Text(HWND w) { return Find(w) ? Find(w)->title : std::u16string(); }
// The button type is a number in the low style bits, not a flag, so it is masked out and compared
// whole.
bool IsCheckBox(HWND w) { return (Style(w) & BS_TYPEMASK) == BS_AUTOCHECKBOX; }
bool IsRadio(HWND w) { return (Style(w) & BS_TYPEMASK) == BS_RADIOBUTTON; }

void Repaint(HWND w) { InvalidateRect(w, nullptr, 0); }

// Sent, not posted: the parent's handler has run by the time this returns, and it may have changed
// or destroyed the control.
void Notify(HWND control, WORD code) {
  SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(GetDlgCtrlID(control)), code),
              reinterpret_cast<LPARAM>(control));
}

void Click(HWND button) {
  if (State* s = StateOf(button); s && IsCheckBox(button)) {
    // Toggled before the notification, so a parent that asks for BM_GETCHECK in its handler gets
    // the new state. A radio button is not changed by a click; its mark moves only by BM_SETCHECK.
    s->checked = !s->checked;
    Repaint(button);
  }
  Notify(button, BN_CLICKED);
}

bool Inside(HWND w, LPARAM lParam) {
  RECT r;
  GetClientRect(w, &r);
  // Coordinates are signed 16-bit values. During capture the stylus can be left of or above the
  // window: 0xFFFB must read as -5, not 65531.
  int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
  int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// --- painting -----------------------------------------------------------------

void PaintIcon(Canvas& c, char16_t which) {
  int side = std::min(c.width(), c.height());
  RECT box{0, 0, side, side};
  std::uint16_t disc = colour::kTitle, mark = colour::kWhite;
  std::u16string symbol(1, which);
  switch (which) {
    case u'!': disc = 0xFFE0; mark = colour::kBlack; break;  // yellow
    case u'x': disc = 0xF800; symbol = u"\u00D7"; break;     // red, a multiplication sign
    default: break;
  }
  c.disc(box, disc);
  c.textIn(box, symbol, TitleFont(), mark, Align::Centre);
}

void PaintStatic(HWND w, Canvas& c) {
  DWORD style = Style(w);
  c.fill(RECT{0, 0, c.width(), c.height()}, colour::kWhite);
  std::u16string text = Text(w);
  // The low two style bits hold the static's type, and SS_ICON is the value with both set, so it
  // is compared whole and tested before the alignments.
  if ((style & 3) == SS_ICON) {
    if (!text.empty()) PaintIcon(c, text[0]);
    return;
  }
  Align align = (style & 3) == SS_CENTER ? Align::Centre : (style & 3) == SS_RIGHT ? Align::Right : Align::Left;
  ChromeFont& font = TextFont();
  std::uint16_t ink = (style & WS_DISABLED) ? colour::kGrey : colour::kBlack;
  int y = 0;
  for (const std::u16string& line : WrapText(text, c.width(), font)) {
    c.textIn(RECT{0, y, c.width(), y + font.lineHeight()}, line, font, ink, align);
    y += font.lineHeight();
  }
}

void PaintButton(HWND w, const State& s, Canvas& c) {
  RECT all{0, 0, c.width(), c.height()};
  bool enabled = !(Style(w) & WS_DISABLED);
  std::uint16_t ink = enabled ? colour::kBlack : colour::kGrey;
  bool focused = GetFocus() == w;
  if (IsCheckBox(w) || IsRadio(w)) {
    c.fill(all, colour::kWhite);
    int side = std::min(c.height(), 12 * ChromeScale());
    // The box is centred vertically: in a control 40 high with a side of 24 it runs from 8 to 32.
    RECT box{0, (c.height() - side) / 2, side, (c.height() - side) / 2 + side};
    int inset = 3 * ChromeScale();
    RECT mark{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
    if (IsRadio(w)) {
      c.disc(box, ink);
      // The white disc, one pixel smaller on each side, leaves a ring of the ink disc below it.
      c.disc(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, colour::kWhite);
      if (s.checked) c.disc(mark, ink);
    } else {
      c.frame(box, ink);
      if (s.checked) c.fill(mark, ink);
    }
    RECT label{side + 4 * ChromeScale(), 0, c.width(), c.height()};
    c.textIn(label, Text(w), TextFont(), ink, Align::Left);
    if (focused) c.fill(RECT{label.left, c.height() - 1, c.width(), c.height()}, colour::kEdge);
    return;
  }
  c.fill(all, s.pressed ? colour::kPressed : colour::kBar);
  // The focused button borrows the default button's heavier frame, so the focus needs no mark of
  // its own.
  bool bold = (Style(w) & BS_TYPEMASK) == BS_DEFPUSHBUTTON || focused;
  c.frame(all, bold ? colour::kBlack : colour::kEdge, bold ? 2 : 1);
  c.textIn(all, Text(w), TextFont(), ink, Align::Centre);
}

void PaintEdit(HWND w, Canvas& c) {
  RECT all{0, 0, c.width(), c.height()};
  c.fill(all, colour::kWhite);
  c.frame(all, colour::kEdge);
  std::u16string text = Text(w);
  // One star per code point, so a character stored as a surrogate pair shows as one star.
  if (Style(w) & ES_PASSWORD) text.assign(CodePoints(text).size(), u'*');
  int pad = 3 * ChromeScale();
  RECT inner{pad, 1, c.width() - pad, c.height() - 1};
  c.textIn(inner, text, TextFont(), colour::kBlack, Align::Left);
  if (GetFocus() == w) {
    // The caret stands after the last character, as editing happens only at the end; for a text
    // wider than the field it stops at the right padding.
    int x = std::min(inner.left + TextFont().width(text), inner.right - 1);
    c.fill(RECT{x, 3, x + 1, c.height() - 3}, colour::kBlack);
  }
}

// --- window procedures ----------------------------------------------------------

LRESULT Common(HWND w, UINT message, WPARAM wParam, LPARAM lParam, Kind kind) {
  switch (message) {
    case WM_CREATE:
      gControls[w].kind = kind;
      return 0;
    case WM_DESTROY:
      gControls.erase(w);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      // Drawing goes through PaintControl's own canvas. The BeginPaint and EndPaint pair is still
      // needed to mark the window as painted, else WM_PAINT would keep coming.
      PaintControl(w);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Buttons and edit fields look different with the focus, so both gaining and losing it
      // repaint.
      Repaint(w);
      return 0;
    default:
      return DefWindowProc(w, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_STATIC;
  return Common(w, message, wParam, lParam, Kind::Static);
}

LRESULT ButtonProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  State* s = StateOf(w);
  switch (message) {
    case WM_GETDLGCODE:
      if (IsCheckBox(w)) return DLGC_BUTTON;
      if (IsRadio(w)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON | ((Style(w) & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
      if (Style(w) & WS_TABSTOP) SetFocus(w);
      // Capture keeps moves and the release coming here after the stylus leaves the button, which
      // lets the user slide off to cancel.
      SetCapture(w);
      if (s) s->pressed = true;
      Repaint(w);
      return 0;
    case WM_MOUSEMOVE:
      // True only when the stylus crosses the button's edge, so moves within or outside it cause
      // no repaint.
      if (s && GetCapture() == w && s->pressed != Inside(w, lParam)) {
        s->pressed = !s->pressed;
        Repaint(w);
      }
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == w) ReleaseCapture();
      if (s && s->pressed) {
        // Cleared before Click, since the parent's handler may destroy the button and with it the
        // entry that s points to.
        s->pressed = false;
        Repaint(w);
        Click(w);
      }
      return 0;
    case WM_CHAR:
      if (wParam == u' ') Click(w);
      return 0;
    case BM_CLICK:
      Click(w);
      return 0;
    case kScriptPress:
      // Tested when the press is handled, not when posted, so messages queued ahead of it can
      // still enable or disable the button.
      if (IsWindowEnabled(w)) Click(w);
      return 0;
    case BM_GETCHECK:
      return s && s->checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      // Setting the mark from code repaints but sends the parent no notification.
      if (s && s->checked != (wParam == BST_CHECKED)) {
        s->checked = wParam == BST_CHECKED;
        Repaint(w);
      }
      return 0;
    default:
      return Common(w, message, wParam, lParam, Kind::Button);
  }
}

LRESULT EditProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  State* s = StateOf(w);
  switch (message) {
    case WM_GETDLGCODE:
      // Asks the dialog to leave characters and arrow keys to the field.
      return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      SetFocus(w);
      return 0;
    case EM_LIMITTEXT:
      if (s) s->limit = wParam ? static_cast<std::size_t>(wParam) : 0x7FFE;
      return 0;
    case WM_CHAR: {
      std::u16string text = Text(w);
      auto c = static_cast<char16_t>(wParam);
      if (c == 0x08) {
        if (text.empty()) return 0;
        // A low surrogate at the end means the last character takes two units; both go, so U+1F600
        // (D83D DE00) is erased by one backspace.
        bool pair = text.size() >= 2 && text.back() >= 0xDC00 && text.back() < 0xE000;
        text.resize(text.size() - (pair ? 2 : 1));
      } else if (c >= 0x20 && c != 0x7F) {
        if ((Style(w) & ES_NUMBER) && (c < u'0' || c > u'9')) return 0;
        // The limit stops typing only; a longer text set by SetWindowText is left as it is.
        if (s && text.size() >= s->limit) return 0;
        text += c;
      } else {
        // Other control characters, such as Tab and Enter, change nothing and send no EN_CHANGE.
        return 0;
      }
      SetWindowText(w, text.c_str());
      Repaint(w);
      // Comes last, so the parent's handler reads the text already changed.
      Notify(w, EN_CHANGE);
      return 0;
    }
    default:
      return Common(w, message, wParam, lParam, Kind::Edit);
  }
}

}  // namespace

void RegisterControlClasses() {
  static const struct {
    const char16_t* name;
    WNDPROC proc;
  } kClasses[] = {{u"STATIC", StaticProc}, {u"BUTTON", ButtonProc}, {u"EDIT", EditProc}};
  for (const auto& c : kClasses) {
    WNDCLASS wc{};
    wc.lpfnWndProc = c.proc;
    wc.lpszClassName = c.name;
    RegisterClass(&wc);  // refused, harmlessly, when the device has it already
  }
  RegisterSliderClass();
}

void PaintControl(HWND control) {
  // Sliders have no entry in gControls, so they are offered to their own painter first.
  if (PaintSlider(control)) return;
  State* s = StateOf(control);
  if (!s) return;
  Canvas canvas(control);
  switch (s->kind) {
    case Kind::Static: PaintStatic(control, canvas); break;
    case Kind::Button: PaintButton(control, *s, canvas); break;
    case Kind::Edit: PaintEdit(control, canvas); break;
  }
}

bool TakesFocus(HWND control) {
  DWORD style = Style(control);
  return IsWindowVisible(control) && IsWindowEnabled(control) && (style & WS_TABSTOP);
}

bool IsPushButton(HWND control) {
  State* s = StateOf(control);
  return s && s->kind == Kind::Button && !IsCheckBox(control) && !IsRadio(control);
}

void ScriptControl(int id, bool slide, int position) {
  HWND window = GetActiveWindow();
  HWND control = window ? GetDlgItem(window, id) : nullptr;
  if (slide) {
    // The null test must come first, as the class name is read through the window found.
    if (!control || Find(control)->className != TRACKBAR_CLASS) {
      std::fprintf(stderr, "vuv: script: the active window has no slider %d\n", id);
      return;
    }
    // Widening through a signed type keeps a negative position intact when the receiver casts it
    // back.
    PostMessage(control, kScriptSlide, static_cast<WPARAM>(static_cast<std::intptr_t>(position)), 0);
  } else if (control) {
    PostMessage(control, kScriptPress, 0, 0);
  } else if (window) {
    // A zero code and a zero lParam mark a command that comes from no control.
    PostMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), 0), 0);
  } else {
    std::fprintf(stderr, "vuv: script: no active window for the press of %d\n", id);
  }
}

// Drops the entries without destroying any window; pointers from StateOf are invalid afterwards.
void ForgetControls() {
  gControls.clear();
  ForgetSliders();
}

}  // namespace ce::detail
