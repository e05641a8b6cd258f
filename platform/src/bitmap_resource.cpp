/*
 * Turns the bytes of a bitmap resource into a top-down RGB565 image, and builds 24-bit bitmaps
 * from RGB pixels. Parsing goes front to back: header fields, channel masks, colour table, then
 * rows, with each area checked against the bytes left before it is read. Every depth ends in the
 * same packing step; 16 and 32-bit pixels first have each channel widened or narrowed to eight
 * bits through its mask. The caller's image is replaced only when the whole bitmap has been
 * decoded.
 */
#include "bitmap_resource.h"

#include <cstdlib>

#include "bundle.h"

namespace ce::bitmap {
namespace {

// Where one colour channel sits in a pixel: mask 0x7C00 gives shift 10 and 5 bits.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
};

// A mask must be one run of set bits.
bool MakeField(std::uint32_t mask, Field& f) {
  // Must come first, since the search for the lowest set bit would not end on an empty mask.
  if (mask == 0) return false;
  f.mask = mask;
  f.shift = 0;
  while (!((mask >> f.shift) & 1)) ++f.shift;
  std::uint32_t run = mask >> f.shift;
  f.bits = 0;
  while (f.bits < 32 && ((run >> f.bits) & 1)) ++f.bits;
  // Bits left above the run mean a gap: 0x0F0F has a run of 4 and leaves 0xF0, so it is refused. A
  // full 32-bit run is tested first because shifting by 32 is undefined.
  return f.bits == 32 || (run >> f.bits) == 0;
}

int Expand(std::uint32_t value, const Field& f) {
  std::uint32_t v = (value & f.mask) >> f.shift;
  // Wide channels keep their top eight bits: 1023 in a 10-bit field becomes 255.
  if (f.bits >= 8) return static_cast<int>(v >> (f.bits - 8));
  // Repeat the bits to fill eight, so that full intensity stays 255.
  std::uint32_t out = 0;
  for (int filled = 0; filled < 8; filled += f.bits) out = (out << f.bits) | v;
  // The loop leaves whole copies of the value, so the surplus low bits are dropped. A 5-bit 16 is
  // repeated to 528 in ten bits, and shifting by 2 gives 132.
  return static_cast<int>(out >> (((8 + f.bits - 1) / f.bits) * f.bits - 8));
}

std::uint16_t Pack(int r, int g, int b) {
  return static_cast<std::uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

std::int32_t ReadI32(const std::uint8_t* p) { return static_cast<std::int32_t>(bundle::ReadU32LE(p)); }

}  // namespace

const char* StatusText(Status status) {
  switch (status) {
    case Status::Ok: return "ok";
    case Status::Truncated: return "truncated";
    case Status::BadHeader: return "bad header";
    case Status::BadSize: return "width or height out of range";
    case Status::BadFormat: return "unsupported depth, compression or bit fields";
    case Status::BadPalette: return "bad colour table or colour index";
  }
  return "?";
}

Status Parse(const std::uint8_t* data, std::size_t size, Image& out) {
  // Every field read below lies in the first 40 bytes, so this one check covers them all.
  if (size < 40) return Status::Truncated;
  std::uint32_t headerSize = bundle::ReadU32LE(data);
  if (headerSize != 40 && headerSize != 108 && headerSize != 124) return Status::BadHeader;
  if (headerSize > size) return Status::Truncated;
  std::int32_t width = ReadI32(data + 4), height = ReadI32(data + 8);
  std::uint16_t planes = bundle::ReadU16LE(data + 12), bits = bundle::ReadU16LE(data + 14);
  std::uint32_t compression = bundle::ReadU32LE(data + 16), used = bundle::ReadU32LE(data + 32);
  // The lower bound on height also keeps out the most negative integer, whose absolute value does
  // not fit in an int.
  if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return Status::BadSize;
  if (planes != 1) return Status::BadHeader;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return Status::BadFormat;
  if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return Status::BadFormat;

  std::size_t at = headerSize;
  Field fields[3];
  std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (compression == 3) {
    // Longer headers hold the masks inside themselves at offset 40, so only the short header moves
    // the read position past them.
    std::size_t maskAt = headerSize == 40 ? at : 40;
    if (maskAt + 12 > size) return Status::Truncated;
    for (int i = 0; i < 3; ++i) masks[i] = bundle::ReadU32LE(data + maskAt + 4 * i);
    if (headerSize == 40) at += 12;
  }
  for (int i = 0; i < 3; ++i) {
    if (bits >= 16 && !MakeField(masks[i], fields[i])) return Status::BadFormat;
  }

  // Deeper bitmaps may carry a table too; it is only skipped, but its size still counts towards
  // where the rows start.
  std::size_t entries = bits <= 8 ? (used ? used : (std::size_t{1} << bits)) : used;
  if ((bits <= 8 && entries > (std::size_t{1} << bits)) || entries > 256) return Status::BadPalette;
  // The position never exceeds the size here, so the subtraction cannot wrap.
  if (entries * 4 > size - at) return Status::Truncated;
  const std::uint8_t* palette = data + at;
  at += entries * 4;

  const std::size_t rows = static_cast<std::size_t>(std::abs(height));
  // Row bits are rounded up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, which take 3
  // words or 12 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  if (stride * rows > size - at) return Status::Truncated;

  Image image;
  image.width = width;
  image.height = static_cast<int>(rows);
  image.pixels.resize(static_cast<std::size_t>(width) * rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const std::uint8_t* row = data + at + r * stride;
    // Bottom-up files store the last row first, so r = 0 lands on row rows - 1.
    std::size_t y = height < 0 ? r : rows - 1 - r;
    std::uint16_t* dest = image.pixels.data() + y * static_cast<std::size_t>(width);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      if (bits <= 8) {
        std::size_t bit = x * bits;
        // The leftmost pixel is in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // Possible when the table is shorter than the depth allows, such as 10 entries at 4 bits;
        // without this the read would run past the table.
        if (index >= entries) return Status::BadPalette;
        const std::uint8_t* e = palette + index * 4;
        dest[x] = Pack(e[2], e[1], e[0]);
      } else if (bits == 24) {
        const std::uint8_t* p = row + x * 3;
        dest[x] = Pack(p[2], p[1], p[0]);
      } else {
        std::uint32_t v = bits == 16 ? bundle::ReadU16LE(row + x * 2) : bundle::ReadU32LE(row + x * 4);
        dest[x] = Pack(Expand(v, fields[0]), Expand(v, fields[1]), Expand(v, fields[2]));
      }
    }
  }
  out = std::move(image);
  return Status::Ok;
}

