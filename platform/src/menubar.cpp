// Menu bars: the bar window at the bottom of the screen, its items from the
// MENUBAR resource, the bitmap buttons of the tool-bar messages, and the
// commands that taps on it send to its parent.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "bitmap_resource.h"
#include "ce/gdi.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "ce/testing_shell.h"
#include "chrome_draw.h"
#include "chrome_state.h"
#include "menubar.h"
#include "profile.h"
#include "screen.h"
#include "window.h"

namespace ce {
namespace detail {
namespace {

constexpr const char16_t* kBarClass = u"menu_worker";
// Button images use magenta for the pixels that show the bar through.
constexpr int kTransparent = 0xF81F;

enum class ItemKind { Text, Popup, Image, Separator };

// Text and Popup items come from the MENUBAR resource, Image and Separator items from
// TB_INSERTBUTTON. A pop-up keeps command 0 and uses entries and menu instead. The image field
// indexes BarData::images and stays -1 until a message sets it.
struct BarItem {
  ItemKind kind = ItemKind::Text;
  WORD command = 0;
  std::u16string text;
  std::vector<menubar::Entry> entries;
  HMENU menu = nullptr;
  int image = -1;
  BYTE state = TBSTATE_ENABLED;
};

// The pixels are width * height values, row after row with no padding, so PaintBar passes the
// width as the row stride too.
struct ButtonImage {
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;
};

struct BarData {
  HWND parent = nullptr;
  std::vector<BarItem> items;
  std::vector<ButtonImage> images;
  std::vector<std::u16string> tips;
  bool hideInputButton = false;
  bool hiddenByFullScreen = false;
  int pressed = -1;  // the item under the stylus; kInputButton for the panel button
};
// Must differ from -1 (nothing pressed) and from the item indexes, which start at 0, because all
// three share BarData::pressed and the result of ItemAt.
constexpr int kInputButton = -2;

// SHCreateMenuBar adds a bar's entry only once its window exists, and WM_DESTROY removes it, so a
// message can reach BarProc while the bar has no entry.
std::map<HWND, BarData> gBars;
// Pop-ups have no menu object behind them. Each takes the next number as its handle, 0x60000, then
// 0x60004, so that WM_INITMENUPOPUP can tell them apart.
std::uintptr_t gNextMenu = 0x60000;

// Null for a window that is not a menu bar. The pointer stays good while other bars are added, but
// not once this bar is destroyed or ForgetMenuBars runs.
BarData* DataOf(HWND bar) {
  auto it = gBars.find(bar);
  return it == gBars.end() ? nullptr : &it->second;
}

bool ShowsInputButton(const BarData& d) { return !d.hideInputButton && InputPanelButtonShown(); }

// The button takes the right end of the bar over its full height: at scale 1, a bar 240 wide gives
// 212 to 240.
RECT InputButtonRect(HWND bar) {
  RECT r;
  GetClientRect(bar, &r);
  return RECT{r.right - 28 * ChromeScale(), 0, r.right, r.bottom};
}

// At scale 1 a label 30 pixels wide makes an item of 46, and a 16-pixel image one of 24. An image
// index without a loaded picture still gets a square place as wide as the bar is high, so buttons
// may be inserted before their bitmap is added.
int ItemWidth(const BarData& d, const BarItem& item) {
  int s = ChromeScale();
  switch (item.kind) {
    case ItemKind::Text:
    case ItemKind::Popup: return TextFont().width(item.text) + 16 * s;
    case ItemKind::Separator: return 6 * s;
    case ItemKind::Image:
      if (item.image >= 0 && item.image < static_cast<int>(d.images.size())) return d.images[item.image].width + 8 * s;
      return BarHeight();
  }
  return 0;
}

// Items are packed from the left in list order, so rects[i] belongs to items[i]. Painting, hit
// testing and pop-up anchors all use this layout and therefore agree.
std::vector<RECT> ItemRects(const BarData& d) {
  std::vector<RECT> out;
  int x = 0, h = BarHeight();
  for (const BarItem& item : d.items) {
    int w = ItemWidth(d, item);
    out.push_back(RECT{x, 0, x + w, h});
    x += w;
  }
  return out;
}

// The panel button is tested first and wins where an item reaches under it. Items are matched by x
// alone. Separators and empty space give -1.
int ItemAt(HWND bar, const BarData& d, int x, int y) {
  if (ShowsInputButton(d)) {
    RECT b = InputButtonRect(bar);
    if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return kInputButton;
  }
  std::vector<RECT> rects = ItemRects(d);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (x >= rects[i].left && x < rects[i].right && d.items[i].kind != ItemKind::Separator) return static_cast<int>(i);
  }
  return -1;
}

void PaintInputButton(Canvas& c, const RECT& r, bool pressed) {
  int s = ChromeScale();
  if (pressed) c.fill(r, colour::kPressed);
  RECT keys{r.left + 5 * s, r.top + 8 * s, r.right - 5 * s, r.bottom - 8 * s};
  c.frame(keys, colour::kBlack);
  // Draws a row of key dots, one unit wide and three apart. At scale 1 with r.left at 0 and
  // r.right at 28, the frame runs from 5 to 23 and the dots stand at 7, 10, 13, 16 and 19.
  for (int x = keys.left + 2 * s; x + s <= keys.right - s; x += 3 * s) {
    c.fill(RECT{x, keys.top + 2 * s, x + s, keys.top + 3 * s}, colour::kBlack);
  }
  c.fill(RECT{keys.left + 3 * s, keys.bottom - 3 * s, keys.right - 3 * s, keys.bottom - 2 * s}, colour::kBlack);
}

void PaintBar(HWND bar) {
  BarData* d = DataOf(bar);
  if (!d) return;
  Canvas c(bar);
  c.fill(RECT{0, 0, c.width(), c.height()}, colour::kBar);
  c.fill(RECT{0, 0, c.width(), 1}, colour::kEdge);
  std::vector<RECT> rects = ItemRects(*d);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const BarItem& item = d->items[i];
    RECT r = rects[i];
    // A checked image button looks the same as one held under the stylus.
    bool down = d->pressed == static_cast<int>(i) || (item.kind == ItemKind::Image && (item.state & TBSTATE_CHECKED));
    // Starts at row 1 so that the edge line along the top of the bar stays visible.
    if (down) c.fill(RECT{r.left, 1, r.right, r.bottom}, colour::kPressed);
    std::uint16_t ink = (item.state & TBSTATE_ENABLED) ? colour::kBlack : colour::kGrey;
    switch (item.kind) {
      case ItemKind::Text:
      case ItemKind::Popup: c.textIn(r, item.text, TextFont(), ink, Align::Centre); break;
      case ItemKind::Separator:
        c.fill(RECT{(r.left + r.right) / 2, r.top + 4, (r.left + r.right) / 2 + 1, r.bottom - 4}, colour::kEdge);
        break;
      case ItemKind::Image:
        if (item.image >= 0 && item.image < static_cast<int>(d->images.size())) {
          const ButtonImage& im = d->images[item.image];
          c.image((r.left + r.right - im.width) / 2, (r.top + r.bottom - im.height) / 2, im.width, im.height,
                  im.pixels.data(), im.width, kTransparent);
        }
        break;
    }
  }
  if (ShowsInputButton(*d)) PaintInputButton(c, InputButtonRect(bar), d->pressed == kInputButton);
}

void Repaint(HWND bar) { InvalidateRect(bar, nullptr, 0); }

// Tells the parent before the menu opens, then runs the menu to its end inside this call. The item
// is drawn pressed until the menu has closed.
void OpenPopup(HWND bar, BarData& d, int index) {
  HWND parent = d.parent;
  d.pressed = index;
  Repaint(bar);
  SendMessage(parent, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(d.items[index].menu),
              MAKELPARAM(static_cast<unsigned>(index), 0));
  std::vector<RECT> rects = ItemRects(d);
  RECT anchor = rects[index];
  POINT origin{0, 0};
  ClientToScreen(bar, &origin);
  anchor = RECT{anchor.left + origin.x, anchor.top + origin.y, anchor.right + origin.x, anchor.bottom + origin.y};
  // The entries are copied, as the parent handle was above, because the bar's data may be erased
  // while TrackPopup runs its loop.
  std::vector<menubar::Entry> entries = d.items[index].entries;
  WORD command = TrackPopup(entries, anchor);
  // The menu's loop ran other messages: the bar may have gone meanwhile.
  if (BarData* still = DataOf(bar)) {
    still->pressed = -1;
    Repaint(bar);
  }
  // Posted, so the parent handles the command after this call has unwound. A dismissed menu gives
  // 0 and sends nothing. The lParam is 0 here, while a plain button passes the bar's handle.
  if (command && IsWindow(parent)) PostMessage(parent, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// A pop-up opens as soon as the stylus goes down; everything else only becomes pressed here and
// acts in StylusUp.
void StylusDown(HWND bar, BarData& d, int x, int y) {
  if (!IsWindowEnabled(d.parent)) return;  // a modal box is over the bar's window
  int hit = ItemAt(bar, d, x, y);
  if (hit >= 0 && d.items[hit].kind == ItemKind::Popup) {
    OpenPopup(bar, d, hit);
    return;
  }
  // The test for hit >= 0 keeps -1 and kInputButton from being used as an index into the items.
  if (hit >= 0 && !(d.items[hit].state & TBSTATE_ENABLED)) return;
  d.pressed = hit;
  Repaint(bar);
}

void StylusUp(HWND bar, BarData& d, int x, int y) {
  int pressed = d.pressed;
  if (pressed == -1) return;
  // Cleared before any command goes out, so the bar is already back to its idle state when the
  // parent's handler runs.
  d.pressed = -1;
  Repaint(bar);
  // Lifting the stylus anywhere but on the item where it went down cancels the tap.
  if (ItemAt(bar, d, x, y) != pressed) return;
  if (pressed == kInputButton) {
    SetInputPanel(!InputPanelUp());
    return;
  }
  SendMessage(d.parent, WM_COMMAND, MAKEWPARAM(d.items[pressed].command, 0), reinterpret_cast<LPARAM>(bar));
}

// Adds one image button or separator. A separator takes nothing else from the TBBUTTON, so its
// command stays 0 and its image -1.
LRESULT InsertButton(HWND bar, BarData& d, WPARAM index, const TBBUTTON* button) {
  if (!button) return 0;
  BarItem item;
  if (button->fsStyle & TBSTYLE_SEP) {
    item.kind = ItemKind::Separator;
  } else {
    item.kind = ItemKind::Image;
    item.image = button->iBitmap;
    item.command = static_cast<WORD>(button->idCommand);
    item.state = button->fsState;
  }
  // An index past the end appends: index 99 on a bar with two items inserts at 2.
  std::size_t at = std::min<std::size_t>(index, d.items.size());
  d.items.insert(d.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  Repaint(bar);
  return 1;
}

// Changes the first item that has the command, and only the fields named in dwMask. Returns 0 when
// the size is wrong or no item matches.
LRESULT SetButtonInfo(HWND bar, BarData& d, WPARAM command, const TBBUTTONINFO* info) {
  if (!info || info->cbSize != sizeof(TBBUTTONINFO)) return 0;
  for (BarItem& item : d.items) {
    if (item.kind == ItemKind::Separator || item.command != command) continue;
    if (info->dwMask & TBIF_IMAGE) item.image = info->iImage;
    if (info->dwMask & TBIF_STATE) item.state = info->fsState;
    Repaint(bar);
    return 1;
  }
  return 0;
}

LRESULT BarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  BarData* d = DataOf(bar);
  // The casts to short keep the sign: 0xFFFF becomes -1, a point just left of the bar, and not
  // 65535.
  int x = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam)));
  int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(bar, &ps);
      PaintBar(bar);
      EndPaint(bar, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Claims the background as erased, since PaintBar fills the whole client area itself.
      return 1;
    case WM_DESTROY:
      gBars.erase(bar);
      return 0;
    case WM_LBUTTONDOWN:
      if (d) StylusDown(bar, *d, x, y);
      return 0;
    case WM_LBUTTONUP:
      if (d) StylusUp(bar, *d, x, y);
      return 0;
    case TB_INSERTBUTTON:
      return d ? InsertButton(bar, *d, wParam, reinterpret_cast<const TBBUTTON*>(lParam)) : 0;
    case TB_SETBUTTONINFO:
      return d ? SetButtonInfo(bar, *d, wParam, reinterpret_cast<const TBBUTTONINFO*>(lParam)) : 0;
    case TB_SETTOOLTIPS:
      if (!d) return 0;
      d->tips.clear();
      // The old tips are already gone, so a null array just clears them. A null entry is kept as
      // an empty text so that later tips keep their positions.
      for (WPARAM i = 0; lParam && i < wParam; ++i) {
        LPCWSTR tip = reinterpret_cast<const LPCWSTR*>(lParam)[i];
        d->tips.emplace_back(tip ? tip : u"");
      }
      return 1;
    default:
      return DefWindowProc(bar, message, wParam, lParam);
  }
}

