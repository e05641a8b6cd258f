// GDI text: fonts as objects, extents that equal the cell height, ink that
// stays inside the measured box and the DC's clip, DrawText's placement,
// wrapping and measuring, ExtTextOut, and the background modes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "ce/testing.h"
#include "ce/testing_gdi.h"

namespace {

// Renders text into a 200 by 80 memory bitmap and checks the result by reading its pixels
// directly. The fixture builds the bitmap and DC before a test, keeps the fonts made through Font,
// and expects the live object count to return to its starting value afterwards. A test typically
// selects a font, measures with Extent, draws, and then looks at the Ink box or compares whole
// Snapshots. Both Extent and the drawing calls depend on the font selected at that moment. Ink
// recognises drawing as a departure from white, so the canvas must be cleared between drawings
// that are judged separately.
constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kBlack = 0x0000;
// The five low bits, matching the blue mask set in SetUp, so RGB(0, 0, 255) reads back as this
// value.
constexpr std::uint16_t kBlue = 0x001F;

// A 16-bit canvas in a memory DC, filled white, with a font of its own.
class Text : public ::testing::Test {
 protected:
  static constexpr int kW = 200;
  static constexpr int kH = 80;

  void SetUp() override {
    ce::testing::StartDevice();
    // The count is taken before the bitmap and DC exist, so TearDown's comparison covers them as
    // well as whatever the test creates.
    objects_ = ce::testing::LiveGdiObjects();
    ce::BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so row y starts at pixels_ + y * kW. A row of
    // 200 two-byte pixels is 400 bytes, already a multiple of four, so there is no padding and kW
    // serves as the stride. A width that is odd would break that indexing.
    info.bmiHeader = {sizeof(ce::BITMAPINFOHEADER), kW, -kH, 1, 16, ce::BI_BITFIELDS, 0, 0, 0, 0, 0};
    // With BI_BITFIELDS the colour table holds the channel masks: five bits of red, six of green,
    // five of blue.
    info.bmiColors[0] = 0xF800, info.bmiColors[1] = 0x07E0, info.bmiColors[2] = 0x001F;
    void* bits = nullptr;
    bitmap_ = ce::CreateDIBSection(nullptr, &info, ce::DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<std::uint16_t*>(bits);
    dc_ = ce::CreateCompatibleDC(nullptr);
    ce::SelectObject(dc_, bitmap_);
    // In transparent mode the cell behind the glyphs stays white, so Ink measures the glyphs and
    // not their background box.
    ce::SetBkMode(dc_, ce::TRANSPARENT);
    Clear();
  }
  void TearDown() override {
    // The DC goes first because the bitmap, and usually a font, is still selected into it. A font
    // deleted while selected stays in the live count until it leaves its DC, so the count is
    // compared after everything is released.
    ce::DeleteDC(dc_);
    ce::DeleteObject(bitmap_);
    for (ce::HFONT f : fonts_) ce::DeleteObject(f);
    EXPECT_EQ(ce::testing::LiveGdiObjects(), objects_);
  }

  // The fixture keeps the handle and deletes it in TearDown, so a test must not delete it itself.
  // A positive height asks for the whole cell, a negative one for the em height without the extra
  // room around it.
  ce::HFONT Font(int height, bool bold = false, bool italic = false) {
    ce::HFONT f = ce::CreateFont(height, 0, 0, 0, bold ? ce::FW_BOLD : 0, italic, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    EXPECT_NE(f, nullptr);
    fonts_.push_back(f);
    return f;
  }
  void Clear() { std::fill(pixels_, pixels_ + kW * kH, kWhite); }
  std::vector<std::uint16_t> Snapshot() const { return {pixels_, pixels_ + kW * kH}; }
  ce::SIZE Extent(const std::u16string& s) {
    ce::SIZE size{};
    EXPECT_TRUE(ce::GetTextExtentPoint(dc_, s.c_str(), static_cast<int>(s.size()), &size));
    return size;
  }
  // The box around every pixel that is no longer white; empty when none.
  ce::RECT Ink() const {
    // The box starts inside out, so the first coloured pixel replaces all four sides: a lone pixel
    // at (3, 4) gives {3, 4, 4, 5}, with right and bottom exclusive. A blank canvas keeps {200,
    // 80, 0, 0}, which is why tests can use left < right for "some ink" and right == 0 for "none".
    ce::RECT box{kW, kH, 0, 0};
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        if (pixels_[y * kW + x] == kWhite) continue;
        box = {std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
               std::max<int>(box.bottom, y + 1)};
      }
    }
    return box;
  }

