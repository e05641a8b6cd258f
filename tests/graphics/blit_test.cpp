// The blob blitter against a per-pixel reference: random blobs (span lists
// with zero-length runs, rows that start opaque, long runs, and blobs
// without a span list) drawn with every flip, random windows, alphas,
// additive mode and a mask, into a plane whose other pixels must not move.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pixel_reference.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"

namespace {

// A blob and what it looks like: opaque or not, and the colour, per pixel.
struct TestBlob {
  int width = 0, height = 0;
  bool spans = true;
  std::vector<std::uint8_t> spanList;
  std::vector<std::uint16_t> pixels;  // the opaque pixels in order
  ZQBlob record{};

  void finish() {
    record = ZQBlob{};
    record.active = 1;
    record.width = static_cast<std::int16_t>(width);
    record.height = static_cast<std::int16_t>(height);
    record.hasSpanList = spans ? 1 : 0;
    record.pixels = pixels.data();
    record.spanList = spans ? spanList.data() : nullptr;
    record.pixelBytes = static_cast<std::uint32_t>(2 * pixels.size());
  }
};

TestBlob RandomBlob(std::mt19937& random) {
  TestBlob b;
  b.width = std::uniform_int_distribution<int>(1, 40)(random);
  b.height = std::uniform_int_distribution<int>(1, 12)(random);
  b.spans = random() % 8 != 0;
  std::uniform_int_distribution<int> colour(0, 0xFFFF);
  if (!b.spans) {
    for (int i = 0; i < b.width * b.height; ++i) b.pixels.push_back(static_cast<std::uint16_t>(colour(random)));
  } else {
    bool opaque = false;
    for (int y = 0; y < b.height; ++y) {
      for (int sum = 0; sum < b.width;) {
        // Zero-length runs now and then; otherwise short or long runs.
        int n = random() % 6 == 0 ? 0 : std::uniform_int_distribution<int>(1, random() % 3 ? 6 : 40)(random);
        n = std::min(n, b.width - sum);
        b.spanList.push_back(static_cast<std::uint8_t>(n));
        if (opaque) {
          for (int k = 0; k < n; ++k) b.pixels.push_back(static_cast<std::uint16_t>(colour(random)));
        }
        sum += n;
        opaque = !opaque;
      }
    }
    b.spanList.push_back(0);
  }
  b.finish();
  return b;
}

// The blob as a grid, read from its span list as the format defines it:
// runs alternate from transparent, the state carried across rows; the
// k-th opaque pixel takes the k-th colour. -1 is transparent.
std::vector<int> Decode(const TestBlob& b) {
  std::vector<int> grid(static_cast<std::size_t>(b.width * b.height), -1);
  if (!b.spans) {
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = b.pixels[i];
    return grid;
  }
  std::size_t run = 0, next = 0;
  bool opaque = false;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width;) {
      const int n = b.spanList[run++];
      for (int k = 0; k < n; ++k, ++x) {
        if (opaque) grid[static_cast<std::size_t>(y * b.width + x)] = b.pixels[next++];
      }
      opaque = !opaque;
    }
  }
  return grid;
}

// Destination (x + c, y + i) for 0 <= c < w, 0 <= i < h shows source row
// sy + i and column sx + c, counted from the far side when flipped.
void ReferenceDraw(std::vector<std::uint16_t>& plane, std::vector<std::uint16_t>* mask, int rowLength,
                   const TestBlob& b, int x, int y, const ZQRect& window, std::uint16_t flags, int alpha) {
  if (alpha == 0) return;
  const std::vector<int> grid = Decode(b);
  for (int i = 0; i < window.height; ++i) {
    for (int c = 0; c < window.width; ++c) {
      const int row = (flags & ZQDRAW_VFLIP) ? b.height - 1 - (window.y + i) : window.y + i;
      const int col = (flags & ZQDRAW_HFLIP) ? b.width - 1 - (window.x + c) : window.x + c;
      const int colour = grid[static_cast<std::size_t>(row * b.width + col)];
      if (colour < 0) continue;
      const std::size_t at = static_cast<std::size_t>((y + i) * rowLength + x + c);
      plane[at] = pixelreference::Put(plane[at], static_cast<std::uint16_t>(colour), flags, alpha);
      if (mask) (*mask)[at] = 0;
    }
  }
}

