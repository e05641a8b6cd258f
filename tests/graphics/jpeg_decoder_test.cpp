// The JPEG-style decoder against djpeg (fast integer IDCT, box upsampling,
// no SIMD), pixel for pixel on photograph-like pictures, and its behaviour
// on the container's edges: cropping, quality limits, flat blocks and
// corrupt data.
#include "vuv/graphics/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "jpeg_fixture.h"
#include "jpeg_internal.h"

namespace {

using jpegfixture::Rgb;

struct Decoded {
  int ok = 0;
  std::vector<std::uint16_t> pixels;
};

Decoded Decode(const std::vector<std::uint8_t>& container, int width, int height) {
  Decoded d;
  ZQJpegDecoder decoder;
  std::uint16_t w = 0, h = 0;
  std::uint32_t header = 0;
  if (!decoder.init(container.data(), static_cast<std::uint32_t>(container.size()), &w, &h, &header)) return d;
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_EQ(header, 6u);
  d.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  d.ok = decoder.decode(container.data() + header, d.pixels.data());
  return d;
}

// The largest difference of the two pictures per channel, in RGB565 steps.
struct Difference {
  int red = 0, green = 0, blue = 0;
  std::size_t pixels = 0;  // pixels that differ at all
};

Difference Compare(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
  Difference d;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    ++d.pixels;
    d.red = std::max(d.red, std::abs((a[i] >> 11) - (b[i] >> 11)));
    d.green = std::max(d.green, std::abs(((a[i] >> 5) & 63) - ((b[i] >> 5) & 63)));
    d.blue = std::max(d.blue, std::abs((a[i] & 31) - (b[i] & 31)));
  }
  return d;
}

TEST(ZQJpegDecoder, MatchesDjpegFastIdctExactly) {
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{1, 1}, {16, 16}, {20, 20}, {17, 33}, {240, 320}};
  const int qualities[] = {1, 25, 50, 75, 100};
  std::uint32_t seed = 1;
  for (Size size : sizes) {
    for (int quality : qualities) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " q" + std::to_string(quality));
      std::vector<Rgb> picture = jpegfixture::PhotoLike(size.width, size.height, seed++);
      std::vector<std::uint8_t> file = jpegfixture::EncodeJpeg(picture, size.width, size.height, quality);
      std::vector<std::uint8_t> container = jpegfixture::ToContainer(file, quality);
      ASSERT_FALSE(container.empty());
      std::string error;
      std::vector<std::uint16_t> reference = jpegfixture::DjpegRgb565(file, &error);
      ASSERT_EQ(reference.size(), picture.size()) << error;
      Decoded ours = Decode(container, size.width, size.height);
      ASSERT_EQ(ours.ok, 1);
      // The same integer arithmetic: every pixel equal.
      Difference d = Compare(ours.pixels, reference);
      EXPECT_EQ(d.pixels, 0u) << "largest step red " << d.red << " green " << d.green << " blue " << d.blue;
    }
  }
}

TEST(ZQJpegDecoder, QualityScalesTheExampleTables) {
  namespace jpeg = vuv::graphics::jpeg;
  for (std::size_t i = 0; i < 64; ++i) {
    int entry = jpeg::kLuminanceQuantisation[i];
    EXPECT_EQ(jpeg::ScaledQuantisation(entry, 50), entry);
    EXPECT_EQ(jpeg::ScaledQuantisation(entry, 100), 1);
    // Quality 0 counts as 1: scale 5000, limited to 255.
    EXPECT_EQ(jpeg::ScaledQuantisation(entry, 0), std::min(255, (entry * 5000 + 50) / 100));
    EXPECT_EQ(jpeg::ScaledQuantisation(entry, 101), 1);
  }
  EXPECT_EQ(jpeg::ScaledQuantisation(16, 75), 8);  // scale 50
  EXPECT_EQ(jpeg::ScaledQuantisation(99, 10), 255);
}