  ce::HDC dc_ = nullptr;
  ce::HBITMAP bitmap_ = nullptr;
  // Points into the bitmap's own memory, so it is valid only while bitmap_ exists.
  std::uint16_t* pixels_ = nullptr;
  std::vector<ce::HFONT> fonts_;
  int objects_ = 0;
};

TEST_F(Text, ExtentHeightIsTheCellAndInkStaysInsideTheMeasuredBox) {
  struct Case {
    int height;
    bool bold, italic;
    const char16_t* text;
  };
  // Descenders, accents, a leaning last letter and a first letter with a
  // negative bearing push at every side of the box.
  const Case cases[] = {{14, false, false, u"Hg|jq"},
                        {18, true, false, u"\u00C9j, Wy"},
                        {28, false, true, u"jAf"},
                        {36, true, true, u"Q\u00C5f"},
                        {-20, false, false, u"g"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << (c.bold ? " bold" : "") << (c.italic ? " italic" : ""));
    ce::SelectObject(dc_, Font(c.height, c.bold, c.italic));
    ce::SIZE size = Extent(c.text);
    if (c.height > 0) {
      EXPECT_EQ(size.cy, c.height);
    } else {
      EXPECT_GT(size.cy, -c.height);  // an em height gets the ascent and descent around it
    }
    Clear();
    // Drawing at (10, 5) leaves white margins to the left and above. Ink that strayed out of the
    // box on those sides would land there and be seen, where at (0, 0) the canvas edge would cut
    // it off.
    ASSERT_TRUE(
        ce::ExtTextOut(dc_, 10, 5, 0, nullptr, c.text, static_cast<ce::UINT>(std::u16string(c.text).size()), nullptr));
    ce::RECT ink = Ink();
    ASSERT_LT(ink.left, ink.right) << "no ink";
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.right, 10 + size.cx);
    EXPECT_LE(ink.bottom, 5 + size.cy);
    // Strokes are solid in the middle and anti-aliased at their edges.
    bool solid = false, partial = false;
    for (int i = 0; i < kW * kH; ++i) {
      solid = solid || pixels_[i] == kBlack;
      partial = partial || (pixels_[i] != kBlack && pixels_[i] != kWhite);
    }
    EXPECT_TRUE(solid && partial);
  }
}

TEST_F(Text, StylesOfOneHeightShareTheCellButDifferInWidth) {
  const std::u16string s = u"Bonus 1200";
  ce::SelectObject(dc_, Font(18));
  ce::SIZE regular = Extent(s);
  ce::SelectObject(dc_, Font(18, true));
  ce::SIZE bold = Extent(s);
  ce::SelectObject(dc_, Font(28));
  ce::SIZE large = Extent(s);
  EXPECT_EQ(regular.cy, bold.cy);
  EXPECT_GT(bold.cx, regular.cx);
  EXPECT_GT(large.cx, regular.cx);
  // An empty string has no width, but its height still comes from the selected font, here the 28
  // one.
  EXPECT_EQ(Extent(u"").cx, 0);
  EXPECT_EQ(Extent(u"").cy, 28);
}

TEST_F(Text, ExtentExReportsRunningWidthsAndWhatFits) {
  ce::SelectObject(dc_, Font(14));
  const std::u16string s = u"WWiiWW";
  std::vector<int> dx(s.size());
  int fit = -1;
  ce::SIZE size{};
  // A limit of 0 lets no character fit, yet the running widths are still filled in for all six,
  // which the following loop relies on.
  ASSERT_TRUE(ce::GetTextExtentExPoint(dc_, s.c_str(), 6, 0, &fit, dx.data(), &size));
  EXPECT_EQ(fit, 0);
  for (std::size_t i = 1; i < dx.size(); ++i) EXPECT_GT(dx[i], dx[i - 1]);
  EXPECT_EQ(dx.back(), size.cx);  // no ink past the last advance in an upright font
  // dx[2] is the width of the first three characters. A limit exactly equal to it still admits the
  // third; one pixel less leaves two.
  ASSERT_TRUE(ce::GetTextExtentExPoint(dc_, s.c_str(), 6, dx[2], &fit, nullptr, &size));
  EXPECT_EQ(fit, 3);
  ASSERT_TRUE(ce::GetTextExtentExPoint(dc_, s.c_str(), 6, dx[2] - 1, &fit, nullptr, &size));
  EXPECT_EQ(fit, 2);
  EXPECT_FALSE(ce::GetTextExtentExPoint(dc_, s.c_str(), -1, 0, nullptr, nullptr, &size));
}

