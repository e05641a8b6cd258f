// A headless run of the colour grid program: its screenshot shows each colour
// id's cell in the id's table entry packed to RGB565.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "netpbm.h"
#include "vuv/graphics/colour.h"

extern char** environ;

namespace {

int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ColourGrid, ScreenshotCellsAreTheTableEntriesInRGB565) {
  ASSERT_TRUE(netpbm::Installed("pngtopnm")) << "netpbm is part of the test set-up";
  std::string dir = ::testing::TempDir() + "colourgrid_" + std::to_string(getpid());
  std::string png = dir + "/grid.png", script = dir + "/run.script";
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  std::ofstream(script) << "500 screenshot " << png << "\n600 close\n";
  ASSERT_EQ(RunProgram({COLOURGRID_PROGRAM, "--headless", "--script", script, "--storage", dir + "/device"}), 0);
  auto image = netpbm::ReadPpm("pngtopnm '" + png + "' 2>/dev/null");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 240);
  ASSERT_EQ(image->height, 320);
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &image->rgb[(static_cast<std::size_t>(y) * 240 + x) * 3];
    return static_cast<std::uint16_t>(((p[0] & 0xF8) << 8) | ((p[1] & 0xFC) << 3) | (p[2] >> 3));
  };
  for (int id = 0; id < 256; ++id) {
    ce::COLORREF c = vuv::graphics::ColourTable()[static_cast<std::size_t>(id)];
    auto want = static_cast<std::uint16_t>(((ce::GetRValue(c) & 0xF8) << 8) | ((ce::GetGValue(c) & 0xFC) << 3) |
                                           (ce::GetBValue(c) >> 3));
    int left = id % 16 * 15, top = id / 16 * 20;
    for (int y = top; y < top + 20; ++y) {
      for (int x = left; x < left + 15; ++x) ASSERT_EQ(pixel(x, y), want) << "id " << id << " at " << x << "," << y;
    }
  }
  (void)std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
