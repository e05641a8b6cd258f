// The scaled, rotated and roto-zoom blitters: their documented cases, and
// each against a direct evaluation of its formulas for every destination
// pixel, on random angles, centres and plane sizes.
#include "vuv/graphics/plane_blit.h"

#include <random>

#include "ce/testing_gdi.h"
#include "plane_fixture.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"

namespace {

using planefixture::PlaneTest;

constexpr std::uint16_t kBackground = 0x0841;

// Plane 0 of w x h with distinct pixels (1 + x + y * w), and optionally a
// mask that clears every third pixel.
std::uint16_t* MakeSource(int w, int h, bool mask) {
  EXPECT_EQ(ZQCreatePlane(0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), mask ? 1 : 0), 0);
  const ZQPlane* p = ZQGetPlane(0, 0);
  auto* pixels = static_cast<std::uint16_t*>(ZQGetPlaneBits(p, 0));
  for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<std::uint16_t>(1 + i);
  if (mask) {
    auto* m = static_cast<std::uint16_t*>(ZQGetPlaneBits(p, 1));
    for (int i = 0; i < w * h; ++i) m[i] = i % 3 == 0 ? 0xFFFF : 0;
  }
  return pixels;
}

struct Shot {
  int width, height;
  std::vector<std::uint16_t> pixels;
  std::uint16_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The destination rectangle of the rotated blitters, clipped.
struct Box {
  long long x0, y0, x1, y1;
};

Box RotatedBox(long long hw, long long hh, long long s, long long c, long long divisor, long long cx, long long cy,
               int width, int height) {
  long long minX = 1 << 20, minY = 1 << 20, maxX = -(1 << 20), maxY = -(1 << 20);
  for (int a = -1; a <= 1; a += 2) {
    for (int b = -1; b <= 1; b += 2) {
      long long x = (a * hw * c - b * hh * s) / divisor, y = (a * hw * s + b * hh * c) / divisor;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  return Box{std::max(0LL, cx + minX - 2), std::max(0LL, cy + minY - 2), std::min<long long>(width, cx + maxX + 2),
             std::min<long long>(height, cy + maxY + 2)};
}

// What the rotated blitter must leave: every pixel of the box evaluated
// from the formulas, nothing outside it touched.
std::vector<std::uint16_t> ExpectedRotated(const Shot& before, const std::uint16_t* src, const std::uint16_t* mask,
                                           int w, int h, int cx, int cy, int angle) {
  const auto& e = vuv::graphics::AngleTable()[static_cast<std::size_t>(angle)];
  const long long s = e.sine, c = -e.negatedCosine, hw = w / 2, hh = h / 2;
  std::vector<std::uint16_t> out = before.pixels;
  Box b = RotatedBox(hw, hh, s, c, 256, cx, cy, before.width, before.height);
  for (long long y = b.y0; y < b.y1; ++y) {
    for (long long x = b.x0; x < b.x1; ++x) {
      long long dx = x - cx, dy = y - cy;
      long long sx = (dx * c + dy * s + 256 * hw) / 256, sy = (-dx * s + dy * c + 256 * hh) / 256;
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      if (mask && mask[sy * w + sx]) continue;
      out[static_cast<std::size_t>(y * before.width + x)] = src[sy * w + sx];
    }
  }
  return out;
}

class Blit : public PlaneTest {
 protected:
  Shot Grab() { return Shot{ZQGetDrawingPlane()->width, ZQGetDrawingPlane()->height, Screen()}; }
};

TEST_F(Blit, AngleTableQuadrants) {
  const auto& t = vuv::graphics::AngleTable();
  struct Row {
    int angle, sine, negatedCosine;
  };
  for (Row r : {Row{0, 0, -256}, Row{32, 181, -181}, Row{64, 256, 0}, Row{128, 0, 256}, Row{192, -256, 0}}) {
    EXPECT_EQ(t[static_cast<std::size_t>(r.angle)].sine, r.sine) << r.angle;
    EXPECT_EQ(t[static_cast<std::size_t>(r.angle)].negatedCosine, r.negatedCosine) << r.angle;
  }
}

TEST_F(Blit, RotatedByNothingIsACentredCopy) {
  Start({}, 40, 30);
  std::uint16_t* src = MakeSource(10, 6, false);
  FillScreen(kBackground);
  EXPECT_EQ(ZQDrawPlaneRotated(0, 20, 15, 0, 256, 0), 0);
  Shot s = Grab();
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      bool inside = x >= 15 && x < 25 && y >= 12 && y < 18;
      EXPECT_EQ(s.at(x, y), inside ? src[(y - 12) * 10 + (x - 15)] : kBackground) << x << "," << y;
    }
  }
  // A quarter turn: (cx + 1, cy) takes the source pixel (hw, hh - 1).
  FillScreen(kBackground);
  EXPECT_EQ(ZQDrawPlaneRotated(0, 20, 15, 64, 256, 0), 0);
  EXPECT_EQ(Grab().at(21, 15), src[(3 - 1) * 10 + 5]);
}

TEST_F(Blit, RotatedMatchesItsFormulaEverywhere) {
  std::mt19937 random(8128);
  std::printf("rotation seed 8128\n");
  Start({}, 48, 40);
  for (int round = 0; round < 60; ++round) {
    int w = 2 + static_cast<int>(random() % 20), h = 2 + static_cast<int>(random() % 20);
    int cx = static_cast<int>(random() % 70) - 10, cy = static_cast<int>(random() % 60) - 10;
    int angle = round < 4 ? round * 64 : static_cast<int>(random() % 256);
    bool masked = round % 3 == 0;
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at " + std::to_string(cx) + "," + std::to_string(cy) +
                 " angle " + std::to_string(angle));
    std::uint16_t* src = MakeSource(w, h, masked);
    auto* mask = masked ? static_cast<const std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(0, 0), 1)) : nullptr;
    FillScreen(kBackground);
    Shot before = Grab();
    ASSERT_EQ(ZQDrawPlaneRotated(0, static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy),
                                 static_cast<std::int16_t>(angle), 256, 0),
              0);
    EXPECT_EQ(Grab().pixels, ExpectedRotated(before, src, mask, w, h, cx, cy, angle));
  }
}

