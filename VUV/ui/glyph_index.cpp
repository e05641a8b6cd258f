// The glyph lookup: a search of the glyph order from a start cached per
// character class, so that letters and digits skip what lies before them.
#include "text_internal.h"
#include "vuv/graphics/blob.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

namespace {

struct GlyphCache {
  std::uint16_t length = 0;  // 0 until built: nothing has a glyph
  std::uint16_t upperStart = 0;
  std::uint16_t lowerStart = 0;
  std::uint16_t digitStart = 0;
  std::uint16_t otherStart = 0;
};
GlyphCache gCache;

}  // namespace

// Records where each class starts in the glyph order. Characters such as 'b' or '7' also reach the
// last branch, so `otherStart` need not be the place of a punctuation mark.
void ZQBuildFontIndex() {
  gCache.length = ZQGLYPH_COUNT;
  for (std::uint16_t p = 0; p < ZQGLYPH_COUNT; ++p) {
    const char16_t c = ZQGlyphOrder[p];
    if (c == u'a') {
      gCache.lowerStart = p;
    } else if (c == u'A') {
      gCache.upperStart = p;
    } else if (c == u'0') {
      gCache.digitStart = p;
    } else if (gCache.otherStart == 0) {
      gCache.otherStart = p;
    }
  }
}

// Searches from the class's start to the end of the order, so a character that lies before its
// start is not found. A glyph's blob id is the font's id plus its position: font 200 and position
// 5 give 205.
std::uint16_t ZQGlyphIndex(char16_t c, std::uint16_t font) {
  std::uint16_t start = gCache.otherStart;
  if (c >= u'a' && c <= u'z') {
    start = gCache.lowerStart;
  } else if (c >= u'A' && c <= u'Z') {
    start = gCache.upperStart;
  } else if (c >= u'0' && c <= u'9') {
    start = gCache.digitStart;
  }
  for (std::uint16_t p = start; p < gCache.length; ++p) {
    if (ZQGlyphOrder[p] == c) return static_cast<std::uint16_t>(font + p);
  }
  return ZQGLYPH_NONE;
}

// A character without a glyph is as wide as a space; one whose glyph has no blob is 0 wide.
std::int16_t ZQGlyphAdvance(char16_t c, std::uint16_t font) {
  const std::uint16_t glyph = c == u' ' ? ZQGLYPH_NONE : ZQGlyphIndex(c, font);
  if (glyph == ZQGLYPH_NONE) return AppGetFontSpaceWidth(font);
  const ZQBlob* blob = ZQGetBlob(glyph);
  return blob ? blob->width : 0;
}

namespace vuv::ui {

int TextLength(const char16_t* text) {
  if (!text) return 0;
  int n = 0;
  while (n < kMaxTextLength && text[n] != 0) ++n;
  return n;
}

// `spacing` is added to glyphs only: a blob 7 wide with spacing 1 advances 8, while a space or a
// character without a glyph keeps the plain space width.
int SpacedAdvance(char16_t c, std::uint16_t font, int spacing) {
  const std::uint16_t glyph = c == u' ' ? ZQGLYPH_NONE : ZQGlyphIndex(c, font);
  if (glyph == ZQGLYPH_NONE) return AppGetFontSpaceWidth(font);
  const ZQBlob* blob = ZQGetBlob(glyph);
  return (blob ? blob->width : 0) + spacing;
}

}  // namespace vuv::ui
