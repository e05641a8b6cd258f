// Glyphs of a TrueType face rendered by FreeType at a pixel size, as
// coverage masks that can be painted onto a canvas in a colour. Debian's
// DejaVu faces give the generators their letters and digits.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"

namespace raster {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDejaVuSansCondensedBold = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";

// One rendered glyph: its mask's top-left corner lies `left` pixels right of
// the pen and `top` pixels above the baseline.
struct Glyph {
  int advance = 0;  // pixels, rounded
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width x height, 0..255
};

class Face {
 public:
  // The face in `path` at a size of `pixelSize` pixels per em; none with the
  // reason in `error`.
  static std::unique_ptr<Face> Open(const std::string& path, int pixelSize, std::string* error);
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  int ascender() const { return ascender_; }    // pixels above the baseline
  int descender() const { return descender_; }  // pixels below it, positive
  // Whether the face has a glyph of its own for the code point.
  bool has(char32_t codePoint) const;
  // The glyph (the face's missing-glyph box when it has none).
  Glyph render(char32_t codePoint) const;
  // Paints the glyph's mask in `argb` with the pen at (x, baseline); the
  // glyph's advance.
  int draw(Canvas& canvas, char32_t codePoint, int x, int baseline, std::uint32_t argb) const;

 private:
  Face() = default;
  struct Handles;
  std::unique_ptr<Handles> handles_;
  int ascender_ = 0;
  int descender_ = 0;
};

// Paints a glyph's mask in `argb` with the pen at (x, baseline).
void PaintGlyph(Canvas& canvas, const Glyph& glyph, int x, int baseline, std::uint32_t argb);

}  // namespace raster