TEST_F(Text, DrawTextPlacesEachLineInItsRectangle) {
  ce::SelectObject(dc_, Font(18));
  const std::u16string s = u"Score";
  ce::SIZE size = Extent(s);
  const ce::RECT r{20, 10, 180, 70};
  struct Case {
    ce::UINT format;
    int x, y;  // where ExtTextOut draws the same pixels
  };
  // The expected positions are worked out from the measured size. For a text 40 wide and 18 high,
  // centring gives x = 200 / 2 - 20 = 80, right alignment gives 140, vertical centring gives y =
  // (80 - 18) / 2 = 31 and bottom alignment gives 52.
  const Case cases[] = {
      {ce::DT_LEFT, 20, 10},
      {ce::DT_CENTER, (20 + 180 - size.cx) / 2, 10},
      {ce::DT_RIGHT, 180 - size.cx, 10},
      {ce::DT_SINGLELINE | ce::DT_VCENTER | ce::DT_RIGHT, 180 - size.cx, (10 + 70 - size.cy) / 2},
      {ce::DT_SINGLELINE | ce::DT_BOTTOM, 20, 70 - size.cy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format);
    Clear();
    // DrawText takes a pointer it can write through, so each case gets a fresh copy of the
    // rectangle.
    ce::RECT rect = r;
    EXPECT_EQ(ce::DrawText(dc_, s.c_str(), -1, &rect, c.format), size.cy);
    std::vector<std::uint16_t> drawn = Snapshot();
    Clear();
    ce::ExtTextOut(dc_, c.x, c.y, 0, nullptr, s.c_str(), static_cast<ce::UINT>(s.size()), nullptr);
    // The whole canvas is compared, so a shift of one pixel or a stray mark anywhere fails the
    // case.
    EXPECT_EQ(drawn, Snapshot());
  }
}

TEST_F(Text, WordBreakWrapsAndCalcRectMeasuresWithoutDrawing) {
  ce::SelectObject(dc_, Font(14));
  const std::u16string s = u"Tap two animals of one kind\nto save them";
  // The rectangle starts with no height: measuring keeps the 100 pixel width as the wrapping limit
  // and moves the bottom down to hold the lines.
  ce::RECT calc{5, 5, 105, 5};
  int height = ce::DrawText(dc_, s.c_str(), -1, &calc, ce::DT_WORDBREAK | ce::DT_CALCRECT);
  EXPECT_EQ(Ink().right, 0) << "DT_CALCRECT drew";
  // The newline alone makes two lines, and a paragraph too wide for 100 pixels must wrap into at
  // least one more. Every line is a 14 pixel cell, so the total is a multiple of 14.
  EXPECT_GE(height, 3 * 14);
  EXPECT_EQ(height % 14, 0);
  EXPECT_EQ(calc.bottom - calc.top, height);
  EXPECT_LE(calc.right, 105);
  ce::RECT box{5, 5, 105, 5 + height};
  EXPECT_EQ(ce::DrawText(dc_, s.c_str(), -1, &box, ce::DT_WORDBREAK), height);
  ce::RECT ink = Ink();
  EXPECT_GE(ink.left, calc.left);
  EXPECT_LE(ink.right, calc.right);
  EXPECT_GE(ink.top, calc.top);
  EXPECT_LE(ink.bottom, calc.bottom);

  // Without the flag each paragraph is one line, wider than the box.
  ce::RECT unwrapped{5, 5, 105, 5};
  EXPECT_EQ(ce::DrawText(dc_, s.c_str(), -1, &unwrapped, ce::DT_CALCRECT), 2 * 14);
  EXPECT_GT(unwrapped.right, 105);
  ce::RECT single{5, 5, 105, 5};
  // As a single line the newline starts no second row, so the height is one cell and not two.
  EXPECT_EQ(ce::DrawText(dc_, s.c_str(), -1, &single, ce::DT_CALCRECT | ce::DT_SINGLELINE), 14);
}

TEST_F(Text, DrawTextClipsToItsRectangleUnlessToldNot) {
  ce::SelectObject(dc_, Font(28));
  const ce::RECT r{10, 10, 40, 30};  // narrower and lower than the text
  ce::RECT rect = r;
  ce::DrawText(dc_, u"Wide text", -1, &rect, ce::DT_SINGLELINE);
  ce::RECT ink = Ink();
  EXPECT_GE(ink.left, r.left);
  EXPECT_LE(ink.right, r.right);
  EXPECT_LE(ink.bottom, r.bottom);
  Clear();
  rect = r;
  ce::DrawText(dc_, u"Wide text", -1, &rect, ce::DT_SINGLELINE | ce::DT_NOCLIP);
  EXPECT_GT(Ink().right, r.right);
  // The DC's own surface clips too: text past its edge is simply cut.
  Clear();
  // Glyph pixels that ran past the right edge and wrapped into the next row would appear near
  // column 0 and pull the left side of the ink below 190.
  rect = ce::RECT{kW - 10, kH - 10, kW + 100, kH + 100};
  ce::DrawText(dc_, u"Edge", -1, &rect, ce::DT_NOCLIP);
  EXPECT_GE(Ink().left, kW - 10);
}

