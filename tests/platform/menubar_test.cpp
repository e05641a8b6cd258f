// Menu bars and their pop-up menus, the tool-bar messages, full screen and
// the input panel.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bitmap_resource.h"
#include "ce/gdi.h"
#include "ce/kernel.h"
#include "ce/shell.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "ce/testing_shell.h"
#include "ce/user.h"
#include "menubar_resource.h"

namespace {

// Drives menu bars, pop-up menus and the input panel with simulated taps and keys on a 240 by 320
// screen. The parent window's procedure appends the messages it receives to this log, and tests
// read it to see what arrived and in what order. Tap merely queues stylus events; they take effect
// when Run dispatches messages and moves the virtual clock on. Tests that look for particular
// messages clear the log first, so that traffic from the setup does not count. Other results come
// from views of the shell and its bars.
std::vector<std::string> gLog;

ce::LRESULT ParentProc(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) {
  switch (m) {
    case ce::WM_COMMAND: gLog.push_back("command " + std::to_string(ce::LOWORD(wp))); return 0;
    // The low word is the position of the pop-up's item on the bar, counted from 0, so "Menu" in
    // second place logs "popup 1".
    case ce::WM_INITMENUPOPUP: gLog.push_back("popup " + std::to_string(ce::LOWORD(lp))); return 0;
    // Painting goes on to DefWindowProc, which marks the window as painted. Returning 0 here would
    // leave it invalid and WM_PAINT would keep coming.
    case ce::WM_PAINT: gLog.push_back("paint"); break;
    case ce::WM_SETTINGCHANGE: gLog.push_back("setting " + std::to_string(wp)); return 0;
    default: break;
  }
  return ce::DefWindowProc(w, m, wp, lp);
}

ce::testing::ResourceEntry Bar(unsigned id, const ce::menubar::Bar& bar) {
  return {{0, u"MENUBAR"}, {id, {}}, ce::menubar::Write(bar)};
}

ce::menubar::Bar GameBar() {
  ce::menubar::Bar bar;
  bar.items.push_back({false, 40001, u"New", {}});
  bar.items.push_back({true, 0, u"Menu", {{false, 40002, u"Options"}, {true, 0, {}}, {false, 40003, u"About"}}});
  return bar;
}

class Bars : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice();
    // The strip is 32 by 16 pixels, room for two 16 by 16 images; the tool-bar test depends on
    // there being no third.
    std::vector<std::uint32_t> strip(32 * 16, 0xFF00FF);
    strip[0] = 0x000000;
    ce::testing::UseResources({Bar(7800, GameBar()), {{2, {}}, {199, {}}, ce::bitmap::Write24(32, 16, strip)}});
    ce::WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"Parent";
    ASSERT_NE(ce::RegisterClass(&wc), 0);
    // The window spans 26 to 294, leaving 26 pixels above for the task bar and 26 below for the
    // menu bar.
    parent_ = ce::CreateWindow(u"Parent", u"Parent", ce::WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                               nullptr);
    gLog.clear();
  }
  void TearDown() override { ce::testing::UseLinkedResources(); }

  // The new window comes back in hwndMB. The id matches the menu bar resource installed in SetUp.
  ce::HWND MakeBar(ce::DWORD flags = 0) {
    ce::SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = parent_;
    info.dwFlags = flags;
    info.nToolBarId = 7800;
    EXPECT_TRUE(ce::SHCreateMenuBar(&info));
    return info.hwndMB;
  }
  // Times are relative to the clock at the call, with the stylus lifted 30 after it goes down.
  // Several taps queued before one Run therefore share a starting point: delays of 10 and 200 give
  // presses at 10 and 200, not at 10 and 210.
  void Tap(int x, int y, std::uint64_t in = 10) {
    ce::testing::QueueStylus("down", x, y, ce::testing::Elapsed() + in);
    ce::testing::QueueStylus("up", x, y, ce::testing::Elapsed() + in + 30);
  }
  // Dispatches until the clock reaches `ms` from now.
  void Run(std::uint32_t ms) {
    std::uint64_t end = ce::testing::Elapsed() + ms;
    while (ce::testing::Elapsed() < end) {
      ce::MSG msg;
      // The queue is emptied before each step of 5. The loop ends by the virtual clock, so without
      // the advance below it would never finish.
      while (ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE)) {
        ce::TranslateMessage(&msg);
        ce::DispatchMessage(&msg);
      }
      ce::testing::AdvanceClock(5);
    }
  }

  ce::HWND parent_ = nullptr;
};

