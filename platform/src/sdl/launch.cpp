#include "sdl/launch.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ce::host {

bool Launcher::open(const std::string& target) {
  reap();
  // The target goes in as one argument, so no character in it is ever
  // interpreted by a shell.
  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  std::lock_guard guard(lock_);
  children_.push_back(pid);
  return true;
}

void Launcher::reap() {
  std::lock_guard guard(lock_);
  std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace ce::host
