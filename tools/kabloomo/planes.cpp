// The planes: the forest behind everything (2), the foot that stands on the
// ceiling (3), the side walls' stone (7: left wall in x 0-35, right in 36-71,
// four 240-row tiles) and the ceiling and bottom strips (8: rows 0-9 and
// 10-12).
#include <cmath>

#include "art.h"
#include "shapes.h"
#include "transform.h"

namespace kabloomo {
namespace {

using raster::Argb;

raster::Canvas Forest(const Tools& tools, int height) {
  raster::Canvas forest(240, height);
  forest.fillRect(0, 0, 240, height, Argb(255, 0, 0, 0));
  raster::Fill(forest, [](double, double) { return true; }, 0, 0, 240, height,
               raster::LinearGradient(0, 0, Argb(255, 120, 180, 230), 0, height * 0.6, Argb(255, 230, 236, 200)));
  // Far mountains with a volcano, then rolling hills, then the forest floor.
  raster::FillPolygon(forest, {0, height * 0.45, 40, height * 0.3, 85, height * 0.42, 140, height * 0.22, 190, height * 0.4,
                               240, height * 0.32, 240, height * 0.6, 0, height * 0.6},
                      raster::Solid(Argb(255, 140, 150, 180)));
  forest.draw(tools.Emoji(U'\U0001F30B', 60, 60), 112, static_cast<int>(height * 0.22) - 20);
  raster::Fill(forest, [&](double x, double y) { return y > height * 0.5 + 12 * std::sin(x / 31.0); }, 0, 0, 240, height,
               raster::LinearGradient(0, height * 0.45, Argb(255, 110, 170, 90), 0, height, Argb(255, 40, 90, 40)));
  Random random(2);
  const char32_t trees[] = {U'\U0001F333', U'\U0001F332', U'\U0001F334'};
  for (int row = 0; row < 3; ++row) {
    const int size = 34 + row * 14, y = static_cast<int>(height * (0.42 + row * 0.17));
    for (int x = -10 - row * 7; x < 240; x += size - 6 + static_cast<int>(random.Unit() * 10)) {
      forest.draw(tools.Emoji(trees[random.Next() % 3], size, size), x, y - size / 2 + static_cast<int>(random.Unit() * 8));
    }
  }
  // Softened, so that the eggs stand out in front.
  for (std::uint32_t& p : forest.pixels) p = raster::Mix(p, Argb(255, 200, 210, 190), 0.3);
  return forest;
}

// Stone blocks of one side wall, 36 by 960, shaded toward the field.
raster::Canvas WallStone(std::uint32_t seed) {
  raster::Canvas wall(36, 960, Argb(255, 70, 60, 50));
  Random random(seed);
  for (int y = 0, row = 0; y < 960; y += 20, ++row) {
    for (int x = row % 2 ? -18 : 0; x < 36; x += 36) {
      const std::uint32_t stone = raster::Mix(Argb(255, 150, 135, 110), Argb(255, 120, 115, 105), random.Unit());
      raster::FillRoundedRect(wall, x + 1, y + 1, 34, 18, 3, raster::Shaded(x, y, 36, 20, stone));
      if (random.Unit() < 0.25) raster::FillEllipse(wall, x + 6 + random.Unit() * 24, y + 15, 5, 3, raster::Solid(Argb(255, 80, 140, 60)));
    }
  }
  for (int y = 0; y < 960; ++y) {
    for (int x = 30; x < 36; ++x) wall.set(x, y, raster::Mix(wall.at(x, y), Argb(255, 20, 16, 12), (x - 29) / 8.0));
  }
  return wall;
}

raster::Canvas Walls() {
  raster::Canvas walls(72, 960);
  const raster::Canvas left = WallStone(7);
  walls.draw(left, 0, 0);
  walls.draw(raster::MirroredX(left), 36, 0);
  return walls;
}

raster::Canvas CeilingAndBottom() {
  raster::Canvas strips(276, 13, Argb(255, 0, 0, 0));
  raster::Fill(strips, [](double, double y) { return y < 10; }, 0, 0, 276, 10,
               raster::LinearGradient(0, 0, Argb(255, 170, 120, 70), 0, 10, Argb(255, 90, 55, 25)));
  for (int x = 0; x < 276; ++x) strips.set(x, 9, Argb(255, 40, 24, 10));
  for (int x = 6; x < 276; x += 23) raster::FillEllipse(strips, x, 4.5, 1.6, 1.6, raster::Solid(Argb(255, 220, 200, 150)));
  // The bottom: a warning stripe along the line the eggs must not cross.
  for (int x = 0; x < 276; ++x) {
    for (int y = 10; y < 13; ++y) strips.set(x, y, (x + y) / 4 % 2 ? Argb(255, 250, 200, 30) : Argb(255, 30, 30, 30));
  }
  return strips;
}

// A scaly dinosaur foot coming down from above, its toes at the bottom.
raster::Canvas Foot() {
  raster::Canvas foot(252, 240, Argb(255, 0, 0, 0));
  const std::uint32_t skin = Argb(255, 96, 150, 70);
  raster::Fill(foot, [](double, double) { return true; }, 0, 0, 252, 240,
               raster::LinearGradient(0, 0, raster::Lighter(skin, -0.35), 252, 0, raster::Lighter(skin, -0.1)));
  Random random(3);
  for (int y = 4; y < 200; y += 9) {
    for (int x = (y / 9) % 2 ? 6 : 0; x < 252; x += 13) {
      raster::FillEllipse(foot, x + random.Unit() * 2, y, 5.5, 3.5, raster::Solid(raster::Lighter(skin, random.Unit() * 0.3 - 0.25)));
    }
  }
  for (int toe = 0; toe < 4; ++toe) {
    const double cx = 32 + toe * 62.5;
    raster::FillEllipse(foot, cx, 212, 30, 22, raster::Shaded(cx - 30, 190, 60, 44, skin));
    raster::FillPolygon(foot, {cx - 10, 226, cx + 10, 226, cx, 240}, raster::Solid(Argb(255, 240, 235, 215)));
  }
  return foot;
}

}  // namespace

std::vector<Plane> Planes(const Tools& tools, int mode) {
  return {{2, Forest(tools, mode == 68 ? 320 : 240)}, {3, Foot()}, {7, Walls()}, {8, CeilingAndBottom()}};
}

}  // namespace kabloomo
