// The text of the layer's own chrome (bars, dialogs, boxes), rendered with
// FreeType from the DejaVu fonts. Glyphs are cached per size and weight.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "text.h"

namespace ce::detail {

struct Glyph {
  int left = 0;     // from the pen position to the bitmap's left edge
  int top = 0;      // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  int advance = 0;  // pen movement, in pixels
  std::vector<std::uint8_t> coverage;  // width x height, 0 (none) to 255 (full)
};

class ChromeFont {
 public:
  // The font of `pixelSize` (em height); shared, lives for the whole run.
  static ChromeFont& Get(int pixelSize, bool bold);

  const Glyph& glyph(char32_t c);
  int ascent() const { return ascent_; }
  int lineHeight() const { return lineHeight_; }
  int width(std::u16string_view text);

 private:
  ChromeFont(int pixelSize, bool bold);
  int pixelSize_;
  bool bold_;
  int ascent_ = 0;
  int lineHeight_ = 0;
  std::map<char32_t, Glyph> cache_;
};

// Breaks text into lines no wider than `width`: at "\n", else at the last
// space that fits, else inside a word that is too long by itself.
std::vector<std::u16string> WrapText(std::u16string_view text, int width, ChromeFont& font);

}  // namespace ce::detail
