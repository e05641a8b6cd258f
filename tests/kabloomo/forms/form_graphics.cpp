// The graphics layer of the forms' tests.
#include "ce/testing_gdi.h"
#include "form_hooks.h"
#include "graphics_state.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/mapped_resource.h"
#include "vuv/ui/text.h"

namespace kabloomo::testing {

// Brings the layer up in the order its steps depend on: table sizes before the layer starts, then
// mode, screen and back buffer, then the blob sets. The first negative status is returned at once
// and nothing is undone here; that is left to StopFormGraphics.
ZQStatus StartFormGraphics(int mode) {
  ce::testing::SetDisplayDepth(16);
  vuv::graphics::ResetState();
  vuv::AppDescription().blobMapSize = 550;
  vuv::AppDescription().blobSetSlots = 16;
  vuv::AppDescription().planeTableSize = 10;
  if (ZQStatus s = ZQStartGraphicsLayer(); s < 0) return s;
  // Drawn into the back buffer only; no window to flush to.
  vuv::graphics::State().windowPlane.image = nullptr;
  // Mode 68 gets a screen of 240 by 320, any other mode one of 240 by 240.
  const std::int16_t height = mode == 68 ? 320 : 240;
  if (ZQStatus s = ZQSetGraphicsMode(static_cast<std::int16_t>(mode)); s < 0) return s;
  if (ZQStatus s = ZQSetLogicalScreen(16, 240, height); s < 0) return s;
  if (ZQStatus s = ZQCreateBackBuffer(240, height); s < 0) return s;
  for (std::int16_t set : {4, 5, 6, 14, 15})
    if (ZQStatus s = ZQLoadBlobSet(set, 0); s < 0) return s;
  UseLayoutOfMode(mode);
  ZQBuildFontIndex();
  return 0;
}

// The planes go first, while the layer that holds them is still running.
void StopFormGraphics() {
  ZQDeleteAllPlanes();
  ZQStopGraphicsLayer();
  vuv::SetCurrentGraphicsMode(0xFFFF);
}

}  // namespace kabloomo::testing
