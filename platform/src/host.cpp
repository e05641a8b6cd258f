#include "host.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace ce::host {
namespace {

std::mutex gLock;
std::shared_ptr<Host> gHost;
// The host each thread last asked for stays alive until that thread asks
// again or ends: a device started anew must not destroy the host under a
// driver or watchdog thread that is still inside one of its calls.
thread_local std::shared_ptr<Host> tInUse;

}  // namespace

Host& current() {
  std::shared_ptr<Host> host;
  {
    std::lock_guard guard(gLock);
    host = gHost;
  }
  if (!host) {
    std::fprintf(stderr, "vuv: the device was used before it was started\n");
    std::abort();
  }
  // The host this thread used before goes (if it was the last use) outside the lock.
  tInUse.swap(host);
  return *tInUse;
}

void install(std::unique_ptr<Host> host) {
  std::shared_ptr<Host> previous;
  {
    std::lock_guard guard(gLock);
    previous = std::move(gHost);
    gHost = std::move(host);
  }
}

bool installed() {
  std::lock_guard guard(gLock);
  return gHost != nullptr;
}

}  // namespace ce::host