// Fills data.items from the resource. An empty bar succeeds without looking for one; a missing or
// malformed resource gives false, and SHCreateMenuBar then fails before it creates a window.
bool LoadItems(const SHMENUBARINFO& info, BarData& data) {
  if (info.dwFlags & SHCMBF_EMPTYBAR) return true;
  HRSRC found = FindResource(info.hInstRes, MAKEINTRESOURCE(info.nToolBarId), menubar::kType);
  HGLOBAL loaded = found ? LoadResource(info.hInstRes, found) : nullptr;
  if (!loaded) return false;
  menubar::Bar parsed;
  menubar::Status status = menubar::Parse(static_cast<const std::uint8_t*>(LockResource(loaded)),
                                          SizeofResource(info.hInstRes, found), parsed);
  if (status != menubar::Status::Ok) {
    std::fprintf(stderr, "vuv: MENUBAR %u is malformed (%s)\n", info.nToolBarId, menubar::StatusText(status));
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return false;
  }
  for (menubar::Item& from : parsed.items) {
    BarItem item;
    item.kind = from.popup ? ItemKind::Popup : ItemKind::Text;
    item.command = from.command;
    item.text = std::move(from.text);
    item.entries = std::move(from.entries);
    if (from.popup) {
      item.menu = reinterpret_cast<HMENU>(gNextMenu);
      gNextMenu += 4;
    }
    data.items.push_back(std::move(item));
  }
  return true;
}

}  // namespace

