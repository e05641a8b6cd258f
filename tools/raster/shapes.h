// Filled and anti-aliased shapes with flat colours or gradients, outlines and
// shadows around what is drawn, for the generators' pictures. Coordinates are
// in pixels with pixel (x, y) covering [x, x + 1) x [y, y + 1).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "canvas.h"

namespace raster {

// The colour a fill gives the point (x, y).
using Paint = std::function<std::uint32_t(double x, double y)>;
// Whether a point lies inside a shape.
using Inside = std::function<bool(double x, double y)>;

Paint Solid(std::uint32_t argb);
// From `from` at (x0, y0) to `to` at (x1, y1), flat beyond either end.
Paint LinearGradient(double x0, double y0, std::uint32_t from, double x1, double y1, std::uint32_t to);
// From `centre` at (cx, cy) to `edge` at distance r and beyond.
Paint RadialGradient(double cx, double cy, double r, std::uint32_t centre, std::uint32_t edge);
// A lit ball: `base` shaded from a highlight up and left of the middle of the
// box (x, y, w, h) to a darker rim.
Paint Shaded(double x, double y, double w, double h, std::uint32_t base);

// Mixes two colours, t = 0 gives a, t = 1 gives b.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t);
// The colour lightened (amount > 0) toward white or darkened (< 0) toward black.
std::uint32_t Lighter(std::uint32_t argb, double amount);

// Fills the shape within its bounding box (x, y, w, h), each pixel weighted by
// how many of its 4 x 4 sample points lie inside.
void Fill(Canvas& canvas, const Inside& inside, int x, int y, int w, int h, const Paint& paint);

Inside Ellipse(double cx, double cy, double rx, double ry);
Inside RoundedRect(double x, double y, double w, double h, double radius);
// A polygon by the even-odd rule; points as x0, y0, x1, y1, ...
Inside Polygon(std::vector<double> points);
// A thick line with round ends.
Inside Segment(double x0, double y0, double x1, double y1, double width);
// In `a` and not in `b`.
Inside Without(Inside a, Inside b);

void FillEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, const Paint& paint);
void FillRoundedRect(Canvas& canvas, double x, double y, double w, double h, double radius, const Paint& paint);
void FillPolygon(Canvas& canvas, const std::vector<double>& points, const Paint& paint);
void DrawSegment(Canvas& canvas, double x0, double y0, double x1, double y1, double width, const Paint& paint);

// The picture with a border `radius` pixels wide in `argb` around its opaque
// parts, under them.
Canvas Outlined(const Canvas& picture, int radius, std::uint32_t argb);
// The picture over a copy of its shape in `argb`, moved by (dx, dy).
Canvas Shadowed(const Canvas& picture, int dx, int dy, std::uint32_t argb);

}  // namespace raster
