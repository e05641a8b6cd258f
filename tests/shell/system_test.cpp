// The small services: rectangles, strings and encodings, the device tables,
// the UI language, the nearest palette colour and the random numbers.
#include <cstdarg>
#include <cstring>

#include "ce/gdi.h"
#include "cp1252.h"
#include "engine_fixture.h"
#include "vuv/graphics/colour.h"
#include "wide_format.h"

namespace {

using System = EngineTest;

// Encodes through a buffer sized for the worst case: one UTF-16 unit can become three UTF-8 bytes,
// each written as three characters, hence 9 per unit, plus the terminator. A surrogate pair needs
// only 12 for its two units.
std::u16string Encoded(const std::u16string& source) {
  std::vector<char16_t> out(source.size() * 9 + 1);
  ZQURLEncode(out.data(), source.c_str());
  return out.data();
}

// Unpaired surrogates have no UTF-8 form, so the last case expects the replacement character
// U+FFFD, whose bytes are EF BF BD.
TEST(ZQURLEncode, KeepsTheUnreservedAndSendsUtf8Bytes) {
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"", u""},
      {u"Anna-Lena_2.0*", u"Anna-Lena_2.0*"},
      {u"a b", u"a+b"},
      {u"R&D", u"R%26D"},
      {u"~/?", u"%7E%2F%3F"},
      {u"\u00E9", u"%C3%A9"},                // é as UTF-8
      {u"\u20AC5", u"%E2%82%AC5"},           // above 0xFF: three bytes, not "%20AC"
      {u"\U0001F600", u"%F0%9F%98%80"},      // a surrogate pair is one character
      {std::u16string(1, 0xD800) + u"x", u"%EF%BF%BDx"},  // a lone surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Encoded(c.in), c.out);
}

// Replacement happens in place, so each case works on a writable copy with its terminator. An
// empty token must leave the text alone, and a replacement that contains the token must not be
// scanned again, or the call would never end.
TEST_F(System, TokensAreReplacedOnceFromLeftToRight) {
  const struct {
    const char16_t* text;
    const char16_t* token;
    const char16_t* with;
    std::u16string out;
  } cases[] = {
      {u"%A% and %A%", u"%A%", u"x", u"x and x"},
      {u"%A%", u"%A%", u"<%A%>", u"<%A%>"},  // holds the token: ends, not replaced again
      {u"none here", u"%A%", u"x", u"none here"},
      {u"%A%%A%", u"%A%", u"", u""},
      {u"same", u"", u"x", u"same"},
  };
  for (const auto& c : cases) {
    char16_t text[1024] = {};
    std::char_traits<char16_t>::copy(text, c.text, std::char_traits<char16_t>::length(c.text) + 1);
    ZQReplaceToken(text, c.token, c.with);
    EXPECT_EQ(std::u16string(text), c.out);
  }
  // Bounded to 1023 characters.
  char16_t text[1024] = u"%A%%A%%A%";
  // Three tokens of 500 characters each would make 1500; the result has to stop at 1023 so that
  // the terminator still fits in the 1024 units.
  std::u16string big(500, u'b');
  ZQReplaceToken(text, u"%A%", big.c_str());
  EXPECT_EQ(std::u16string(text), std::u16string(1023, u'b'));
  // From a STRING; a missing one leaves nothing in the token's place.
  char16_t about[1024] = u"Play %TITLE% at %NONE%!";
  ZQReplaceTokenWithString(about, u"%TITLE%", 7420);
  ZQReplaceTokenWithString(about, u"%NONE%", 1999);
  EXPECT_EQ(std::u16string(about), u"Play VUV Test Game at !");
}

// A loaded string's length excludes the terminator. A missing id gives length 0 in the buffer form
// but null in the copying form, and a copy belongs to the caller, who frees it with delete[].
TEST_F(System, StringsFromResources) {
  char16_t buffer[1024];
  EXPECT_EQ(ZQLoadString(buffer, 7421), 11);
  EXPECT_EQ(std::u16string(buffer), u"VUVTestGame");
  EXPECT_EQ(ZQLoadString(buffer, 1999), 0);
  char16_t* copy = ZQLoadStringCopy(7420);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::u16string(copy), u"VUV Test Game");
  delete[] copy;
  EXPECT_EQ(ZQLoadStringCopy(1999), nullptr);
}

