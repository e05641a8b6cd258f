// A headless run of the colour grid program: its screenshot shows each colour
// id's cell in the id's table entry packed to RGB565.
#include <string>

#include <gtest/gtest.h>

#include "headless_screenshot.h"
#include "vuv/graphics/colour.h"

namespace {

TEST(ColourGrid, ScreenshotCellsAreTheTableEntriesInRGB565) {
  ASSERT_TRUE(netpbm::Installed("pngtopnm")) << "netpbm is part of the test set-up";
  auto image = HeadlessScreenshot(COLOURGRID_PROGRAM, "colourgrid");
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 240);
  ASSERT_EQ(image->height, 320);
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &image->rgb[(static_cast<std::size_t>(y) * 240 + x) * 3];
    return static_cast<std::uint16_t>(((p[0] & 0xF8) << 8) | ((p[1] & 0xFC) << 3) | (p[2] >> 3));
  };
  for (int id = 0; id < 256; ++id) {
    ce::COLORREF c = vuv::graphics::ColourTable()[static_cast<std::size_t>(id)];
    auto want = static_cast<std::uint16_t>(((ce::GetRValue(c) & 0xF8) << 8) | ((ce::GetGValue(c) & 0xFC) << 3) |
                                           (ce::GetBValue(c) >> 3));
    int left = id % 16 * 15, top = id / 16 * 20;
    for (int y = top; y < top + 20; ++y) {
      for (int x = left; x < left + 15; ++x) ASSERT_EQ(pixel(x, y), want) << "id " << id << " at " << x << "," << y;
    }
  }
}

}  // namespace