// A stream of DC-only blocks: every block is flat, and a DC that drifts
// across MCUs and MCU rows shows the predictors carried on.
TEST(ZQJpegDecoder, DcOnlyBlocksAreFlatAndPredictorsCarryAcross) {
  // A 32 x 32 grey picture at quality 100 (every multiplier from entry 1).
  std::vector<Rgb> picture(32 * 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Each 8 x 8 block one grey level, rising across and down.
      auto v = static_cast<std::uint8_t>(40 + 20 * (x / 8) + 10 * (y / 8));
      picture[y * 32 + x] = Rgb{v, v, v};
    }
  }
  std::vector<std::uint8_t> file = jpegfixture::EncodeJpeg(picture, 32, 32, 100);
  std::vector<std::uint8_t> container = jpegfixture::ToContainer(file, 100);
  ASSERT_FALSE(container.empty());
  Decoded d = Decode(container, 32, 32);
  ASSERT_EQ(d.ok, 1);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const std::uint16_t p = d.pixels[static_cast<std::size_t>(y) * 32 + x];
      EXPECT_EQ(p, d.pixels[static_cast<std::size_t>(y / 8 * 8) * 32 + x / 8 * 8]);
      EXPECT_NEAR(p >> 11, picture[y * 32 + x].r >> 3, 1);
    }
  }
}

TEST(ZQJpegDecoder, CropsTheLastMcusToTheImage) {
  // 20 x 20 is 2 x 2 MCUs; only the 20 x 20 corner may be written.
  std::vector<Rgb> picture = jpegfixture::PhotoLike(20, 20, 7);
  std::vector<std::uint8_t> container = jpegfixture::ToContainer(jpegfixture::EncodeJpeg(picture, 20, 20, 75), 75);
  ZQJpegDecoder decoder;
  std::uint16_t w = 0, h = 0;
  std::uint32_t header = 0;
  ASSERT_EQ(decoder.init(container.data(), static_cast<std::uint32_t>(container.size()), &w, &h, &header), 1);
  constexpr std::uint16_t kGuard = 0xBEEF;
  std::vector<std::uint16_t> out(20 * 20 + 64, kGuard);
  ASSERT_EQ(decoder.decode(container.data() + header, out.data()), 1);
  EXPECT_TRUE(std::all_of(out.begin() + 400, out.end(), [](std::uint16_t p) { return p == kGuard; }));
}

TEST(ZQJpegDecoder, InitRefusesEmptyPicturesAndShortContainers) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    int expected;
  };
  const Case cases[] = {
      {{}, 0},
      {{1, 0, 1, 0, 50}, 0},          // five bytes: no whole header
      {{0, 0, 1, 0, 50, 0}, 0},       // width 0
      {{1, 0, 0, 0, 50, 0}, 0},       // height 0
      {{1, 0, 1, 0, 0, 0}, 1},        // quality 0 counts as 1; no data at all
      {{1, 0, 1, 0, 0xFF, 0xFF}, 1},  // quality -1 likewise
  };
  for (const Case& c : cases) {
    ZQJpegDecoder decoder;
    std::uint16_t w = 0, h = 0;
    std::uint32_t header = 0;
    EXPECT_EQ(decoder.init(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()), &w, &h, &header), c.expected);
  }
  ZQJpegDecoder unready;
  std::uint16_t pixel = 0;
  const std::uint8_t data[1] = {0};
  EXPECT_EQ(unready.decode(data, &pixel), 0);
}

// Random and truncated streams decode to the end without reading or writing
// outside their buffers (the sanitizers watch), and zero bits follow the
// end: a stream cut short decodes like one padded with zero bytes.
TEST(ZQJpegDecoder, CorruptAndTruncatedStreamsDecodeSafely) {
  std::mt19937 random(20261219);
  std::printf("corrupt-stream seed 20261219\n");
  for (int round = 0; round < 40; ++round) {
    std::vector<std::uint8_t> container = {48, 0, 32, 0, static_cast<std::uint8_t>(1 + round * 2), 0};
    for (int i = 0; i < round * 13; ++i) container.push_back(static_cast<std::uint8_t>(random()));
    Decoded d = Decode(container, 48, 32);
    EXPECT_EQ(d.ok, 1);
  }
  std::vector<Rgb> picture = jpegfixture::PhotoLike(48, 32, 3);
  std::vector<std::uint8_t> whole = jpegfixture::ToContainer(jpegfixture::EncodeJpeg(picture, 48, 32, 60), 60);
  std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  std::vector<std::uint8_t> padded = cut;
  padded.resize(whole.size() + 64, 0);
  EXPECT_EQ(Decode(cut, 48, 32).pixels, Decode(padded, 48, 32).pixels);
}

}  // namespace
