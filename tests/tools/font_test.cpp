// The bitmap-font generator read back by the engine's blob-set loader, its
// refusals, and the raster library under it: blending and PNG files.
#include <gtest/gtest.h>

#include <filesystem>

#include "font_set.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/ui/glyph_order.h"

namespace {

TEST(RenderFont, TheEngineFindsEveryGlyphAtItsBlobId) {
  vuv::AppDescription().blobMapSize = 1024;
  ASSERT_EQ(ZQStartGraphicsBlob(), 0);
  vuvfont::FontOptions options;
  options.firstId = 600;
  options.mapSize = 1024;
  options.pixelSize = 11;
  options.lineHeight = 13;
  options.colour = 0xFFD040;
  std::string error;
  std::optional<std::vector<vuvpack::Sprite>> sprites = vuvfont::RenderFont(options, &error);
  ASSERT_TRUE(sprites) << error;
  std::optional<std::vector<std::uint8_t>> set = vuvfont::WriteFontSet(options, &error);
  ASSERT_TRUE(set) << error;
  ZQBlobSet loaded;
  ASSERT_EQ(loaded.loadFromMemory(set->data(), static_cast<std::uint32_t>(set->size()), 0), 0);
  ASSERT_EQ(loaded.count(), ZQGLYPH_COUNT);
  for (int p = 0; p < ZQGLYPH_COUNT; ++p) {
    SCOPED_TRACE(p);
    const ZQBlob* b = ZQGetBlob(static_cast<ZQBlobId>(600 + p));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->height, 13);
    EXPECT_EQ(b->width, (*sprites)[p].width);
    // Every drawn glyph has ink in the font's colour; the placeholder has none.
    if (p == 132) {
      EXPECT_EQ(b->pixelBytes, 0u);
    } else {
      ASSERT_GT(b->pixelBytes, 0u);
      EXPECT_EQ(b->pixels[0], vuvpack::To565(0xFFFFD040u));
    }
  }
  // Proportional: 'W' is wider than 'i', and an accent keeps its letter's advance.
  EXPECT_GT((*sprites)[22].width, (*sprites)[60].width);
  EXPECT_EQ((*sprites)[78].width, (*sprites)[0].width);  // À and A
  // Capitals and descenders stay inside the line: ink touches neither edge row
  // for a plain 'A' and reaches lower for 'g' than for 'a'.
  auto lowestInk = [&](int p) {
    const vuvpack::Sprite& s = (*sprites)[p];
    int lowest = -1;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if (s.pixels[static_cast<std::size_t>(y) * s.width + x] >> 24) lowest = y;
      }
    }
    return lowest;
  };
  EXPECT_GT(lowestInk(58), lowestInk(52));  // g below a
  EXPECT_LT(lowestInk(0), 12);
  ZQStopGraphicsBlob();
}

TEST(RenderFont, RefusesIdsThatLeaveTheMapOrReachTheFlagBits) {
  struct Row {
    int firstId;
    int mapSize;
    std::string says;
  } rows[] = {
      {1905, 2048, ""},         // the last glyph is blob 2047
      {1906, 2048, "0..1905"},  // 1906 + 142 passes 2047
      {-1, 2048, "0..1905"},   {857, 1000, ""}, {858, 1000, "past the blob map of 1000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.firstId);
    vuvfont::FontOptions options;
    options.firstId = r.firstId;
    options.mapSize = r.mapSize;
    std::string error;
    std::optional<std::vector<vuvpack::Sprite>> sprites = vuvfont::RenderFont(options, &error);
    if (r.says.empty()) {
      ASSERT_TRUE(sprites) << error;
      EXPECT_EQ(sprites->back().id, r.firstId + 142);
    } else {
      EXPECT_FALSE(sprites);
      EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }
  }
  vuvfont::FontOptions missingFace;
  missingFace.face = "/nonexistent/face.ttf";
  std::string error;
  EXPECT_FALSE(vuvfont::RenderFont(missingFace, &error));
  EXPECT_NE(error.find("/nonexistent/face.ttf"), std::string::npos);
  vuvfont::FontOptions flat;
  flat.lineHeight = 0;
  EXPECT_FALSE(vuvfont::RenderFont(flat, &error));
}

TEST(Canvas, BlendsSourceOverWithStraightAlpha) {
  raster::Canvas c(2, 1, raster::Argb(255, 0, 0, 255));
  c.blend(0, 0, raster::Argb(255, 255, 0, 0), 128);  // half red over opaque blue
  c.blend(1, 0, raster::Argb(0, 255, 255, 255));     // invisible
  c.blend(5, 5, raster::Argb(255, 1, 2, 3));         // outside: ignored
  EXPECT_EQ(c.at(0, 0), raster::Argb(255, 128, 0, 127));
  EXPECT_EQ(c.at(1, 0), raster::Argb(255, 0, 0, 255));
  raster::Canvas clear(1, 1);
  clear.blend(0, 0, raster::Argb(255, 10, 20, 30), 51);  // onto transparent: the colour kept, alpha scaled
  EXPECT_EQ(clear.at(0, 0), raster::Argb(51, 10, 20, 30));
}

TEST(Canvas, PngFilesReadBackExactly) {
  raster::Canvas c(3, 2);
  c.pixels = {raster::Argb(255, 1, 2, 3), raster::Argb(128, 200, 100, 50),  0,
              raster::Argb(7, 9, 9, 9),   raster::Argb(255, 255, 255, 255), raster::Argb(255, 0, 0, 0)};
  const std::string path = (std::filesystem::temp_directory_path() / "raster_test_canvas.png").string();
  std::string error;
  ASSERT_TRUE(raster::WritePng(path, c, &error)) << error;
  raster::Canvas back;
  ASSERT_TRUE(raster::ReadPng(path, &back, &error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.pixels, c.pixels);
  EXPECT_FALSE(raster::ReadPng(path, &back, &error));
  EXPECT_NE(error.find(path), std::string::npos);
}

}  // namespace
