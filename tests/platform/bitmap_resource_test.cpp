// BITMAP resources: every depth the reader takes gives the same picture, and
// a bitmap that lies about itself is refused.
#include <functional>

#include <gtest/gtest.h>

#include "bitmap_resource.h"
#include "bundle.h"

namespace {

using ce::bitmap::Status;

// A 3 x 2 picture in 0xRRGGBB, top row first, and its RGB565 pixels.
const std::vector<std::uint32_t> kRgb = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
// Five bits of red, six of green, five of blue: 0x808080 gives 16, 32 and 16, which pack to
// 0x8410.
const std::vector<std::uint16_t> kPixels = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};

// A bitmap of `bits` per pixel holding kRgb, rows top-down when `topDown`.
std::vector<std::uint8_t> Make(int bits, bool topDown, std::uint32_t compression = 0) {
  std::vector<std::uint8_t> b;
  const int w = 3, h = 2;
  // The fields follow the 40-byte BITMAPINFOHEADER in order, and the fault cases below overwrite
  // them by offset: width at 4, height at 8, planes at 12, depth at 14, compression at 16, colours
  // used at 32. Masks or palette start at 40.
  ce::bundle::AppendU32LE(b, 40);
  ce::bundle::AppendU32LE(b, w);
  // A negative height marks rows stored top-down.
  ce::bundle::AppendU32LE(b, static_cast<std::uint32_t>(topDown ? -h : h));
  ce::bundle::AppendU16LE(b, 1);
  ce::bundle::AppendU16LE(b, static_cast<std::uint16_t>(bits));
  ce::bundle::AppendU32LE(b, compression);
  for (int i = 0; i < 3; ++i) ce::bundle::AppendU32LE(b, 0);
  ce::bundle::AppendU32LE(b, bits <= 8 ? 6 : 0);  // colours used
  ce::bundle::AppendU32LE(b, 0);
  // Compression 3 is BI_BITFIELDS: the red, green and blue masks follow the header.
  if (compression == 3) {
    for (std::uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) ce::bundle::AppendU32LE(b, m);
  }
  if (bits <= 8) {
    for (std::uint32_t c : kRgb) ce::bundle::AppendU32LE(b, c);  // {blue, green, red, 0}
  }
  // Rows are padded to a multiple of four bytes: at 24 bits, 3 pixels take 9 bytes and the stride
  // is 12; at 4 bits they take 2 and the stride is 4.
  std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  for (int row = 0; row < h; ++row) {
    // Bottom-up, the first row written is the picture's last.
    int y = topDown ? row : h - 1 - row;
    std::vector<std::uint8_t> line(stride, 0);
    for (int x = 0; x < w; ++x) {
      std::size_t i = static_cast<std::size_t>(y) * w + x;
      std::uint32_t c = kRgb[i];
      int r = c >> 16, g = (c >> 8) & 0xFF, bl = c & 0xFF;
      if (bits == 1 || bits == 4 || bits == 8) {
        if (bits == 1) continue;  // two colours only: checked apart
        std::size_t bit = static_cast<std::size_t>(x) * bits;
        // The palette is kRgb itself, so a pixel's index is its place in the picture. The leftmost
        // pixel takes the high bits: at 4 bits the top row 0, 1, 2 becomes 0x01, 0x20.
        line[bit / 8] |= static_cast<std::uint8_t>(i << (8 - bits - bit % 8));
      } else if (bits == 16) {
        std::uint16_t v = compression == 3 ? kPixels[i]
                                           : static_cast<std::uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | bl >> 3);
        line[x * 2] = static_cast<std::uint8_t>(v);
        line[x * 2 + 1] = static_cast<std::uint8_t>(v >> 8);
      } else {
        // At 32 bits the fourth byte stays 0.
        std::size_t at = static_cast<std::size_t>(x) * (bits / 8);
        line[at] = static_cast<std::uint8_t>(bl);
        line[at + 1] = static_cast<std::uint8_t>(g);
        line[at + 2] = static_cast<std::uint8_t>(r);
      }
    }
    b.insert(b.end(), line.begin(), line.end());
  }
  return b;
}

