// Program entry, window set-up with the single-instance test, and the
// message loop.
#include "ce/kernel.h"
#include "ce/program.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "ce/user.h"
#include "engine.h"
#include "services.h"
#include "vuv/system.h"

using vuv::shell::State;

namespace {

constexpr ce::DWORD kCommonControlClasses = ce::ICC_CAPEDIT_CLASS;

void LoadText(std::int16_t id, char16_t* buffer, int size) {
  buffer[0] = 0;
  if (id > 0) ce::LoadString(State().engine.instance, static_cast<ce::UINT>(id), buffer, size);
}

// After a start that failed, the exit status says so, except for a second
// copy, which has done its work by raising the first.
int FailedStartExit(ZQStatus status) { return status == vuv::status::kAnotherCopy ? 0 : 1; }

int MessageLoop() {
  vuv::shell::Shell& s = State();
  ce::HACCEL accelerators =
      ce::LoadAccelerators(s.engine.instance, ce::MAKEINTRESOURCE(s.description.acceleratorId));
  ce::MSG msg{};
  while (ce::GetMessage(&msg, nullptr, 0, 0)) {
    if (!accelerators || !ce::TranslateAccelerator(msg.hwnd, accelerators, &msg)) {
      ce::TranslateMessage(&msg);
      ce::DispatchMessage(&msg);
    }
    // A quit request is acted on once the message that made it is done.
    if (s.runtime.requestedState == ZQAPPSTATE_QUIT || s.engine.quit) {
      ZQStopApplication();
      if (s.engine.mainWindow && ce::IsWindow(s.engine.mainWindow)) ce::DestroyWindow(s.engine.mainWindow);
    }
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int WinMain(ce::HINSTANCE instance, ce::HINSTANCE, ce::LPWSTR, int showCommand) {
  vuv::shell::ResetState();
  vuv::shell::Shell& s = State();
  s.engine.instance = instance;
  s.description.creatorId = vuv::kDefaultCreatorId;
  AppGetDescription(&s.description);
  ZQStatus status = ZQInitInstance(instance, showCommand);
  ce::INITCOMMONCONTROLSEX controls{sizeof(ce::INITCOMMONCONTROLSEX), kCommonControlClasses};
  ce::InitCommonControlsEx(&controls);
  if (status < 0) {
    ZQReportStartupError(status);
    ZQStopApplication();
    return FailedStartExit(status);
  }
  return MessageLoop();
}

ZQStatus ZQInitInstance(ce::HINSTANCE instance, int showCommand) {
  vuv::shell::Shell& s = State();
  s.engine.instance = instance;
  LoadText(s.description.windowClassStringId, s.engine.windowClass, 128);
  LoadText(s.description.windowTitleStringId, s.engine.windowTitle, 128);
  LoadText(s.description.userKeyStringId, s.engine.userKey, 256);
  LoadText(s.description.machineKeyStringId, s.engine.machineKey, 256);

  if (ZQFindRunningInstance(s.engine.windowClass, s.engine.windowTitle)) return vuv::status::kAnotherCopy;
  ZQRegisterWindowClass(instance, s.engine.windowClass);

  // Created hidden: a start that fails leaves it unseen; it shows once started.
  int x = ce::CW_USEDEFAULT, y = ce::CW_USEDEFAULT, width = ce::CW_USEDEFAULT, height = ce::CW_USEDEFAULT;
  if ((ZQGetDevicePlatform() >> 8) == 4) {
    width = ce::GetSystemMetrics(ce::SM_CXSCREEN);
    height = ce::GetSystemMetrics(ce::SM_CYSCREEN);
  }
  ce::HWND window = ce::CreateWindow(s.engine.windowClass, s.engine.windowTitle, 0, x, y, width, height, nullptr,
                                     nullptr, instance, nullptr);
  if (!window) return vuv::status::kFailed;
  s.engine.mainWindow = window;

  // The menu bar covers the bottom of the window: the window ends above it.
  if (ce::HWND bar = s.engine.menuBar) {
    ce::RECT r{}, barRect{};
    ce::GetWindowRect(window, &r);
    ce::GetWindowRect(bar, &barRect);
    ce::MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top - (barRect.bottom - barRect.top), 0);
  }

  ZQStatus status = ZQStartApplication();
  if (status < 0) return status;

  ce::ShowWindow(window, showCommand);
  ce::UpdateWindow(window);
  if (s.engine.menuBar) ce::CommandBar_Show(s.engine.menuBar, 1);
  return vuv::status::kOk;
}
