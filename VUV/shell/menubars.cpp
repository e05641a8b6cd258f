// The menu bars: one made with the main window, or the numbered set 7800 and
// up, and the operations on their buttons.
#include <vector>

#include "ce/shell.h"
#include "ce/user.h"
#include "engine.h"
#include "vuv/system.h"

using vuv::shell::State;

namespace {

constexpr int kFirstMenuBarId = 7800;
constexpr int kMenuBarSlots = 10;
constexpr ce::UINT kSetToolTips = ce::TB_SETTOOLTIPS;  // 1105

// The bars the operations act on: the description's array up to its first
// empty slot, or the current bar alone when the array is empty.
std::vector<ce::HWND> Bars() {
  vuv::shell::Shell& s = State();
  std::vector<ce::HWND> bars;
  for (ce::HWND bar : s.description.menuBars) {
    if (!bar) break;
    bars.push_back(bar);
  }
  if (bars.empty() && s.engine.menuBar) bars.push_back(s.engine.menuBar);
  return bars;
}

// Makes the bar from resource `id` of the engine's instance; `bar` is written only on success, so
// a failed slot keeps its null.
bool MakeBar(ce::HWND parent, int id, ce::DWORD flags, ce::HWND* bar) {
  ce::SHMENUBARINFO info{};
  info.cbSize = sizeof(info);
  info.hwndParent = parent;
  info.dwFlags = flags;
  info.nToolBarId = static_cast<ce::UINT>(id);
  info.hInstRes = State().engine.instance;
  if (!ce::SHCreateMenuBar(&info)) return false;
  *bar = info.hwndMB;
  return true;
}

// The button is found by its command on each bar, not by position. The mask says which of image
// and state takes effect; the other argument is ignored.
void SetButtonInfo(int command, ce::DWORD mask, int image, ce::BYTE state) {
  ce::TBBUTTONINFO info{};
  info.cbSize = sizeof(info);
  info.dwMask = mask;
  info.iImage = image;
  info.fsState = state;
  for (ce::HWND bar : Bars()) {
    ce::SendMessage(bar, ce::TB_SETBUTTONINFO, static_cast<ce::WPARAM>(command), reinterpret_cast<ce::LPARAM>(&info));
    ce::UpdateWindow(bar);
  }
}

// `index` is a position on the bar, and the same button goes into every bar that Bars() answers.
void Insert(int index, const ce::TBBUTTON& button) {
  for (ce::HWND bar : Bars()) {
    ce::SendMessage(bar, ce::TB_INSERTBUTTON, static_cast<ce::WPARAM>(index), reinterpret_cast<ce::LPARAM>(&button));
  }
}

}  // namespace

// Sets only the current bar, not the description's array; Bars() turns to it only while that
// array's first slot is empty.
ZQStatus ZQCreateMenuBar(ce::HWND window, std::int16_t menuBarId) {
  ce::HWND bar = nullptr;
  if (!MakeBar(window, menuBarId, 0, &bar)) return vuv::status::kFailed;
  State().engine.menuBar = bar;
  return vuv::status::kOk;
}

ZQStatus ZQCreateMenuBars(int count) {
  vuv::shell::Shell& s = State();
  // Bars() stops at the first empty slot, so clearing them all keeps old handles from following
  // the new ones when fewer bars are made or one fails.
  for (ce::HWND& slot : s.description.menuBars) slot = nullptr;
  ce::DWORD flags = ZQIsOrvoK740() ? ce::SHCMBF_HIDESIPBUTTON : 0;
  // A count above 10 is cut to the slots there are. A failure returns at once: bars already made
  // stay in the array, and the current bar is unchanged.
  for (int i = 0; i < count && i < kMenuBarSlots; ++i) {
    if (!MakeBar(s.engine.mainWindow, kFirstMenuBarId + i, flags, &s.description.menuBars[i])) return vuv::status::kFailed;
  }
  s.engine.menuBar = s.description.menuBars[0];
  // The callback runs before the update, so changes it makes to the bars are painted by
  // ZQUpdateMenuBars. With a count of 0 it receives null.
  if (s.description.menuBarCallback) s.description.menuBarCallback(s.engine.menuBar);
  ZQUpdateMenuBars();
  return vuv::status::kOk;
}

// Ids outside 7800..7809, or naming an empty slot, change nothing.
void ZQShowMenuBar(std::int16_t menuBarId) {
  vuv::shell::Shell& s = State();
  int index = menuBarId - kFirstMenuBarId;
  if (index < 0 || index >= kMenuBarSlots || !s.description.menuBars[index]) return;
  // All bars are hidden before the chosen one is shown, as 7803 shows slot 3 and must not leave
  // another visible.
  for (ce::HWND bar : Bars()) ce::ShowWindow(bar, ce::SW_HIDE);
  s.engine.menuBar = s.description.menuBars[index];
  ce::ShowWindow(s.engine.menuBar, ce::SW_SHOW);
  if (ce::HWND first = ZQFindThreadWindow(s.engine.mainWindow)) ce::ShowWindow(first, ce::SW_SHOW);
}

ZQStatus ZQMenuBarAddBitmap(int bitmapId, int imageCount, int imageWidth, int imageHeight) {
  ZQStatus status = vuv::status::kOk;
  for (ce::HWND bar : Bars()) {
    // A failure on one bar does not stop the others from getting the bitmap; it only makes the
    // final status kFailed.
    if (ce::CommandBar_AddBitmap(bar, State().engine.instance, bitmapId, imageCount, imageWidth, imageHeight) < 0) {
      status = vuv::status::kFailed;
    }
  }
  return status;
}

// The command given here is what ZQMenuBarSetButtonImage and ZQMenuBarSetButtonState later find
// the button by.
void ZQMenuBarInsertButton(int index, int image, int command) {
  Insert(index, ce::TBBUTTON{image, command, ce::TBSTATE_ENABLED, ce::TBSTYLE_AUTOSIZE, 0, -1});
}

void ZQMenuBarInsertSeparator(int index) {
  Insert(index, ce::TBBUTTON{0, 0, ce::TBSTATE_ENABLED, ce::TBSTYLE_SEP, 0, -1});
}

// The state of 0 is not applied, because the mask names the image alone.
void ZQMenuBarSetButtonImage(int command, int image) { SetButtonInfo(command, ce::TBIF_IMAGE, image, 0); }

void ZQMenuBarSetButtonState(int command, int checked) {
  // The whole state byte is replaced, so the enabled bit goes along each time; without it the
  // button would be disabled. Checked gives 4 | 1 = 5.
  SetButtonInfo(command, ce::TBIF_STATE, 0,
                static_cast<ce::BYTE>(ce::TBSTATE_ENABLED | (checked ? ce::TBSTATE_CHECKED : 0)));
}

void ZQUpdateMenuBars() {
  for (ce::HWND bar : Bars()) ce::UpdateWindow(bar);
}

// The message is fixed to kSetToolTips; callers choose only its two parameters, which every bar
// receives alike.
void ZQMenuBarSendToAll(ce::WPARAM wParam, ce::LPARAM lParam) {
  for (ce::HWND bar : Bars()) ce::SendMessage(bar, kSetToolTips, wParam, lParam);
}