TEST(ZQAnsiToWide, WindowsCodePageByTable) {
  // Byte 0 is left out because it is the terminator. All others must survive the round trip,
  // including the five that Windows-1252 leaves undefined, so no two bytes may share a wide
  // character.
  for (int b = 1; b < 256; ++b) {
    char ansi[2] = {static_cast<char>(b), 0}, back[2] = {};
    char16_t wide[2] = {};
    ZQAnsiToWide(ansi, wide);
    ZQWideToAnsi(wide, back);
    EXPECT_EQ(back[0], ansi[0]) << "byte " << b;
  }
  char16_t wide[4];
  ZQAnsiToWide("\x80\x9F\xE7", wide);
  EXPECT_EQ(std::u16string(wide), u"\u20AC\u0178\u00E7");
  char ansi[4];
  ZQWideToAnsi(u"\u4E2Da", ansi);  // not in the code page
  EXPECT_STREQ(ansi, "?a");
  // The cut at 259 characters is the function's own limit, since it is given no buffer size: 300
  // bytes would have held more.
  std::u16string longer(400, u'x');
  char cut[300];
  ZQWideToAnsi(longer.c_str(), cut);
  EXPECT_EQ(std::strlen(cut), 259u);
}

// Right and bottom edges are exclusive: the 1 x 1 rectangle at (10, 5) holds that point and
// neither neighbour.
TEST(ZQRect, EdgesAndOverlaps) {
  ZQRect r;
  ZQSetRect(&r, 10, 5, 1, 1);
  EXPECT_TRUE(ZQPointInRect(10, 5, &r));
  EXPECT_FALSE(ZQPointInRect(11, 5, &r));
  EXPECT_FALSE(ZQPointInRect(10, 6, &r));
  // An intersection starts at the larger left and top edges, and a negative extent becomes 0. For
  // the second case the left edge is max(0, 20) = 20 and the right min(10, 25) = 10, so the width
  // of -10 is reported as 0 while x stays 20.
  const struct {
    ZQRect a, b, out;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {20, 0, 5, 5}, {20, 0, 0, 5}},   // apart: no width
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}},   // touching
      {{0, 0, 100, 100}, {10, 20, 5, 5}, {10, 20, 5, 5}},  // inside
      {{-20, -20, 15, 15}, {-10, -30, 20, 20}, {-10, -20, 5, 10}},
      {{-32768, 0, 32767, 10}, {0, 0, 32767, 10}, {0, 0, 0, 10}},  // i16 extremes
  };
  for (const auto& c : cases) {
    ZQRect out{};
    ZQIntersectRect(&c.a, &c.b, &out);
    EXPECT_EQ(out.x, c.out.x);
    EXPECT_EQ(out.y, c.out.y);
    EXPECT_EQ(out.width, c.out.width);
    EXPECT_EQ(out.height, c.out.height);
  }
  ZQRect copy{};
  // The source comes first and the destination second.
  ZQCopyRect(&r, &copy);
  EXPECT_EQ(copy.x, 10);
  EXPECT_EQ(copy.height, 1);
}

