// A scripted headless run of the controls demo: a name typed on the key grid
// appears in the edit, the slider moves, the radio group switches, the list
// box scrolls and chooses, the timer's event arrives and the web link's
// browser start is recorded; in the screenshot every control shows ink.
#include "controls_demo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "netpbm.h"

using namespace controlsdemo;

extern char** environ;

namespace {

// The screen point of a content-relative one.
Point OnScreen(Point at, int dx = 0, int dy = 0) { return {kOrigin.x + at.x + dx, kOrigin.y + at.y + dy}; }
Point KeyCell(Point key) { return OnScreen(kGridAt, key.x * kCell + kCell / 2, key.y * kCell + kCell / 2); }

std::string Script(const std::string& png) {
  const Point downArrow = OnScreen(kListAt, kListWidth - kArrow / 2, kListHeight - kArrow / 2);
  const std::vector<Point> taps = {
      KeyCell(kKeyShift),
      KeyCell(kKeyB),
      KeyCell(kKeyO),
      KeyCell(kKeyB),
      KeyCell(kKeyEnter),
      OnScreen(kSliderAt, kTrackLeft + kTrackWidth * 3 / 4, 8),  // three quarters along the track
      OnScreen(kHardAt, 6, 6),
      downArrow,
      downArrow,
      OnScreen(kListAt, 30, 1 + kRowHeight + kRowHeight / 2),  // the second row shown
      OnScreen(kLinkAt, 6, 6),
  };
  std::ostringstream script;
  int at = 300;
  for (const Point& p : taps) script << (at += 200) << " tap " << p.x << " " << p.y << "\n";
  // The timer's three seconds are over by then.
  script << 4000 << " screenshot " << png << "\n" << 4100 << " close\n";
  return script.str();
}

// Runs the program with its output and errors in `log`; its exit status.
int RunProgram(const std::vector<std::string>& args, const std::string& log) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ControlsDemo, AScriptDrivesEveryControlType) {
  ASSERT_TRUE(netpbm::Installed("pngtopnm")) << "netpbm is part of the test set-up";
  const std::string dir = "/tmp/vuv-controls-" + std::to_string(getpid());
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  const std::string png = dir + "/screen.png", log = dir + "/run.log";
  std::ofstream(dir + "/run.script") << Script(png);
  ASSERT_EQ(
      RunProgram({CONTROLS_DEMO_PROGRAM, "--headless", "--script", dir + "/run.script", "--storage", dir + "/device"},
                 log),
      0);
  const std::vector<std::string> lines = Lines(log);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  for (const std::string& expected : std::vector<std::string>{
           "edit B", "edit Bo", "edit Bob", "enter", "slider 75", "radio 8", "check 8 1", "list shows 2",
           "list chose 3 Row 4", "timer 3", "vuv: opened http://" + std::string(kAddress)}) {
    EXPECT_TRUE(has(expected)) << expected;
  }

  auto image = netpbm::ReadPpm("pngtopnm '" + png + "' 2>/dev/null");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 240);
  ASSERT_EQ(image->height, 320);
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &image->rgb[(static_cast<std::size_t>(y) * 240 + x) * 3];
    return p[0] << 16 | p[1] << 8 | p[2];
  };
  // The body's colour, below the list box; every control's rectangle holds
  // ink of other colours.
  const int body = pixel(kOrigin.x + 2, kOrigin.y + kContentHeight - 2);
  int controls = 0;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string word;
    int id = 0, x = 0, y = 0, w = 0, h = 0;
    if (!(in >> word >> id >> x >> y >> w >> h) || word != "rect") continue;
    ++controls;
    int ink = 0;
    for (int py = std::max(y, 0); py < std::min(y + h, 320); ++py) {
      for (int px = std::max(x, 0); px < std::min(x + w, 240); ++px) ink += pixel(px, py) != body;
    }
    EXPECT_GT(ink, 10) << "control " << id;
  }
  EXPECT_EQ(controls, 12);
  (void)std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
