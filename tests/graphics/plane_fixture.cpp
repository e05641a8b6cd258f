/*
 * Builds uncompressed DIBs in memory and wraps bytes as resource entries. A DIB starts with a
 * 40-byte header; an indexed one puts its colour table next, then the pixel rows. Callers pass
 * pixels top row first, and the loops write the last row first, padding each row to a multiple of
 * four bytes.
 */
#include "plane_fixture.h"

namespace planefixture {
namespace {

void AppendU16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

std::vector<std::uint8_t> InfoHeader(int width, int height, int bits, int colours) {
  std::vector<std::uint8_t> out;
  AppendU32(out, 40);
  AppendU32(out, static_cast<std::uint32_t>(width));
  AppendU32(out, static_cast<std::uint32_t>(height));  // bottom-up rows
  AppendU16(out, 1);
  AppendU16(out, static_cast<unsigned>(bits));
  // Compression, image size and the two resolutions. Zero compression is BI_RGB, for which a zero
  // image size is allowed.
  for (int i = 0; i < 4; ++i) AppendU32(out, 0);
  AppendU32(out, static_cast<std::uint32_t>(colours));
  AppendU32(out, 0);
  return out;
}

}  // namespace

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  AppendU16(out, v & 0xFFFF);
  AppendU16(out, v >> 16);
}

ce::testing::ResourceEntry Pln(int id, std::vector<std::uint8_t> bytes) {
  return {{0, u"kPLN"}, {static_cast<unsigned>(id), {}}, std::move(bytes)};
}

// Type 2 is RT_BITMAP, whose data begins at the info header, with no BMP file header before it.
ce::testing::ResourceEntry Bitmap(int id, std::vector<std::uint8_t> bytes) {
  return {{2, {}}, {static_cast<unsigned>(id), {}}, std::move(bytes)};
}

std::vector<std::uint8_t> Dib24(int width, int height, const std::vector<std::uint16_t>& pixels) {
  std::vector<std::uint8_t> out = InfoHeader(width, height, 24, 0);
  // Rounds up to four bytes: a width of 5 needs 15 bytes and gets 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  for (int y = height - 1; y >= 0; --y) {
    std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      std::uint16_t p = pixels[static_cast<std::size_t>(y) * width + x];
      // Blue, green, red, each in the top bits of its byte, so cutting back to RGB565 restores p
      // exactly.
      out.push_back(static_cast<std::uint8_t>((p << 3) & 0xF8));
      out.push_back(static_cast<std::uint8_t>((p >> 3) & 0xFC));
      out.push_back(static_cast<std::uint8_t>((p >> 8) & 0xF8));
    }
    out.resize(start + stride, 0);
  }
  return out;
}

std::vector<std::uint8_t> IndexedDib(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
                                     const std::vector<int>& indices) {
  std::vector<std::uint8_t> out = InfoHeader(width, height, bits, static_cast<int>(palette.size()));
  for (std::uint32_t c : palette) AppendU32(out, c);  // {blue, green, red, 0}
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  for (int y = height - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel takes the highest bits: at 4 bits, x = 1 gives bit 4 and shift 0, the
      // low half of byte 0. An index must fit in `bits`, or it spills over its neighbours.
      int bit = x * bits;
      row[static_cast<std::size_t>(bit / 8)] |=
          static_cast<std::uint8_t>(indices[static_cast<std::size_t>(y * width + x)] << (8 - bits - bit % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint8_t> Dib1(int width, int height, const std::vector<bool>& white) {
  std::vector<int> indices(white.begin(), white.end());
  return IndexedDib(width, height, 1, {0x000000, 0xFFFFFF}, indices);
}

}  // namespace planefixture
