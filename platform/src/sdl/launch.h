// Hands files and web addresses to the desktop's opener, without a shell.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

namespace ce::host {

class Launcher {
 public:
  // Starts `xdg-open target` and does not wait for it. Returns whether the
  // opener started.
  bool open(const std::string& target);
  // Collects openers that have finished, so they leave no zombies.
  void reap();

 private:
  std::mutex lock_;
  std::vector<pid_t> children_;
};

}  // namespace ce::host
