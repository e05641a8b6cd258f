/*
 * Runs a nested message loop for something modal, giving the caller's `take` each message before
 * normal dispatch. A quit message or an unanswered headless run ends it early.
 */
#include "modal.h"

#include <cstdio>

#include "ce/kernel.h"
#include "profile.h"

namespace ce::detail {
namespace {

constexpr DWORD kUnansweredAfter = 10 * 60 * 1000;

// The host's close request goes to the programs' own top-level windows.
bool IsRunClose(const MSG& msg) { return msg.message == WM_CLOSE && msg.hwnd && !GetParent(msg.hwnd); }

}  // namespace

ModalEnd RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& take,
                      const std::string& what) {
  const bool headless = CurrentProfile().headless;
  const DWORD opened = GetTickCount();
  while (!done()) {
    MSG msg{};
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return ModalEnd::Quit;
    }
    // Tested before `take`, so a dialog cannot swallow the close request. The unsigned subtraction
    // stays right when the tick count wraps.
    if (headless && (IsRunClose(msg) || GetTickCount() - opened >= kUnansweredAfter)) {
      std::fprintf(stderr, "vuv: %s was left unanswered (at %u ms); the run fails\n", what.c_str(),
                   static_cast<unsigned>(GetTickCount()));
      PostQuitMessage(1);
      return ModalEnd::Unanswered;
    }
    if (take(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return ModalEnd::Done;
}

}  // namespace ce::detail
