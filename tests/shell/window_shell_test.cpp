// The window shell: pen events, the message hook and the tail, activation,
// the pop-up menus' suspension of frames, full screen, menu bars and the
// input panel.
#include "ce/shell.h"
#include "ce/testing_audio.h"
#include "engine_fixture.h"
#include "graphics_state.h"

namespace {

using Shell = EngineTest;

ce::LPARAM Point(int x, int y) { return ce::MAKELPARAM(static_cast<unsigned>(x), static_cast<unsigned>(y)); }

// The sound device's first effect channel, marked as still starting: the
// tail of a handled message restarts it, clearing the mark.
std::uint8_t& PendingEffect() { return vuv::sound::Globals().output->channels[0].busy; }

TEST_F(Shell, PenEventsInLogicalCoordinates) {
  ASSERT_EQ(StartEngine(), 0);
  const struct {
    std::uint8_t scaling;
    std::uint32_t scale;
    std::int16_t originX, originY;
    int x, y;
    const char* expected;
  } cases[] = {
      {0, 2048, -8, 0, 10, 20, "AppOnPen(1,2,20)"},
      {0, 2048, 0, 0, -5, -7, "AppOnPen(1,-5,-7)"},      // dragged off the top left: negative, not wrapped
      {1, 4096, 0, 0, 100, 50, "AppOnPen(1,50,25)"},     // a double-size picture
      {1, 1365, 0, 0, 100, 100, "AppOnPen(1,150,150)"},  // two thirds
      {1, 4096, 8, 0, -13, -3, "AppOnPen(1,-2,-1)"},     // truncated toward zero
      {1, 3072, -20, 10, 2, 2, "AppOnPen(1,-12,8)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    vuv::graphics::ScreenLayout& g = vuv::graphics::State().layout;
    g.scaling = c.scaling;
    g.scale = c.scale;
    g.originX = c.originX;
    g.originY = c.originY;
    ClearCalls();
    ce::SendMessage(Main(), ce::WM_LBUTTONDOWN, ce::MK_LBUTTON, Point(c.x, c.y));
    EXPECT_EQ(Count(c.expected), 1);
  }
}

TEST_F(Shell, PenKindsAndTheTail) {
  ASSERT_EQ(StartEngine(), 0);
  testgame::TheGame().logMessages = true;
  const struct {
    ce::UINT message;
    ce::WPARAM buttons;
    const char* expected;  // null: no pen event
  } cases[] = {
      {ce::WM_LBUTTONDOWN, ce::MK_LBUTTON, "AppOnPen(1,3,4)"},
      {ce::WM_LBUTTONUP, 0, "AppOnPen(0,3,4)"},
      {ce::WM_MOUSEMOVE, ce::MK_LBUTTON, "AppOnPen(2,3,4)"},
      {ce::WM_MOUSEMOVE, ce::MK_LBUTTON | ce::MK_RBUTTON, "AppOnPen(2,3,4)"},
      {ce::WM_MOUSEMOVE, ce::MK_RBUTTON, "AppOnPen(16,3,4)"},
      {ce::WM_MOUSEMOVE, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.buttons);
    ClearCalls();
    PendingEffect() = 1;
    ce::SendMessage(Main(), c.message, c.buttons, Point(3, 4));
    std::string m = std::to_string(c.message);
    std::vector<std::string> expected = {"AppOnWindowMessage(" + m + ")"};
    if (c.expected) expected.push_back(c.expected);
    expected.push_back("AppAfterWindowMessage(" + m + ")");
    EXPECT_EQ(testgame::Calls(), expected);
    EXPECT_EQ(PendingEffect(), 0);  // the tail runs even without a pen event
  }
  // A hook that takes the message leaves the engine and the tail out.
  testgame::TheGame().answers["AppOnWindowMessage(513)"] = 1;
  ClearCalls();
  PendingEffect() = 1;
  EXPECT_EQ(ce::SendMessage(Main(), ce::WM_LBUTTONDOWN, ce::MK_LBUTTON, Point(3, 4)), 0);
  EXPECT_EQ(testgame::Calls(), (std::vector<std::string>{"AppOnWindowMessage(513)"}));
  EXPECT_EQ(PendingEffect(), 1);
}

TEST_F(Shell, ATapReachesTheGame) {
  ASSERT_EQ(StartEngine(), 0);
  ce::RECT r{};
  ce::GetWindowRect(Main(), &r);
  EXPECT_EQ(r.top, 26);
  EXPECT_EQ(r.bottom, 320 - 26);  // ends above the menu bar
  Tap(30, 126, 10);
  Run(100);
  EXPECT_EQ(Count("AppOnPen(1,30,100)"), 1);
  EXPECT_EQ(Count("AppOnPen(0,30,100)"), 1);
}

TEST_F(Shell, LosingTheActivationToTheGamesDialogChangesNothing) {
  ASSERT_EQ(StartEngine(), 0);
  Run(100);
  testgame::Game& g = testgame::TheGame();
  int before = g.frames;
  ClearCalls();
  const int opens = ce::testing::GetAudioActivity().opens;
  std::uint16_t answer = 0xFFFE;
  // The dialog alert 2000 runs for half a second; the game's frames go on.
  Key(ce::VK_RETURN, u'\r', 500);
  answer = ZQAlertBox(2000);
  EXPECT_EQ(answer, 0);
  EXPECT_GE(g.frames - before, 40);
  EXPECT_EQ(Count("AppOnActivate(0)"), 0);
  ce::testing::AudioActivity audio = ce::testing::GetAudioActivity();
  EXPECT_EQ(audio.openNow, 1);  // the sound device played on
  EXPECT_EQ(audio.opens, opens);
}

TEST_F(Shell, LosingTheActivationToAnotherWindowStopsFrames) {
  ASSERT_EQ(StartEngine(), 0);
  Run(100);
  ce::WNDCLASS wc{};
  wc.lpfnWndProc = ce::DefWindowProc;
  wc.lpszClassName = u"Other";
  ce::RegisterClass(&wc);
  ClearCalls();
  ce::HWND other = ce::CreateWindow(u"Other", u"Other", ce::WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                                    nullptr);
  EXPECT_EQ(CallsAmong({"AppOnActivate(0)"}), (std::vector<std::string>{"AppOnActivate(0)"}));
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 0);  // the sound device closed
  testgame::Game& g = testgame::TheGame();
  int before = g.frames;
  Run(300);
  EXPECT_EQ(g.frames, before);
  ce::DestroyWindow(other);
  ce::SetActiveWindow(Main());
  EXPECT_EQ(Count("AppOnActivate(1)"), 1);
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 1);  // and opened again
  Run(300);
  EXPECT_GE(g.frames - before, 25);
}

