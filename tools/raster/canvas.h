// The generators' drawing surface: RGBA pixels as 0xAARRGGBB words, top row
// first, alpha not premultiplied. Pixels outside the canvas are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace raster {

constexpr std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (a & 0xFFu) << 24 | (r & 0xFFu) << 16 | (g & 0xFFu) << 8 | (b & 0xFFu);
}
constexpr unsigned Alpha(std::uint32_t argb) { return argb >> 24; }

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Canvas() = default;
  // A canvas filled with `fill` (transparent by default).
  Canvas(int w, int h, std::uint32_t fill = 0);

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  void set(int x, int y, std::uint32_t argb);
  // Source-over of `argb` whose alpha is scaled by coverage 0..255.
  void blend(int x, int y, std::uint32_t argb, unsigned coverage = 255);
  void fillRect(int x, int y, int w, int h, std::uint32_t argb);
  // `source` source-over at (x, y).
  void draw(const Canvas& source, int x, int y);
  // The part (x, y, w, h), transparent where it lies outside.
  Canvas crop(int x, int y, int w, int h) const;
};

// Reads an 8-bit RGBA picture of any PNG colour type; false with the reason
// in `error`.
bool ReadPng(const std::string& path, Canvas* canvas, std::string* error);
// Writes the canvas as an RGBA PNG; false with the reason in `error`.
bool WritePng(const std::string& path, const Canvas& canvas, std::string* error);
// The same for pixels held elsewhere (width x height words).
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels, std::string* error);

}  // namespace raster
