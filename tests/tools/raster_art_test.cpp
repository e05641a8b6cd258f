// The raster library's shapes, picture changes and emoji pictures, which the
// games' art generators draw with.
#include <gtest/gtest.h>

#include <cmath>

#include "emoji.h"
#include "shapes.h"
#include "transform.h"

namespace {

using raster::Argb;
using raster::Canvas;

double Coverage(const Canvas& c) {
  double sum = 0;
  for (std::uint32_t p : c.pixels) sum += raster::Alpha(p) / 255.0;
  return sum;
}

TEST(RasterShapes, FillsCoverTheShapesAreaWithSoftEdges) {
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    double area;
  };
  const raster::Paint red = raster::Solid(Argb(255, 255, 0, 0));
  const Case cases[] = {
      {"ellipse", [&](Canvas& c) { raster::FillEllipse(c, 20, 20, 10, 6, red); }, M_PI * 60},
      {"rounded rectangle", [&](Canvas& c) { raster::FillRoundedRect(c, 5, 5, 20, 10, 3, red); }, 200 - (4 - M_PI) * 9},
      {"triangle", [&](Canvas& c) { raster::FillPolygon(c, {2, 2, 32, 2, 2, 22}, red); }, 300},
      {"segment", [&](Canvas& c) { raster::DrawSegment(c, 5, 20, 35, 20, 4, red); }, 30 * 4 + M_PI * 4},
  };
  for (const Case& c : cases) {
    Canvas canvas(40, 40);
    c.draw(canvas);
    EXPECT_NEAR(Coverage(canvas), c.area, c.area * 0.02) << c.name;
    bool partial = false;
    for (std::uint32_t p : canvas.pixels) partial = partial || (raster::Alpha(p) > 0 && raster::Alpha(p) < 255);
    EXPECT_TRUE(partial) << c.name << ": edges are anti-aliased";
  }
  // A shape with a hole leaves the hole clear.
  Canvas ring(20, 20);
  raster::Fill(ring, raster::Without(raster::Ellipse(10, 10, 9, 9), raster::Ellipse(10, 10, 5, 5)), 0, 0, 20, 20, red);
  EXPECT_EQ(ring.at(10, 10), 0u);
  EXPECT_EQ(ring.at(10, 2), Argb(255, 255, 0, 0));
}

TEST(RasterShapes, GradientsAndMixing) {
  const raster::Paint across = raster::LinearGradient(0, 0, Argb(255, 0, 0, 0), 10, 0, Argb(255, 200, 100, 50));
  EXPECT_EQ(across(-5, 3), Argb(255, 0, 0, 0));
  EXPECT_EQ(across(5, 7), Argb(255, 100, 50, 25));
  EXPECT_EQ(across(20, 0), Argb(255, 200, 100, 50));
  const raster::Paint round = raster::RadialGradient(5, 5, 4, Argb(255, 255, 255, 255), Argb(255, 0, 0, 0));
  EXPECT_EQ(round(5, 5), Argb(255, 255, 255, 255));
  EXPECT_EQ(round(5, 13), Argb(255, 0, 0, 0));
  EXPECT_EQ(raster::Lighter(Argb(255, 100, 100, 100), 0.5), Argb(255, 178, 178, 178));
  EXPECT_EQ(raster::Lighter(Argb(128, 100, 100, 100), -0.5), Argb(128, 50, 50, 50));
  // A lit ball is brighter up and left than at its lower right.
  const raster::Paint ball = raster::Shaded(0, 0, 20, 20, Argb(255, 0, 120, 200));
  EXPECT_GT(ball(7, 6) & 0xFF, ball(17, 17) & 0xFF);
}

TEST(RasterTransform, ScalingKeepsColoursAndCoverage) {
  // One opaque red pixel in four: a quarter covered, still red, not darkened
  // by its transparent neighbours.
  Canvas one(2, 2);
  one.set(0, 0, Argb(255, 255, 0, 0));
  EXPECT_EQ(raster::Scaled(one, 1, 1).at(0, 0), Argb(64, 255, 0, 0));
  // Halves of two colours keep their colours when halved in size.
  Canvas halves(4, 4);
  halves.fillRect(0, 0, 2, 4, Argb(255, 0, 0, 255));
  halves.fillRect(2, 0, 2, 4, Argb(255, 0, 255, 0));
  const Canvas small = raster::Scaled(halves, 2, 2);
  EXPECT_EQ(small.at(0, 1), Argb(255, 0, 0, 255));
  EXPECT_EQ(small.at(1, 0), Argb(255, 0, 255, 0));
  // Fitting keeps the proportions and centres; trimming finds the ink.
  Canvas wide(20, 10, Argb(255, 9, 9, 9));
  const Canvas fitted = raster::Fitted(wide, 10, 10);
  EXPECT_EQ(raster::Alpha(fitted.at(5, 1)), 0u);
  EXPECT_EQ(fitted.at(5, 5), Argb(255, 9, 9, 9));
  EXPECT_EQ(raster::Trimmed(fitted).width, 10);
  EXPECT_EQ(raster::Trimmed(fitted).height, 5);
  EXPECT_EQ(raster::Trimmed(Canvas(3, 3)).width, 0);
  EXPECT_EQ(raster::MirroredX(halves).at(0, 0), Argb(255, 0, 255, 0));
  EXPECT_EQ(raster::Tinted(halves, Argb(255, 255, 0, 0), 1).at(0, 0), Argb(255, 255, 0, 0));
}

TEST(RasterTransform, OutlinesAndShadowsGoUnderThePicture) {
  Canvas dot(9, 9);
  dot.set(4, 4, Argb(255, 255, 255, 255));
  const Canvas outlined = raster::Outlined(dot, 2, Argb(255, 0, 0, 0));
  EXPECT_EQ(outlined.at(4, 4), Argb(255, 255, 255, 255));
  EXPECT_EQ(outlined.at(6, 4), Argb(255, 0, 0, 0));
  EXPECT_EQ(outlined.at(7, 4), 0u);
  const Canvas shadowed = raster::Shadowed(dot, 1, 2, Argb(255, 0, 0, 0));
  EXPECT_EQ(shadowed.at(5, 6), Argb(255, 0, 0, 0));
  EXPECT_EQ(shadowed.at(4, 4), Argb(255, 255, 255, 255));
}

TEST(RasterEmoji, ColourPicturesFromTheEmojiFont) {
  std::string error;
  auto face = raster::EmojiFace::Open(raster::kNotoColorEmoji, &error);
  ASSERT_TRUE(face) << error;
  ASSERT_TRUE(face->has(U'\U0001F95A'));
  const Canvas egg = face->picture(U'\U0001F95A');
  ASSERT_GT(egg.width, 32);
  // Trimmed to the picture: ink on every border row and column.
  auto inked = [&](int x0, int y0, int dx, int dy, int n) {
    for (int i = 0; i < n; ++i)
      if (raster::Alpha(egg.at(x0 + i * dx, y0 + i * dy)) > 0) return true;
    return false;
  };
  EXPECT_TRUE(inked(0, 0, 1, 0, egg.width) && inked(0, egg.height - 1, 1, 0, egg.width));
  EXPECT_TRUE(inked(0, 0, 0, 1, egg.height) && inked(egg.width - 1, 0, 0, 1, egg.height));
  // A code point without a picture gives nothing; a font without colour
  // pictures is refused.
  EXPECT_EQ(face->picture(U'\U000E0001').width, 0);
  EXPECT_FALSE(raster::EmojiFace::Open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &error));
  EXPECT_NE(error.find("colour"), std::string::npos);
}

}  // namespace
