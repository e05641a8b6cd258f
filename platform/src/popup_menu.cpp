// Pop-up menus of the menu bars: a window above the bar item and a loop that
// follows the stylus and the keys until an item is chosen or the menu goes.
#include <algorithm>

#include "ce/gdi.h"
#include "chrome_draw.h"
#include "menubar.h"
#include "modal.h"
#include "screen.h"
#include "window.h"

namespace ce::detail {
namespace {

constexpr const char16_t* kPopupClass = u"popup_menu";

// TrackPopup keeps this on its stack and gives the window a pointer to it, so the window procedure
// and the modal loop share one state. A highlight of -1 means no row is lit.
struct Popup {
  const std::vector<menubar::Entry>* entries = nullptr;
  int highlight = -1;
  bool tracking = false;  // the stylus went down inside the menu
  // Stays 0 when the menu goes without a choice, and TrackPopup returns it as it stands.
  WORD chosen = 0;
  bool done = false;
};

// Painting, hit testing and the window's height all add up these values, so a change here moves
// the three together. At a chrome scale of 1, a separator takes 5 pixels and a 12-pixel line of
// text takes 18.
int RowHeight(const menubar::Entry& e) {
  return e.separator ? 5 * ChromeScale() : TextFont().lineHeight() + 6 * ChromeScale();
}

Popup* PopupOf(HWND w) { return reinterpret_cast<Popup*>(GetWindowLong(w, GWL_USERDATA)); }

void PaintPopup(HWND w) {
  Popup* p = PopupOf(w);
  if (!p) return;
  Canvas c(w);
  c.fill(RECT{0, 0, c.width(), c.height()}, colour::kWhite);
  c.frame(RECT{0, 0, c.width(), c.height()}, colour::kBlack);
  // Rows start one pixel down, inside the frame. EntryAt starts at the same offset, and the two
  // must agree or taps land on the wrong row.
  int y = 1, pad = 8 * ChromeScale();
  for (std::size_t i = 0; i < p->entries->size(); ++i) {
    const menubar::Entry& e = (*p->entries)[i];
    int h = RowHeight(e);
    if (e.separator) {
      c.fill(RECT{2, y + h / 2, c.width() - 2, y + h / 2 + 1}, colour::kEdge);
    } else {
      bool lit = p->highlight == static_cast<int>(i);
      RECT row{1, y, c.width() - 1, y + h};
      if (lit) c.fill(row, colour::kHighlight);
      c.textIn(RECT{pad, y, c.width() - pad, y + h}, e.text, TextFont(), lit ? colour::kWhite : colour::kBlack,
               Align::Left);
    }
    y += h;
  }
}

LRESULT PopupProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The last argument of CreateWindowEx arrives here as lpCreateParams. Storing it at creation
      // makes the state available to the first paint.
      SetWindowLong(w, GWL_USERDATA,
                    reinterpret_cast<std::intptr_t>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      PaintPopup(w);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as done, since PaintPopup fills the whole window itself.
      return 1;
    default:
      return DefWindowProc(w, message, wParam, lParam);
  }
}

// The entry under a device-screen point; -1 for none or a separator.
int EntryAt(HWND w, const Popup& p, POINT pt) {
  RECT r;
  GetWindowRect(w, &r);
  if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) return -1;
  int y = r.top + 1;
  for (std::size_t i = 0; i < p.entries->size(); ++i) {
    int h = RowHeight((*p.entries)[i]);
    if (pt.y >= y && pt.y < y + h) return (*p.entries)[i].separator ? -1 : static_cast<int>(i);
    y += h;
  }
  return -1;
}

