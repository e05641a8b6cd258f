/*
 * Brings up one device and graphics layer through a function-local static, so later calls change
 * nothing and state left by one input stays for the next.
 */
#include "plane_fuzz_device.h"

#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "graphics_state.h"
#include "vuv/app.h"
#include "vuv/graphics/screen.h"

namespace planefuzz {

void StartOnce() {
  static const bool started = [] {
    ce::testing::StartDevice({}, "planefuzz");
    vuv::graphics::ResetState();
    // The plane table's size is set before the graphics layer starts.
    vuv::AppDescription().planeTableSize = 4;
    ZQStartGraphicsLayer();
    vuv::graphics::State().windowPlane.image = nullptr;  // no program: the whole screen
    ZQSetLogicalScreen(16, 240, 320);
    ZQCreateBackBuffer(64, 64);
    return true;
  }();
  (void)started;
}

int LiveObjects() { return ce::testing::LiveGdiObjects(); }

}  // namespace planefuzz