TEST_F(Shell, WithoutAFramePeriodActivationStartsNoFrames) {
  testgame::TheGame().framePeriod = 0;
  ASSERT_EQ(StartEngine(), 0);
  Run(300);
  EXPECT_EQ(testgame::TheGame().frames, 0);
  EXPECT_EQ(Count("AppOnActivate(1)"), 0);
  EXPECT_EQ(ce::testing::GetAudioActivity().openNow, 1);  // the sound device runs
}

TEST_F(Shell, FramesResumeOnceAPopupMenuCloses) {
  ASSERT_EQ(StartEngine(), 0);
  Run(100);
  testgame::Game& g = testgame::TheGame();
  // "Menu" is the second item of bar 7800; "About" its last entry. The menu
  // runs its own loop, so both taps are queued before it opens.
  std::uint32_t opened = ce::GetTickCount() + 10, chosen = opened + 300;
  Tap(60, 310, 10);
  Tap(60, 286, 310);
  Run(600);
  EXPECT_EQ(Count("MenuEvent(40003)"), 1);
  EXPECT_FALSE(ZQIsScreenSuspended());
  int during = 0, after = 0;
  for (std::uint32_t t : g.frameTimes) {
    during += t > opened && t < chosen;
    after += t > chosen + 30;
  }
  EXPECT_EQ(during, 0);
  EXPECT_GE(after, 20);
}

TEST_F(Shell, FullScreenTakesTheWholeScreenAndGivesItBack) {
  ASSERT_EQ(StartEngine(), 0);
  EXPECT_EQ(ZQSetFullScreen(0), 0);  // before any request: nothing but the wanted mode
  EXPECT_TRUE(ce::testing::Shell().fullScreenRequests.empty());

  EXPECT_EQ(ZQSetFullScreen(1), 0);
  ce::RECT r{};
  ce::GetWindowRect(Main(), &r);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom, 320);
  EXPECT_TRUE(ZQIsFullScreenApplied());
  EXPECT_FALSE(ce::testing::Shell().taskBarShown);

  EXPECT_EQ(ZQSetFullScreen(0), 1);
  ce::GetWindowRect(Main(), &r);
  EXPECT_EQ(r.top, 26);
  EXPECT_FALSE(ZQIsFullScreenApplied());
  EXPECT_EQ(ce::testing::Shell().fullScreenRequests, (std::vector<unsigned>{2 | 8 | 32, 1 | 4 | 16}));
  // Not enabled any more: focus and activation leave the layout alone.
  ZQReapplyFullScreen();
  ce::SendMessage(Main(), ce::WM_SETFOCUS, 0, 0);
  EXPECT_EQ(ce::testing::Shell().fullScreenRequests.size(), 2u);

  // Leaving the program leaves full screen.
  ZQSetFullScreen(1);
  ce::DestroyWindow(Main());
  EXPECT_TRUE(ce::testing::Shell().taskBarShown);
}