// Counts only text buttons and pop-ups. With an image, a text button and a pop-up, index 0 is the
// text button and index 1 the pop-up. A pop-up has no command of its own, so it gives false and
// leaves *command as it was.
bool SoftKeyCommand(HWND parent, int index, WORD* command) {
  for (auto& [bar, d] : gBars) {
    if (d.parent != parent || !IsWindowVisible(bar)) continue;
    int seen = 0;
    for (const BarItem& item : d.items) {
      if (item.kind != ItemKind::Text && item.kind != ItemKind::Popup) continue;
      if (seen++ != index) continue;
      if (item.kind != ItemKind::Text) return false;
      *command = item.command;
      return true;
    }
  }
  return false;
}

bool AnyMenuBarShown() {
  for (auto& [bar, d] : gBars) {
    if (IsWindowVisible(bar)) return true;
  }
  return false;
}

void HideMenuBarsForFullScreen(bool hide) {
  // The handles are collected first because ShowWindow sends messages, and the loop should not be
  // walking gBars while handlers run.
  std::vector<HWND> bars;
  for (auto& [bar, d] : gBars) bars.push_back(bar);
  for (HWND bar : bars) {
    BarData* d = DataOf(bar);
    // Only a bar that is visible now gets the mark, so one the program hid itself stays hidden
    // when full screen ends.
    if (hide && IsWindowVisible(bar)) {
      d->hiddenByFullScreen = true;
      ShowWindow(bar, SW_HIDE);
    } else if (!hide && d->hiddenByFullScreen) {
      d->hiddenByFullScreen = false;
      ShowWindow(bar, SW_SHOWNA);
    }
  }
}

