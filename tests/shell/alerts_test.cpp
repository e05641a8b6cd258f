// Alerts, dialogs and message boxes of the engine.
#include <cstring>

#include "engine_fixture.h"

namespace {

using Alerts = EngineTest;

// Runs the engine's alerts, dialogs and message boxes against a simulated device and checks what
// was shown and what was answered. These calls wait for an answer, so a test queues the key press
// first and makes the call second. The answers are button positions, 0 for the first and 1 for the
// second, with 0xFFFF when no button was chosen. The later tests start the device with other
// options or run the whole program, to check its exit code.
TEST_F(Alerts, EveryKindAndButtonWord) {
  const struct {
    std::uint16_t id;
    int key;
    ce::UINT icon, buttons;
    std::uint16_t answer;
  } cases[] = {
      {1001, ce::VK_ESCAPE, ce::MB_ICONQUESTION, ce::MB_YESNO, 1},      // YesNo answered No
      {1001, ce::VK_RETURN, ce::MB_ICONQUESTION, ce::MB_YESNO, 0},
      {1002, ce::VK_ESCAPE, ce::MB_ICONEXCLAMATION, ce::MB_OKCANCEL, 1},
      {1002, ce::VK_RETURN, ce::MB_ICONEXCLAMATION, ce::MB_OKCANCEL, 0},
      {1003, ce::VK_RETURN, ce::MB_ICONSTOP, ce::MB_OK, 0},             // "Exit": OK alone
      {1004, ce::VK_ESCAPE, ce::MB_ICONINFORMATION, ce::MB_OK, 0},
      {1005, ce::VK_ESCAPE, ce::MB_ICONINFORMATION, ce::MB_OKCANCEL, 1},  // words in any case
      {1006, ce::VK_RETURN, 0, ce::MB_YESNO, 0},                        // an unknown kind: no icon
  };
  ASSERT_EQ(StartEngine(), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "alert " << c.id << " key " << c.key);
    // The list of boxes grows from case to case, so only the difference is checked.
    std::size_t before = ce::testing::MessageBoxes().size();
    Key(c.key, c.key == ce::VK_RETURN ? u'\r' : u'\x1b', 50);
    EXPECT_EQ(ZQAlertBox(c.id), c.answer);
    std::vector<ce::testing::MessageBoxView> shown = ce::testing::MessageBoxes();
    ASSERT_EQ(shown.size(), before + 1);
    const ce::testing::MessageBoxView& box = shown.back();
    EXPECT_EQ(box.owner, Main());
    EXPECT_EQ(box.type & ce::MB_ICONMASK, c.icon);
    EXPECT_EQ(box.type & ce::MB_TYPEMASK, c.buttons);
    EXPECT_TRUE(box.type & ce::MB_SETFOREGROUND);
  }
  // The first box belongs to alert 1001, whose caption and text are checked once here.
  EXPECT_EQ(ce::testing::MessageBoxes()[0].caption, u"Quit?");
  EXPECT_EQ(ce::testing::MessageBoxes()[0].text, u"Really quit the game?");
}

TEST_F(Alerts, MalformedOrMissingAlertsShowNothing) {
  for (std::uint16_t id : {1101, 1102, 1999, 7420}) {  // three fields, an empty title, none, no separators
    SCOPED_TRACE(id);
    // 0xFFFF cannot be mistaken for a button, since the answers are 0 and 1.
    EXPECT_EQ(ZQAlertBox(id), 0xFFFF);
  }
  EXPECT_TRUE(ce::testing::MessageBoxes().empty());
}

TEST_F(Alerts, ADialogAlertAnswersLikeAStringAlert) {
  ASSERT_EQ(StartEngine(), 0);
  ce::HWND mainBar = ZQGetCurrentMenuBar();
  const struct {
    int key;
    std::uint16_t answer;
  } cases[] = {{ce::VK_RETURN, 0}, {ce::VK_ESCAPE, 1}, {ce::VK_TSOFT1, 0}};  // the soft key is "Done"
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    bool centred = false;
    testgame::Game& g = testgame::TheGame();
    // Frames go on while the dialog waits for its key, which gives this hook the chance to measure
    // it. The test on the active window skips frames in which the main window is in front.
    g.onFrame = [&] {
      ce::HWND dialog = ce::GetActiveWindow();
      ce::RECT r{};
      if (dialog != Main() && ce::GetWindowRect(dialog, &r)) {
        // Centred in the main window's client size (240 x 268), position counted from the screen.
        centred = r.left == 30 && r.top == 84 && r.right - r.left == 180;
      }
      return ZQStatus{0};
    };
    Key(c.key, c.key == ce::VK_RETURN ? u'\r' : 0, 100);
    EXPECT_EQ(ZQAlertBox(2000), c.answer);
    EXPECT_TRUE(centred);
    EXPECT_EQ(ZQGetCurrentMenuBar(), mainBar);  // the dialog's own bar went with it
    // The hook refers to a variable of this loop pass, so it must be gone before the pass ends.
    g.onFrame = nullptr;
  }
  // The dialog alerts are windows of their own and must not be counted as message boxes.
  EXPECT_TRUE(ce::testing::MessageBoxes().empty());
}

