/*
 * Works out which parts of a window reach the screen and repaints what a window leaves behind.
 * VisibleRects clips a window to its ancestors and the screen, then cuts away the windows in front
 * and the task bar with SubtractRect. UncoverArea makes the same kind of cuts to find bare
 * desktop, fills it, and passes the exposed area down the window trees for repainting.
 */
#include "region.h"

#include <algorithm>

#include "ce/user.h"
#include "screen.h"
#include "window.h"

namespace ce::detail {
namespace {

constexpr std::uint16_t kDesktopColour = 0xFFFF;

bool Overlap(const RECT& a, const RECT& b) { return !RectEmpty(IntersectRects(a, b)); }

void InvalidateTree(HWND window, const RECT& area) {
  Window* w = Find(window);
  if (!w || !w->visible || !Overlap(w->rect, area)) return;
  RECT r = IntersectRects(w->rect, area);
  // InvalidateRect gets client coordinates, so the window's origin is taken off: an area starting
  // at x 120 in a window at x 100 becomes 20.
  RECT client{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left, r.bottom - w->rect.top};
  InvalidateRect(window, &client, 1);
  for (HWND child : ChildrenOf(window)) InvalidateTree(child, area);
}

}  // namespace

RECT IntersectRects(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return RectEmpty(r) ? RECT{} : r;
}

// Cuts each rectangle into at most four: full-width strips above and below the hole, then pieces
// beside it. Taking {2,3,5,6} from {0,0,10,10} leaves {0,0,10,3}, {0,6,10,10}, {0,3,2,6} and
// {5,3,10,6}.
RectList SubtractRect(const RectList& from, const RECT& hole) {
  RectList out;
  for (const RECT& r : from) {
    if (!Overlap(r, hole)) {
      out.push_back(r);
      continue;
    }
    RECT cut = IntersectRects(r, hole);
    if (r.top < cut.top) out.push_back(RECT{r.left, r.top, r.right, cut.top});
    if (cut.bottom < r.bottom) out.push_back(RECT{r.left, cut.bottom, r.right, r.bottom});
    if (r.left < cut.left) out.push_back(RECT{r.left, cut.top, cut.left, cut.bottom});
    if (cut.right < r.right) out.push_back(RECT{cut.right, cut.top, r.right, cut.bottom});
  }
  return out;
}

RectList VisibleRects(HWND window) {
  Window* w = Find(window);
  if (!w) return {};
  RECT area = w->rect;
  HWND top = window;
  for (Window* c = w; c;) {
    if (!c->visible) return {};
    area = IntersectRects(area, c->rect);
    if (!c->parent || !(c->style & WS_CHILD)) break;
    c = Find(c->parent);
    if (c) top = c->handle;
  }
  area = IntersectRects(area, RECT{0, 0, ScreenWidth(), ScreenHeight()});
  if (RectEmpty(area)) return {};
  RectList out{area};
  for (HWND h : TopLevelWindows()) {
    // Windows listed before the top-level ancestor can cover it; those after it cannot.
    if (h == top) break;
    Window* front = Find(h);
    if (front && front->visible) out = SubtractRect(out, front->rect);
  }
  RECT bar = TaskBarArea();
  if (!RectEmpty(bar)) out = SubtractRect(out, bar);
  return out;
}

void FillVisible(HWND window, std::uint16_t colour) {
  for (const RECT& r : VisibleRects(window)) FillScreen(r, colour);
}

void UncoverArea(const RECT& area) {
  RECT screen{0, 0, ScreenWidth(), ScreenHeight()};
  RECT within = IntersectRects(area, screen);
  if (RectEmpty(within)) return;
  RectList bare{within};
  for (HWND h : TopLevelWindows()) {
    Window* w = Find(h);
    if (w && w->visible) bare = SubtractRect(bare, w->rect);
  }
  RECT bar = TaskBarArea();
  if (!RectEmpty(bar)) bare = SubtractRect(bare, bar);
  for (const RECT& r : bare) FillScreen(r, kDesktopColour);
  if (Overlap(bar, within)) DrawTaskBar();
  for (HWND h : std::vector<HWND>(TopLevelWindows())) InvalidateTree(h, within);
}

}  // namespace ce::detail
