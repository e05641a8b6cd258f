// The game input library's release of the hardware buttons, counted for tests.
#include <atomic>

#include "ce/gx.h"
#include "ce/testing.h"

namespace ce {
namespace {

std::atomic<int> gCloseCount{0};

}  // namespace

int GXCloseInput() {
  ++gCloseCount;
  return 1;
}

namespace testing {

int GXCloseInputCount() { return gCloseCount; }
void ResetGXCloseInputCount() { gCloseCount = 0; }

}  // namespace testing
}  // namespace ce
