// The paint cycle (BeginPaint, EndPaint), stock objects, icons and the
// system metrics that come from the device profile.
#include <algorithm>
#include <cstdint>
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

// An icon is a group (RT_GROUP_ICON) naming its pictures (RT_ICON) by id,
// with their sizes; the handle is the picture nearest the device's 32 x 32
// icons. Icons are not drawn yet, so it only says which picture that is.
HICON LoadIcon(HINSTANCE instance, LPCWSTR name) {
  constexpr std::size_t kHeader = 6, kEntry = 14;
  constexpr int kIconSize = 32;
  HRSRC found = FindResource(instance, name, RT_GROUP_ICON());
  const auto* group = found ? static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, found))) : nullptr;
  const std::size_t size = found ? SizeofResource(instance, found) : 0;
  if (!group || size < kHeader || (group[2] | group[3] << 8) != 1) return nullptr;
  const std::size_t count = group[4] | group[5] << 8;
  if (count == 0 || size < kHeader + count * kEntry) return nullptr;
  int best = -1, bestDistance = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = group + kHeader + i * kEntry;
    const int side = e[0] == 0 ? 256 : e[0];  // 0 stands for 256
    const int distance = side > kIconSize ? side - kIconSize : kIconSize - side;
    if (best < 0 || distance < bestDistance) best = static_cast<int>(i), bestDistance = distance;
  }
  const std::uint8_t* chosen = group + kHeader + static_cast<std::size_t>(best) * kEntry;
  return reinterpret_cast<HICON>(FindResource(instance, MAKEINTRESOURCE(chosen[12] | chosen[13] << 8), RT_ICON()));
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
