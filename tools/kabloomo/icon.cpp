// The program's icon: a dinosaur hatching from an egg, at 32 and 16 pixels,
// as an icon file of 32-bit pictures with their transparency masks.
#include "art.h"
#include "shapes.h"
#include "transform.h"

namespace kabloomo {
namespace {

// Low byte first, the byte order of icon files; bits above the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The measures are for 32 pixels and scaled by s, which is 0.5 for the small icon. The dark
// ellipse shows as a rim around the slightly smaller one laid over it. Emoji sizes and places are
// cut to whole pixels: 22 becomes 11, and the left offset of 5 becomes 2.
raster::Canvas Picture(const Tools& tools, int side) {
  raster::Canvas icon(side, side);
  const double s = side / 32.0;
  raster::FillEllipse(icon, 16 * s, 19 * s, 12.5 * s, 12.5 * s, raster::Solid(raster::Argb(255, 120, 60, 10)));
  raster::FillEllipse(icon, 16 * s, 19 * s, 11.5 * s, 11.5 * s, raster::Shaded(4 * s, 7 * s, 24 * s, 24 * s, raster::Argb(255, 250, 170, 40)));
  icon.draw(tools.Emoji(U'\U0001F996', static_cast<int>(22 * s), static_cast<int>(22 * s)), static_cast<int>(5 * s), 0);
  return icon;
}

// One picture as the icon file holds it: the header, the colours bottom row
// first, then the mask of transparent pixels.
std::vector<std::uint8_t> Bitmap(const raster::Canvas& p) {
  // Mask rows hold one bit per pixel, padded to a multiple of four bytes. A width of 16 gives 47 /
  // 32 * 4 = 4 bytes, the last two of them padding.
  const int maskRow = (p.width + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(p.width));
  Put32(out, static_cast<std::uint32_t>(2 * p.height));  // colours and mask
  Put16(out, 1);
  Put16(out, 32);
  Put32(out, 0);
  // The bytes after the 40-byte header: 4096 + 128 for the 32-pixel picture, 1024 + 64 for the
  // 16-pixel one.
  Put32(out, static_cast<std::uint32_t>(p.width * p.height * 4 + maskRow * p.height));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = p.height - 1; y >= 0; --y) {
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.at(x, y);
      // Lowest byte first puts the colour in the file as blue, green, red, alpha.
      out.insert(out.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)});
    }
  }
  for (int y = p.height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(maskRow), 0);
    for (int x = 0; x < p.width; ++x) {
      // A set bit means transparent, and the leftmost pixel takes the highest bit: x = 10 sets
      // 0x20 in byte 1.
      if (raster::Alpha(p.at(x, y)) < 128) row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> IconFile(const Tools& tools) {
  const int sides[] = {32, 16};
  std::vector<std::vector<std::uint8_t>> bitmaps;
  for (int side : sides) bitmaps.push_back(Bitmap(Picture(tools, side)));
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 2);
  // The pictures start after the 6-byte header and two 16-byte entries, so the first is at 38 and
  // the second at 38 + 4264 = 4302.
  std::uint32_t offset = 6 + 16 * 2;
  for (int i = 0; i < 2; ++i) {
    out.insert(out.end(), {static_cast<std::uint8_t>(sides[i]), static_cast<std::uint8_t>(sides[i]), 0, 0});
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(bitmaps[i].size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(bitmaps[i].size());
  }
  // The same order as the entries, which the offsets rely on.
  for (const auto& b : bitmaps) out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace kabloomo
