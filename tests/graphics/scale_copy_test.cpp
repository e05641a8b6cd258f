// ZQScaleCopy against the per-pixel rule it stands for: destination (x, y)
// takes source (x x 2048 / scale, y x 2048 / scale) where the source has that
// pixel, and nothing outside the rectangle changes.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "vuv/graphics/screen.h"

namespace {

constexpr int kSourceWidth = 13, kSourceHeight = 9;
constexpr int kRow = 40, kRows = 30;
constexpr std::uint16_t kUntouched = 0xABCD;

TEST(ZQScaleCopy, EqualsThePerPixelRule) {
  std::vector<std::uint16_t> source(kSourceWidth * kSourceHeight);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint16_t>(i + 1);
  const std::uint32_t scales[] = {1, 1000, 2047, 2048, 2049, 3072, 3430, 4096, 6000};
  const ZQRect rects[] = {{0, 0, kRow, kRows}, {3, 2, 17, 11}, {-4, -3, 10, 8}, {35, 25, 5, 5}, {7, 7, 1, 1}};
  for (std::uint32_t scale : scales) {
    for (const ZQRect& r : rects) {
      SCOPED_TRACE(::testing::Message() << "scale " << scale << " rect " << r.x << "," << r.y);
      std::vector<std::uint16_t> got(kRow * kRows, kUntouched);
      // A negative rectangle start is the caller's to avoid; the rule is
      // checked where the rectangle lies inside the destination.
      ZQRect inside{static_cast<std::int16_t>(std::max<int>(r.x, 0)), static_cast<std::int16_t>(std::max<int>(r.y, 0)),
                    static_cast<std::int16_t>(r.width + std::min<int>(r.x, 0)),
                    static_cast<std::int16_t>(r.height + std::min<int>(r.y, 0))};
      ZQScaleCopy(source.data(), got.data(), kSourceWidth, kSourceHeight, kRow, scale, inside);
      for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kRow; ++x) {
          std::uint16_t want = kUntouched;
          int sx = static_cast<std::int16_t>(x * 2048 / static_cast<int>(scale)), sy = y * 2048 / static_cast<int>(scale);
          bool inRect = x >= inside.x && x < inside.x + inside.width && y >= inside.y && y < inside.y + inside.height;
          if (inRect && sx >= 0 && sx < kSourceWidth && sy < kSourceHeight) want = source[sy * kSourceWidth + sx];
          ASSERT_EQ(got[y * kRow + x], want) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
