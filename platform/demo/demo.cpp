// devicedemo: the device layer's own smoke program. It opens one window named
// by its string resources, ticks a 10 ms timer, counts stylus taps and keys,
// quits on its "Quit" accelerator (Escape or the first soft key) or when the
// device closes it, and hands control to a copy that already runs.
#include <cstdio>

#include "ce/kernel.h"
#include "ce/program.h"
#include "ce/resources.h"
#include "ce/user.h"

namespace {

constexpr ce::UINT kTitleString = 100;
constexpr ce::UINT kClassString = 101;
constexpr ce::UINT kAccelerators = 10;
constexpr ce::WORD kQuitCommand = 1;

int gTicks = 0;
int gTaps = 0;
int gKeys = 0;

ce::LRESULT DemoProc(ce::HWND window, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
  switch (message) {
    case ce::WM_CREATE:
      ce::SetTimer(window, 1, 10, nullptr);
      return 0;
    case ce::WM_TIMER:
      ++gTicks;
      return 0;
    case ce::WM_LBUTTONDOWN:
      ++gTaps;
      return 0;
    case ce::WM_CHAR:
      ++gKeys;
      return 0;
    case ce::WM_COMMAND:
      if (ce::LOWORD(wParam) == kQuitCommand) ce::DestroyWindow(window);
      return 0;
    case ce::WM_DESTROY:
      ce::PostQuitMessage(0);
      return 0;
    default:
      return ce::DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

int WinMain(ce::HINSTANCE instance, ce::HINSTANCE, ce::LPWSTR, int show) {
  char16_t title[64] = {}, windowClass[64] = {};
  if (!ce::LoadString(instance, kTitleString, title, 64) || !ce::LoadString(instance, kClassString, windowClass, 64)) {
    std::fprintf(stderr, "devicedemo: its string resources are missing\n");
    return 1;
  }
  if (ce::HWND running = ce::FindWindow(windowClass, title)) {
    ce::SetForegroundWindow(running);
    return 0;
  }
  ce::WNDCLASS wc{};
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<ce::HBRUSH>(1);
  wc.lpszClassName = windowClass;
  if (!ce::RegisterClass(&wc)) return 1;
  ce::HWND window = ce::CreateWindow(windowClass, title, ce::WS_VISIBLE, ce::CW_USEDEFAULT, ce::CW_USEDEFAULT,
                                     ce::CW_USEDEFAULT, ce::CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ce::ShowWindow(window, show);
  ce::UpdateWindow(window);
  ce::HACCEL accelerators = ce::LoadAccelerators(instance, ce::MAKEINTRESOURCE(kAccelerators));
  ce::MSG msg;
  while (ce::GetMessage(&msg, nullptr, 0, 0)) {
    if (!ce::TranslateAccelerator(window, accelerators, &msg)) {
      ce::TranslateMessage(&msg);
      ce::DispatchMessage(&msg);
    }
  }
  std::printf("devicedemo: %d ticks, %d taps, %d keys, clock %u ms\n", gTicks, gTaps, gKeys, ce::GetTickCount());
  return static_cast<int>(msg.wParam);
}
