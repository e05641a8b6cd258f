// The form demo program run headless: a framed form titled in a generated
// font opens, is dragged by the title with a scripted pen and closed by a
// tap on its body. Its event log, and the screen before and after closing.
#include "form_demo.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "netpbm.h"

extern char** environ;

namespace {

struct Rect {
  int x, y, w, h;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// A PNG pixel as RGB565 bits, however the host widened them.
std::uint32_t At(const netpbm::Image& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
  return static_cast<std::uint32_t>((p[0] & 0xF8) << 16 | (p[1] & 0xFC) << 8 | (p[2] & 0xF8));
}

class FormDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = "/tmp/vuv-formdemo-" + std::to_string(getpid());
    ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "'").c_str()), 0);
  }
  void TearDown() override { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }

  int Run(const std::string& script) {
    std::ofstream(dir_ + "/run.script") << script;
    setenv("VUV_FORM_LOG", (dir_ + "/events.log").c_str(), 1);
    std::vector<std::string> args = {UI_FORMDEMO_PROGRAM,  "--headless", "--script",
                                     dir_ + "/run.script", "--storage",  dir_ + "/device"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    unsetenv("VUV_FORM_LOG");
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string dir_;
};

TEST_F(FormDemo, DraggedByTheTitleAndClosedByATap) {
  ASSERT_EQ(Run("300 drag 120 116 90 156 200\n700 screenshot " + dir_ +
                "/dragged.png\n800 tap 90 220\n1000 screenshot " + dir_ + "/closed.png\n1100 close\n"),
            0);
  // The events, repeats of UPDATE folded: no pen event during the drag.
  std::ifstream log(dir_ + "/events.log");
  std::vector<std::string> events;
  std::string line, lastUpdate;
  while (std::getline(log, line)) {
    const std::string name = line.substr(0, line.find(' '));
    if (name == "update") lastUpdate = line;
    if (events.empty() || events.back() != name) events.push_back(name);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"init", "activate", "update", "pen", "deactivate", "destroy"}));

  // Where the form is after the drag, by the rules: content 116 x 76 in a
  // body rounded up to the 8-pixel edges (120 x 80), raised by the caps'
  // 8 pixels over the corners; centred, then moved by (-30, +40).
  Rect outer{0, 0, 8 + 120 + 8, 8 + 80 + 8 + 8};
  outer.x = (240 - outer.w) / 2 - 30;
  outer.y = (320 - outer.h) / 2 + 40;
  std::istringstream rects(lastUpdate);
  std::string word;
  Rect logged{}, title{};
  rects >> word >> word >> logged.x >> logged.y >> logged.w >> logged.h >> word >> title.x >> title.y >> title.w >>
      title.h;
  EXPECT_EQ(logged.x, outer.x);
  EXPECT_EQ(logged.y, outer.y);
  EXPECT_EQ(logged.w, outer.w);
  EXPECT_EQ(logged.h, outer.h);
  EXPECT_EQ(title.y, outer.y);
  EXPECT_EQ(title.h, 16);

  auto shot = netpbm::ReadPpm("pngtopnm '" + dir_ + "/dragged.png' 2>/dev/null");
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width, 240);
  ASSERT_EQ(shot->height, 320);
  // Every frame piece where the drawing rules put it, unless the title bar
  // lies over it.
  struct Placed {
    int piece;
    int x, y;
  };
  std::vector<Placed> placed = {{0, outer.x, outer.y},
                                {6, outer.x, outer.y + outer.h - 8},
                                {2, outer.x + outer.w - 8, outer.y},
                                {4, outer.x + outer.w - 8, outer.y + outer.h - 8}};
  for (int x = outer.x + 8; x < outer.x + outer.w - 8; x += 8) {
    placed.push_back({1, x, outer.y});
    placed.push_back({5, x, outer.y + outer.h - 8});
  }
  for (int y = outer.y + 8; y < outer.y + outer.h - 8; y += 8) {
    placed.push_back({7, outer.x, y});
    placed.push_back({3, outer.x + outer.w - 8, y});
  }
  int checked = 0;
  for (const Placed& p : placed) {
    const Rect r{p.x, p.y, 8, 8};
    if (r.overlaps(title)) continue;
    for (int y = r.y; y < r.y + 8; ++y) {
      for (int x = r.x; x < r.x + 8; ++x) ASSERT_EQ(At(*shot, x, y), formdemo::kPieces[p.piece].rgb) << x << "," << y;
    }
    ++checked;
  }
  EXPECT_GE(checked, 40);
  // The body inside the frame, and the title's ink only in the title.
  EXPECT_EQ(At(*shot, outer.x + 20, outer.y + outer.h - 20), formdemo::kBodyRgb);
  int ink = 0, stray = 0;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 240; ++x) {
      if (At(*shot, x, y) != formdemo::kInk) continue;
      ++ink;
      if (!title.contains(x, y)) ++stray;
    }
  }
  EXPECT_GT(ink, 30) << "the title is drawn";
  EXPECT_EQ(stray, 0);
  // Outside the form, only the background.
  EXPECT_EQ(At(*shot, 5, 5), At(*shot, 235, 315));
  EXPECT_EQ(At(*shot, outer.x - 1, outer.y), At(*shot, 5, 5));

  // Closed: the whole screen is background again.
  auto closed = netpbm::ReadPpm("pngtopnm '" + dir_ + "/closed.png' 2>/dev/null");
  ASSERT_TRUE(closed);
  int left = 0;
  for (int y = 0; y < 320; ++y) {
    for (int x = 0; x < 240; ++x) left += At(*closed, x, y) != At(*closed, 0, 0);
  }
  EXPECT_EQ(left, 0);
}

}  // namespace
