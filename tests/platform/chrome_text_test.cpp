// The chrome's text: measured and wrapped with the fonts the screen shows.
#include <gtest/gtest.h>

#include "chrome_text.h"

namespace {

// Checks glyph coverage and line measures first, then the wrapping that rests on those measures,
// then the decoding of UTF-16 into characters. Expected widths come from the font itself, so no
// pixel width is fixed here.
TEST(ChromeText, GlyphsHaveInkAndWidth) {
  ce::detail::ChromeFont& font = ce::detail::ChromeFont::Get(11, false);
  const ce::detail::Glyph& a = font.glyph(U'A');
  EXPECT_GT(a.advance, 3);
  int ink = 0;
  for (std::uint8_t c : a.coverage) ink += c > 0;
  EXPECT_GT(ink, 10);
  EXPECT_EQ(font.glyph(U' ').coverage.size(), 0u);
  EXPECT_GT(font.lineHeight(), font.ascent());
  EXPECT_GT(font.width(u"WWW"), font.width(u"iii"));
  EXPECT_EQ(font.width(u"ab"), font.glyph(U'a').advance + font.glyph(U'b').advance);
  EXPECT_GT(ce::detail::ChromeFont::Get(22, true).lineHeight(), font.lineHeight());
}

TEST(ChromeText, WrapsAtSpacesAndNewlinesAndCutsLongWords) {
  ce::detail::ChromeFont& font = ce::detail::ChromeFont::Get(11, false);
  // The limit is exactly the width of two words, so a line that just fits must stay whole; the
  // space at the break is dropped.
  int width = font.width(u"one two");
  EXPECT_EQ(ce::detail::WrapText(u"one two three", width, font),
            (std::vector<std::u16string>{u"one two", u"three"}));
  EXPECT_EQ(ce::detail::WrapText(u"a\nb\n\nc", 200, font), (std::vector<std::u16string>{u"a", u"b", u"", u"c"}));
  // Twenty equal letters at four a line make five lines.
  std::vector<std::u16string> cut = ce::detail::WrapText(u"xxxxxxxxxxxxxxxxxxxx", font.width(u"xxxx"), font);
  EXPECT_EQ(cut.size(), 5u);
  for (const std::u16string& line : cut) EXPECT_LE(font.width(line), font.width(u"xxxx"));
  // Empty text still gives one line, an empty one.
  EXPECT_EQ(ce::detail::WrapText(u"", 100, font), (std::vector<std::u16string>{u""}));
}

TEST(ChromeText, SurrogatePairsAreOneCharacter) {
  EXPECT_EQ(ce::detail::CodePoints(u"a\U0001F600b"), (std::u32string{U'a', U'\U0001F600', U'b'}));
  EXPECT_EQ(ce::detail::CodePoints(std::u16string(1, 0xDC00)), std::u32string(1, 0xFFFD));
}

}  // namespace