void RepaintMenuBars() {
  for (auto& [bar, d] : gBars) Repaint(bar);
}

// Drops the data of all bars without destroying their windows.
void ForgetMenuBars() { gBars.clear(); }

}  // namespace detail

// Creates the bar as a pop-up window across the bottom of the screen, owned by hwndParent. On
// success hwndMB holds the new bar.
BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info || info->cbSize != sizeof(SHMENUBARINFO) || !IsWindow(info->hwndParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Cleared first, so that the caller finds no stale handle if a later step fails.
  info->hwndMB = nullptr;
  detail::BarData data;
  data.parent = info->hwndParent;
  data.hideInputButton = (info->dwFlags & SHCMBF_HIDESIPBUTTON) != 0;
  if (!detail::LoadItems(*info, data)) return 0;
  WNDCLASS wc{};
  wc.lpfnWndProc = detail::BarProc;
  wc.lpszClassName = detail::kBarClass;
  RegisterClass(&wc);  // refused, harmlessly, when the device has it already

  bool fullScreen = !detail::TaskBarShown();
  bool hidden = (info->dwFlags & SHCMBF_HIDDEN) || fullScreen;
  // A bar made during full screen starts hidden but marked, so leaving full screen shows it. One
  // that asked for SHCMBF_HIDDEN is not marked and stays hidden.
  data.hiddenByFullScreen = fullScreen && !(info->dwFlags & SHCMBF_HIDDEN);
  int h = detail::BarHeight();
  const Profile& p = CurrentProfile();
  HWND bar = CreateWindowEx(WS_EX_TOPMOST | WS_EX_NOACTIVATE, detail::kBarClass, u"", WS_POPUP, 0, p.screenHeight - h,
                            p.screenWidth, h, info->hwndParent, nullptr, info->hInstRes, nullptr);
  if (!bar) return 0;
  // Must come before CommandBar_AddBitmap, which looks the bar up in gBars.
  detail::gBars[bar] = std::move(data);
  if (!hidden) ShowWindow(bar, SW_SHOWNA);
  // The result is not checked: a bitmap that cannot be loaded leaves the bar without those images,
  // and the call still succeeds.
  if (info->nBmpId && info->cBmpImages > 0) {
    CommandBar_AddBitmap(bar, info->hInstRes, info->nBmpId, info->cBmpImages, 16, 16);
  }
  info->hwndMB = bar;
  return 1;
}

