/*
 * Draws antialiased shapes by combining two kinds of function: an Inside tells whether a point
 * belongs to a shape, and a Paint gives the colour at a point. Fill samples both over a box of
 * pixels and blends the result; the FillX helpers and DrawSegment only work out a box large enough
 * for their shape. Outlined and Shadowed work on finished pictures instead, using their alpha as
 * the mask.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace raster {
namespace {

unsigned Channel(std::uint32_t argb, int shift) { return argb >> shift & 0xFF; }

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

}  // namespace

// Mixes alpha like the other channels and clamps t, so gradients may pass values outside 0..1.
// Halfway between 0 and 255 gives 128.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  t = Clamp01(t);
  auto mix = [&](int shift) {
    return static_cast<unsigned>(std::lround(Channel(a, shift) * (1 - t) + Channel(b, shift) * t));
  };
  return Argb(mix(24), mix(16), mix(8), mix(0));
}

std::uint32_t Lighter(std::uint32_t argb, double amount) {
  // Both targets keep the alpha of argb, so only the colour moves, towards white or black.
  const std::uint32_t target = amount >= 0 ? (argb & 0xFF000000u) | 0xFFFFFFu : argb & 0xFF000000u;
  return Mix(argb, target, std::fabs(amount));
}

Paint Solid(std::uint32_t argb) {
  return [argb](double, double) { return argb; };
}

Paint LinearGradient(double x0, double y0, std::uint32_t from, double x1, double y1, std::uint32_t to) {
  const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  return [=](double x, double y) {
    // Projects the point onto the line: from (0, 0) to (10, 0), x = 2.5 gives 0.25 at any y.
    // Coinciding ends give the first colour.
    const double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
    return Mix(from, to, t);
  };
}

Paint RadialGradient(double cx, double cy, double r, std::uint32_t centre, std::uint32_t edge) {
  return [=](double x, double y) { return Mix(centre, edge, r > 0 ? std::hypot(x - cx, y - cy) / r : 1); };
}

Paint Shaded(double x, double y, double w, double h, std::uint32_t base) {
  const double hx = x + w * 0.35, hy = y + h * 0.3, reach = std::hypot(w, h) * 0.62;
  const std::uint32_t light = Lighter(base, 0.6), dark = Lighter(base, -0.45);
  return [=](double px, double py) {
    const double t = std::hypot(px - hx, py - hy) / reach;
    // Both halves meet at base when t is 0.35, so no edge shows. Beyond t = 1 Mix holds the dark
    // colour.
    return t < 0.35 ? Mix(light, base, t / 0.35) : Mix(base, dark, (t - 0.35) / 0.65);
  };
}

// Takes 16 samples per pixel inside the box; parts of the shape outside the box are not drawn.
void Fill(Canvas& canvas, const Inside& inside, int x, int y, int w, int h, const Paint& paint) {
  constexpr int kSamples = 4;
  for (int py = std::max(y, 0); py < std::min(y + h, canvas.height); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, canvas.width); ++px) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          hits += inside(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples) ? 1 : 0;
        }
      }
      // The paint is asked once, at the pixel's centre. 8 hits give coverage 127, and 16 give the
      // full 255.
      if (hits) canvas.blend(px, py, paint(px + 0.5, py + 0.5), hits * 255 / (kSamples * kSamples));
    }
  }
}

Inside Ellipse(double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1;
  };
}

Inside RoundedRect(double x, double y, double w, double h, double radius) {
  // Limiting the radius to half of each side keeps the clamp bounds below in order.
  radius = std::min({radius, w / 2, h / 2});
  return [=](double px, double py) {
    if (px < x || py < y || px > x + w || py > y + h) return false;
    // The nearest point of the rectangle shrunk by the radius; only near a corner do both
    // coordinates differ from it.
    const double cx = std::clamp(px, x + radius, x + w - radius), cy = std::clamp(py, y + radius, y + h - radius);
    return std::hypot(px - cx, py - cy) <= radius;
  };
}

Inside Polygon(std::vector<double> points) {
  return [points = std::move(points)](double x, double y) {
    bool in = false;
    const std::size_t n = points.size() / 2;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const double xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
      // Each edge crossed to the right of the point flips the answer, so doubly covered areas
      // become holes. The first test skips horizontal edges, which would divide by zero, and
      // counts a shared corner once.
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
}

Inside Segment(double x0, double y0, double x1, double y1, double width) {
  const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
  return [=](double x, double y) {
    // Clamping t to the ends gives round caps; a segment of no length becomes a disc.
    const double t = length2 > 0 ? Clamp01(((x - x0) * dx + (y - y0) * dy) / length2) : 0;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2;
  };
}

Inside Without(Inside a, Inside b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) && !b(x, y); };
}

void FillEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, const Paint& paint) {
  // Rounding the corner down can shift the box by almost a pixel, which the extra 2 makes up for.
  // With cx 10.5 and rx 3.2 it covers columns 7 to 15, and the ellipse ends at 13.7.
  Fill(canvas, Ellipse(cx, cy, rx, ry), static_cast<int>(std::floor(cx - rx)), static_cast<int>(std::floor(cy - ry)),
       static_cast<int>(std::ceil(2 * rx)) + 2, static_cast<int>(std::ceil(2 * ry)) + 2, paint);
}

void FillRoundedRect(Canvas& canvas, double x, double y, double w, double h, double radius, const Paint& paint) {
  Fill(canvas, RoundedRect(x, y, w, h, radius), static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
       static_cast<int>(std::ceil(w)) + 2, static_cast<int>(std::ceil(h)) + 2, paint);
}

void FillPolygon(Canvas& canvas, const std::vector<double>& points, const Paint& paint) {
  // Without points the box stays inside out and Fill draws nothing.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    x0 = std::min(x0, points[i]), x1 = std::max(x1, points[i]);
    y0 = std::min(y0, points[i + 1]), y1 = std::max(y1, points[i + 1]);
  }
  Fill(canvas, Polygon(points), static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
       static_cast<int>(std::ceil(x1 - x0)) + 2, static_cast<int>(std::ceil(y1 - y0)) + 2, paint);
}

void DrawSegment(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Paint& paint) {
  const double r = width / 2 + 1;
  const int left = static_cast<int>(std::floor(std::min(x0, x1) - r)), top = static_cast<int>(std::floor(std::min(y0, y1) - r));
  Fill(canvas, Segment(x0, y0, x1, y1, width), left, top, static_cast<int>(std::fabs(x1 - x0) + 2 * r) + 2,
       static_cast<int>(std::fabs(y1 - y0) + 2 * r) + 2, paint);
}

// The result keeps the picture's size, so an outline is cut off where the picture has no margin.
Canvas Outlined(const Canvas& picture, int radius, std::uint32_t argb) {
  Canvas out(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      unsigned best = 0;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          // The added radius rounds the brush out: at radius 2 the limit is 6, so (2, 1) with 5
          // counts and (2, 2) with 8 does not.
          if (dx * dx + dy * dy > radius * radius + radius || !picture.contains(x + dx, y + dy)) continue;
          best = std::max(best, Alpha(picture.at(x + dx, y + dy)));
        }
      }
      // The strongest alpha in reach becomes the coverage, so soft edges give a soft outline.
      if (best) out.blend(x, y, argb, best);
    }
  }
  // Drawn last, so the outline shows only around the picture and through its translucent pixels.
  out.draw(picture, 0, 0);
  return out;
}

Canvas Shadowed(const Canvas& picture, int dx, int dy, std::uint32_t argb) {
  Canvas out(picture.width, picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Looks back by the offset, so positive dx and dy move the shadow right and down. What falls
      // beyond the canvas is lost.
      if (picture.contains(x - dx, y - dy)) out.blend(x, y, argb, Alpha(picture.at(x - dx, y - dy)));
    }
  }
  out.draw(picture, 0, 0);
  return out;
}

}  // namespace raster