TEST_F(Text, PrefixesAreDroppedUnlessNoPrefix) {
  ce::SelectObject(dc_, Font(18));
  // Each call starts from a blank canvas and returns a full copy, so two calls can be compared
  // within one expectation.
  auto draw = [&](const char16_t* s, ce::UINT format) {
    Clear();
    ce::RECT r{0, 0, kW, kH};
    ce::DrawText(dc_, s, -1, &r, format);
    return Snapshot();
  };
  // Equality with plain "Save" means the prefix leaves no trace at all, not even an underline
  // below the S.
  EXPECT_EQ(draw(u"&Save", 0), draw(u"Save", ce::DT_NOPREFIX));
  EXPECT_EQ(draw(u"A&&B", 0), draw(u"A&B", ce::DT_NOPREFIX));
  EXPECT_NE(draw(u"&Save", ce::DT_NOPREFIX), draw(u"Save", ce::DT_NOPREFIX));
}

TEST_F(Text, BackgroundModesAndExtTextOutOptions) {
  ce::SelectObject(dc_, Font(14));
  ce::SetBkColor(dc_, ce::RGB(0, 0, 255));
  // SetBkMode returns the mode it replaces, here the one chosen in SetUp.
  EXPECT_EQ(ce::SetBkMode(dc_, ce::OPAQUE), ce::TRANSPARENT);
  ce::SIZE size = Extent(u"Hi");
  ce::ExtTextOut(dc_, 4, 4, 0, nullptr, u"Hi", 2, nullptr);
  // The filled cell covers x from 4 up to but excluding 4 + cx, and likewise down. If "Hi"
  // measured 12 by 14, the far corner would be (15, 17) and row 18 the first one left white.
  EXPECT_EQ(pixels_[4 * kW + 4], kBlue);                                // the box's corner
  EXPECT_EQ(pixels_[(4 + size.cy - 1) * kW + 4 + size.cx - 1], kBlue);  // and its far corner
  EXPECT_EQ(pixels_[(4 + size.cy) * kW + 4], kWhite);

  // ETO_OPAQUE fills the rectangle whatever the mode; ETO_CLIPPED keeps the
  // text inside it.
  Clear();
  ce::SetBkMode(dc_, ce::TRANSPARENT);
  // White glyphs do not count as ink, so the box found below is that of the blue fill, which must
  // match the rectangle exactly.
  ce::SetTextColor(dc_, ce::RGB(255, 255, 255));
  ce::RECT r{50, 0, 60, 40};
  ce::ExtTextOut(dc_, 45, 10, ce::ETO_OPAQUE | ce::ETO_CLIPPED, &r, u"MMM", 3, nullptr);
  ce::RECT ink = Ink();
  EXPECT_EQ(ink.left, 50);
  EXPECT_EQ(ink.right, 60);
  EXPECT_EQ(ink.top, 0);
  EXPECT_EQ(ink.bottom, 40);
  // An unknown mode is refused, which shows as a return of 0 in place of the previous mode.
  EXPECT_EQ(ce::SetBkMode(dc_, 7), 0);
}

TEST_F(Text, FontsAreObjectsOfTheirDC) {
  ce::HFONT big = Font(36);
  // SelectObject returns the font it displaces. This one came with the DC, so it is not in fonts_,
  // and it is kept to be put back later.
  ce::HGDIOBJ first = ce::SelectObject(dc_, big);
  ASSERT_NE(first, nullptr);  // every DC starts with a font
  EXPECT_EQ(Extent(u"x").cy, 36);
  EXPECT_EQ(ce::SelectObject(dc_, first), big);
  EXPECT_EQ(Extent(u"x").cy, 14);
  EXPECT_EQ(ce::SelectObject(dc_, nullptr), nullptr);

  // A font deleted while selected goes when it leaves the DC.
  ce::LOGFONT description{};
  description.lfHeight = 20;
  description.lfItalic = 1;
  // This font bypasses Font on purpose of its lifetime: the test deletes it itself, so it must
  // stay out of fonts_.
  ce::HFONT italic = ce::CreateFontIndirect(&description);
  ce::SelectObject(dc_, italic);
  int live = ce::testing::LiveGdiObjects();
  EXPECT_TRUE(ce::DeleteObject(italic));
  // Deletion reports success but the count does not fall, and the next line still measures with
  // the font. It is released when another font takes its place, which lowers the count by one.
  EXPECT_EQ(ce::testing::LiveGdiObjects(), live);
  EXPECT_EQ(Extent(u"x").cy, 20);
  ce::SelectObject(dc_, first);
  EXPECT_EQ(ce::testing::LiveGdiObjects(), live - 1);
  EXPECT_EQ(ce::CreateFontIndirect(nullptr), nullptr);
}

}  // namespace
