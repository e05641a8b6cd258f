/*
 * Starts the device in a fixed order: old state is cleared, profile and host are installed, then
 * the screen, owner's name, program and instance listener follow. It also remembers the starting
 * thread as the window thread and keeps recent debug lines behind a lock.
 */
#include "device.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "accelerators.h"
#include "gdi_dc.h"
#include "ce/kernel.h"
#include "install.h"
#include "instances.h"
#include "queue.h"
#include "screen.h"
#include "window.h"

namespace ce::detail {
namespace {

DWORD gWindowThread = 0;
std::mutex gDebugLock;
std::vector<std::string> gDebugLines;
constexpr std::size_t kDebugKeep = 1000;

}  // namespace

void StartDevice(const Profile& profile, std::unique_ptr<host::Host> host) {
  // An installed host means an earlier start, whose listener must stop before the state is
  // cleared.
  if (host::installed()) StopInstanceListener();
  ForgetWindowState();
  ForgetGdiState();
  ForgetQueueState();
  ForgetAccelerators();
  ResetStorageState();
  SetCurrentProfile(profile);
  host::install(std::move(host));
  gWindowThread = GetCurrentThreadId();
  {
    std::lock_guard lock(gDebugLock);
    gDebugLines.clear();
  }
  std::error_code error;
  // The error_code overload keeps a failure from throwing; the start goes on regardless.
  std::filesystem::create_directories(profile.storageRoot, error);
  ResetScreen(profile);
  WriteOwnerName();
  InstallProgram();
  StartInstanceListener();
}

void StopDevice() {
  PresentScreen();
  StopInstanceListener();
}

bool IsWindowThread() { return GetCurrentThreadId() == gWindowThread; }

void AppendDebugLine(const std::string& line) {
  static const bool echo = std::getenv("VUV_DEBUG") != nullptr;
  if (echo) std::fprintf(stderr, "%s%s", line.c_str(), line.empty() || line.back() != '\n' ? "\n" : "");
  std::lock_guard lock(gDebugLock);
  // At 1000 lines the oldest makes room.
  if (gDebugLines.size() == kDebugKeep) gDebugLines.erase(gDebugLines.begin());
  gDebugLines.push_back(line);
}

std::vector<std::string> DebugLines() {
  std::lock_guard lock(gDebugLock);
  return gDebugLines;
}

}  // namespace ce::detail
