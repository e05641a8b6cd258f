// What the text-line program draws, shared with its test: one line of text
// in two fonts on a white screen, each part with its cell's top left at a
// known point.
#pragma once

#include <cstdint>

namespace textline {

struct Part {
  const char16_t* text;
  std::int16_t x, y;
  std::int16_t height;  // the font's cell
  std::uint8_t bold, italic;
};

// A small regular font, then a large bold italic one whose letters lean
// past their advance and reach below the baseline.
constexpr Part kParts[2] = {{u"Level 12 -", 6, 100, 14, 0, 0}, {u"Wjg fly!", 86, 86, 32, 1, 1}};
constexpr std::uint8_t kInkColour = 255;  // black on the white of colour id 0

}  // namespace textline
