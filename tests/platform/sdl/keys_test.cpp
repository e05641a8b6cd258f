// The device's buttons as the window sees them: each host key of the window
// host, and each key name of a headless script, sends exactly the device's
// key messages, in the device's order.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ce/testing.h"
#include "ce/user.h"
#include "sdl/input.h"

namespace {

using Seen = std::vector<std::pair<ce::UINT, ce::WPARAM>>;
// Presses the same buttons by two routes, as SDL key events and as lines of a script, and compares
// the key messages that reach a window. The fixture opens that window, and its procedure adds the
// key messages to this list. Run empties the list, moves the clock and pumps the queue, so each
// comparison covers one button. The list is global because a window procedure has no argument of
// its own to carry it.
Seen gSeen;

ce::LRESULT KeyRecorder(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) {
  if (m == ce::WM_KEYDOWN || m == ce::WM_KEYUP || m == ce::WM_CHAR) gSeen.push_back({m, wp});
  return ce::DefWindowProc(w, m, wp, lp);
}

constexpr ce::UINT kDown = ce::WM_KEYDOWN, kUp = ce::WM_KEYUP, kChar = ce::WM_CHAR;

struct Button {
  SDL_Keycode host;
  const char* scriptName;
  Seen messages;
};

// The first row wraps key 13 in key 134: 134 goes down first and comes up last. In the F1 and F2
// rows the character has the same number as the key, 112 being 'p' and 113 'q'. ESCAPE must send
// no character.
const Button kButtons[] = {
    {SDLK_RETURN, "ACTION", {{kDown, 134}, {kDown, 13}, {kChar, 13}, {kUp, 13}, {kUp, 134}}},
    {SDLK_KP_ENTER, "ENTER", {{kDown, 13}, {kChar, 13}, {kUp, 13}}},
    {SDLK_F1, "SOFT1", {{kDown, 112}, {kChar, 'p'}, {kUp, 112}}},
    {SDLK_F2, "SOFT2", {{kDown, 113}, {kChar, 'q'}, {kUp, 113}}},
    {SDLK_ESCAPE, "ESCAPE", {{kDown, 27}, {kUp, 27}}},
};

class DeviceKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice();
    ce::WNDCLASS wc{};
    wc.lpfnWndProc = KeyRecorder;
    wc.lpszClassName = u"KeyRecorder";
    ASSERT_NE(ce::RegisterClass(&wc), 0);
    ASSERT_NE(ce::CreateWindow(u"KeyRecorder", u"Keys", ce::WS_VISIBLE, ce::CW_USEDEFAULT, ce::CW_USEDEFAULT,
                               ce::CW_USEDEFAULT, ce::CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr),
              nullptr);
  }

  // The messages the window gets once everything up to `until` is dispatched.
  static Seen Run(std::uint64_t until) {
    gSeen.clear();
    // AdvanceClock takes a distance, so the target time is turned into one. A target before the
    // present would wrap to a huge step.
    ce::testing::AdvanceClock(static_cast<std::uint32_t>(until - ce::testing::Elapsed()));
    ce::MSG msg;
    while (ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE)) {
      // Posts the WM_CHAR that belongs to a key press, which a later pass of the loop then picks
      // up.
      ce::TranslateMessage(&msg);
      ce::DispatchMessage(&msg);
    }
    return gSeen;
  }
};

TEST_F(DeviceKeys, EachHostKeySendsTheDeviceSequence) {
  for (const Button& b : kButtons) {
    SCOPED_TRACE(b.scriptName);
    std::uint64_t at = ce::testing::Elapsed() + 10;
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event event{};
      event.type = type;
      event.key.type = type;
      event.key.keysym.sym = b.host;
      // One SDL event may become several device events, as RETURN does. They share one time, so
      // their order in the queue is what the comparison checks.
      for (const ce::host::Event& e : ce::host::TranslateSdlEvent(event, 1))
        ce::testing::QueueKey(e.kind == ce::host::Event::Kind::KeyDown, e.key, e.character, at);
    }
    EXPECT_EQ(Run(at), b.messages);
  }
}

TEST_F(DeviceKeys, EachScriptNameSendsTheDeviceSequence) {
  for (const Button& b : kButtons) {
    SCOPED_TRACE(b.scriptName);
    std::uint64_t at = ce::testing::Elapsed() + 10;
    ASSERT_TRUE(ce::testing::QueueScript(std::to_string(at) + " key " + b.scriptName + "\n"));
    // Runs 50 ms past the start of the line, so a release that follows the press later is counted
    // as well.
    EXPECT_EQ(Run(at + 50), b.messages);
  }
  // Raw messages, for sequences no button sends: the menu key has none.
  std::uint64_t at = ce::testing::Elapsed() + 10;
  // 0x86 is 134. The second number of a rawdown is its character: 13 13 gives a WM_CHAR, the line
  // without one does not. No rawup is sent for 13, so none is expected.
  ASSERT_TRUE(ce::testing::QueueScript(std::to_string(at) + " rawdown 0x86\n" + std::to_string(at) +
                                       " rawdown 13 13\n" + std::to_string(at + 5) + " rawup 134\n"));
  EXPECT_EQ(Run(at + 5), (Seen{{kDown, 134}, {kDown, 13}, {kChar, 13}, {kUp, 134}}));
  std::string error;
  // 261 would become 5 if cut to a byte; it has to be refused instead.
  EXPECT_FALSE(ce::testing::QueueScript("10 rawdown 261\n", &error));
  EXPECT_NE(error.find("0..255"), std::string::npos) << error;
}

}  // namespace
