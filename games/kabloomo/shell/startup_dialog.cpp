// The start-up dialog of a Smartphone (DIALOG 110): it fills the screen with
// its "Done" bar and goes on its first timer tick, its first paint or Done.
#include "ce/shell.h"
#include "ce/user.h"
#include "shell.h"
#include "vuv/system.h"

namespace kabloomo {
namespace {

constexpr std::uint16_t kDialog = 110;
constexpr ce::UINT kMenuBar = 7832;
constexpr ce::UINT kTimer = 2;
constexpr ce::UINT kTimerMs = 100;
constexpr int kDone = 7821;

ce::BOOL StartupInfoDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM) {
  switch (message) {
    case ce::WM_INITDIALOG: {
      ce::SHINITDLGINFO init{ce::SHIDIM_FLAGS, dialog, ce::SHIDIF_SIZEDLG};
      ce::SHInitDialog(&init);
      ce::SHMENUBARINFO bar{};
      bar.cbSize = sizeof bar;
      bar.hwndParent = dialog;
      bar.nToolBarId = kMenuBar;
      bar.hInstRes = ZQGetInstance();
      ce::SHCreateMenuBar(&bar);
      ce::SetTimer(dialog, kTimer, kTimerMs, nullptr);
      return 1;
    }
    case ce::WM_COMMAND:
      if ((wParam & 0xFFFF) == kDone) {
        ce::KillTimer(dialog, kTimer);
        ce::EndDialog(dialog, kDone);
      }
      return 1;
    case ce::WM_TIMER:
      ce::KillTimer(dialog, kTimer);
      ce::EndDialog(dialog, kDone);
      return 1;
    case ce::WM_PAINT:
      ce::KillTimer(dialog, kTimer);
      ce::EndDialog(dialog, static_cast<int>(wParam & 0xFFFF));
      return 0;
    default:
      return 0;
  }
}

}  // namespace

void ShowStartupDialog() { vuv::RunDialogWithOwnBar(kDialog, ZQGetMainWindow(), StartupInfoDialogProc, 0); }

}  // namespace kabloomo
