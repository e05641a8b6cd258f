// Device contexts: windows' DCs and memory DCs, what each holds selected,
// GetDeviceCaps, and the tests' counts of them.
#include "gdi_dc.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "ce/testing_gdi.h"
#include "region.h"
#include "screen.h"
#include "window.h"

namespace ce {
namespace detail {
namespace {

constexpr std::uintptr_t kDCBase = 0x1000000;

// What one DC has selected, by handle. Each non-stock object counts its selections, so a handle
// may only be replaced or dropped together with that count, as SelectObject and Remove do.
struct DeviceContext {
  enum class Kind { Window, Memory };
  Kind kind = Kind::Memory;
  HWND window = nullptr;  // a window's DC; null: the whole screen
  // Stays null in a window's DC, which draws on the screen.
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF textColour = 0;
  COLORREF backgroundColour = 0xFFFFFF;
  int bkMode = OPAQUE;
};

// Handles only count upwards, so a closed DC's handle finds nothing later instead of naming a
// newer DC. ForgetGdiState starts the count again.
struct DCTable {
  std::unordered_map<std::uintptr_t, DeviceContext> live;
  std::uintptr_t next = kDCBase;
};

DCTable& Table() {
  static DCTable table;
  return table;
}

// The pointer survives other DCs being added, since the map's elements do not move, but not the
// removal of its own DC.
DeviceContext* FindDC(HDC dc) {
  auto it = Table().live.find(reinterpret_cast<std::uintptr_t>(dc));
  return it == Table().live.end() ? nullptr : &it->second;
}

// The starting selections are all stock objects, which are not counted, so no selection count has
// to be raised here.
HDC Add(DeviceContext dc) {
  dc.brush = StockObject(WHITE_BRUSH);
  dc.pen = StockObject(BLACK_PEN);
  dc.font = DefaultFont();
  if (dc.kind == DeviceContext::Kind::Memory) dc.bitmap = DefaultBitmap();
  DCTable& t = Table();
  std::uintptr_t handle = t.next;
  t.next += 4;
  t.live.emplace(handle, dc);
  return reinterpret_cast<HDC>(handle);
}

// The handle must be live: callers check it with FindDC first, as the result is used here without
// a test.
void Remove(HDC handle) {
  DeviceContext* dc = FindDC(handle);
  // Copied out before the erase, which leaves `dc` dangling. A window DC's null bitmap is
  // harmless, as ReleaseSelection ignores handles it cannot find.
  HGDIOBJ held[] = {dc->bitmap, dc->brush, dc->pen, dc->font};
  Table().live.erase(reinterpret_cast<std::uintptr_t>(handle));
  for (HGDIOBJ object : held) ReleaseSelection(object);
}

// The slot of `dc` that holds objects of `kind`, or null when such an object
// cannot be selected there.
HGDIOBJ* Slot(DeviceContext& dc, GdiObject::Kind kind) {
  switch (kind) {
    case GdiObject::Kind::Bitmap: return dc.kind == DeviceContext::Kind::Memory ? &dc.bitmap : nullptr;
    case GdiObject::Kind::Brush: return &dc.brush;
    case GdiObject::Kind::Pen: return &dc.pen;
    case GdiObject::Kind::Font: return &dc.font;
  }
  return nullptr;
}

Surface ScreenSurface() {
  Surface s;
  s.width = ScreenWidth();
  s.height = ScreenHeight();
  s.pixels16 = ScreenPixels();
  return s;
}

}  // namespace

// Fills in a snapshot: later changes to the DC's selections or colours do not reach a target
// already taken.
bool TargetOf(HDC handle, DrawTarget* target) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return false;
  *target = DrawTarget{};
  if (dc->kind == DeviceContext::Kind::Memory) {
    // The bitmap is sure to be found: DeleteObject puts off erasing an object while a DC holds it,
    // and the default bitmap is stock.
    target->surface = FindObject(dc->bitmap)->bitmap.surface();
  } else {
    target->surface = ScreenSurface();
    target->screen = true;
  }
  target->textColour = dc->textColour;
  target->backgroundColour = dc->backgroundColour;
  target->font = dc->font;
  target->bkMode = dc->bkMode;
  RECT whole{0, 0, target->surface.width, target->surface.height};
  target->area = whole;
  target->clip = {whole};
  if (dc->kind == DeviceContext::Kind::Window && dc->window) {
    // A window that has gone draws nowhere.
    target->area = RECT{};
    target->clip.clear();
    if (Window* w = detail::Find(dc->window)) {
      // For a window at (100, 50), the DC's (0, 0) is surface position (100, 50). `area` is cut to
      // the screen, so that a copy from a window partly off it reads no pixels outside the
      // surface.
      target->originX = w->rect.left;
      target->originY = w->rect.top;
      target->area = IntersectRects(w->rect, whole);
      target->clip = VisibleRects(dc->window);
    }
  }
  return true;
}

HGDIOBJ SelectedBrush(HDC dc) {
  DeviceContext* d = FindDC(dc);
  return d ? d->brush : nullptr;
}

HGDIOBJ SelectedPen(HDC dc) {
  DeviceContext* d = FindDC(dc);
  return d ? d->pen : nullptr;
}

HDC OpenWindowDC(HWND window) {
  // The comma expression sets the last error and then yields the null that is returned.
  if (window && !detail::Find(window)) return SetLastError(ERROR_INVALID_WINDOW_HANDLE), nullptr;
  DeviceContext dc;
  dc.kind = DeviceContext::Kind::Window;
  dc.window = window;
  return Add(dc);
}

bool CloseWindowDC(HWND window, HDC handle) {
  DeviceContext* dc = FindDC(handle);
  // The window must be the one the DC was opened for, null for the whole screen.
  if (!dc || dc->kind != DeviceContext::Kind::Window || dc->window != window) return false;
  Remove(handle);
  // What the program drew is shown at once, not only when its queue runs dry.
  PresentScreen();
  return true;
}

void ForgetGdiState() {
  // No selections are released one by one, as the objects holding the counts go in the next call.
  Table() = DCTable{};
  ForgetGdiObjects();
}

}  // namespace detail

