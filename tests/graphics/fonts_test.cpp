// GDI fonts and text through the whole program: the default fonts and the
// wide-screen shift of ZQSetFont, the stack of replaced fonts, ZQDrawText's
// alignment and colour, STRING resources, and no font left after the stop.
#include <algorithm>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/gdi.h"
#include "ce/testing_gdi.h"
#include "screen_game.h"
#include "vuv/graphics/colour.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/screen.h"

namespace {

using screengame::TheGame;
using vuv::graphics::FontInSlot;

// The font the draw DC holds now.
ce::HGDIOBJ Selected() {
  ce::HDC dc = ZQGetDrawDC();
  ce::HGDIOBJ current = ce::SelectObject(dc, FontInSlot(0));
  ce::SelectObject(dc, current);
  return current;
}

ce::SIZE Extent(const std::u16string& s) {
  ce::SIZE size{};
  ce::GetTextExtentPoint(ZQGetDrawDC(), s.c_str(), static_cast<int>(s.size()), &size);
  return size;
}

std::vector<std::uint16_t> BackBuffer() {
  const ZQPlane* p = ZQGetDrawingPlane();
  ce::BITMAP info{};
  ce::GetObject(p->image, sizeof info, &info);
  const auto* px = static_cast<const std::uint16_t*>(info.bmBits);
  return {px, px + p->width * p->height};
}

// Columns holding any pixel that is not `background`, as [first, last + 1).
std::pair<int, int> InkColumns(const std::vector<std::uint16_t>& pixels, int width, std::uint16_t background) {
  int first = width, last = -1;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i] == background) continue;
    int x = static_cast<int>(i % static_cast<std::size_t>(width));
    first = std::min(first, x);
    last = std::max(last, x);
  }
  return {first, last + 1};
}

// Starts the program on a logical screen `width` wide and runs `check` in
// its first frame.
void RunOnScreen(int width, std::function<void()> check) {
  TheGame() = screengame::Game{};
  TheGame().onStart = [width] {
    EXPECT_EQ(ZQSetLogicalScreen(16, static_cast<std::int16_t>(width), 200), 0);
    return ZQCreateBackBuffer(static_cast<std::uint16_t>(width), 200);
  };
  TheGame().onFrame = [check] {
    check();
    return true;
  };
  EXPECT_EQ(screengame::RunGame({}), 0);
  EXPECT_GT(TheGame().frames, 0);
  // The stop deleted every font it made.
  EXPECT_EQ(ce::testing::LiveGdiObjects(), TheGame().objectsAtStart);
  EXPECT_EQ(ce::testing::LiveDCs(), TheGame().dcsAtStart);
}

TEST(Fonts, SetFontTakesTheLargerFontsOnWideScreens) {
  struct Case {
    int screenWidth;
    std::int16_t id;
    ZQStatus status;
    int slot;  // the font selected afterwards; -1: the one before
  };
  const Case cases[] = {{240, 1, 0, 1},    {320, 3, 0, 3},    {321, 1, 0, 5},    {448, 3, 0, 7},
                        {448, 12, -1, -1}, {240, 16, -1, -1}, {240, -1, -1, -1}, {448, -5, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.screenWidth << " id " << c.id);
    RunOnScreen(c.screenWidth, [&c] {
      ce::HGDIOBJ before = Selected();
      EXPECT_EQ(ZQSetFont(c.id), c.status);
      EXPECT_EQ(Selected(), c.slot < 0 ? before : FontInSlot(static_cast<std::int16_t>(c.slot)));
    });
  }
}

TEST(Fonts, DefaultFontsHaveTheirCellHeights) {
  RunOnScreen(240, [] {
    const int heights[8] = {14, 14, 18, 18, 28, 28, 36, 36};
    for (std::int16_t slot = 0; slot < 16; ++slot) {
      SCOPED_TRACE(slot);
      if (slot >= 8) {
        EXPECT_EQ(FontInSlot(slot), nullptr);
        continue;
      }
      ASSERT_NE(FontInSlot(slot), nullptr);
      ZQSwitchFont(slot);
      EXPECT_EQ(ZQGetTextHeight(), heights[slot]);
      // The bold one of each pair is wider.
      if (slot % 2 == 1) {
        int bold = Extent(u"Bonus").cx;
        ZQSwitchFont(static_cast<std::int16_t>(slot - 1));
        EXPECT_GT(bold, Extent(u"Bonus").cx);
      }
    }
    EXPECT_EQ(ZQSwitchFont(16), -1);
    // A slot of its own: italic, and replaced in place.
    EXPECT_EQ(ZQCreateFont(9, u"Tahoma", 22, 0, 1), 0);
    ce::HFONT first = FontInSlot(9);
    EXPECT_EQ(ZQCreateFont(9, u"Tahoma", 24, 1, 0), 0);
    EXPECT_NE(FontInSlot(9), first);
    ZQSwitchFont(9);
    EXPECT_EQ(ZQGetTextHeight(), 24);
    EXPECT_EQ(ZQDeleteFont(9), 0);
    EXPECT_EQ(FontInSlot(9), nullptr);
    EXPECT_EQ(ZQCreateFont(16, u"Tahoma", 10, 0, 0), -1);
    EXPECT_EQ(ZQDeleteFont(-1), -1);
  });
}

