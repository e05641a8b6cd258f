// The window manager and message queue under the virtual clock.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "accelerators.h"
#include "ce/kernel.h"
#include "ce/testing.h"
#include "ce/user.h"

extern char** environ;

namespace {

// One call of the window procedure with its four arguments as passed. lParam stays a plain number,
// so a test compares it or unpacks it but never follows it as a pointer.
struct Seen {
  ce::HWND window;
  ce::UINT message;
  ce::WPARAM wParam;
  ce::LPARAM lParam;
};
// Shared by the windows of class Recorder, in the order the procedure was called. Tests clear it
// after their preparations, so that indexes and counts cover only the messages that follow.
std::vector<Seen> gSeen;

// Records first and handles afterwards, so a message sent from inside DefWindowProc lands behind
// the one that caused it. Destroying a window of this class also posts a quit message with code 7,
// the value Loop returns.
ce::LRESULT RecordingProc(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) {
  gSeen.push_back({w, m, wp, lp});
  if (m == ce::WM_DESTROY) ce::PostQuitMessage(7);
  return ce::DefWindowProc(w, m, wp, lp);
}

// Picks one window's messages out of the shared record, keeping their order. It compares handle
// values only, so it still works for a window that has been destroyed.
std::vector<ce::UINT> Messages(ce::HWND window) {
  std::vector<ce::UINT> out;
  for (const Seen& s : gSeen) {
    if (s.window == window) out.push_back(s.message);
  }
  return out;
}

// Gives each test a fresh device and the class Recorder, whose procedure fills gSeen. Time is
// virtual: it moves when a test calls AdvanceClock or Sleep, or when GetMessage has to wait for
// something due later. Pump therefore handles only the present moment, while Loop can run through
// any span at once.
class Device : public ::testing::Test {
 protected:
  // SetUp calls this without options, and a test that needs others calls it again. The second call
  // registers the same class name anew and expects success, so the new device must start without
  // the old one's classes.
  void Start(const std::vector<std::string>& options = {}) {
    ce::testing::StartDevice(options);
    gSeen.clear();
    ce::WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = u"Recorder";
    ASSERT_NE(ce::RegisterClass(&wc), 0);
  }
  void SetUp() override { Start(); }

  // The defaults make a visible top-level window of default size, which the tests take to begin at
  // 0, 26 on the screen. That offset of 26 returns wherever screen and client coordinates are
  // compared.
  ce::HWND Create(ce::DWORD style = ce::WS_VISIBLE, ce::HWND parent = nullptr) {
    return ce::CreateWindow(u"Recorder", u"Main", style, ce::CW_USEDEFAULT, ce::CW_USEDEFAULT, ce::CW_USEDEFAULT,
                            ce::CW_USEDEFAULT, parent, nullptr, nullptr, nullptr);
  }

  // Dispatches everything that is due now, without moving the clock.
  void Pump() {
    ce::MSG msg;
    // This ends only when nothing is due. A paint request goes away because RecordingProc hands
    // WM_PAINT to DefWindowProc; a procedure that left the area invalid would keep the loop
    // turning.
    while (ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE)) {
      ce::TranslateMessage(&msg);
      ce::DispatchMessage(&msg);
    }
  }

