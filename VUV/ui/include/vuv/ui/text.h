// Bitmap-font text: a font is the blob id of its first glyph, followed by
// the glyphs of the rest of ZQGlyphOrder at consecutive ids. Texts are
// zero-terminated UTF-16; lengths and widths are signed 16-bit, so a text is
// taken to end after 32,767 characters. A space and any character without a
// glyph advance by the font's space width; a glyph advances by its blob's
// width plus the font's spacing, the last one included. Measuring and fitting
// allocate nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vuv/rect.h"
#include "vuv/ui/glyph_order.h"

constexpr std::uint16_t ZQFONT_NONE = 0xFFFF;
constexpr std::uint16_t ZQGLYPH_NONE = 0xFFFF;

enum ZQTextAlign : std::uint32_t { ZQALIGN_LEFT = 0, ZQALIGN_CENTRE = 1, ZQALIGN_RIGHT = 2 };

// Builds the glyph index cache; until then no character has a glyph.
// Building it again gives the same cache.
void ZQBuildFontIndex();
// The glyph's blob id, (font + position) modulo 65536, or ZQGLYPH_NONE.
std::uint16_t ZQGlyphIndex(char16_t c, std::uint16_t font);
// The advance without spacing: the space width for a space or a character
// without a glyph, else the glyph blob's width (0 when the map lacks it).
std::int16_t ZQGlyphAdvance(char16_t c, std::uint16_t font);
// The width of at most maxChars characters (0xFFFF: all).
std::uint16_t ZQTextWidth(const char16_t* text, std::uint16_t font, std::uint16_t maxChars);
// Where a line starts inside a box of `width`: 0 when it is wider than the
// box, whatever the alignment; otherwise 0, half the room (toward zero) or
// all of it for left, centre and right (any other value: left).
std::int16_t ZQTextAlignOffset(const char16_t* text, std::int16_t width, std::uint32_t align, std::uint16_t font);
// 1 when the character has a glyph and it went to AppDrawBlob, else 0.
int ZQDrawGlyph(char16_t c, std::int16_t x, std::int16_t y, std::uint16_t font, std::uint8_t alpha);
// One line at the top of the box (x, y, width, line height), only when a
// dirty cell lies under the box. Glyphs are drawn while they start at or
// before the box's right edge, so the last may reach past it.
void ZQDrawGlyphText(const char16_t* text, std::int16_t x, std::int16_t y, std::int16_t width, std::uint32_t align,
                     std::uint16_t font, std::uint8_t alpha);
// How many characters from `start` make a line no wider than `width`:
// breaking after the last space before the overflow in word mode (charMode
// 0), and before a line feed. A word that cannot be broken gives i - 1 where
// i is the index of the character that overflowed, counted from the text's
// beginning (not from start); start at or past the end gives len - start.
std::int16_t ZQFitChars(const char16_t* text, std::int16_t start, std::int16_t width, std::uint16_t font,
                        std::uint8_t charMode);
// The same counted backwards from index `end`, the character at `end` (the
// terminator when end is the length) counted first.
std::int16_t ZQFitCharsBackward(const char16_t* text, std::int16_t end, std::int16_t width, std::uint16_t font,
                                std::uint8_t charMode);
// The size of the text wrapped to `width` in rect's width and height (x and
// y untouched) and the most characters on one line. Wrapping stops at an
// empty line or a first word that does not fit.
void ZQMeasureWrappedText(const char16_t* text, std::uint16_t font, std::int16_t width, ZQRect* rect,
                          std::uint16_t* maxLineChars);
// The kSTR text of the id in the UI language, else STRING `stringId` of the
// program; at most capacity - 1 characters and a terminator. The length; 0
// with an empty buffer when neither has it.
int ZQGetString(std::uint16_t stringId, char16_t* buffer, int capacity);
// Replaces the first occurrence of `placeholder` in `text`, a buffer of
// `capacity` characters. 1 when replaced; 0, the text unchanged, when an
// argument is null or empty, the placeholder does not occur, the result with
// its terminator would not fit, or memory runs out.
int ZQReplaceInString(char16_t* text, std::size_t capacity, const char16_t* placeholder, const char16_t* replacement);
// A rectangle outline `thickness` wide: left and top strips in colourA,
// right and bottom in colourB, the later over the earlier. Nothing at alpha 0.
void ZQDrawBevelFrame(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, std::int16_t thickness,
                      std::uint16_t colourA, std::uint16_t colourB, std::uint8_t alpha);