TEST(Fonts, RestoreBringsBackWhatEachSetReplaced) {
  RunOnScreen(240, [] {
    ce::HGDIOBJ original = Selected();
    ZQRestoreFont();  // an empty stack: nothing changes
    EXPECT_EQ(Selected(), original);
    ZQSetFont(2);
    ZQSetFont(3);
    ZQRestoreFont();
    EXPECT_EQ(Selected(), FontInSlot(2));
    ZQRestoreFont();
    EXPECT_EQ(Selected(), original);

    // Sixteen sets fill the stack; the seventeenth still selects its font
    // but answers -1 and pushes nothing, so the first restore goes back to
    // what the sixteenth replaced.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ZQSetFont(static_cast<std::int16_t>(i % 2)), 0);
    EXPECT_EQ(ZQSetFont(2), -1);
    EXPECT_EQ(Selected(), FontInSlot(2));
    ZQRestoreFont();
    EXPECT_EQ(Selected(), FontInSlot(0));  // the fifteenth set's font
    for (int i = 0; i < 15; ++i) ZQRestoreFont();
    EXPECT_EQ(Selected(), original);
  });
}

TEST(Fonts, DrawTextAlignsAtXInTheColourId) {
  RunOnScreen(240, [] {
    ZQSetFont(2);
    const std::u16string s = u"Score 4711";
    int w = Extent(s).cx;
    struct Case {
      std::uint8_t alignment;
      int left, right;  // the text's box
    };
    const Case cases[] = {{ZQTEXT_LEFT, 100, 100 + w},
                          {ZQTEXT_CENTRE, 100 - w / 2 - w % 2, 100 + w / 2},
                          {ZQTEXT_RIGHT, 100 - w, 100},
                          {7, 100, 100 + w}};
    const std::uint16_t white = vuv::graphics::PackRGB565(vuv::graphics::ColourTable()[0]);
    const std::uint16_t red = vuv::graphics::PackRGB565(vuv::graphics::ColourTable()[125]);
    for (const Case& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.alignment));
      ZQFillPlane(0);
      EXPECT_EQ(ZQDrawText(s.c_str(), 100, 20, c.alignment, 125), 0);
      std::vector<std::uint16_t> pixels = BackBuffer();
      auto [first, last] = InkColumns(pixels, 240, white);
      EXPECT_GE(first, c.left);
      EXPECT_LE(last, c.right);
      EXPECT_GT(last - first, w - 4);
      EXPECT_NE(std::find(pixels.begin(), pixels.end(), red), pixels.end());
    }
    ZQRestoreFont();
  });
}

TEST(Fonts, StringResourcesDrawTheirFirst255Characters) {
  RunOnScreen(240, [] {
    ZQSetFont(0);
    auto draw = [](auto&& paint) {
      ZQFillPlane(0);
      paint();
      return BackBuffer();
    };
    std::u16string kept;
    for (int i = 0; i < 25; ++i) kept += u"0123456789";
    kept += u"ABCDE";
    // Right-aligned at the screen's edge, so only the text's end shows.
    EXPECT_EQ(draw([] { ZQDrawStringResource(7501, 240, 0, ZQTEXT_RIGHT, 255); }),
              draw([&] { ZQDrawText(kept.c_str(), 240, 0, ZQTEXT_RIGHT, 255); }));
    EXPECT_EQ(draw([] { ZQDrawStringResource(7500, 10, 30, ZQTEXT_LEFT, 255); }),
              draw([] { ZQDrawText(u"Level 12", 10, 30, ZQTEXT_LEFT, 255); }));
    // A missing string draws nothing.
    EXPECT_EQ(draw([] { ZQDrawStringResource(7599, 10, 30, ZQTEXT_LEFT, 255); }), draw([] {}));
    ZQRestoreFont();
  });
}

}  // namespace