  // Runs the message loop until the quit message; returns its code.
  int Loop() {
    ce::MSG msg;
    // GetMessage returns zero for the quit message but still fills in msg, which is why wParam can
    // be read after the loop.
    while (ce::GetMessage(&msg, nullptr, 0, 0)) {
      ce::TranslateMessage(&msg);
      ce::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
  }
};

TEST_F(Device, CreateAndDestroyAreSynchronous) {
  ce::HWND w = Create();
  ASSERT_NE(w, nullptr);
  // There is no Pump before this, so whatever is recorded was sent during CreateWindow itself, not
  // queued.
  std::vector<ce::UINT> created = Messages(w);
  ASSERT_FALSE(created.empty());
  EXPECT_EQ(created.front(), ce::WM_CREATE);
  EXPECT_EQ(ce::GetActiveWindow(), w);
  EXPECT_EQ(ce::GetFocus(), w);
  ce::RECT r;
  ce::GetWindowRect(w, &r);
  EXPECT_EQ(r.top, 26);  // below the task bar
  EXPECT_EQ(r.bottom, 320);
  ASSERT_TRUE(ce::DestroyWindow(w));
  EXPECT_EQ(Messages(w).back(), ce::WM_DESTROY);
  EXPECT_FALSE(ce::IsWindow(w));
}

TEST_F(Device, CreateRefusedByItsProcedure) {
  ce::WNDCLASS wc{};
  // A lambda without captures converts to the plain function pointer the class needs. Answering
  // WM_CREATE with -1 makes CreateWindow give up and return null.
  wc.lpfnWndProc = [](ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) -> ce::LRESULT {
    return m == ce::WM_CREATE ? -1 : ce::DefWindowProc(w, m, wp, lp);
  };
  wc.lpszClassName = u"Refuser";
  ce::RegisterClass(&wc);
  EXPECT_EQ(ce::CreateWindow(u"refuser", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(ce::CreateWindow(u"NoSuchClass", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(ce::GetLastError(), ce::ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(Device, PostedAndInputComeBeforePaintBeforeTimers) {
  ce::HWND w = Create();
  // Uses up what creation left behind, so that the only paint seen later is the one requested
  // below.
  Pump();
  // The four sources are set up in roughly the reverse of the expected order, the timer first. A
  // queue that simply served the oldest entry would fail here.
  ce::SetTimer(w, 5, 10, nullptr);
  ce::testing::AdvanceClock(10);
  ce::InvalidateRect(w, nullptr, 0);
  ce::PostMessage(w, ce::WM_USER + 1, 0, 0);
  // Stamped with the present time, the key is due at once. WM_CHAR is not queued here:
  // TranslateMessage adds it when Pump takes the key-down, and it still comes ahead of the waiting
  // paint.
  ce::testing::QueueKey(true, 'A', u'a', ce::testing::Elapsed());
  gSeen.clear();
  Pump();
  std::vector<ce::UINT> expected = {ce::WM_USER + 1, ce::WM_KEYDOWN, ce::WM_CHAR, ce::WM_PAINT, ce::WM_TIMER};
  EXPECT_EQ(Messages(w), expected);
}

TEST_F(Device, CharactersComeOnlyFromTranslateMessage) {
  ce::HWND w = Create();
  Pump();
  ce::testing::QueueKey(true, 'Q', u'q', 0);
  // The release is stamped 5 ms, so it stays out of reach until the clock is advanced below.
  ce::testing::QueueKey(false, 'Q', 0, 5);
  gSeen.clear();
  ce::MSG msg;
  ASSERT_TRUE(ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE));
  EXPECT_EQ(msg.message, ce::WM_KEYDOWN);
  EXPECT_EQ(msg.wParam, static_cast<ce::WPARAM>('Q'));
  // Bit 0x8000 tells that the key is down now. It is set once the key-down has been taken and
  // clear after the key-up, so the state follows the input already delivered.
  EXPECT_TRUE(ce::GetAsyncKeyState('Q') & 0x8000);
  ce::DispatchMessage(&msg);  // not translated: no character
  ce::testing::AdvanceClock(5);
  Pump();
  EXPECT_EQ(Messages(w), (std::vector<ce::UINT>{ce::WM_KEYDOWN, ce::WM_KEYUP}));
  EXPECT_FALSE(ce::GetAsyncKeyState('Q') & 0x8000);
}

TEST_F(Device, LateTimerIsDeliveredOnce) {
  ce::HWND w = Create();
  ce::SetTimer(w, 1, 10, nullptr);
  Pump();
  gSeen.clear();
  // Sleep moves the virtual clock without handling messages. The due times 10, 20 and so on to 90
  // pass, yet they merge into a single WM_TIMER.
  ce::Sleep(95);  // the window's thread stalls for nine periods
  Pump();
  EXPECT_EQ(Messages(w), std::vector<ce::UINT>{ce::WM_TIMER});
  // The next one is a whole period after the late delivery.
  ce::testing::AdvanceClock(9);
  // Delivered at 95, the timer is next due at 105, so nothing may come at 104. A timer that kept
  // to its first grid would be due at 100 and would show up here.
  Pump();
  EXPECT_EQ(Messages(w).size(), 1u);
  ce::testing::AdvanceClock(1);
  Pump();
  EXPECT_EQ(Messages(w).size(), 2u);
}

TEST_F(Device, IdleLoopJumpsTheClockToTheNextTimer) {
  ce::HWND w = Create();
  ce::SetTimer(w, 1, 250, nullptr);
  ce::DWORD start = ce::GetTickCount();
  ce::MSG msg;
  int timers = 0;
  // The count is tested first, so GetMessage is not called again after the fourth timer and cannot
  // move the clock past it. Nothing else advances time here, hence exactly 4 * 250 = 1000 ms.
  while (timers < 4 && ce::GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == ce::WM_TIMER) ++timers;
    ce::DispatchMessage(&msg);
  }
  EXPECT_EQ(ce::GetTickCount() - start, 1000u);
}

TEST_F(Device, TimersKeepRunningAcrossTheTickWrap) {
  Start({"--clock-start", "4294967260"});  // 36 ms before the count wraps
  ce::HWND w = Create();
  ce::SetTimer(w, 1, 10, nullptr);
  std::vector<ce::DWORD> times;
  ce::MSG msg;
  while (times.size() < 6 && ce::GetMessage(&msg, nullptr, 0, 0)) {
    if (msg.message == ce::WM_TIMER) times.push_back(ce::GetTickCount());
    ce::DispatchMessage(&msg);
  }
  // The count wraps at 4294967296. The fourth expiry is 40 ms after the start, 4 ms past the wrap,
  // and reads 4. Comparing due times as plain numbers would put it before the third.
  std::vector<ce::DWORD> expected = {4294967270u, 4294967280u, 4294967290u, 4u, 14u, 24u};
  EXPECT_EQ(times, expected);
}

TEST_F(Device, StylusInClientCoordinatesEvenOutside) {
  ce::HWND w = Create();
  Pump();
  gSeen.clear();
  // Positions are given in screen coordinates and the last argument is the time in milliseconds.
  // All three are due once the clock reaches 20.
  ce::testing::QueueStylus("down", 30, 40, 0);
  ce::testing::QueueStylus("move", -5, 10, 10);  // dragged off the window, above and left
  ce::testing::QueueStylus("up", -5, 10, 20);
  ce::testing::AdvanceClock(20);
  Pump();
  ASSERT_EQ(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[0].message, ce::WM_LBUTTONDOWN);
  EXPECT_EQ(gSeen[0].lParam, ce::MAKELPARAM(30, 40 - 26));
  EXPECT_EQ(gSeen[1].message, ce::WM_MOUSEMOVE);
  EXPECT_EQ(gSeen[1].wParam, ce::MK_LBUTTON);
  // The low word holds -5 as 65531, so it must be read as a signed 16-bit number to get the sign
  // back. The same holds for y, which is 10 - 26 = -16.
  EXPECT_EQ(static_cast<short>(ce::LOWORD(gSeen[1].lParam)), -5);
  EXPECT_EQ(static_cast<short>(ce::HIWORD(gSeen[1].lParam)), 10 - 26);
  EXPECT_EQ(gSeen[2].message, ce::WM_LBUTTONUP);
  (void)w;
}

TEST_F(Device, DisablingAndActivationAreAnnounced) {
  ce::HWND main = Create();
  // Style 0 leaves this window hidden, so main stays active until ShowWindow below.
  ce::HWND other = ce::CreateWindow(u"Recorder", u"Other", 0, 0, 26, 100, 100, main, nullptr, nullptr, nullptr);
  gSeen.clear();
  ce::EnableWindow(main, 0);
  ce::ShowWindow(other, ce::SW_SHOW);
  ASSERT_GE(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[0].window, main);
  EXPECT_EQ(gSeen[0].message, ce::WM_ENABLE);
  EXPECT_EQ(gSeen[0].wParam, 0u);
  // Takes the first WM_ACTIVATE, which must go to the window losing activation and name the one
  // gaining it in lParam. It is searched for because other messages may come between it and
  // WM_ENABLE.
  auto it = std::find_if(gSeen.begin(), gSeen.end(), [&](const Seen& s) { return s.message == ce::WM_ACTIVATE; });
  ASSERT_NE(it, gSeen.end());
  EXPECT_EQ(it->window, main);
  EXPECT_EQ(ce::LOWORD(it->wParam), ce::WA_INACTIVE);
  EXPECT_EQ(it->lParam, reinterpret_cast<ce::LPARAM>(other));
  EXPECT_EQ(ce::GetParent(other), main);
  // A disabled window takes no stylus input.
  gSeen.clear();
  ce::DestroyWindow(other);
  ce::testing::QueueStylus("down", 200, 300, ce::testing::Elapsed());
  Pump();
  const std::vector<ce::UINT> seen = Messages(main);
  // Only stylus messages are ruled out, since destroying the other window may well bring main
  // messages of a different kind.
  for (ce::UINT stylus : {ce::WM_LBUTTONDOWN, ce::WM_MOUSEMOVE, ce::WM_LBUTTONUP}) {
    EXPECT_EQ(std::count(seen.begin(), seen.end(), stylus), 0) << stylus;
  }
  ce::EnableWindow(main, 1);
  EXPECT_EQ(gSeen.back().message, ce::WM_ENABLE);
  EXPECT_EQ(gSeen.back().wParam, 1u);
}

TEST_F(Device, DeviceCloseEndsTheLoop) {
  Create();
  ce::testing::QueueClose(500);
  // The close ends in WM_DESTROY, where RecordingProc posts code 7. GetMessage finds nothing due
  // earlier and moves the clock to 500 by itself.
  EXPECT_EQ(Loop(), 7);
  EXPECT_EQ(ce::testing::Elapsed(), 500u);
}

TEST_F(Device, AcceleratorsTurnKeysIntoCommands) {
  // Resource layout: {flags, key, command, 0}, the last entry flagged 0x80.
  const ce::BYTE table[] = {0x01, 0, 0x1B, 0, 1, 0, 0, 0,  // VIRTKEY Escape -> 1
                            0x80, 0, 'x',  0, 2, 0, 0, 0,  // character 'x' -> 2
                            0x01, 0, 0x70, 0, 3, 0, 0, 0};  // past the end: ignored
  // Entries are eight bytes long. Parsing stops after the second, which carries the 0x80 flag,
  // although the size given covers three.
  std::vector<ce::ACCEL> parsed = ce::detail::ParseAccelerators(table, sizeof(table));
  ASSERT_EQ(parsed.size(), 2u);
  ce::HACCEL accel = ce::CreateAcceleratorTable(parsed.data(), 2);
  ce::HWND w = Create();
  gSeen.clear();
  ce::MSG key{w, ce::WM_KEYDOWN, 0x1B, 1, 0, {}, 0};
  ce::MSG ch{w, ce::WM_CHAR, 'x', 1, 0, {}, 0};
  // The same value as ch, but as a key-down. The entry for 'x' is a character entry, so it matches
  // WM_CHAR only and this message is left untranslated.
  ce::MSG other{w, ce::WM_KEYDOWN, 'x', 1, 0, {}, 0};
  EXPECT_EQ(ce::TranslateAccelerator(w, accel, &key), 1);
  EXPECT_EQ(ce::TranslateAccelerator(w, accel, &ch), 1);
  EXPECT_EQ(ce::TranslateAccelerator(w, accel, &other), 0);
  ASSERT_EQ(gSeen.size(), 2u);
  // The low word is the command and the high word is 1, marking an accelerator as the source. Both
  // are recorded without a Pump, so they were sent directly.
  EXPECT_EQ(gSeen[0].wParam, ce::MAKEWPARAM(1, 1));
  EXPECT_EQ(gSeen[1].wParam, ce::MAKEWPARAM(2, 1));
}

TEST_F(Device, FindWindowAcrossPrograms) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The peer's standard output becomes the pipe, through which it reports its progress line by
  // line.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string root = ce::testing::StorageRoot();
  const char* argv[] = {WINDOW_PEER, root.c_str(), "PeerClass", "Peer Title", nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, WINDOW_PEER, &actions, nullptr, const_cast<char**>(argv), environ), 0);
  // The parent must give up its own writing end. Otherwise fgets would wait forever, not see the
  // end of the pipe, if the peer died early.
  close(out[1]);
  FILE* peer = fdopen(out[0], "r");
  char line[64] = {};
  // Blocks until the peer reports, so the searches below do not run before its window is up.
  ASSERT_NE(std::fgets(line, sizeof(line), peer), nullptr);
  EXPECT_STREQ(line, "ready\n");

  EXPECT_EQ(ce::FindWindow(u"PeerClass", u"Other Title"), nullptr);
  ce::HWND found = ce::FindWindow(u"peerclass", u"Peer Title");  // class without regard to case
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(ce::SetForegroundWindow(found));
  ASSERT_NE(std::fgets(line, sizeof(line), peer), nullptr);
  EXPECT_STREQ(line, "raised\n");
  int status = 0;
  // Waiting for the exit also orders the last check: by then the peer's process has certainly
  // ended.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::fclose(peer);
  posix_spawn_file_actions_destroy(&actions);
  // Once it has gone, it is not found.
  EXPECT_EQ(ce::FindWindow(u"PeerClass", u"Peer Title"), nullptr);
}

}  // namespace