TEST_F(Blit, MaskAlphaAndAdditiveInTheRotatedDraw) {
  Start({}, 20, 20);
  MakeSource(4, 4, true);
  const std::uint16_t* mask = static_cast<const std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(0, 0), 1));
  auto* src = static_cast<std::uint16_t*>(ZQGetPlaneBits(ZQGetPlane(0, 0), 0));
  std::fill(src, src + 16, 0x4208);  // (8, 16, 8) over grey (16, 32, 16)
  struct Case {
    const char* what;
    std::int16_t id;
    std::uint16_t alpha;
    std::uint8_t additive;
    std::uint16_t drawn;  // where the mask lets the pixel through
    bool throughMask;     // masked pixels drawn too
  };
  constexpr std::uint16_t kGrey = 0x8410;
  const Case cases[] = {
      {"copy through the mask", 0, 256, 0, 0x4208, false},
      {"0x4000 ignores the mask", 0x4000, 256, 0, 0x4208, true},
      {"blend at half: (12, 24, 12)", 0, 128, 0, 0x630C, false},
      {"add at half: (20, 40, 20)", 0, 128, 1, 0xA514, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillScreen(kGrey);
    ASSERT_EQ(ZQDrawPlaneRotated(c.id, 10, 10, 0, c.alpha, c.additive), 0);
    Shot s = Grab();
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        bool through = c.throughMask || !mask[y * 4 + x];
        EXPECT_EQ(s.at(8 + x, 8 + y), through ? c.drawn : kGrey) << x << "," << y;
      }
    }
  }
  // The flag form ignores the mask as the id bit does.
  FillScreen(kGrey);
  ZQDrawPlaneRotatedRecord(ZQGetPlane(0, 0), 10, 10, 0, 0, 256, 256, ZQROTATE_IGNOREMASK);
  EXPECT_EQ(Grab().at(8, 8), 0x4208);
}

