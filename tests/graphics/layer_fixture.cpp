/*
 * Starts the graphics layer on a simulated device for one test, exposes the drawing plane's
 * pixels, and takes everything down again. A test calls Start itself, before using the pixel
 * accessors, which all go through the current drawing plane. TearDown acts only when Start ran to
 * its end.
 */
#include "layer_fixture.h"

#include <algorithm>

#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "graphics_state.h"
#include "vuv/app.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace layerfixture {

void LayerTest::Start(std::vector<ce::testing::ResourceEntry> resources, int width, int height) {
  ce::testing::StartDevice({}, "layertest");
  ce::testing::UseResources(std::move(resources));
  ce::testing::SetDisplayDepth(16);
  ce::testing::FailBitmaps(false, false);
  vuv::graphics::ResetState();
  vuv::AppDescription().blobMapSize = kBlobMapSize;
  vuv::AppDescription().blobSetSlots = kBlobSetSlots;
  vuv::AppDescription().planeTableSize = kPlaneCount;
  // Counted before the layer starts, so the comparison in TearDown covers what the layer and the
  // test create.
  objectsAtStart_ = ce::testing::LiveGdiObjects();
  ASSERT_EQ(ZQStartGraphicsLayer(), 0);
  // No program runs, so there is no main window (a test before may have
  // left the shell's): the layer's window DCs are the whole screen's.
  vuv::graphics::State().windowPlane.image = nullptr;
  ASSERT_EQ(ZQSetLogicalScreen(16, 240, 320), 0);
  ASSERT_EQ(ZQCreateBackBuffer(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)), 0);
  // Set last, because a failed ASSERT above returns early.
  started_ = true;
}

void LayerTest::TearDown() {
  if (!started_) return;
  started_ = false;
  ZQDeleteAllPlanes();
  ZQStopGraphicsLayer();
  ce::testing::FailBitmaps(false, false);
  EXPECT_EQ(ce::testing::LiveGdiObjects(), objectsAtStart_);
}

std::uint16_t* LayerTest::Pixels() const {
  return static_cast<std::uint16_t*>(vuv::graphics::BitmapPixels(ZQGetDrawingPlane()->image));
}

// Returns a copy that later drawing leaves unchanged. Rows are taken as contiguous, without
// padding, as in FillScreen.
std::vector<std::uint16_t> LayerTest::Screen() const {
  const ZQPlane* p = ZQGetDrawingPlane();
  return std::vector<std::uint16_t>(Pixels(), Pixels() + static_cast<std::size_t>(p->width) * p->height);
}

void LayerTest::FillScreen(std::uint16_t colour) {
  const ZQPlane* p = ZQGetDrawingPlane();
  std::fill(Pixels(), Pixels() + static_cast<std::size_t>(p->width) * p->height, colour);
}

}  // namespace layerfixture
