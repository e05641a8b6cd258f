// The gauge drawn into a real back buffer: its fill is cut to 0 .. width.
#include <gtest/gtest.h>

#include "display.h"
#include "field_fixture.h"
#include "game_record.h"
#include "layer_fixture.h"
#include "layout_table.h"
#include "vuv/graphics/planes.h"
#include "world.h"

namespace {
using namespace kabloomo;

class GaugeDrawTest : public layerfixture::LayerTest {};

TEST_F(GaugeDrawTest, DrawsItsShownFillCutToItsWidth) {
  // The screen size has to match the 120 by 20 scan below, which also indexes the pixels by rows
  // of 120.
  Start({}, 120, 20);
  SetCurrentLayout(&kLayoutMode67);
  constexpr std::uint16_t kBackground = 0x1234;
  struct Row {
    std::int32_t shown;
    // The bar is 60 wide, so a negative fill draws nothing and world(90) stops at 60 pixels.
    int pixels;  // drawn wide
  } rows[] = {{-853, 0}, {0, 0}, {world(30), 30}, {world(60), 60}, {world(90), 60}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.shown);
    // Repainting for each row keeps the previous row's bar from being counted.
    FillScreen(kBackground);
    FieldObject gauge{};
    GaugeInit(gauge, kKindGauge, 1, kStateGauge, world(9), world(3), world(60), world(6), 0, 10, 48);
    SetGaugeShown(gauge, r.shown);
    GaugeDraw(gauge);
    const std::vector<std::uint16_t> screen = Screen();
    const int left = px(gauge.x), top = px(gauge.y);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 120; ++x) {
        // Right and bottom edges are exclusive; pixels outside the bar must still hold the
        // background, so overdraw on any side fails too.
        const bool inBar = x >= left && x < left + r.pixels && y >= top && y < top + 6;
        ASSERT_EQ(screen[static_cast<std::size_t>(y * 120 + x)] != kBackground, inBar) << x << ", " << y;
      }
    }
  }
}

}  // namespace
