// The window manager's records: classes, windows, z-order, activation and
// focus. Everything here belongs to the window's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ce/user.h"

namespace ce::detail {

struct WindowClass {
  std::u16string name;
  WNDCLASS info{};
};

struct Window {
  HWND handle = nullptr;
  const WindowClass* windowClass = nullptr;
  std::u16string className;
  std::u16string title;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // device-screen coordinates; the whole window is its client area
  std::intptr_t userData = 0;
  std::intptr_t id = 0;
  std::vector<std::intptr_t> extra;  // window extra bytes, pointer-wide slots
  bool visible = false;
  bool enabled = true;
  bool destroying = false;
  RECT invalid{};  // update region as a bounding box; empty when valid
  bool erase = false;
  DWORD thread = 0;
};

Window* Find(HWND handle);
// Top-level windows, front first.
const std::vector<HWND>& TopLevelWindows();
std::vector<HWND> ChildrenOf(HWND parent);
// The deepest visible window under a device-screen point, or null.
HWND WindowAt(int x, int y);
void BringToFront(HWND window);
// The first visible, enabled top-level window that may be activated.
HWND NextActivatable(HWND except);
void ForgetWindowState();

bool RectEmpty(const RECT& r);
RECT UnionRect(const RECT& a, const RECT& b);

}  // namespace ce::detail
