// Sliders (trackbars): a thumb on a channel, moved by the stylus, by keys or
// by message, telling its parent of every move the player makes.
#include <algorithm>
#include <map>

#include "ce/gdi.h"
#include "chrome_draw.h"
#include "controls.h"
#include "window.h"

namespace ce::detail {
namespace {

// Two rules hold between messages: low <= high and low <= position <= high. SetRange and MoveTo
// keep them, so other code may rely on them.
struct Slider {
  int low = 0;
  int high = 100;
  int position = 0;
  int line = 1;
  int page = 0;  // 0: a fifth of the range
  bool dragging = false;
};

// An entry lives from WM_CREATE to WM_DESTROY. Map nodes do not move, so a Slider pointer survives
// other sliders coming and going.
std::map<HWND, Slider> gSliders;

Slider* SliderOf(HWND w) {
  auto it = gSliders.find(w);
  return it == gSliders.end() ? nullptr : &it->second;
}

bool Vertical(HWND w) { return (GetWindowLong(w, GWL_STYLE) & TBS_VERT) != 0; }
int ThumbLength() { return 10 * ChromeScale(); }

// Takes a long long so that a step past the end of int's range is cut to the limit instead of
// overflowing.
int Clamp(const Slider& s, long long v) { return static_cast<int>(std::clamp<long long>(v, s.low, s.high)); }
// The default range 0 to 100 pages by 20; a range of 3 still pages by 1.
int PageOf(const Slider& s) { return s.page > 0 ? s.page : std::max(1, (s.high - s.low) / 5); }

// The travel of the thumb's centre along the slider, in client pixels.
void Travel(HWND w, int& from, int& length) {
  RECT r;
  GetClientRect(w, &r);
  int along = Vertical(w) ? r.bottom : r.right;
  from = ThumbLength() / 2;
  // The centre stays half a thumb away from each end: at scale 1 a slider 200 long gives from 5
  // and length 190. The minimum of 1 keeps PositionAt from dividing by zero in a tiny window.
  length = std::max(1, along - ThumbLength());
}

int PositionAt(HWND w, const Slider& s, LPARAM lParam) {
  // Coordinates are signed: during a captured drag the stylus can be left of or above the window.
  int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
  int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
  int from = 0, length = 1;
  Travel(w, from, length);
  long long offset = (Vertical(w) ? y : x) - from;
  long long span = static_cast<long long>(s.high) - s.low;
  // Adding half the length rounds to the nearest position. With range 0 to 100 and travel 5 + 190,
  // x = 54 gives (49 * 100 + 95) / 190 = 26. Points beyond the ends are clamped.
  return Clamp(s, s.low + (offset * span + length / 2) / length);
}

void Notify(HWND w, WORD code, int position) {
  UINT message = Vertical(w) ? WM_VSCROLL : WM_HSCROLL;
  // Only the two thumb codes carry the position, and only its low 16 bits fit. For other codes, or
  // larger values, the parent has to ask with TBM_GETPOS.
  bool carries = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  SendMessage(GetParent(w), message, MAKEWPARAM(code, carries ? static_cast<unsigned>(position) : 0u),
              reinterpret_cast<LPARAM>(w));
}

// Never tells the parent: callers that act for the player call Notify afterwards, while TBM_SETPOS
// stays silent.
void MoveTo(HWND w, Slider& s, int position) {
  position = Clamp(s, position);
  if (position == s.position) return;
  s.position = position;
  InvalidateRect(w, nullptr, 0);
}

// A key's move: the new position, then its notification.
bool KeyMove(HWND w, Slider& s, int key) {
  WORD code;
  long long to;
  switch (key) {
    case VK_UP:
    case VK_LEFT: code = TB_LINEUP, to = static_cast<long long>(s.position) - s.line; break;
    case VK_DOWN:
    case VK_RIGHT: code = TB_LINEDOWN, to = static_cast<long long>(s.position) + s.line; break;
    case VK_PRIOR: code = TB_PAGEUP, to = static_cast<long long>(s.position) - PageOf(s); break;
    case VK_NEXT: code = TB_PAGEDOWN, to = static_cast<long long>(s.position) + PageOf(s); break;
    case VK_HOME: code = TB_TOP, to = s.low; break;
    case VK_END: code = TB_BOTTOM, to = s.high; break;
    default: return false;
  }
  // Clamped while still a long long, before it narrows to int. The notification goes out even when
  // the slider was already at its end.
  MoveTo(w, s, Clamp(s, to));
  Notify(w, code, s.position);
  return true;
}

void SetRange(HWND w, Slider& s, int low, int high) {
  s.low = low;
  // A high below low collapses the range to the single value low, as std::clamp needs ordered
  // limits.
  s.high = std::max(low, high);
  s.position = Clamp(s, s.position);
  InvalidateRect(w, nullptr, 0);
}

LRESULT SliderProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    gSliders[w] = Slider{};
    return 0;
  }
  if (message == WM_DESTROY) {
    gSliders.erase(w);
    return 0;
  }
  Slider* s = SliderOf(w);
  // Messages that arrive before WM_CREATE or after WM_DESTROY find no entry and get the default
  // handling.
  if (!s) return DefWindowProc(w, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      PaintSlider(w);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(w, nullptr, 0);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move the focus, and KeyMove would not
      // see them.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      if (GetWindowLong(w, GWL_STYLE) & WS_TABSTOP) SetFocus(w);
      // Capture keeps the moves and the final lift coming here when the stylus leaves the window.
      SetCapture(w);
      s->dragging = true;
      MoveTo(w, *s, PositionAt(w, *s, lParam));
      Notify(w, TB_THUMBTRACK, s->position);
      return 0;
    case WM_MOUSEMOVE:
      // Both are checked, so a drag stops following the stylus once another window has taken the
      // capture.
      if (s->dragging && GetCapture() == w) {
        int to = PositionAt(w, *s, lParam);
        // Stylus moves that stay within the same position send nothing.
        if (to != s->position) {
          MoveTo(w, *s, to);
          Notify(w, TB_THUMBTRACK, s->position);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      // Released before the parent is told, so a capture its handler takes is not undone here.
      if (GetCapture() == w) ReleaseCapture();
      if (s->dragging) {
        s->dragging = false;
        Notify(w, TB_THUMBPOSITION, s->position);
        Notify(w, TB_ENDTRACK, s->position);
      }
      return 0;
    case WM_KEYDOWN:
      KeyMove(w, *s, static_cast<int>(wParam));
      return 0;
    case WM_KEYUP:
      switch (static_cast<int>(wParam)) {
        case VK_UP: case VK_LEFT: case VK_DOWN: case VK_RIGHT: case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END:
          Notify(w, TB_ENDTRACK, s->position);
          break;
        default:
          break;
      }
      return 0;
    case kScriptSlide: {
      // As the player's drag to that point would: track, lift, end.
      if (!IsWindowEnabled(w)) return 0;
      MoveTo(w, *s, static_cast<int>(static_cast<std::intptr_t>(wParam)));
      Notify(w, TB_THUMBTRACK, s->position);
      Notify(w, TB_THUMBPOSITION, s->position);
      Notify(w, TB_ENDTRACK, s->position);
      return 0;
    }
    case TBM_GETPOS:
      return s->position;
    case TBM_GETRANGEMIN:
      return s->low;
    case TBM_GETRANGEMAX:
      return s->high;
    case TBM_SETPOS:
      MoveTo(w, *s, static_cast<int>(lParam));
      return 0;
    case TBM_SETRANGE:
      // Both limits are signed 16-bit halves: a low word of 0xFFF6 with a high word of 10 means
      // -10 to 10.
      SetRange(w, *s, static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
               static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam))));
      return 0;
    case TBM_SETRANGEMIN:
      // A new minimum above the maximum drags the maximum along: 0 to 100 with minimum 150 becomes
      // 150 to 150. TBM_SETRANGEMAX mirrors this.
      SetRange(w, *s, static_cast<int>(lParam), std::max(s->high, static_cast<int>(lParam)));
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(w, *s, std::min(s->low, static_cast<int>(lParam)), static_cast<int>(lParam));
      return 0;
    case TBM_SETPAGESIZE: {
      // Returns the size in effect, so the first call on a default slider gives 20, not the stored
      // 0.
      int old = PageOf(*s);
      s->page = std::max(1, static_cast<int>(lParam));
      return old;
    }
    case TBM_SETLINESIZE: {
      int old = s->line;
      s->line = std::max(1, static_cast<int>(lParam));
      return old;
    }
    default:
      return DefWindowProc(w, message, wParam, lParam);
  }
}

}  // namespace

void RegisterSliderClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = SliderProc;
  wc.lpszClassName = TRACKBAR_CLASS;
  RegisterClass(&wc);  // refused, harmlessly, when the device has it already
}

// Returns false, drawing nothing, for a window that is not a live slider.
bool PaintSlider(HWND w) {
  Slider* s = SliderOf(w);
  if (!s) return false;
  Canvas c(w);
  bool vertical = Vertical(w);
  bool enabled = IsWindowEnabled(w);
  c.fill(RECT{0, 0, c.width(), c.height()}, colour::kWhite);
  int from = 0, length = 1;
  Travel(w, from, length);
  // At least 1, because an empty range would divide by zero; the thumb then rests at the start.
  long long span = std::max(1LL, static_cast<long long>(s->high) - s->low);
  // The inverse of PositionAt, over the same travel: position 26 of 0 to 100 lands at 5 + 26 * 190
  // / 100 = 54.
  int at = from + static_cast<int>((static_cast<long long>(s->position) - s->low) * length / span);
  int half = ThumbLength() / 2, scale = ChromeScale();
  if (vertical) {
    int mid = c.width() / 2;
    c.frame(RECT{mid - 2 * scale, from, mid + 2 * scale, from + length}, colour::kEdge);
    RECT thumb{2 * scale, at - half, c.width() - 2 * scale, at + half};
    c.fill(thumb, s->dragging ? colour::kPressed : colour::kBar);
    // The thicker frame marks the focus, which is why focus changes invalidate the window.
    c.frame(thumb, enabled ? colour::kBlack : colour::kGrey, GetFocus() == w ? 2 : 1);
  } else {
    int mid = c.height() / 2;
    c.frame(RECT{from, mid - 2 * scale, from + length, mid + 2 * scale}, colour::kEdge);
    RECT thumb{at - half, 2 * scale, at + half, c.height() - 2 * scale};
    c.fill(thumb, s->dragging ? colour::kPressed : colour::kBar);
    c.frame(thumb, enabled ? colour::kBlack : colour::kGrey, GetFocus() == w ? 2 : 1);
  }
  return true;
}

void ForgetSliders() { gSliders.clear(); }

}  // namespace ce::detail