TEST_F(Alerts, MessageBoxesOfTheEngine) {
  Key(ce::VK_RETURN, u'\r', 50);
  ZQMessageBox(u"Plain");
  Key(ce::VK_RETURN, u'\r', 50);
  // Formatted into 200 characters: what does not fit is cut.
  ZQMessageBoxFormat(u"%d of %s, %05d|%-3c|%x", 7, u"ten", 42, u'Z', 0xBEEFu);
  // 300 characters and the "!" do not fit: 199 remain, and the terminator takes the last of the
  // 200 places.
  std::u16string longer(300, u'a');
  Key(ce::VK_RETURN, u'\r', 50);
  ZQMessageBoxFormat(u"%s!", longer.c_str());
  Key(ce::VK_RETURN, u'\r', 50);
  ZQShowBuildDetails("Jan  2 2024", "10:11:12");
  std::vector<ce::testing::MessageBoxView> shown = ce::testing::MessageBoxes();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].caption, u"Application Message");
  EXPECT_EQ(shown[0].owner, nullptr);
  EXPECT_EQ(shown[0].type, ce::MB_SETFOREGROUND | ce::MB_TOPMOST | ce::MB_OK);
  EXPECT_EQ(shown[1].text, u"7 of ten, 00042|Z  |beef");
  EXPECT_EQ(shown[2].text, std::u16string(199, u'a'));
  EXPECT_EQ(shown[3].caption, u"Build Details");
  EXPECT_NE(shown[3].text.find(u"\n\nApplication Build:\n10:11:12\nJan  2 2024"), std::u16string::npos);
  // rfind from position 0 can match only at the start, so this checks how the text begins.
  EXPECT_EQ(shown[3].text.rfind(u"VUV Build:\n", 0), 0u);
}

TEST_F(Alerts, PlatformCheckAndTheDevicesOEM) {
  Start({"--platform", "palmpc2", "--oem", "ORVO K740"});
  Key(ce::VK_RETURN, u'\r', 50);
  EXPECT_EQ(ZQCheckPlatform(), -1);
  ASSERT_EQ(ce::testing::MessageBoxes().size(), 1u);
  EXPECT_EQ(ce::testing::MessageBoxes()[0].caption, u"Pocket PC Version");
  EXPECT_EQ(ZQIsOrvoK740(), 1);
  // The first part of the name is not enough; the whole name has to match. With 0 as the second
  // argument no box is shown, so no key is queued.
  EXPECT_EQ(ZQIsDeviceOEM(u"ORVO", 0), 0);
  // Starting again gives a new device with an empty list of boxes, so the count of 1 further down
  // covers only what follows.
  Start();
  EXPECT_EQ(ZQCheckPlatform(), 0);
  EXPECT_EQ(ZQIsOrvoK740(), 0);
  Key(ce::VK_RETURN, u'\r', 50);
  EXPECT_EQ(ZQIsDeviceOEM(u"VUV Handheld", 1), 1);
  ASSERT_EQ(ce::testing::MessageBoxes().size(), 1u);
  EXPECT_EQ(ce::testing::MessageBoxes()[0].text, u"VUV Handheld");
}

TEST_F(Alerts, AnAlertLeftUnansweredFailsTheRun) {
  // The time limit is what ends this run, since no key is queued to answer the alert.
  Start({"--run-ms", "2000"});
  testgame::Game& g = testgame::TheGame();
  std::uint16_t answer = 0;
  g.onFrame = [&] {
    if (g.frames == 5) answer = ZQAlertBox(1004);
    return ZQStatus{0};
  };
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(""), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("message box \"Note\" was left unanswered"),
            std::string::npos);
  // The alert call does return when the run ends, with the value that stands for no answer.
  EXPECT_EQ(answer, 0xFFFF);
}

TEST_F(Alerts, RequestCloseEndsTheProgram) {
  testgame::Game& g = testgame::TheGame();
  g.onFrame = [&] {
    if (g.frames == 3) ZQRequestClose();
    return ZQStatus{0};
  };
  EXPECT_EQ(RunProgram(""), 0);
  // The close is requested in frame 3, and no further frame may run after it.
  EXPECT_EQ(g.frames, 3);
  EXPECT_EQ(Count("AppStopApplication"), 1);
}

}  // namespace
