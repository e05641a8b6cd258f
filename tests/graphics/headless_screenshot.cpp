/*
 * Scripts a screenshot and a close, runs the program on that script as a child process, and reads
 * the PNG back before deleting the scratch folder.
 */
#include "headless_screenshot.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

extern char** environ;

namespace {

// Gives the exit code, or -1 when the start fails or a signal ends the child. args[0] must be a
// path: posix_spawn does not search PATH.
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

}  // namespace

std::optional<netpbm::Image> HeadlessScreenshot(const std::string& program, const std::string& name) {
  std::string dir = "/tmp/vuv-" + name + "-" + std::to_string(getpid());
  std::string png = dir + "/screen.png", script = dir + "/run.script";
  if (std::system(("mkdir -p '" + dir + "'").c_str()) != 0) return std::nullopt;
  // The temporary stream closes at the end of this statement, so the script is written out before
  // the child starts.
  std::ofstream(script) << "500 screenshot " << png << "\n600 close\n";
  std::optional<netpbm::Image> image;
  if (RunProgram({program, "--headless", "--script", script, "--storage", dir + "/device"}) == 0) {
    image = netpbm::ReadPpm("pngtopnm '" + png + "' 2>/dev/null");
  }
  (void)std::system(("rm -rf '" + dir + "'").c_str());
  return image;
}
