#include "host.h"

#include <cstdio>
#include <cstdlib>

namespace ce::host {
namespace {
std::unique_ptr<Host> gHost;
}

Host& current() {
  if (!gHost) {
    std::fprintf(stderr, "vuv: the device was used before it was started\n");
    std::abort();
  }
  return *gHost;
}

void install(std::unique_ptr<Host> host) { gHost = std::move(host); }
bool installed() { return gHost != nullptr; }

}  // namespace ce::host