TEST_F(Bars, MadeFromTheResourceAtTheBottom) {
  ce::HWND bar = MakeBar();
  ce::RECT r{};
  ce::GetWindowRect(bar, &r);
  EXPECT_EQ(r.top, 320 - 26);
  EXPECT_EQ(r.bottom, 320);
  EXPECT_EQ(ce::GetParent(bar), parent_);
  EXPECT_TRUE(ce::GetWindowLong(bar, ce::GWL_EXSTYLE) & ce::WS_EX_NOACTIVATE);
  std::vector<ce::testing::MenuBarView> bars = ce::testing::MenuBars();
  ASSERT_EQ(bars.size(), 1u);
  ASSERT_EQ(bars[0].items.size(), 2u);
  // The view shows a separator as "-", so it takes a place among the entries.
  EXPECT_EQ(bars[0].items[1].entries, (std::vector<std::u16string>{u"Options", u"-", u"About"}));

  ce::SHMENUBARINFO missing{};
  missing.cbSize = sizeof(missing);
  missing.hwndParent = parent_;
  missing.nToolBarId = 7801;
  EXPECT_FALSE(ce::SHCreateMenuBar(&missing));
  EXPECT_EQ(missing.hwndMB, nullptr);
  missing.nToolBarId = 7800;
  // The id is valid again here, so the refusal comes from the wrong structure size alone.
  missing.cbSize = 4;
  EXPECT_FALSE(ce::SHCreateMenuBar(&missing));
}

TEST_F(Bars, ButtonSendsItsCommand) {
  MakeBar();
  // Lets the messages caused by creating the bar arrive before the log is cleared, so that the
  // exact comparison below sees nothing but the tap.
  Run(20);
  gLog.clear();
  Tap(10, 310);
  Run(100);
  EXPECT_EQ(gLog, (std::vector<std::string>{"command 40001"}));
}

TEST_F(Bars, PopupAsksItsParentThenSendsTheChosenItem) {
  MakeBar();
  Run(20);
  gLog.clear();
  Tap(60, 310);        // open "Menu"
  // The first tap is over at 40, so by 200 the menu is open and this one lands on its last entry.
  Tap(60, 286, 200);   // "About", the last entry, just above the bar
  Run(400);
  ASSERT_GE(gLog.size(), 2u);
  EXPECT_EQ(gLog[0], "popup 1");
  auto command = std::find(gLog.begin(), gLog.end(), "command 40003");
  ASSERT_NE(command, gLog.end());
  // The menu covered the parent: closing it asks the parent to paint again.
  EXPECT_NE(std::find(command, gLog.end(), "paint"), gLog.end());
}

TEST_F(Bars, PopupIsDismissedByATapElsewhereOrEscape) {
  MakeBar();
  Run(20);
  gLog.clear();
  // The sequence is open at 10, tap outside at 200, open again at 400, Escape at 600, and Run(800)
  // covers it all. A second "popup 1" in the log shows that the tap outside had closed the first
  // menu.
  Tap(60, 310);
  Tap(120, 60, 200);
  Tap(60, 310, 400);
  ce::testing::QueueKey(true, ce::VK_ESCAPE, 0x1B, ce::testing::Elapsed() + 600);
  Run(800);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "popup 1"), 2);
  EXPECT_EQ(std::count_if(gLog.begin(), gLog.end(), [](const std::string& s) { return s.rfind("command", 0) == 0; }), 0);
}

TEST_F(Bars, ToolBarMessagesAddImageButtons) {
  ce::HWND bar = MakeBar();
  // The result is the index of the first image added, here 0. Three images would need 48 pixels of
  // a strip 32 wide, and 198 is not among the resources; both give -1.
  EXPECT_EQ(ce::CommandBar_AddBitmap(bar, nullptr, 199, 2, 16, 16), 0);
  EXPECT_EQ(ce::CommandBar_AddBitmap(bar, nullptr, 199, 3, 16, 16), -1);  // the strip holds two
  EXPECT_EQ(ce::CommandBar_AddBitmap(bar, nullptr, 198, 1, 16, 16), -1);
  ce::TBBUTTON separator{0, 0, ce::TBSTATE_ENABLED, ce::TBSTYLE_SEP, 0, -1};
  ce::TBBUTTON pause{1, 40020, ce::TBSTATE_ENABLED, ce::TBSTYLE_AUTOSIZE, 0, -1};
  EXPECT_EQ(ce::SendMessage(bar, ce::TB_INSERTBUTTON, 2, reinterpret_cast<ce::LPARAM>(&separator)), 1);
  // A position past the end appends. The separator went to position 2, so this button becomes item
  // 3.
  EXPECT_EQ(ce::SendMessage(bar, ce::TB_INSERTBUTTON, 99, reinterpret_cast<ce::LPARAM>(&pause)), 1);
  ce::TBBUTTONINFO info{};
  info.cbSize = sizeof(info);
  // The mask limits the change to state and image: the image goes from 1 to 0 and the command
  // stays 40020. An unknown command changes nothing and returns 0.
  info.dwMask = ce::TBIF_STATE | ce::TBIF_IMAGE;
  info.fsState = ce::TBSTATE_ENABLED | ce::TBSTATE_CHECKED;
  info.iImage = 0;
  EXPECT_EQ(ce::SendMessage(bar, ce::TB_SETBUTTONINFO, 40020, reinterpret_cast<ce::LPARAM>(&info)), 1);
  EXPECT_EQ(ce::SendMessage(bar, ce::TB_SETBUTTONINFO, 40099, reinterpret_cast<ce::LPARAM>(&info)), 0);
  const char16_t* tips[] = {u"Pause", u"Sound"};
  ce::SendMessage(bar, ce::TB_SETTOOLTIPS, 2, reinterpret_cast<ce::LPARAM>(tips));

  ce::testing::MenuBarView view = ce::testing::MenuBars().at(0);
  EXPECT_EQ(view.images, 2);
  ASSERT_EQ(view.items.size(), 4u);
  EXPECT_EQ(view.items[2].kind, ce::testing::MenuBarItemView::Kind::Separator);
  EXPECT_EQ(view.items[3].kind, ce::testing::MenuBarItemView::Kind::Image);
  EXPECT_EQ(view.items[3].command, 40020);
  EXPECT_EQ(view.items[3].image, 0);
  EXPECT_EQ(view.items[3].state, ce::TBSTATE_ENABLED | ce::TBSTATE_CHECKED);
  EXPECT_EQ(view.tips, (std::vector<std::u16string>{u"Pause", u"Sound"}));

}

