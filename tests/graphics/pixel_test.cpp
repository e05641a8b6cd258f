// Blend and add against their formulas for every channel pair and alpha;
// fills and gradients, with their fast rows, against a per-pixel reference;
// single pixels, the 2- and 8-bit variants, clears, and the GDI line.
#include "vuv/graphics/pixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "blob_fixture.h"
#include "pixel_reference.h"
#include "vuv/graphics/screen.h"

namespace {

using pixelreference::Pack;
using pixelreference::ReferenceAdd;
using pixelreference::ReferenceBlend;

TEST(PixelOps, BlendAndAddEqualTheFormulaForEveryChannelPairAndAlpha) {
  // v and w run over 0..63: green meets every pair, red (v & 31) and blue
  // (31 - (v & 31)) every pair of theirs.
  auto pixel = [](int v) { return Pack(v & 31, v, 31 - (v & 31)); };
  // Alpha 256 is included: there the blend's d + (s - d) * 256 / 256 must come out as exactly s.
  for (int alpha = 0; alpha <= 256; ++alpha) {
    for (int v = 0; v < 64; ++v) {
      for (int w = 0; w < 64; ++w) {
        const std::uint16_t d = pixel(v), s = pixel(w);
        // Both functions write through their pointer, so each needs its own copy of d.
        std::uint16_t blended = d, added = d;
        ZQBlendPixel565(&blended, s, static_cast<std::uint16_t>(alpha));
        ZQAddPixel565(&added, s, static_cast<std::uint16_t>(alpha));
        ASSERT_EQ(blended, ReferenceBlend(d, s, alpha)) << d << " " << s << " " << alpha;
        ASSERT_EQ(added, ReferenceAdd(d, s, alpha)) << d << " " << s << " " << alpha;
      }
    }
  }
}

// Expected values worked out by hand, independent of the reference functions. Half of white over
// black is 31 * 128 / 256 = 15 for red and blue and 31 for green, which packs to 0x7BEF. Black
// over white at alpha 1 gives 30, 62, 30 because -31 / 256 is rounded down to -1. The last row
// adds 15, 31 and 15: red and green stop at their maxima and blue reaches 1 + 15 = 16.
TEST(PixelOps, KnownBlendsAndAdds) {
  struct Row {
    bool add;
    std::uint16_t d, s, alpha, expected;
  } rows[] = {
      {false, 0x0000, 0xFFFF, 128, 0x7BEF},         {false, 0x0000, 0xFFFF, 255, Pack(30, 62, 30)},
      {false, 0xFFFF, 0x0000, 1, Pack(30, 62, 30)}, {false, 0x1234, 0xABCD, 256, 0xABCD},
      {true, 0xF800, 0xF800, 256, 0xF800},          {true, Pack(30, 60, 1), Pack(31, 63, 31), 128, Pack(31, 63, 16)},
  };
  for (const Row& r : rows) {
    std::uint16_t p = r.d;
    (r.add ? ZQAddPixel565 : ZQBlendPixel565)(&p, r.s, r.alpha);
    EXPECT_EQ(p, r.expected) << r.d << (r.add ? " + " : " over ") << r.s << " at " << r.alpha;
  }
}

// The tests index Pixels() as y * kWidth + x, so they depend on the rows lying exactly kWidth
// pixels apart.
class FillTest : public blobfixture::DrawingTest {
 protected:
  static constexpr int kWidth = 24, kHeight = 10;

  void SetUp() override { Start({}, kWidth, kHeight); }