TEST_F(Blit, ScaledCopiesDoublesAndDrawsNothingAtZero) {
  Start({}, 40, 30);
  std::uint16_t* src = MakeSource(8, 6, false);
  struct Case {
    std::int32_t scale;
    int factor;  // 0: nothing drawn
  };
  for (Case c : {Case{2048, 1}, Case{4096, 2}, Case{0, 0}, Case{-2048, 0}}) {
    SCOPED_TRACE(c.scale);
    FillScreen(kBackground);
    EXPECT_EQ(ZQDrawPlaneScaled(0, 20, 15, c.scale), 0);
    Shot s = Grab();
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        std::uint16_t want = kBackground;
        if (c.factor) {
          // Columns step from the rectangle's left edge; rows from the
          // centre, truncating toward zero, so the centre row also covers
          // the row above the centre.
          int x0 = 20 - 4 * c.factor, y0 = 15 - 3 * c.factor;
          int sx = (x - x0) / c.factor, sy = 3 + (y - 15) / c.factor;
          bool inside = x >= x0 && x < x0 + 8 * c.factor && y >= y0 && y < y0 + 6 * c.factor;
          if (inside && sy >= 0 && sy < 6) want = src[sy * 8 + sx];
        }
        EXPECT_EQ(s.at(x, y), want) << x << "," << y;
      }
    }
  }
  // Half off the left edge: drawn from column 0 with the matching columns.
  FillScreen(kBackground);
  EXPECT_EQ(ZQDrawPlaneScaled(0, 0, 15, 2048), 0);
  Shot s = Grab();
  for (int x = 0; x < 4; ++x) EXPECT_EQ(s.at(x, 12), src[4 + x]) << x;
  EXPECT_EQ(s.at(4, 12), kBackground);
}

TEST_F(Blit, RotoZoomCopiesAndDoubles) {
  Start({}, 40, 30);
  std::uint16_t* src = MakeSource(8, 6, false);
  FillScreen(kBackground);
  EXPECT_EQ(ZQDrawPlaneRotoZoom(0, 20, 15, 0, 256), 0);
  Shot one = Grab();
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(one.at(16 + x, 12 + y), src[y * 8 + x]);
  }
  EXPECT_EQ(one.at(15, 12), kBackground);
  FillScreen(kBackground);
  EXPECT_EQ(ZQDrawPlaneRotoZoom(0, 20, 15, 0, 512), 0);
  Shot two = Grab();
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_EQ(two.at(12 + x, 9 + y), src[(y / 2) * 8 + x / 2]) << x << "," << y;
  }
  // Zoom 0 counts as 1/256: every pixel steps over the whole plane, and the
  // centre pixel shows the source centre.
  FillScreen(kBackground);
  EXPECT_EQ(ZQDrawPlaneRotoZoom(0, 20, 15, 0, 0), 0);
  EXPECT_EQ(Grab().at(20, 15), src[3 * 8 + 4]);
  EXPECT_EQ(ZQDrawPlaneRotoZoom(0, 20, 15, 256, 256), 0);  // no such angle: nothing
  EXPECT_EQ(ZQDrawPlaneRotoZoom(5, 20, 15, 0, 256), -3);
}