TEST_F(System, DevicePlatformAndOSLevel) {
  // Builds 11170 and 11171 of version 4.19 pin the boundary where the level goes from 768 to 770.
  // A platform of 0 is the answer for a combination that matches no known platform.
  const struct {
    std::vector<std::string> options;
    std::uint16_t platform, level;
  } cases[] = {
      {{}, 0x305, 771},
      {{"--platform", "smartphone", "--os-version", "5.2"}, 0x405, 771},
      {{"--platform", "smartphone", "--os-version", "4.21"}, 0x403, 771},
      {{"--os-version", "4.20"}, 0x303, 771},
      {{"--os-version", "4.19.11170"}, 0x303, 768},
      {{"--os-version", "4.19.11171"}, 0x303, 770},
      {{"--os-version", "3.0.9348"}, 0x302, 768},
      {{"--platform", "smartphone", "--os-version", "3.0"}, 0x402, 770},
      {{"--platform", "palmpc2"}, 0x300, 768},
      {{"--platform", "palmpc2", "--os-version", "4.0"}, 0, 768},  // the build stays 9348
      {{"--os-version", "2.11"}, 0, 770},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    Start(c.options);
    EXPECT_EQ(ZQGetDevicePlatform(), c.platform);
    EXPECT_EQ(ZQGetOSLevel(), c.level);
  }
  Start({"--os-version", "4.21"});
  EXPECT_TRUE(ZQIsOSVersionAtLeast(4, 20));
  // The major number decides first: 4.21 is at least 3.99 although 21 is below 99.
  EXPECT_TRUE(ZQIsOSVersionAtLeast(3, 99));
  EXPECT_FALSE(ZQIsOSVersionAtLeast(4, 22));
  EXPECT_EQ(ZQGetOSMajorVersion(), 4u);
  EXPECT_EQ(ZQGetOSMinorVersion(), 21u);
  EXPECT_TRUE(ZQIsNotPentium());
  EXPECT_GT(ZQGetFreeMemory(), 0u);
}

// The low ten bits of a language id are the primary language, so regional variants share a result:
// 0x0C07 and 0x0407 both reduce to 0x07 and give 1031. Languages without a translation here, such
// as 0x0413, fall back to 1033.
TEST_F(System, DefaultLanguageFromThePrimaryLanguage) {
  const struct {
    const char* id;
    std::uint16_t language;
  } cases[] = {{"0x0407", 1031}, {"0x0C07", 1031}, {"0x0409", 1033}, {"0x0809", 1033}, {"0x040A", 1034},
               {"0x040C", 1036}, {"0x0410", 1040}, {"0x0416", 1046}, {"0x0816", 1046}, {"0x0413", 1033},
               {"0x0411", 1033}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Start({"--language", c.id});
    EXPECT_EQ(ZQGetDefaultUILanguage(), c.language);
    EXPECT_EQ(ZQInitUILanguage(), c.language);
    EXPECT_EQ(ZQGetUILanguage(), c.language);
  }
}

TEST(ZQNearestPaletteIndex, LowestIndexOfTheNearest) {
  const auto& palette = vuv::graphics::ColourTable();
  int table[256][3];
  for (int i = 0; i < 256; ++i) {
    table[i][0] = ce::GetRValue(palette[i]), table[i][1] = ce::GetGValue(palette[i]), table[i][2] = ce::GetBValue(palette[i]);
  }
  // Packs red in the high byte, the reverse of a COLORREF, which is why the table above is split
  // with the Get macros instead of being compared directly.
  auto colour = [](int r, int g, int b) { return static_cast<std::uint32_t>(r << 16 | g << 8 | b); };
  EXPECT_EQ(ZQNearestPaletteIndex(colour(255, 255, 255)), 0);
  EXPECT_EQ(ZQNearestPaletteIndex(colour(255, 204, 255)), 1);
  EXPECT_EQ(ZQNearestPaletteIndex(colour(0, 0, 0)), 255);
  EXPECT_EQ(ZQNearestPaletteIndex(colour(0, 0, 1)), 230);  // the first of 25 equal entries
  // Against a plain search over a grid of colours, ties to the lower index.
  for (int r = 0; r < 256; r += 17) {
    // Green starts at 3 and blue at 7, so the grid never meets pure black, which is checked
    // separately above.
    for (int g = 3; g < 256; g += 31) {
      for (int b = 7; b < 256; b += 41) {
        int best = 0;
        long bestDistance = 1L << 30;
        for (int i = 0; i < 256; ++i) {
          long d = (table[i][0] - r) * (table[i][0] - r) + (table[i][1] - g) * (table[i][1] - g) +
                   (table[i][2] - b) * (table[i][2] - b);
          // Strictly less keeps the first of equal entries. The starting distance of 2^30 exceeds
          // the largest possible, 3 x 255 x 255 = 195075.
          if (d < bestDistance) best = i, bestDistance = d;
        }
        EXPECT_EQ(ZQNearestPaletteIndex(colour(r, g, b)), best);
      }
    }
  }
  // As near to entry 7 (255, 204, 204) as to 223 (0xDD grey): the lower index.
  EXPECT_EQ(ZQNearestPaletteIndex(colour(230, 200, 209)), 7);
  // The tie in numbers: entry 7 is at 25² + 4² + 5² = 666, and entry 223 at 9² + 21² + 12² = 666.
  EXPECT_EQ(ZQNearestPaletteIndex(0xFF000000u | colour(230, 200, 209)), 7);  // the first byte is ignored
}

