// The paint cycle (BeginPaint, EndPaint), stock objects, icons and the
// system metrics that come from the device profile.
#include <algorithm>
#include <vector>

#include "ce/gdi.h"
#include "ce/resources.h"
#include "ce/user.h"
#include "gdi_dc.h"
#include "profile.h"
#include "window.h"

namespace ce {
namespace {

// Paint DCs handed out and not yet given back, each naming its window.
struct PaintDC {
  std::uintptr_t handle;
  HWND window;
};
std::vector<PaintDC> gPaintDCs;

}  // namespace

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  detail::Window* w = detail::Find(window);
  if (!w || !paint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  *paint = PAINTSTRUCT{};
  GetUpdateRect(window, &paint->rcPaint, 0);
  bool erase = w->erase;
  paint->hdc = detail::OpenWindowDC(window);
  auto handle = reinterpret_cast<std::uintptr_t>(paint->hdc);
  gPaintDCs.push_back(PaintDC{handle, window});
  ValidateRect(window, nullptr);
  if (erase) paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint) return 0;
  auto handle = reinterpret_cast<std::uintptr_t>(paint->hdc);
  auto it = std::find_if(gPaintDCs.begin(), gPaintDCs.end(),
                         [&](const PaintDC& dc) { return dc.handle == handle && dc.window == window; });
  if (it == gPaintDCs.end()) return 0;
  gPaintDCs.erase(it);
  detail::CloseWindowDC(window, paint->hdc);
  return 1;
}

HGDIOBJ GetStockObject(int object) { return detail::StockObject(object); }

// Icons are not drawn yet: the handle only says that the resource exists.
HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
  return reinterpret_cast<HICON>(FindResource(instance, name, RT_ICON()));
}

int GetSystemMetrics(int index) {
  const Profile& p = CurrentProfile();
  switch (index) {
    case SM_CXSCREEN: return p.screenWidth;
    case SM_CYSCREEN: return p.screenHeight;
    default: return 0;
  }
}

}  // namespace ce