// The 8-bit forms against the 16-bit ones on random geometry: where a
// 16-bit form copied source pixel i, the 8-bit form copies source byte i,
// and it writes no byte outside the drawing plane's pixels. Their masks
// draw where the byte is nonzero.
TEST_F(Blit, EightBitFormsCopyBytesWhereTheSixteenBitFormsCopyPixels) {
  std::mt19937 random(4099);
  constexpr int kW = 48, kH = 40;
  Start({}, kW, kH);
  const ZQPlane* screen = ZQGetDrawingPlane();
  const std::size_t screenRow = 2u * screen->rowLength;
  for (int round = 0; round < 90; ++round) {
    const int kind = round % 3;  // scaled, rotated, roto-zoom
    const int w = 2 + static_cast<int>(random() % 14), h = 2 + static_cast<int>(random() % 14);  // w x h < 255
    const auto cx = static_cast<std::int16_t>(random() % 70 - 10), cy = static_cast<std::int16_t>(random() % 60 - 10);
    const auto angle = static_cast<std::int16_t>(random() % 256);
    const auto scale = static_cast<std::int32_t>(512 + random() % 4096);
    const auto zoom = static_cast<std::int16_t>(64 + random() % 512);
    const bool masked = round % 2 == 0;
    const auto id = static_cast<std::int16_t>(round % 5 == 0 ? 0x4000 : 0);
    SCOPED_TRACE(std::to_string(kind) + ": " + std::to_string(w) + "x" + std::to_string(h) + " at " +
                 std::to_string(cx) + "," + std::to_string(cy) + " angle " + std::to_string(angle) + " id " +
                 std::to_string(id));
    MakeSource(w, h, masked);
    FillScreen(0);
    if (kind == 0) { ASSERT_EQ(ZQDrawPlaneScaled(id, cx, cy, scale), 0); }
    if (kind == 1) { ASSERT_EQ(ZQDrawPlaneRotated(id, cx, cy, angle, 256, 0), 0); }
    if (kind == 2) { ASSERT_EQ(ZQDrawPlaneRotoZoom(id, cx, cy, angle, zoom), 0); }
    const Shot wide = Grab();

    const ZQPlane* p = ZQGetPlane(0, 0);
    const std::size_t row = 2u * p->rowLength;
    auto* bytes = static_cast<std::uint8_t*>(ZQGetPlaneBits(p, 0));
    auto* maskBytes = masked ? static_cast<std::uint8_t*>(ZQGetPlaneBits(p, 1)) : nullptr;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int i = x + y * w;
        bytes[y * row + x] = static_cast<std::uint8_t>(1 + i);
        if (maskBytes) maskBytes[y * row + x] = i % 3 == 0 ? 0 : 1;
      }
    }
    FillScreen(0);
    if (kind == 0) { ASSERT_EQ(ZQDrawPlaneScaled8BPP(id, cx, cy, scale), 0); }
    if (kind == 1) { ASSERT_EQ(ZQDrawPlaneRotated8BPP(id, cx, cy, angle), 0); }
    if (kind == 2) { ASSERT_EQ(ZQDrawPlaneRotoZoom8BPP(id, cx, cy, angle, zoom), 0); }
    const auto* out = reinterpret_cast<const std::uint8_t*>(Pixels());
    for (int y = 0; y < kH; ++y) {
      for (std::size_t x = 0; x < screenRow; ++x) {
        const int want = x < static_cast<std::size_t>(kW) ? wide.at(static_cast<int>(x), y) : 0;
        ASSERT_EQ(out[y * screenRow + x], want) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(ZQDrawPlaneRotated8BPP(0, 20, 15, 256), 0);
  EXPECT_EQ(ZQDrawPlaneScaled8BPP(5, 20, 15, 2048), -3);
  EXPECT_EQ(ZQDrawPlaneRotoZoom8BPP(5, 20, 15, 0, 256), -3);
}

TEST_F(Blit, NeedsDirectPixelsAndAPlane) {
  Start({}, 40, 30);
  MakeSource(4, 4, false);
  EXPECT_EQ(ZQDrawPlaneRotated(3, 0, 0, 0, 256, 0), -3);
  EXPECT_EQ(ZQDrawPlaneScaled(3, 0, 0, 2048), -3);
  EXPECT_EQ(ZQDrawPlaneRotated(0, 0, 0, -1, 256, 0), 0);
  // A back buffer that is no DIB section cannot be addressed.
  ce::testing::FailBitmaps(true, false);
  ASSERT_EQ(ZQCreateBackBuffer(40, 30), 0);
  ce::testing::FailBitmaps(false, false);
  EXPECT_EQ(ZQDrawPlaneRotated(0, 0, 0, 0, 256, 0), -1);
  EXPECT_EQ(ZQDrawPlaneScaled(0, 0, 0, 2048), -1);
  EXPECT_EQ(ZQDrawPlaneRotoZoom(0, 0, 0, 0, 256), -1);
  // The list skips bad angles and missing planes.
  ASSERT_EQ(ZQCreateBackBuffer(40, 30), 0);
  ZQRotatedPlaneRecord list[3] = {
      {0, 0, 20, 0, 15, 0, 300, {}}, {6, 0, 20, 0, 15, 0, 0, {}}, {0, 0, 20, 0, 15, 0, 0, {}}};
  EXPECT_EQ(ZQDrawPlaneRotatedAlt(3, list, 256, 0), 0);
  EXPECT_EQ(Grab().at(20, 15), 1 + 2 * 4 + 2);
}

}  // namespace