TEST(ZQRandom, RangeAndSeed) {
  EXPECT_EQ(ZQRandom(1), 0);
  EXPECT_EQ(ZQRandom(0), 0);
  EXPECT_EQ(ZQRandom(-5), 0);
  // The seed must directly precede the three draws below, as any draw between them would shift the
  // sequence. The first is 1 x 214013 + 2531011 = 2745024, whose bits above the low 16 give 41.
  vuv::shell::SeedRandom(1);
  // The device runtime's generator from seed 1.
  EXPECT_EQ(vuv::shell::NextRandom(), 41);
  EXPECT_EQ(vuv::shell::NextRandom(), 18467);
  EXPECT_EQ(vuv::shell::NextRandom(), 6334);
  int bits = 0, signs = 0;
  for (int i = 0; i < 2000; ++i) {
    int v = ZQRandom(32767);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 32767);
    bits += ZQRandomBit();
    int s = ZQRandomSign();
    EXPECT_TRUE(s == 1 || s == -1);
    signs += s;
  }
  // Of 2000 fair bits about 1000 are set, with a standard deviation near 22; the sum of the signs
  // has one near 45. The limits are wide enough that only a real bias should cross them.
  EXPECT_GT(bits, 800);
  EXPECT_LT(bits, 1200);
  EXPECT_LT(std::abs(signs), 200);
}

// The two middle cases straddle the switch: 0x0FFFFFFF is still decimal, while 0x10203040 is
// written as its bytes from the highest down, 0x10, space, 0 and @, in quotes.
TEST(ZQFormatDeviceId, DecimalOrFourCharacters) {
  const struct {
    std::uint32_t id;
    std::u16string text;
  } cases[] = {{0, u"0"}, {0x0FFFFFFF, u"268435455"}, {0x10203040, u"'\x10 0@'"}, {0x5A715A5A, u"'ZqZZ'"}};
  for (const auto& c : cases) {
    char16_t buffer[12];
    vuv::shell::FormatDeviceId(c.id, buffer);
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
  char16_t buffer[12];
  ZQFormatDeviceId(buffer);
  EXPECT_EQ(std::u16string(buffer), u"0");
}

// Nothing checks the arguments against the format, so each must have exactly the type its
// conversion reads. The text is copied into the returned string before the local buffer goes away.
std::u16string Format(const char16_t* format, ...) {
  char16_t out[64];
  std::va_list args;
  va_start(args, format);
  vuv::shell::FormatWide(out, 64, format, args);
  va_end(args);
  return out;
}

TEST(FormatWide, TheDevicesWidePrintf) {
  EXPECT_EQ(Format(u"%d|%i|%u|%5d|%-5d|%05d|%+d|% d", -12, 3, 4000000000u, 42, 42, -42, 7, 7),
            u"-12|3|4000000000|   42|42   |-0042|+7| 7");
  // %hd keeps the low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(Format(u"%x|%X|%#x|%o|%.3d|%hd|%ld|%lld", 255, 255, 255, 8, 5, 70000, -1L, 1LL << 40),
            u"ff|FF|0xff|10|005|4464|-1|1099511627776");
  // In this wide printf %s takes wide text and %S narrow; h and l force one or the other.
  EXPECT_EQ(Format(u"%s|%S|%hs|%ls|%.2s|%c|%%|%*d", u"wide", "narrow", "h", u"l", u"cut", u'q', 3, 9),
            u"wide|narrow|h|l|cu|q|%|  9");
  EXPECT_EQ(Format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
  // The limit of 64 includes the terminator, leaving 63 characters.
  EXPECT_EQ(Format(u"%s", std::u16string(100, u'z').c_str()), std::u16string(63, u'z'));
}

}  // namespace
