// Sprites drawn by code, for tests, benchmarks and sample sets: soft-edged
// shaded shapes (hundreds of colours, so the palette has to be cut), shapes
// with holes, shapes touching the left edge (rows that start opaque), a
// banner wider than one run can say, and a tile without transparency.
#include <algorithm>
#include <cmath>

#include "pack.h"

namespace vuvpack {
namespace {

struct Rgb {
  double r, g, b;
};

std::uint32_t Argb(double alpha, const Rgb& c) {
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
  return byte(alpha) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Sprite Blank(int id, int width, int height) {
  return Sprite{id, width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0)};
}

// An ellipse lit from the upper left, its edge faded over one pixel.
Sprite ShadedEllipse(int id, int width, int height, const Rgb& base) {
  Sprite s = Blank(id, width, height);
  const double cx = width / 2.0, cy = height / 2.0, rx = width / 2.0 - 0.5, ry = height / 2.0 - 0.5;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
      const double d = std::sqrt(nx * nx + ny * ny);
      const double coverage = std::clamp((1.0 - d) * std::min(rx, ry) + 0.5, 0.0, 1.0);
      if (coverage <= 0) continue;
      const double light = std::clamp(0.35 + 0.65 * (1.0 - std::hypot(nx + 0.4, ny + 0.4) / 1.6), 0.0, 1.0);
      const double shine = std::pow(std::max(0.0, 1.0 - std::hypot(nx + 0.35, ny + 0.45) * 2.2), 2.0);
      const Rgb c{base.r * light + shine, base.g * light + shine, base.b * light + shine};
      s.pixels[static_cast<std::size_t>(y) * width + x] = Argb(coverage, c);
    }
  }
  return s;
}

// A ring: the middle is transparent, so rows hold two opaque runs.
Sprite Ring(int id, int size, const Rgb& c) {
  Sprite s = Blank(id, size, size);
  const double centre = size / 2.0, outer = size / 2.0 - 0.5, inner = size / 4.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
      if (d <= outer && d >= inner) {
        const double t = (d - inner) / (outer - inner);
        s.pixels[static_cast<std::size_t>(y) * size + x] =
            Argb(1.0, Rgb{c.r * (0.6 + 0.4 * t), c.g, c.b * (1 - 0.3 * t)});
      }
    }
  }
  return s;
}

// An "L" against the left edge: every row starts opaque.
Sprite Corner(int id, int size, const Rgb& c) {
  Sprite s = Blank(id, size, size);
  const int thick = std::max(2, size / 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (x < thick || y >= size - thick) s.pixels[static_cast<std::size_t>(y) * size + x] = Argb(1.0, c);
    }
  }
  return s;
}

// A striped gradient wider than 255 pixels, with a notch cut in the middle.
Sprite Banner(int id, int width, int height) {
  Sprite s = Blank(id, width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (y == height / 2 && x > width / 3 && x < width / 3 + 5) continue;
      const double t = static_cast<double>(x) / width;
      const bool stripe = (x / 8 + y / 4) % 2 == 0;
      s.pixels[static_cast<std::size_t>(y) * width + x] =
          Argb(1.0, stripe ? Rgb{0.9 * t, 0.2, 1.0 - t} : Rgb{1.0 - t, 0.8 * t, 0.3});
    }
  }
  return s;
}

// Thin vertical bars: many short runs per row.
Sprite Bars(int id, int width, int height) {
  Sprite s = Blank(id, width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 1; x < width; x += 3)
      s.pixels[static_cast<std::size_t>(y) * width + x] = Argb(1.0, Rgb{1, 1, y % 2 ? 1.0 : 0.5});
  }
  return s;
}

Sprite Tile(int id, int size) {
  Sprite s = Blank(id, size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const bool check = ((x / 4) + (y / 4)) % 2 == 0;
      s.pixels[static_cast<std::size_t>(y) * size + x] = Argb(1.0, check ? Rgb{0.2, 0.5, 0.2} : Rgb{0.3, 0.6, 0.25});
    }
  }
  return s;
}

}  // namespace

std::vector<Sprite> GeneratedSprites(int firstId) {
  const Rgb colours[] = {{0.9, 0.1, 0.1}, {0.1, 0.7, 0.2},  {0.15, 0.3, 0.95}, {0.95, 0.85, 0.1},
                         {0.7, 0.2, 0.8}, {0.1, 0.8, 0.85}, {0.95, 0.5, 0.1},  {0.85, 0.85, 0.85}};
  std::vector<Sprite> sprites;
  int id = firstId;
  for (int size : {16, 24, 32}) {
    for (const Rgb& c : colours) sprites.push_back(ShadedEllipse(id++, size, size, c));
  }
  for (const Rgb& c : colours) sprites.push_back(ShadedEllipse(id++, 22, 28, c));  // eggs
  sprites.push_back(Ring(id++, 30, colours[3]));
  sprites.push_back(Ring(id++, 18, colours[5]));
  sprites.push_back(Corner(id++, 20, colours[2]));
  sprites.push_back(Banner(id++, 300, 12));
  sprites.push_back(Bars(id++, 40, 10));
  sprites.push_back(Tile(id++, 32));
  return sprites;
}

}  // namespace vuvpack