TEST(BitmapResource, EveryDepthGivesTheSamePicture) {
  const struct {
    int bits;
    bool topDown;
    std::uint32_t compression;
  } cases[] = {{4, false, 0}, {8, false, 0}, {8, true, 0}, {16, false, 3}, {24, false, 0}, {24, true, 0}, {32, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits" << (c.topDown ? ", top-down" : ""));
    std::vector<std::uint8_t> bytes = Make(c.bits, c.topDown, c.compression);
    ce::bitmap::Image image;
    ASSERT_EQ(ce::bitmap::Parse(bytes.data(), bytes.size(), image), Status::Ok);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, kPixels);
  }
  // 5-5-5 plain 16 bits keeps five bits of green.
  std::vector<std::uint8_t> bytes = Make(16, false);
  ce::bitmap::Image image;
  ASSERT_EQ(ce::bitmap::Parse(bytes.data(), bytes.size(), image), Status::Ok);
  // Full green is 31 in five bits and must widen to 63 in six; a bare shift would give 62, that is
  // 0x07C0.
  EXPECT_EQ(image.pixels[1], 0x07E0);
  // What the resource compiler writes.
  bytes = ce::bitmap::Write24(3, 2, kRgb);
  ASSERT_EQ(ce::bitmap::Parse(bytes.data(), bytes.size(), image), Status::Ok);
  EXPECT_EQ(image.pixels, kPixels);
}

TEST(BitmapResource, RefusesEveryFault) {
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  // Each case spoils one thing in a good bitmap. Some leave the bytes too short as well, so the
  // status also fixes the order of the checks: 17 colours at 4 bits are refused for their number,
  // while 200 at 8 bits are allowed as a number but run past the end. The fourth byte from the end
  // is the first pixel of the last row at 8 bits, where index 7 exceeds the six colours.
  const struct {
    const char* what;
    int bits;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    Status status;
  } cases[] = {
      {"short header", 24, [](auto& b) { b.resize(39); }, Status::Truncated},
      {"header size", 24, [&](auto& b) { put32(b, 0, 12); }, Status::BadHeader},
      {"zero width", 24, [&](auto& b) { put32(b, 4, 0); }, Status::BadSize},
      {"negative width", 24, [&](auto& b) { put32(b, 4, 0xFFFFFFFD); }, Status::BadSize},
      {"huge height", 24, [&](auto& b) { put32(b, 8, 5000); }, Status::BadSize},
      {"planes", 24, [&](auto& b) { b[12] = 2; }, Status::BadHeader},
      {"depth", 24, [&](auto& b) { b[14] = 12; }, Status::BadFormat},
      {"compressed", 24, [&](auto& b) { put32(b, 16, 1); }, Status::BadFormat},
      {"rows cut", 24, [](auto& b) { b.pop_back(); }, Status::Truncated},
      {"palette past the end", 8, [&](auto& b) { put32(b, 32, 200); }, Status::Truncated},
      {"palette too big", 4, [&](auto& b) { put32(b, 32, 17); }, Status::BadPalette},
      {"index past the palette", 8, [](auto& b) { b[b.size() - 4] = 7; }, Status::BadPalette},
      {"broken bit field", 16, [&](auto& b) { put32(b, 40, 0xF00F); }, Status::BadFormat},
      {"empty bit field", 16, [&](auto& b) { put32(b, 44, 0); }, Status::BadFormat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The 16-bit cases need compression 3, or there would be no masks at 40 and 44 to spoil.
    std::vector<std::uint8_t> bytes = Make(c.bits, false, c.bits == 16 ? 3 : 0);
    c.spoil(bytes);
    ce::bitmap::Image image;
    EXPECT_EQ(ce::bitmap::Parse(bytes.data(), bytes.size(), image), c.status);
    EXPECT_TRUE(image.pixels.empty());
  }
}

}  // namespace
