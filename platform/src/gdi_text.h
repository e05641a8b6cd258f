// GDI fonts at their sizes: the faces behind a font description, their
// metrics, cached glyphs, and the measuring and drawing of one line of text
// into a DC's target. Everything here belongs to the window's thread.
#pragma once

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "chrome_text.h"
#include "gdi_dc.h"

namespace ce::detail {

// One face (regular, bold, italic or bold italic) at one cell height.
// Glyphs are rendered once and kept, so text drawn every frame costs only
// its blending.
class TextFont {
 public:
  // The shared instance for the description: lives for the whole run.
  static TextFont& For(const LOGFONT& font);

  int height() const { return height_; }  // the cell: ascent + descent
  int ascent() const { return ascent_; }  // from the cell's top to the baseline
  const Glyph& glyph(char32_t c);

  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;
  ~TextFont();

 private:
  TextFont(int style, int height);
  void* face_ = nullptr;  // FT_Face, kept out of this header
  int height_;
  int ascent_ = 0;
  std::map<char32_t, Glyph> cache_;
};

// The font selected into a DC's target (its default when none is).
TextFont& FontOf(const DrawTarget& target);

// The character at unit `i` of the text and how many units it takes; a lone
// surrogate reads as U+FFFD.
std::pair<char32_t, std::size_t> CharAt(std::u16string_view text, std::size_t i);

// A line's measure: each UTF-16 unit's advance (the second unit of a pair
// advances 0), their sum, and the extent: the sum plus any ink that reaches
// past it.
struct LineMeasure {
  std::vector<int> advances;
  int width = 0;
  int extent = 0;
};
LineMeasure MeasureLine(TextFont& font, std::u16string_view text);

// Draws one line with its cell's top left at (x, y), in DC coordinates. The
// pen moves by `advances` (one per unit). Ink is kept inside the cell's
// rows, right of x, inside the target's clip and inside `clip` (DC
// coordinates) when given. In OPAQUE mode the line's box is first filled
// with the background colour.
void DrawLine(const DrawTarget& target, TextFont& font, std::u16string_view text, const std::vector<int>& advances,
              int extent, int x, int y, const RECT* clip);

// Fills `box` (DC coordinates) with `colour` inside the target's clip and
// `clip` when given.
void FillBox(const DrawTarget& target, const RECT& box, const RECT* clip, COLORREF colour);

}  // namespace ce::detail
