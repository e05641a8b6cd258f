// The drawing plane as the pixel loops see it: its pixels, mask and size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuv::graphics {

struct PlaneTarget {
  std::uint16_t* pixels = nullptr;  // none when the plane has no pixels to address
  std::uint16_t* mask = nullptr;
  std::size_t rowLength = 0;  // 16-bit words
  int width = 0;
  int height = 0;

  std::uint16_t* row(int y) const { return pixels + static_cast<std::size_t>(y) * rowLength; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The drawing plane's, addressed at `depth` bits per pixel: its width is
// never more than its rows hold. Empty without a plane.
PlaneTarget DrawingTarget(int depth = 16);

// A pixel of a 2- or 8-bit plane (pixel_depths.cpp); other depths draw
// nothing.
void PlotAtDepth(const PlaneTarget& target, std::uint16_t depth, int x, int y, std::uint16_t colour);

}  // namespace vuv::graphics
