// Canvases to and from PNG files, through libpng's simplified API.
#include <png.h>

#include "canvas.h"

namespace raster {

bool ReadPng(const std::string& path, Canvas* canvas, std::string* error) {
  png_image image{};
  // libpng wants the structure zeroed and its version set before the first call.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error) *error = path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // in memory, little-endian: 0xAARRGGBB words
  // The size is known only once the header has been read. Decoding goes into a local canvas, so
  // the caller's stays untouched on failure.
  Canvas c(static_cast<int>(image.width), static_cast<int>(image.height));
  // A row stride of 0 means tightly packed rows, which is how Canvas stores them.
  if (!png_image_finish_read(&image, nullptr, c.pixels.data(), 0, nullptr)) {
    if (error) *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  *canvas = std::move(c);
  return true;
}

// pixels must hold width x height words without gaps, as the stride is again 0. The first 0 asks
// for no conversion to 8 bits.
bool WritePng(const std::string& path, int width, int height, const std::uint32_t* pixels, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr)) {
    if (error) *error = path + ": " + image.message;
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const Canvas& canvas, std::string* error) {
  return WritePng(path, canvas.width, canvas.height, canvas.pixels.data(), error);
}

}  // namespace raster
