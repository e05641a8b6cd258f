// Bitmap-font text: glyph lookup, measuring, fitting, drawing and texts by
// string id, on the fixture's font (glyph widths from GlyphWidth, spacing 1,
// space 3, line height 10, the glyph of 'M' missing from the blob map).
#include "vuv/ui/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ui_fixture.h"
#include "vuv/graphics/redraw.h"

namespace {

using uifixture::Call;
using uifixture::Calls;
using uifixture::GlyphWidth;
using uifixture::kFont;
using uifixture::kSpaceWidth;
using uifixture::kSpacing;

class Text : public uifixture::UiTest {};

// The advance with spacing of the glyph at position p.
int W(int p) { return (p == uifixture::kMissingGlyph ? 0 : GlyphWidth(p)) + kSpacing; }

// A plain TEST keeps the fixture's set-up from running before the first lookup. The threadsafe
// style starts the binary anew for the child and runs only this test there, so no other test can
// have built the index.
TEST(GlyphCache, NothingHasAGlyphBeforeItIsBuilt) {
  // A fresh process: earlier tests in this one have built the cache.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit status carries the result out of the child process: 0 only when all four lookups find
  // nothing before the build and 'A' is at position 0 after it.
  EXPECT_EXIT(
      {
        const bool none = ZQGlyphIndex(u'A', 0) == ZQGLYPH_NONE && ZQGlyphIndex(u'a', 0) == ZQGLYPH_NONE &&
                          ZQGlyphIndex(u'0', 0) == ZQGLYPH_NONE && ZQGlyphIndex(0x00E9, 0) == ZQGLYPH_NONE;
        ZQBuildFontIndex();
        std::exit(none && ZQGlyphIndex(u'A', 0) == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Text, GlyphIdsFollowTheGlyphOrder) {
  // An id is the font's base plus the glyph's position in the order, kept in 16 bits. 'z' is at
  // position 77, so 0xFFF0 + 77 = 0x1003D, which leaves 0x3D = 61. A character without a glyph
  // gives 0xFFFF, with no base added.
  struct Row {
    char16_t c;
    std::uint16_t font;
    std::uint16_t id;
  } rows[] = {
      {u'A', 500, 500},     {u'B', 500, 501},    {u'0', 500, 526},    {u'a', 500, 552},
      {0x00E9, 500, 595},   {0x00A3, 500, 633},  {0x00EE, 500, 607},  {0x0178, 500, 621},
      {0x00DF, 500, 642},   {u'@', 500, 551},    {u'"', 500, 0xFFFF}, {0x20AC, 500, 0xFFFF},
      {u'\n', 500, 0xFFFF}, {u' ', 500, 0xFFFF}, {0, 500, 0xFFFF},    {u'B', 0xFFFF, 0},  // wraps
      {u'z', 0xFFF0, 61},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ZQGlyphIndex(r.c, r.font), r.id) << std::hex << static_cast<int>(r.c);
  }
  // Every entry of the order finds itself, but the repeated one finds 107.
  for (int p = 0; p < ZQGLYPH_COUNT; ++p) {
    // With base 0 the id is the bare position. The character at 132 also stands at 107, and the
    // lookup must settle on the earlier place; the row for 0x00EE above expects the same position,
    // 607 - 500.
    EXPECT_EQ(ZQGlyphIndex(ZQGlyphOrder[p], 0), p == 132 ? 107 : p) << p;
  }
  ZQBuildFontIndex();  // building again changes nothing
  EXPECT_EQ(ZQGlyphIndex(u'B', 0), 1);
  EXPECT_EQ(ZQGlyphIndex(u'!', 0), 36);
}

TEST_F(Text, WidthsAddSpacingAfterEveryGlyphButNotAfterSpaces) {
  // Widths are sums of advances: "A B" is 6 + 3 + 6 = 15, with no spacing after the space. A limit
  // of 0xFFFF exceeds every text here, while a limit of 1 measures only the 'A' of "AB".
  struct Row {
    std::u16string text;
    std::uint16_t maxChars;
    int width;
  } rows[] = {
      {u" ", 0xFFFF, kSpaceWidth},
      {u"AB", 0xFFFF, W(0) + W(1)},
      {u"A B", 0xFFFF, W(0) + kSpaceWidth + W(1)},
      {u"AB", 1, W(0)},
      {u"M", 0xFFFF, kSpacing},                // a missing blob: 0 wide, spacing still added
      {u"\"\u20AC", 0xFFFF, 2 * kSpaceWidth},  // no glyph: space width
      {u"", 0xFFFF, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ZQTextWidth(r.text.c_str(), kFont, r.maxChars), r.width) << std::string(r.text.begin(), r.text.end());
  }
  EXPECT_EQ(ZQTextWidth(nullptr, kFont, 0xFFFF), 0);
  // The advance of a single glyph leaves the spacing out: 'M' gives 0 here but 1 as a text above.
  // A line feed has no glyph and counts as a space.
  EXPECT_EQ(ZQGlyphAdvance(u'M', kFont), 0);
  EXPECT_EQ(ZQGlyphAdvance(u'\n', kFont), kSpaceWidth);
}

TEST_F(Text, AlignmentOffsets) {
  const std::u16string ab = u"AB";  // 12 wide
  // Align 1 takes half of the free room, rounded down: (31 - 12) / 2 = 9. Align 2 takes all of it,
  // 30 - 12 = 18. An unknown value such as 7 acts as left, and a box narrower than the text gives
  // 0, never a negative offset.
  struct Row {
    std::int16_t width;
    std::uint32_t align;
    int offset;
  } rows[] = {{30, 0, 0}, {30, 1, 9}, {31, 1, 9}, {30, 2, 18}, {30, 7, 0}, {11, 1, 0}, {11, 2, 0}, {-5, 1, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(ZQTextAlignOffset(ab.c_str(), r.width, r.align, kFont), r.offset) << r.width << " " << r.align;
  }
}

// Fitting, with the text's characters as glyph positions: 'A'..'Z' are 6
// wide with spacing ('W' 8), 'i' 3, spaces 3.
TEST_F(Text, FitCharsBreaksAtSpacesLineFeedsAndCutsLongWords) {
  // A width met exactly still fits: "AB C" is 6 + 6 + 3 + 6 = 21. At 21 only 'D' overflows, and
  // the answer goes back to the space at 2. With no space to go back to, an overflow at index i
  // answers i - 1: 24 holds "ABCD", 'E' overflows at 4, and the answer is 3.
  struct Row {
    const char* what;
    std::u16string text;
    int start;
    int width;
    int charMode;
    // Signed, because the answer can fall below zero: an overflow at index 0 gives 0 - 1 = -1, and
    // a start past the end gives the length less the start, 2 - 5 = -3. Callers must check before
    // using it as a count.
    int fit;
  } rows[] = {
      {"all fits", u"AB", 0, 100, 0, 2},
      {"end equal to the length", u"AB", 2, 100, 0, 0},
      {"start past the end", u"AB", 5, 100, 0, -3},
      {"empty", u"", 0, 100, 0, 0},
      // A B space C = 6 6 3 6: width 16 holds "AB" and the space, not C.
      {"two words: the space belongs to neither", u"AB CD", 0, 16, 0, 2},
      {"word, space and one letter fit", u"AB CD", 0, 21, 0, 2},
      {"eight letters, four fit: three", u"ABCDEFGH", 0, 24, 0, 3},
      {"character mode ignores spaces", u"AB CD", 0, 16, 1, 2},
      {"a line feed ends the line", u"AB\nCD", 0, 100, 0, 2},
      {"an empty line", u"\nAB", 0, 100, 0, 0},
      {"first letter too wide", u"AB", 0, 3, 0, -1},
      {"absolute i - 1 with start > 0", u"ABCDEFGH", 3, 12, 0, 4},  // overflow at 5: answer 5 - 1
      {"space before start is not a break", u"A BCDEFG", 2, 12, 0, 3},
      {"zero width", u"AB", 0, 0, 0, -1},
      {"negative width", u"AB", 0, -4, 0, -1},
      {"negative start", u"AB", -1, 100, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ZQFitChars(r.text.c_str(), static_cast<std::int16_t>(r.start), static_cast<std::int16_t>(r.width), kFont,
                         static_cast<std::uint8_t>(r.charMode)),
              r.fit)
        << r.what;
  }
}

TEST_F(Text, FitCharsBackwardCountsTheCharacterAtTheEndFirst) {
  // The answer counts characters back from the end. In "ABC" with room 9, the terminator and 'C'
  // take 3 + 6 = 9, 'B' overflows at index 1, and the answer is 3 - 1 - 1 = 1. In "AB CD" with
  // room 20, 'B' would make 24, and the answer 3 reaches from 5 back to the space at 2.
  struct Row {
    const char* what;
    std::u16string text;
    int end;
    int width;
    int charMode;
    int fit;
  } rows[] = {
      {"end 0", u"ABC", 0, 100, 1, 0},
      {"everything fits", u"ABC", 3, 100, 1, 3},
      // At the length the terminator counts as a space (3): room 3 + 6 holds one letter.
      {"the terminator takes room", u"ABC", 3, 9, 1, 1},
      {"overflow at the end itself", u"ABC", 3, 2, 1, -1},
      {"a line feed", u"A\nBC", 3, 100, 1, 2},
      {"word mode breaks at a space", u"AB CD", 5, 20, 0, 3},
      {"a word cut in word mode without a space", u"AB CD", 5, 14, 0, 1},
      {"end past the length reads no further", u"AB", 9, 100, 1, 2},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ZQFitCharsBackward(r.text.c_str(), static_cast<std::int16_t>(r.end), static_cast<std::int16_t>(r.width),
                                 kFont, static_cast<std::uint8_t>(r.charMode)),
              r.fit)
        << r.what;
  }
}

TEST_F(Text, MeasuredWrappingStopsAtAnEmptyLine) {
  // The width is that of the widest line and maxChars the count of the longest: "AB CDE" breaks
  // into "AB" (12) and "CDE" (18), giving 18, two lines of 10, and 3.
  struct Row {
    const char* what;
    std::u16string text;
    int width;
    int w, h, maxChars;
  } rows[] = {
      {"one line", u"AB", 100, 12, 10, 2},
      {"two words on two lines, without the space", u"AB CDE", 21, 18, 20, 3},
      {"an empty line ends the text", u"AB\n\nCD", 100, 12, 10, 2},
      {"a first word too wide shows nothing", u"WWW", 5, 0, 0, 0},
      {"empty", u"", 100, 0, 0, 0},
  };
  for (const Row& r : rows) {
    // The position is input and must survive. The size starts at -1 and maxChars at 99, values no
    // row expects, so a result left unwritten fails even where zero is expected.
    ZQRect rect{7, 9, -1, -1};
    std::uint16_t maxChars = 99;
    ZQMeasureWrappedText(r.text.c_str(), kFont, static_cast<std::int16_t>(r.width), &rect, &maxChars);
    EXPECT_EQ(rect.x, 7) << r.what;
    EXPECT_EQ(rect.y, 9) << r.what;
    EXPECT_EQ(rect.width, r.w) << r.what;
    EXPECT_EQ(rect.height, r.h) << r.what;
    EXPECT_EQ(maxChars, r.maxChars) << r.what;
  }
}

TEST_F(Text, DrawnLinesSkipSpacesOverhangTheBoxAndNeedADirtyCell) {
  Clean();
  ZQDrawGlyphText(u"A B", 10, 20, 100, ZQALIGN_LEFT, kFont, 200);
  EXPECT_TRUE(Calls().empty()) << "a clean box draws nothing";

  // One marked pixel at the corner of the box is enough for the whole line, including the glyph at
  // x = 19.
  CGLMarkDirty(10, 20, 1, 1);
  ZQDrawGlyphText(u"A B", 10, 20, 100, ZQALIGN_LEFT, kFont, 200);
  const std::vector<Call> spaced = {{'B', kFont, 10, 20, 5, 10, 200}, {'B', kFont + 1, 10 + 6 + 3, 20, 5, 10, 200}};
  EXPECT_EQ(Calls(), spaced);

  // Centred and wider than its box: starts at the left edge; a glyph is
  // drawn while it starts at or before the right edge (offset 12 <= 12).
  Calls().clear();
  Full();
  // Centring 24 in 12 would give -6, which becomes 0. The glyphs start at 0, 6, 12 and 18, so 'C'
  // is drawn wholly beyond the box and only 'D' is dropped.
  ZQDrawGlyphText(u"ABCD", 0, 0, 12, ZQALIGN_CENTRE, kFont, 255);
  ASSERT_EQ(Calls().size(), 3u);
  EXPECT_EQ(Calls()[0].x, 0);
  EXPECT_EQ(Calls()[2].x, 12);

  Calls().clear();
  ZQDrawGlyphText(u"", 0, 0, 12, ZQALIGN_LEFT, kFont, 255);
  ZQDrawGlyphText(nullptr, 0, 0, 12, ZQALIGN_LEFT, kFont, 255);
  EXPECT_TRUE(Calls().empty());
  // A missing blob is still handed over; a character without a glyph is a gap.
  ZQDrawGlyphText(u"M\"A", 0, 0, 100, ZQALIGN_LEFT, kFont, 255);
  // 'M' is handed over with size 0 by 0 and moves the pen by the spacing alone, 1; the quote adds
  // a space's 3, so 'A' starts at 4.
  const std::vector<Call> gaps = {{'B', kFont + 12, 0, 0, 0, 0, 255}, {'B', kFont, 1 + 3, 0, 5, 10, 255}};
  EXPECT_EQ(Calls(), gaps);
}

TEST_F(Text, BevelFramesAreFourStripsInOrder) {
  ZQDrawBevelFrame(10, 20, 30, 40, 3, 0xAAAA, 0xBBBB, 90);
  // The far strips start at 10 + 30 - 3 = 37 and 20 + 40 - 3 = 57. All four run the full side and
  // overlap in the corners, so the order matters: the top strip lies over the right one, and the
  // bottom strip over the left.
  const std::vector<Call> strips = {{'F', 0xAAAA, 10, 20, 3, 40, 90},
                                    {'F', 0xBBBB, 37, 20, 3, 40, 90},
                                    {'F', 0xAAAA, 10, 20, 30, 3, 90},
                                    {'F', 0xBBBB, 10, 57, 30, 3, 90}};
  EXPECT_EQ(Calls(), strips);
  Calls().clear();
  ZQDrawBevelFrame(10, 20, 30, 40, 3, 1, 2, 0);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Text, ReplaceChangesOnlyTheFirstOccurrenceAndOnlyWhenItFits) {
  struct Row {
    std::u16string text;
    std::u16string placeholder;
    std::u16string replacement;
    std::size_t capacity;
    std::u16string after;
    int replaced;
  } rows[] = {
      {u"#T# and #T#", u"#T#", u"42", 32, u"42 and #T#", 1},
      {u"time: #T#", u"#T#", u"", 32, u"time: ", 1},
      {u"none here", u"#T#", u"42", 32, u"none here", 0},
      {u"#T#", u"#T#", u"12345", 6, u"12345", 1},  // five characters and the terminator
      {u"#T#", u"#T#", u"123456", 6, u"#T#", 0},   // would need 7
      {u"ab", u"", u"x", 32, u"ab", 0},
  };
  for (const Row& r : rows) {
    std::u16string buffer = r.text;
    // The buffer holds at least the stated capacity and the text's terminator, so a replacement
    // that fits has real room to be written.
    buffer.resize(std::max(r.capacity, r.text.size() + 1), u'\0');
    EXPECT_EQ(ZQReplaceInString(buffer.data(), r.capacity, r.placeholder.c_str(), r.replacement.c_str()), r.replaced);
    EXPECT_EQ(std::u16string(buffer.c_str()), r.after);
  }
  char16_t text[8] = u"abc";
  EXPECT_EQ(ZQReplaceInString(text, 8, nullptr, u"x"), 0);
  EXPECT_EQ(ZQReplaceInString(nullptr, 8, u"a", u"x"), 0);
  EXPECT_EQ(ZQReplaceInString(text, 8, u"a", nullptr), 0);
  // The replacement has the placeholder's length and would fit, yet the call answers 0 because no
  // terminator lies within the capacity.
  char16_t unterminated[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(ZQReplaceInString(unterminated, 3, u"a", u"x"), 0);
}

TEST_F(Text, GetStringCutsToTheCapacityAndFallsBackToTheStringTable) {
  uifixture::UseStrings({{5, u"Hello"}, {17, std::u16string(300, u'x')}});
  char16_t buffer[100];
  EXPECT_EQ(ZQGetString(5, buffer, 100), 5);
  EXPECT_EQ(std::u16string(buffer), u"Hello");
  EXPECT_EQ(ZQGetString(17, buffer, 100), 99);
  EXPECT_EQ(std::u16string(buffer).size(), 99u);
  // A non-zero first character shows that an unknown id still writes the terminator, so the caller
  // never reads the previous text.
  buffer[0] = u'q';
  EXPECT_EQ(ZQGetString(6, buffer, 100), 0);
  EXPECT_EQ(buffer[0], 0);
  // The capacity includes the terminator and the answer does not: room for 3 holds "He" and
  // returns 2.
  EXPECT_EQ(ZQGetString(5, buffer, 3), 2);
  EXPECT_EQ(std::u16string(buffer), u"He");

  // The language's text comes first; an empty one falls back to STRING.
  uifixture::UseStrings({{5, u"Hello"}, {6, u"World"}}, {{5,
                                                          "Op\xE7\xF5"
                                                          "es"},
                                                         {6, ""}});
  // Each byte of the language's text becomes one character, 0xE7 turning into U+00E7, hence 6. The
  // literal is split because the 'e' after \xF5 would otherwise be read as another hex digit.
  EXPECT_EQ(ZQGetString(5, buffer, 100), 6);
  EXPECT_EQ(std::u16string(buffer), u"Op\u00E7\u00F5es");
  EXPECT_EQ(ZQGetString(6, buffer, 100), 5);
  EXPECT_EQ(std::u16string(buffer), u"World");
}

}  // namespace