TEST_F(Shell, MenuBarsByNumber) {
  testgame::TheGame().menuBarId = 0;
  ASSERT_EQ(StartEngine(), 0);
  ASSERT_EQ(ZQCreateMenuBars(2), 0);
  std::vector<ce::testing::MenuBarView> bars = ce::testing::MenuBars();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(ZQGetCurrentMenuBar(), bars[0].bar);
  ZQShowMenuBar(7801);
  bars = ce::testing::MenuBars();
  EXPECT_FALSE(bars[0].visible);
  EXPECT_TRUE(bars[1].visible);
  EXPECT_EQ(ZQGetCurrentMenuBar(), bars[1].bar);
  ZQShowMenuBar(7805);  // an empty slot
  ZQShowMenuBar(7799);
  EXPECT_EQ(ZQGetCurrentMenuBar(), bars[1].bar);

  // Button operations act on every bar of the set.
  ZQMenuBarInsertButton(9, 0, 40030);
  ZQMenuBarSetButtonState(40030, 1);
  for (const auto& bar : ce::testing::MenuBars()) {
    ASSERT_FALSE(bar.items.empty());
    EXPECT_EQ(bar.items.back().command, 40030);
    EXPECT_EQ(bar.items.back().state, ce::TBSTATE_ENABLED | ce::TBSTATE_CHECKED);
  }
  // There is no bar 7802: the first refusal ends the set there.
  EXPECT_EQ(ZQCreateMenuBars(3), -1);
  EXPECT_NE(vuv::shell::State().description.menuBars[1], nullptr);
  EXPECT_EQ(vuv::shell::State().description.menuBars[2], nullptr);
}

TEST_F(Shell, TheDescriptionsBarGetsItsButtonsFromTheCallback) {
  testgame::TheGame().setupMenuBar = true;
  ASSERT_EQ(StartEngine(), 0);
  EXPECT_EQ(Count("AppSetupMenuBar"), 1);
  std::vector<ce::testing::MenuBarView> bars = ce::testing::MenuBars();
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].images, 2);
  ASSERT_EQ(bars[0].items.size(), 5u);  // New, Menu, a separator and two image buttons
  EXPECT_EQ(bars[0].items[3].command, 40010);
  ZQMenuBarSetButtonImage(40011, 0);
  EXPECT_EQ(ce::testing::MenuBars()[0].items[4].image, 0);
  const char16_t* tips[] = {u"Play", u"Pause"};
  ZQMenuBarSendToAll(2, reinterpret_cast<ce::LPARAM>(tips));
  EXPECT_EQ(ce::testing::MenuBars()[0].tips, (std::vector<std::u16string>{u"Play", u"Pause"}));
}

TEST_F(Shell, InputPanelLaysTheScreenOutAgain) {
  ASSERT_EQ(StartEngine(), 0);
  Run(20);
  const vuv::graphics::ScreenLayout& layout = vuv::graphics::Layout();
  EXPECT_EQ(layout.visibleHeight, 268);
  // Up, the visible desktop ends at the panel's top; down, at the menu bar.
  ce::testing::SetInputPanel(true);
  Run(20);
  ce::SIPINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(ce::SHSipInfo(ce::SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_EQ(layout.visibleHeight, info.rcSipRect.top - 26);
  ce::testing::SetInputPanel(false);
  Run(20);
  EXPECT_EQ(layout.visibleHeight, 268);
}

TEST_F(Shell, ScreenSuspensionStopsFramesAndRepaintsUntilAPaint) {
  ASSERT_EQ(StartEngine(), 0);
  Run(50);
  testgame::Game& g = testgame::TheGame();
  ce::SendMessage(Main(), ce::WM_INITMENUPOPUP, 0, 0);
  int frames = g.frames;
  ClearCalls();
  Run(200);
  EXPECT_EQ(g.frames, frames);
  EXPECT_EQ(ZQRedraw(), 0);
  EXPECT_EQ(Count("AppOnPaint"), 0);
  ce::InvalidateRect(Main(), nullptr, 0);
  Run(100);
  EXPECT_EQ(Count("AppOnPaint"), 1);
  EXPECT_GT(g.frames, frames);
  // Once the stop has begun, timer messages do nothing.
  ZQStopApplication();
  frames = g.frames;
  Run(100);
  EXPECT_EQ(g.frames, frames);
}

TEST_F(Shell, ActivationAndEnablingAreWrittenToTheDebugOutput) {
  ASSERT_EQ(StartEngine(), 0);
  bool activate = false, enable = false;
  Key(ce::VK_RETURN, u'\r', 50);
  ZQAlertBox(1004);
  for (const std::string& line : ce::testing::DebugLines()) {
    activate |= line.rfind("WndProc: WM_ACTIVATE: active=", 0) == 0;
    enable |= line.rfind("WndProc: WM_ENABLE: enable=0", 0) == 0;
  }
  EXPECT_TRUE(activate);
  EXPECT_TRUE(enable);
}

}  // namespace