TEST(ZQDrawBlobCore, EqualsThePerPixelReference) {
  constexpr int kRow = 64, kRows = 24;
  std::mt19937 random(20240611);
  SCOPED_TRACE("seed 20240611");
  const std::uint16_t flagSets[] = {0, ZQDRAW_HFLIP, ZQDRAW_VFLIP, ZQDRAW_HFLIP | ZQDRAW_VFLIP};
  const int alphas[] = {0, 1, 128, 255, 256, 600};
  for (int round = 0; round < 300; ++round) {
    const TestBlob blob = RandomBlob(random);
    ZQRect window{0, 0, static_cast<std::int16_t>(blob.width), static_cast<std::int16_t>(blob.height)};
    const bool windowed = round % 3 != 0;
    if (windowed) {
      window.x = static_cast<std::int16_t>(random() % blob.width);
      window.y = static_cast<std::int16_t>(random() % blob.height);
      window.width = static_cast<std::int16_t>(1 + random() % (blob.width - window.x));
      window.height = static_cast<std::int16_t>(1 + random() % (blob.height - window.y));
    }
    const int x = static_cast<int>(random() % (kRow - window.width + 1));
    const int y = static_cast<int>(random() % (kRows - window.height + 1));
    for (std::uint16_t flip : flagSets) {
      for (bool additive : {false, true}) {
        for (int alpha : alphas) {
          const bool masked = (round + alpha) % 2 == 0;
          const auto flags = static_cast<std::uint16_t>(flip | (additive ? ZQDRAW_ADDITIVE : 0));
          SCOPED_TRACE("round " + std::to_string(round) + " flags " + std::to_string(flags) + " alpha " +
                       std::to_string(alpha) + (masked ? " masked" : ""));
          std::vector<std::uint16_t> plane(kRow * kRows), mask(kRow * kRows, 0xFFFF);
          for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<std::uint16_t>(i * 40503u);
          std::vector<std::uint16_t> expected = plane, expectedMask = mask;
          ReferenceDraw(expected, masked ? &expectedMask : nullptr, kRow, blob, x, y, window, flags, alpha);
          ASSERT_EQ(
              ZQDrawBlobCore(plane.data(), masked ? mask.data() : nullptr, kRow, &blob.record,
                             static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), windowed ? &window : nullptr,
                             static_cast<std::int16_t>(flags), static_cast<std::uint16_t>(alpha)),
              0);
          ASSERT_EQ(plane, expected);
          ASSERT_EQ(mask, expectedMask);
        }
      }
    }
  }
}

TEST(ZQDrawBlobCore, MirroredWindowShowsTheFarColumns) {
  // One row of 10 opaque pixels coloured by their column; the window cuts 3
  // columns at the left of the mirrored image and keeps 4.
  TestBlob b;
  b.width = 10, b.height = 1, b.spans = false;
  for (int c = 0; c < 10; ++c) b.pixels.push_back(static_cast<std::uint16_t>(100 + c));
  b.finish();
  std::vector<std::uint16_t> plane(8, 0);
  const ZQRect window{3, 0, 4, 1};
  ASSERT_EQ(ZQDrawBlobCore(plane.data(), nullptr, 8, &b.record, 1, 0, &window, ZQDRAW_HFLIP, 256), 0);
  // Source columns width - 4 = 6 down to width - 3 - w = 3.
  EXPECT_EQ(plane, (std::vector<std::uint16_t>{0, 106, 105, 104, 103, 0, 0, 0}));
}

TEST(ZQDrawBlobCore, NeedsPixelsAndDrawsNothingAtAlphaZero) {
  TestBlob b;
  b.width = 1, b.height = 1, b.spans = false, b.pixels = {7};
  b.finish();
  std::uint16_t pixel = 1;
  EXPECT_EQ(ZQDrawBlobCore(nullptr, nullptr, 1, &b.record, 0, 0, nullptr, 0, 256), -1);
  EXPECT_EQ(ZQDrawBlobCore(&pixel, nullptr, 1, &b.record, 0, 0, nullptr, ZQDRAW_ADDITIVE, 0), 0);
  EXPECT_EQ(pixel, 1);
}

}  // namespace