TEST_F(Bars, FullScreenHidesTheTaskBarAndTheBars) {
  ce::HWND bar = MakeBar();
  ASSERT_TRUE(ce::IsWindowVisible(bar));
  EXPECT_TRUE(ce::SHFullScreen(parent_, ce::SHFS_HIDETASKBAR | ce::SHFS_HIDESIPBUTTON | ce::SHFS_HIDESTARTICON));
  EXPECT_FALSE(ce::IsWindowVisible(bar));
  ce::testing::ShellView shell = ce::testing::Shell();
  EXPECT_FALSE(shell.taskBarShown);
  EXPECT_FALSE(shell.inputButtonShown);
  EXPECT_FALSE(shell.startIconShown);
  // The uncovered band is the window's to paint; the task bar is not drawn.
  ce::MoveWindow(parent_, 0, 0, 240, 320, 1);
  Run(20);
  // Row 5, column 5 lies in the band the task bar used to cover. With the window moved over it,
  // the pixel is the window's white.
  EXPECT_EQ(ce::testing::ScreenPixels()[5 * 240 + 5], 0xFFFF);

  EXPECT_TRUE(ce::SHFullScreen(parent_, ce::SHFS_SHOWTASKBAR | ce::SHFS_SHOWSIPBUTTON | ce::SHFS_SHOWSTARTICON));
  EXPECT_TRUE(ce::IsWindowVisible(bar));
  EXPECT_TRUE(ce::testing::Shell().taskBarShown);
  // No messages are dispatched since the bar was shown again, so the task bar must be back in the
  // screen's pixels at once.
  EXPECT_NE(ce::testing::ScreenPixels()[5 * 240 + 5], 0xFFFF);
  // The requests are recorded in order as their flag values: 42 for the three hide flags, then 21
  // for the three show flags.
  EXPECT_EQ(ce::testing::Shell().fullScreenRequests, (std::vector<unsigned>{2 | 8 | 32, 1 | 4 | 16}));
}

TEST_F(Bars, InputPanelChangesTheVisibleDesktop) {
  MakeBar();
  ce::SIPINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(ce::SHSipInfo(ce::SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_EQ(info.fdwFlags & ce::SIPF_ON, 0u);
  EXPECT_EQ(info.rcVisibleDesktop.top, 26);
  EXPECT_EQ(info.rcVisibleDesktop.bottom, 320);  // the panel is down: the work area

  EXPECT_TRUE(ce::SHSipPreference(parent_, ce::SIP_UP));
  Run(10);
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "setting 224"), gLog.end());
  ASSERT_TRUE(ce::SHSipInfo(ce::SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_NE(info.fdwFlags & ce::SIPF_ON, 0u);
  // With the panel up, the visible desktop ends where the panel begins, and the panel itself
  // stands on the menu bar, at 294.
  EXPECT_EQ(info.rcVisibleDesktop.bottom, info.rcSipRect.top);
  EXPECT_EQ(info.rcSipRect.bottom, 320 - 26);

  // The panel's button on the bar lowers it again.
  gLog.clear();
  Tap(230, 310);
  Run(100);
  EXPECT_FALSE(ce::testing::Shell().inputPanelUp);
  EXPECT_NE(std::find(gLog.begin(), gLog.end(), "setting 224"), gLog.end());
  // A structure size that does not match is refused, as it is for the menu bar.
  info.cbSize = 8;
  EXPECT_FALSE(ce::SHSipInfo(ce::SPI_GETSIPINFO, 0, &info, 0));
}

}  // namespace
