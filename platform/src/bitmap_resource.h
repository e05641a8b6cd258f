// BITMAP resources: a device-independent bitmap without its file header,
// little-endian:
//
//   info header, 40 bytes (a longer header of 108 or 124 bytes is read for its
//   first 40 and skipped)
//     0  u32  header size
//     4  i32  width            1..kMaxSide
//     8  i32  height           1..kMaxSide; negative: rows top-down
//    12  u16  planes           1
//    14  u16  bits per pixel   1, 4, 8 (with a colour table), 16, 24 or 32
//    16  u32  compression      0 plain, 3 bit fields (16 and 32 bits only)
//    20  u32  image size       (ignored)
//    24  i32  x, y resolution  (ignored)
//    32  u32  colours used     table entries; 0: 2^bits for 1, 4 and 8 bits
//    36  u32  colours important (ignored)
//   bit fields: three u32 masks red, green, blue after a 40-byte header
//   colour table: 4 bytes per entry {blue, green, red, 0}
//   rows: each padded to 4 bytes; bottom row first unless the height is
//   negative; 16-bit plain rows are 5-5-5.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ce::bitmap {

constexpr int kMaxSide = 4096;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> pixels;  // RGB565, top row first
};

enum class Status { Ok, Truncated, BadHeader, BadSize, BadFormat, BadPalette };
const char* StatusText(Status status);

Status Parse(const std::uint8_t* data, std::size_t size, Image& out);

// A 24-bit bottom-up bitmap of RGB pixels (0xRRGGBB, top row first), as the
// resource compiler writes it.
std::vector<std::uint8_t> Write24(int width, int height, const std::vector<std::uint32_t>& rgb);

}  // namespace ce::bitmap