  // A screen where every pixel differs, so a misplaced write shows.
  std::vector<std::uint16_t> Pattern() {
    // The same pixels go to the screen and to the caller, who draws the reference into the
    // returned copy while the engine draws on the screen.
    std::vector<std::uint16_t> p(kWidth * kHeight);
    // The product is formed before the shift, and the cast keeps its bits 7 to 22: pixel 0 is 0
    // and pixel 1 is 0x6EF3.
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
    std::copy(p.begin(), p.end(), Pixels());
    return p;
  }
};

TEST_F(FillTest, FillsAndGradientsEqualThePerPixelReference) {
  // Right and bottom edges are exclusive, so {1, 0, 2, 10} is a single column and {4, 3, 12, 4} a
  // single row. Two rectangles hang over the plane's corners, and the last four are empty or
  // reversed and must leave the pattern as it was.
  struct Rect {
    int x1, y1, x2, y2;
  } rects[] = {
      {0, 0, 24, 10}, {2, 1, 18, 4},   {3, 1, 18, 4}, {2, 2, 19, 9}, {1, 0, 2, 10}, {4, 3, 12, 4},
      {-5, -2, 7, 3}, {20, 8, 40, 20}, {6, 6, 6, 9},  {6, 6, 9, 6},  {9, 3, 5, 8},  {5, 8, 9, 3},
  };
  struct Mode {
    std::uint16_t flags, alpha;
  } modes[] = {{0, 256}, {0, 128}, {0, 1}, {0, 255}, {ZQDRAW_ADDITIVE, 200}, {ZQDRAW_ADDITIVE, 256}, {0, 0}};
  // The equal pair goes to the plain fill and the other two to the gradient. In the last pair red
  // and blue fall while green rises, so steps of both signs are covered.
  const std::pair<std::uint16_t, std::uint16_t> colours[] = {{0x3A7C, 0x3A7C}, {0x0000, 0xFFFF}, {0xF81F, 0x07E0}};
  for (const Rect& r : rects) {
    for (const Mode& m : modes) {
      for (const auto& [top, bottom] : colours) {
        SCOPED_TRACE(std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" + std::to_string(r.x2) + "," +
                     std::to_string(r.y2) + " flags " + std::to_string(m.flags) + " alpha " + std::to_string(m.alpha) +
                     " colours " + std::to_string(top) + "/" + std::to_string(bottom));
        // The pattern has to be laid down again for every combination, since blends and adds
        // depend on what is already on the screen.
        std::vector<std::uint16_t> expected = Pattern();
        pixelreference::Gradient(expected, kWidth, kHeight, r.x1, r.y1, r.x2, r.y2, top, bottom, m.flags, m.alpha);
        auto x1 = static_cast<std::int16_t>(r.x1), y1 = static_cast<std::int16_t>(r.y1);
        auto x2 = static_cast<std::int16_t>(r.x2), y2 = static_cast<std::int16_t>(r.y2);
        if (top == bottom) {
          ZQLLFill16BPP(x1, y1, x2, y2, top, m.flags, m.alpha);
        } else {
          ZQGradientFill16BPP(x1, y1, x2, y2, top, bottom, m.flags, m.alpha);
        }
        ASSERT_EQ(Screen(), expected);
      }
    }
  }
}

TEST_F(FillTest, GradientStopsOneStepShortOfTheBottomColour) {
  FillScreen(0x1111);
  ZQGradientFill16BPP(0, 2, 3, 6, 0x0000, 0xFFFF, 0, 256);
  // Red and blue take 0, 62, 124, 186 of 248; green 0, 63, 126, 189 of 252.
  const std::uint16_t rows[] = {Pack(0, 0, 0), Pack(7, 15, 7), Pack(15, 31, 15), Pack(23, 47, 23)};
  for (int t = 0; t < 4; ++t) EXPECT_EQ(Pixels()[(2 + t) * kWidth + 1], rows[t]) << t;
  // Rows 1 and 6 border the filled rows 2 to 5 and must keep the background.
  EXPECT_EQ(Pixels()[1 * kWidth + 1], 0x1111);
  EXPECT_EQ(Pixels()[6 * kWidth + 1], 0x1111);
}

TEST_F(FillTest, PlotsSetPixelsInsideThePlaneOnly) {
  FillScreen(0);
  // The last three points lie just outside. Without a check on x, (24, 0) would land on (0, 1) and
  // (-1, 3) on (23, 2), and both are expected to stay 0.
  const ZQPixelPlot points[] = {{0, 0, 0x1234}, {23, 9, 0x4321}, {24, 0, 0xFFFF}, {-1, 3, 0xFFFF}, {5, 10, 0xFFFF}};
  ZQPlotPixels(points, 5);
  ZQPlotPixel(7, 4, 0xBEEF);
  std::vector<std::uint16_t> expected(kWidth * kHeight, 0);
  expected[0] = 0x1234, expected[9 * kWidth + 23] = 0x4321, expected[4 * kWidth + 7] = 0xBEEF;
  EXPECT_EQ(Screen(), expected);
  // The older names plot the same.
  FillScreen(0);
  ZQSetPixels(points, 5);
  ZQSetPixel(7, 4, 0xBEEF);
  EXPECT_EQ(Screen(), expected);
}

TEST_F(FillTest, TwoAndEightBitVariantsAddressTheirPixels) {
  // The back buffer's rows read as 8-bit pixels and as 2-bit ones; the
  // plane is 24 pixels wide at any depth.
  auto byteAt = [&](int x, int y) { return reinterpret_cast<const std::uint8_t*>(Pixels())[y * kWidth * 2 + x]; };
  // Eight 2-bit pixels share a 16-bit word, the leftmost in the top bits: x = 5 is read from word
  // 0 after a shift of 14 - 10 = 4.
  auto pairAt = [&](int x, int y) { return Pixels()[y * kWidth + x / 8] >> (14 - 2 * (x % 8)) & 3; };
  FillScreen(0);
  // The fill leaves out column 9 and row 3, whereas the upright line below paints both of its
  // ends, rows 5 to 7.
  ZQLLFill8BPP(3, 1, 9, 3, 0x5A);
  ZQDrawLine8BPP(20, 7, 20, 5, 0x77);
  ZQDrawLine8BPP(0, 0, 5, 5, 0x99);  // neither level nor upright: nothing
  for (int y = 0; y < kHeight; ++y) {
    // The scan covers all 48 bytes of a row, although the plane counts as 24 pixels wide, so a
    // write beyond the plane's width shows up.
    for (int x = 0; x < 2 * kWidth; ++x) {
      const int expected = (x >= 3 && x < 9 && y >= 1 && y < 3) ? 0x5A : (x == 20 && y >= 5 && y <= 7) ? 0x77 : 0;
      ASSERT_EQ(byteAt(x, y), expected) << x << "," << y;
    }
  }
  FillScreen(0xFFFF);
  ZQLLFill2BPP(5, 0, 21, 2, 1);     // across three words, partial at both ends
  ZQDrawLine2BPP(23, 9, 19, 9, 2);  // right to left, both ends
  ZQLLFill2BPP(12, 4, 13, 5, 0);
  ZQLLFill2BPP(22, 6, 30, 7, 0);  // cut at the plane's edge
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < 8 * kWidth; ++x) {
      // Filling with 0xFFFF sets every 2-bit pixel to 3, so 3 means untouched.
      int expected = 3;
      if (x >= 5 && x < 21 && y < 2) expected = 1;
      if (x >= 19 && x <= 23 && y == 9) expected = 2;
      if ((x == 12 && y == 4) || (x >= 22 && x < 24 && y == 6)) expected = 0;
      ASSERT_EQ(pairAt(x, y), expected) << x << "," << y;
    }
  }
  ZQClearPlane(0xAB);
  EXPECT_EQ(Screen(), std::vector<std::uint16_t>(kWidth * kHeight, 0xABAB));
  ZQClearPlaneBitmap(0x1234, 0);
  EXPECT_EQ(Screen(), std::vector<std::uint16_t>(kWidth * kHeight, 0x1234));
  // Only the low two bits of the value count, repeated through the word: 1 gives 0x5555, and 6
  // acts as 2 and gives 0xAAAA.
  for (const auto& [value, word] : {std::pair{0, 0x0000}, {1, 0x5555}, {2, 0xAAAA}, {3, 0xFFFF}, {6, 0xAAAA}}) {
    ZQClearPlane2BPP(static_cast<std::uint8_t>(value));
    EXPECT_EQ(Screen(), std::vector<std::uint16_t>(kWidth * kHeight, static_cast<std::uint16_t>(word))) << value;
  }
}

