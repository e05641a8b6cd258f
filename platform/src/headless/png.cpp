/*
 * Streams a 16-bit screen through libpng one row at a time, expanding each pixel into a reused
 * three-byte-per-pixel buffer, and reports success only if both the encoding and the closing of
 * the file succeed.
 */
#include <png.h>

#include <cstdio>
#include <vector>

#include "headless/headless_host.h"

namespace ce::host {

bool WritePng(const std::string& path, const std::uint16_t* pixels, int width, int height) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // libpng reports an error by jumping back here with a non-zero value, which leads to the else
  // branch and then the shared cleanup.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint16_t p = pixels[static_cast<std::size_t>(y) * width + x];
        // Widen 5 and 6 bits to 8 by repeating the high bits.
        row[x * 3 + 0] = static_cast<png_byte>(((p >> 11) << 3) | (p >> 13));
        // Full green 63 becomes 252 | 3 = 255, and 32 becomes 128 | 2 = 130.
        row[x * 3 + 1] = static_cast<png_byte>((((p >> 5) & 63) << 2) | ((p >> 9) & 3));
        row[x * 3 + 2] = static_cast<png_byte>(((p & 31) << 3) | ((p >> 2) & 7));
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a failed write may show only here.
  return std::fclose(file) == 0 && ok;
}

}  // namespace ce::host
