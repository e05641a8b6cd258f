// Message boxes: a dialog made in code with the icon, the wrapped text and
// the buttons that the type asks for, centred on the device screen.
#include <algorithm>
#include <vector>

#include "ce/testing_shell.h"
#include "chrome_draw.h"
#include "chrome_state.h"
#include "controls.h"
#include "dialogs.h"
#include "screen.h"
#include "text.h"
#include "window.h"

namespace ce {
namespace detail {
namespace {

// One record for each box opened, in order of opening. The answer stays 0 until the box closes.
std::vector<testing::MessageBoxView> gShown;

struct BoxButton {
  int id;
  const char16_t* label;
};

// The first button listed becomes the default one. An unsupported type gives an empty list, which
// MessageBox takes as an invalid parameter.
std::vector<BoxButton> ButtonsFor(UINT buttons) {
  switch (buttons) {
    case MB_OK: return {{IDOK, u"OK"}};
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    default: return {};
  }
}

// Icons are drawn as a single character; 0 means that the box has none and the text may use its
// space.
char16_t IconFor(UINT icon) {
  switch (icon) {
    case MB_ICONQUESTION: return u'?';
    case MB_ICONEXCLAMATION: return u'!';
    case MB_ICONHAND: return u'x';
    case MB_ICONASTERISK: return u'i';
    default: return 0;
  }
}

// The answer of each button; Escape (IDCANCEL) means No, or OK in a box
// that has nothing else.
BOOL BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Keeps the type given to RunDialog with the window, since later WM_COMMAND messages need it
    // to know which buttons the box has.
    SetWindowLong(box, DWL_USER, lParam);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  UINT buttons = static_cast<UINT>(GetWindowLong(box, DWL_USER)) & MB_TYPEMASK;
  int id = LOWORD(wParam);
  if (id == IDCANCEL) id = buttons == MB_YESNO ? IDNO : buttons == MB_OK ? IDOK : IDCANCEL;
  // Only the id of a button in this box closes it; other commands are left unhandled.
  for (const BoxButton& b : ButtonsFor(buttons)) {
    if (b.id == id) {
      EndDialog(box, id);
      return 1;
    }
  }
  return 0;
}

// Works out the sizes from the top down. At scale 1 in a box 220 wide, the text starts at 40
// beside an icon and has 172 pixels, or starts at 8 with 204 when there is none.
dialog::Template Layout(const std::u16string& text, const std::u16string& caption, UINT type) {
  const int s = ChromeScale(), pad = 8 * s, buttonW = 60 * s, buttonH = 22 * s, iconSide = 24 * s;
  dialog::Template t;
  t.title = caption;
  t.width = std::min(ScreenWidth() - 8 * s, 220 * s);
  char16_t icon = IconFor(type & MB_ICONMASK);
  int textX = pad + (icon ? iconSide + pad : 0);
  int textW = t.width - textX - pad;
  ChromeFont& font = TextFont();
  int textH = static_cast<int>(WrapText(text, textW, font).size()) * font.lineHeight();
  int body = std::max(textH, icon ? iconSide : 0);
  // The most the body may take with the title, the buttons and the paddings still on the screen.
  // Longer text gets a shorter control, though never less than one line high.
  int limit = ScreenHeight() - TitleHeight() - buttonH - 4 * pad;
  body = std::min(body, std::max(limit, font.lineHeight()));
  int top = TitleHeight() + pad;
  t.height = top + body + pad + buttonH + pad;
  if (icon) t.controls.push_back({dialog::kStatic, dialog::kNoId, pad, top, iconSide, iconSide, SS_ICON, {icon}});
  t.controls.push_back({dialog::kStatic, dialog::kNoId, textX, top, textW, body, SS_LEFT, text});
  std::vector<BoxButton> buttons = ButtonsFor(type & MB_TYPEMASK);
  // At scale 1, two buttons take 2 * 60 + 8 = 128, so in a box 220 wide they start at 46 and 114.
  int gap = pad, total = static_cast<int>(buttons.size()) * buttonW + (static_cast<int>(buttons.size()) - 1) * gap;
  int x = (t.width - total) / 2, y = t.height - pad - buttonH;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    t.controls.push_back({dialog::kButton, static_cast<std::uint16_t>(buttons[i].id), x, y, buttonW, buttonH, style,
                          buttons[i].label});
    x += buttonW + gap;
  }
  return t;
}

}  // namespace

void ForgetMessageBoxes() { gShown.clear(); }

}  // namespace detail

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (detail::ButtonsFor(type & MB_TYPEMASK).empty() || (owner && !IsWindow(owner))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string body(detail::WideView(text)), title(detail::WideView(caption ? caption : u"Error"));
  dialog::Template t = detail::Layout(body, title, type);
  // Centred on the screen; a template's position counts from its owner.
  int x = (detail::ScreenWidth() - t.width) / 2, y = (detail::ScreenHeight() - t.height) / 2;
  // A child window cannot serve as the origin, so this climbs to the top-level window that holds
  // it.
  HWND top = owner;
  while (top && (GetWindowLong(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  // With a box due at screen x 10 and an owner whose left edge is at 30, x becomes -20, which
  // lands at 10 again.
  if (RECT r; top && GetWindowRect(top, &r)) {
    x -= r.left;
    y -= r.top;
  }
  t.x = x;
  t.y = y;
  // The index is kept because another box may be added while this one is open. The list may also
  // have been cleared by then, hence the check before the answer is stored.
  std::size_t index = detail::gShown.size();
  detail::gShown.push_back({owner, title, body, type, 0});
  int answer = detail::RunDialog(t, owner, detail::BoxProc, static_cast<LPARAM>(type),
                                 (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0,
                                 "message box \"" + detail::ToUtf8(title) + "\"", 0);
  if (index < detail::gShown.size()) detail::gShown[index].answer = answer;
  return answer;
}

namespace testing {
std::vector<MessageBoxView> MessageBoxes() { return detail::gShown; }
}  // namespace testing

}  // namespace ce