// Each row lists the exact pixels expected, so direction matters: 2 to 8 omits column 8, while 8
// to 2 omits column 2. The steep line paints one pixel per row at the column nearest 1 + (y - 1) /
// 3, so y = 3 gives 1.67 and lands on 2. A line whose ends coincide paints nothing.
TEST_F(FillTest, LinesLeaveTheirEndPointUnpainted) {
  struct Row {
    int x1, y1, x2, y2;
    std::set<std::pair<int, int>> painted;
  } rows[] = {
      {2, 5, 8, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}}},
      {8, 5, 2, 5, {{8, 5}, {7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}},
      {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {1, 1, 3, 7, {{1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}}},
      {6, 6, 6, 6, {}},
      {22, 8, 27, 8, {{22, 8}, {23, 8}}},  // clipped at the plane's edge
  };
  const std::uint16_t colour = 0x8A52;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.x1) + "," + std::to_string(r.y1) + " to " + std::to_string(r.x2) + "," +
                 std::to_string(r.y2));
    FillScreen(0);
    ASSERT_EQ(ZQDrawLineRGB565(static_cast<std::int16_t>(r.x1), static_cast<std::int16_t>(r.y1),
                               static_cast<std::int16_t>(r.x2), static_cast<std::int16_t>(r.y2), colour),
              0);
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::uint16_t p = Pixels()[y * kWidth + x];
        // Any nonzero pixel counts as painted, which works because the screen was cleared to 0 and
        // the colour is not 0.
        if (p) {
          painted.insert({x, y});
          EXPECT_EQ(p, colour);
        }
      }
    }
    // Comparing whole sets catches stray pixels as well as missing ones.
    EXPECT_EQ(painted, r.painted);
  }
}

}  // namespace
