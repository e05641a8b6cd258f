// The colour table against the Palm 8-bit system colormap that netpbm
// carries, and against its rule where netpbm stops; the nearest colour id.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "netpbm.h"
#include "vuv/graphics/colour.h"

namespace {

struct Rgb {
  int red, green, blue;
};

Rgb Entry(int id) {
  ce::COLORREF c = vuv::graphics::ColourTable()[static_cast<std::size_t>(id)];
  return Rgb{ce::GetRValue(c), ce::GetGValue(c), ce::GetBValue(c)};
}

// netpbm's colormap has 232 entries; the ids after 229 are checked by rule.
constexpr int kNetpbmIds = 230;

// A version 2 Palm bitmap of one row of 8-bit indices 0..229 with no colour
// table of its own, so that the reader applies the system colormap.
std::string WritePalmRow() {
  std::string path = ::testing::TempDir() + "palm_row_" + std::to_string(getpid()) + ".palm";
  std::ofstream out(path, std::ios::binary);
  auto u16 = [&](int v) { out.put(static_cast<char>(v >> 8)).put(static_cast<char>(v & 0xFF)); };
  u16(kNetpbmIds);  // width
  u16(1);           // height
  u16(kNetpbmIds);  // bytes per row (even)
  u16(0);           // flags: no colour table, not compressed
  out.put(8).put(2);  // bits per pixel, version
  u16(0);             // next depth offset
  out.put(0).put(0);  // transparent index, compression type
  u16(0);             // reserved
  for (int id = 0; id < kNetpbmIds; ++id) out.put(static_cast<char>(id));
  return path;
}

TEST(ColourTable, MatchesThePalmSystemColormap) {
  ASSERT_TRUE(netpbm::Installed("palmtopnm")) << "netpbm's palmtopnm is part of the test set-up";
  std::string palm = WritePalmRow();
  auto image = netpbm::ReadPpm("palmtopnm '" + palm + "' 2>/dev/null");
  std::remove(palm.c_str());
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, kNetpbmIds);
  for (int id = 0; id < kNetpbmIds; ++id) {
    SCOPED_TRACE(id);
    Rgb e = Entry(id);
    const std::uint8_t* p = &image->rgb[static_cast<std::size_t>(id) * 3];
    EXPECT_EQ(e.red, p[0]);
    EXPECT_EQ(e.green, p[1]);
    EXPECT_EQ(e.blue, p[2]);
  }
}

TEST(ColourTable, UnusedIdsAreNotBlack) {
  for (int id = 230; id < 255; ++id) {
    Rgb e = Entry(id);
    EXPECT_TRUE(e.red == 0 && e.green == 0 && e.blue == 1) << id;
  }
  Rgb black = Entry(255);
  EXPECT_TRUE(black.red == 0 && black.green == 0 && black.blue == 0);
  // The rule, not the stray example that called id 6 (204, 255, 255): that is 18.
  EXPECT_EQ(Entry(6).blue, 204);
  EXPECT_EQ(Entry(18).red, 204);
}

TEST(ZQNearestColour, FindsBlackAtTheEndAndTheUnusedIdsBeforeIt) {
  struct Case {
    std::uint8_t red, green, blue, id;
  };
  const Case cases[] = {
      {0, 0, 0, 255},        // black is 255, not an unused id
      {0, 0, 1, 230},        // the first of the equal unused ids
      {1, 1, 1, 230},        // nearer (0, 0, 1) than black
      {255, 255, 255, 0},
      {204, 255, 255, 18},
      {0x80, 0, 0x80, 227},
      {250, 250, 100, 108},  // nearest (255, 255, 102)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZQNearestColour(c.red, c.green, c.blue), c.id) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
  }
}

}  // namespace
