// The glyph order of the bitmap fonts: a font is a run of 143 consecutive
// blobs, and the position of a character in this table is the offset of its
// glyph from the font's first blob. The font generator renders fonts in this
// order, so it lives in a header of its own that needs nothing else.
#pragma once

#include <cstdint>

constexpr std::uint16_t ZQGLYPH_COUNT = 143;

// Zero-terminated. Position 132 holds U+00EE a second time: lookups find
// position 107 first, so glyph 132 is never drawn, but the entry keeps the
// positions after it where every font has them.
inline constexpr char16_t ZQGlyphOrder[ZQGLYPH_COUNT + 1] = {
    // 0-25: A-Z
    u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O', u'P', u'Q', u'R', u'S',
    u'T', u'U', u'V', u'W', u'X', u'Y', u'Z',
    // 26-35: 0-9
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9',
    // 36-51: punctuation
    u'!', u'$', u'\'', u'-', u',', u'.', u'?', u':', u'/', u'+', u'(', u')', u'=', u'{', u'}', u'@',
    // 52-77: a-z
    u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o', u'p', u'q', u'r', u's',
    u't', u'u', u'v', u'w', u'x', u'y', u'z',
    // 78-87: grave
    0x00C0, 0x00C8, 0x00CC, 0x00D2, 0x00D9, 0x00E0, 0x00E8, 0x00EC, 0x00F2, 0x00F9,
    // 88-99: acute
    0x00C1, 0x00C9, 0x00CD, 0x00D3, 0x00DA, 0x00DD, 0x00E1, 0x00E9, 0x00ED, 0x00F3, 0x00FA, 0x00FD,
    // 100-109: circumflex
    0x00C2, 0x00CA, 0x00CE, 0x00D4, 0x00DB, 0x00E2, 0x00EA, 0x00EE, 0x00F4, 0x00FB,
    // 110-115: tilde
    0x00C3, 0x00D1, 0x00D5, 0x00E3, 0x00F1, 0x00F5,
    // 116-127: diaeresis
    0x00C4, 0x00CB, 0x00CF, 0x00D6, 0x00DC, 0x0178, 0x00E4, 0x00EB, 0x00EF, 0x00F6, 0x00FC, 0x00FF,
    // 128-142: ring, ligatures, the repeated i circumflex, pound, cedilla, eth, stroke, inverted marks, sharp s
    0x00C5, 0x00E5, 0x00C6, 0x00E6, 0x00EE, 0x00A3, 0x00C7, 0x00E7, 0x00D0, 0x00F0, 0x00D8, 0x00F8, 0x00BF, 0x00A1,
    0x00DF, 0};
static_assert(ZQGlyphOrder[132] == 0x00EE && ZQGlyphOrder[107] == 0x00EE && ZQGlyphOrder[142] == 0x00DF);