HDC GetDC(HWND window) { return detail::OpenWindowDC(window); }

int ReleaseDC(HWND window, HDC dc) { return detail::CloseWindowDC(window, dc) ? 1 : 0; }

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !detail::FindDC(dc)) return SetLastError(ERROR_INVALID_HANDLE), nullptr;
  // The given DC is only checked, not copied from: a new memory DC starts with the default bitmap,
  // brush, pen and font.
  return detail::Add(detail::DeviceContext{});
}

BOOL DeleteDC(HDC handle) {
  detail::DeviceContext* dc = detail::FindDC(handle);
  if (!dc || dc->kind != detail::DeviceContext::Kind::Memory) return SetLastError(ERROR_INVALID_HANDLE), 0;
  detail::Remove(handle);
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!detail::FindDC(dc)) return 0;
  switch (index) {
    case BITSPIXEL: return detail::DisplayDepth();
    case PLANES: return 1;
    default: return 0;
  }
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
  detail::DeviceContext* dc = detail::FindDC(handle);
  detail::GdiObject* o = detail::FindObject(object);
  if (!dc || !o || o->deletePending) return SetLastError(ERROR_INVALID_HANDLE), nullptr;
  HGDIOBJ* slot = detail::Slot(*dc, o->kind);
  if (!slot) return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  HGDIOBJ previous = *slot;
  // Must come before the bitmap test below, which would otherwise refuse a bitmap already selected
  // in this very DC.
  if (previous == object) return previous;
  // A bitmap lives in one DC at a time.
  if (o->kind == detail::GdiObject::Kind::Bitmap && !o->stock && o->selections > 0) {
    return SetLastError(ERROR_INVALID_PARAMETER), nullptr;
  }
  if (!o->stock) ++o->selections;
  *slot = object;
  // If DeleteObject was already called on the previous object and this was its last selection, it
  // is erased here, and the handle returned no longer names anything.
  detail::ReleaseSelection(previous);
  return previous;
}

COLORREF SetTextColor(HDC handle, COLORREF colour) {
  detail::DeviceContext* dc = detail::FindDC(handle);
  if (!dc) return SetLastError(ERROR_INVALID_HANDLE), CLR_INVALID;
  COLORREF previous = dc->textColour;
  // Keeping only the low 24 bits means a stored colour cannot be mistaken for CLR_INVALID when it
  // is returned as the previous one.
  dc->textColour = colour & 0xFFFFFF;
  return previous;
}

COLORREF SetBkColor(HDC handle, COLORREF colour) {
  detail::DeviceContext* dc = detail::FindDC(handle);
  if (!dc) return SetLastError(ERROR_INVALID_HANDLE), CLR_INVALID;
  COLORREF previous = dc->backgroundColour;
  dc->backgroundColour = colour & 0xFFFFFF;
  return previous;
}

int SetBkMode(HDC handle, int mode) {
  detail::DeviceContext* dc = detail::FindDC(handle);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return SetLastError(ERROR_INVALID_PARAMETER), 0;
  int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

namespace testing {

int LiveDCs() { return static_cast<int>(detail::Table().live.size()); }

int LiveWindowDCs() {
  const auto& live = detail::Table().live;
  return static_cast<int>(std::count_if(live.begin(), live.end(), [](const auto& entry) {
    return entry.second.kind == detail::DeviceContext::Kind::Window;
  }));
}

}  // namespace testing
}  // namespace ce