// The caller must pass positive sides and at least width * height pixels; neither is checked here.
std::vector<std::uint8_t> Write24(int width, int height, const std::vector<std::uint32_t>& rgb) {
  std::vector<std::uint8_t> out;
  const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
  bundle::AppendU32LE(out, 40);
  bundle::AppendU32LE(out, static_cast<std::uint32_t>(width));
  bundle::AppendU32LE(out, static_cast<std::uint32_t>(height));
  bundle::AppendU16LE(out, 1);
  bundle::AppendU16LE(out, 24);
  bundle::AppendU32LE(out, 0);
  bundle::AppendU32LE(out, static_cast<std::uint32_t>(stride * height));
  // Both resolutions, colours used and colours important, which complete the 40-byte header.
  for (int i = 0; i < 4; ++i) bundle::AppendU32LE(out, 0);
  for (int y = height - 1; y >= 0; --y) {
    std::size_t start = out.size();
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = rgb[static_cast<std::size_t>(y) * width + x];
      out.push_back(static_cast<std::uint8_t>(p));
      out.push_back(static_cast<std::uint8_t>(p >> 8));
      out.push_back(static_cast<std::uint8_t>(p >> 16));
    }
    // Pads the row with zeros up to the stride that Parse computes in the same way.
    out.resize(start + stride, 0);
  }
  return out;
}

}  // namespace ce::bitmap
