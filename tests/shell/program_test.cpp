// A second copy of the program, started while the first runs, raises the
// first and ends at once.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "engine_fixture.h"

extern char** environ;

namespace {

struct Child {
  int status = -1;
  std::string output;
};

Child RunSecondCopy(const std::string& storage) {
  int out[2];
  Child child;
  if (pipe(out) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const char* argv[] = {TESTGAME_PROGRAM, "--headless", "--run-ms", "5000", "--storage", storage.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, TESTGAME_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ) == 0) {
    close(out[1]);
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof(buffer))) > 0;) child.output.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  } else {
    close(out[1]);
  }
  close(out[0]);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

using Program = EngineTest;

TEST_F(Program, ASecondCopyRaisesTheFirstAndEnds) {
  // The first copy runs here; at its tenth frame the second starts on the same device.
  testgame::Game& g = testgame::TheGame();
  Child second;
  int raisedBefore = -1;
  g.onFrame = [&] {
    if (g.frames == 10) {
      raisedBefore = ce::testing::RaiseCount();
      second = RunSecondCopy(ce::testing::StorageRoot());
      // The request travels to this program's listener thread; give it a
      // moment of real time to arrive before the next frames.
      for (int i = 0; i < 300 && ce::testing::RaiseCount() == 0; ++i) {
        ce::MSG msg;
        ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_NOREMOVE);
        if (ce::testing::RaiseCount() == 0) usleep(10000);
      }
    }
    if (g.frames == 20) ZQRequestState(ZQAPPSTATE_QUIT);
    return ZQStatus{0};
  };
  EXPECT_EQ(RunProgram(""), 0);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.output, "");  // no start, no alert, no summary of a stop
  EXPECT_EQ(raisedBefore, 0);
  EXPECT_EQ(ce::testing::RaiseCount(), 1);
  EXPECT_EQ(g.frames, 20);
}

}  // namespace