void Step(Popup& p, int direction) {
  int n = static_cast<int>(p.entries->size());
  for (int k = 1; k <= n; ++k) {
    // Adding n * 2 keeps the sum positive before the remainder, so the walk wraps both ways. With
    // three entries and no highlight, down gives (-1 + 1 + 6) % 3 = 0, the first, and up gives (0
    // - 1 + 6) % 3 = 2, the last. Separators are stepped over, and if there is nothing else the
    // highlight stays as it was.
    int i = ((p.highlight < 0 ? (direction > 0 ? -1 : 0) : p.highlight) + direction * k + n * 2) % n;
    if (!(*p.entries)[i].separator) {
      p.highlight = i;
      return;
    }
  }
}

void Choose(Popup& p, int index) {
  // Lifting on a separator or off the menu passes -1, which closes the menu with no command.
  if (index >= 0) p.chosen = (*p.entries)[index].command;
  p.done = true;
}

// The menu takes every stylus and key message while it is open.
bool Take(HWND w, Popup& p, const MSG& msg) {
  int before = p.highlight;
  switch (msg.message) {
    case WM_LBUTTONDOWN: {
      RECT r;
      GetWindowRect(w, &r);
      bool inside = msg.pt.x >= r.left && msg.pt.x < r.right && msg.pt.y >= r.top && msg.pt.y < r.bottom;
      if (!inside) {
        p.done = true;
        break;
      }
      p.tracking = true;
      p.highlight = EntryAt(w, p, msg.pt);
      break;
    }
    case WM_MOUSEMOVE:
      // Moves that belong to the tap that opened the menu light nothing, because tracking starts
      // with a press inside.
      if (p.tracking) p.highlight = EntryAt(w, p, msg.pt);
      break;
    case WM_LBUTTONUP:
      // The lift of the tap that opened the menu chooses nothing.
      if (p.tracking) Choose(p, EntryAt(w, p, msg.pt));
      break;
    case WM_KEYDOWN:
      switch (static_cast<int>(msg.wParam)) {
        case VK_UP: Step(p, -1); break;
        case VK_DOWN: Step(p, 1); break;
        case VK_RETURN:
          // With no row lit, Return leaves the menu open.
          if (p.highlight >= 0) Choose(p, p.highlight);
          break;
        case VK_ESCAPE:
        case VK_TSOFT1:
        case VK_TSOFT2: p.done = true; break;
        default: break;
      }
      break;
    case WM_KEYUP:
    case WM_CHAR:
      break;
    default:
      return false;
  }
  if (p.highlight != before) InvalidateRect(w, nullptr, 0);
  return true;
}

}  // namespace

WORD TrackPopup(const std::vector<menubar::Entry>& entries, const RECT& anchor) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PopupProc;
  wc.lpszClassName = kPopupClass;
  RegisterClass(&wc);  // refused, harmlessly, when the device has it already

  int width = anchor.right - anchor.left, height = 2;
  for (const menubar::Entry& e : entries) {
    width = std::max(width, TextFont().width(e.text) + 24 * ChromeScale());
    height += RowHeight(e);
  }
  // The inner max keeps the upper bound at 0 or more, as std::clamp needs. On a 240-pixel screen,
  // a menu 100 wide anchored at 200 moves left to 140.
  int x = std::clamp(static_cast<int>(anchor.left), 0, std::max(0, ScreenWidth() - width));
  int y = std::max(0, static_cast<int>(anchor.top) - height);
  Popup p;
  p.entries = &entries;
  // WS_EX_NOACTIVATE leaves the active window as it is, so keys are still addressed to that
  // window. Take acts on them all the same because it doesn't look at the message's window.
  HWND w = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, u"", WS_POPUP | WS_VISIBLE, x, y, width,
                          height, nullptr, nullptr, nullptr, &p);
  if (!w) return 0;
  ModalEnd end = RunModalLoop([&] { return p.done || !IsWindow(w); }, [&](MSG& m) { return Take(w, p, m); },
                              "pop-up menu");
  // The window holds a pointer to p, so it has to go before p does.
  if (IsWindow(w)) DestroyWindow(w);
  return end == ModalEnd::Done ? p.chosen : 0;
}

}  // namespace ce::detail