// Cuts a strip of pictures lying side by side into separate images and returns the index of the
// first, or -1 on failure. On a bar that already holds two images, the new ones start at 2.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int count, int width, int height) {
  detail::BarData* d = detail::DataOf(bar);
  if (!d || count < 1 || width < 1 || height < 1 || bitmapId < 0 || bitmapId > 0xFFFF) return -1;
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(static_cast<unsigned>(bitmapId)), RT_BITMAP());
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  if (!loaded) return -1;
  bitmap::Image strip;
  bitmap::Status status =
      bitmap::Parse(static_cast<const std::uint8_t*>(LockResource(loaded)), SizeofResource(instance, found), strip);
  if (status != bitmap::Status::Ok) {
    std::fprintf(stderr, "vuv: BITMAP %d is malformed (%s)\n", bitmapId, bitmap::StatusText(status));
    return -1;
  }
  // Dividing avoids an overflow in count * width. A strip 48 wide holds three pictures of 16, so a
  // count of 4 is refused. Extra columns and rows are ignored.
  if (strip.width / width < count || strip.height < height) return -1;
  int first = static_cast<int>(d->images.size());
  for (int i = 0; i < count; ++i) {
    detail::ButtonImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
      // Steps down y whole rows of the strip, then across i pictures. For picture 1, row 2 of a
      // 48-wide strip with width 16, that is 2 * 48 + 16 = 112.
      const std::uint16_t* row = strip.pixels.data() + static_cast<std::size_t>(y) * strip.width + i * width;
      image.pixels.insert(image.pixels.end(), row, row + width);
    }
    d->images.push_back(std::move(image));
  }
  detail::Repaint(bar);
  return first;
}

BOOL CommandBar_Show(HWND bar, BOOL show) {
  if (!detail::DataOf(bar)) return 0;
  ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
  return 1;
}

namespace testing {

std::vector<MenuBarView> MenuBars() {
  std::vector<MenuBarView> out;
  for (auto& [bar, d] : detail::gBars) {
    MenuBarView view;
    view.bar = bar;
    view.parent = d.parent;
    view.visible = IsWindowVisible(bar) != 0;
    view.images = static_cast<int>(d.images.size());
    view.tips = d.tips;
    for (const detail::BarItem& item : d.items) {
      MenuBarItemView v;
      // The cast goes by value, so MenuBarItemView::Kind must keep the same order as ItemKind.
      v.kind = static_cast<MenuBarItemView::Kind>(item.kind);
      v.command = item.command;
      v.text = item.text;
      v.image = item.image;
      v.state = item.state;
      for (const menubar::Entry& e : item.entries) v.entries.push_back(e.separator ? u"-" : e.text);
      view.items.push_back(std::move(v));
    }
    out.push_back(std::move(view));
  }
  return out;
}

}  // namespace testing
}  // namespace ce
