// Sprites to and from RGBA PNG files, through libpng's simplified API.
#include <png.h>

#include "pack.h"

namespace vuvpack {

std::optional<Sprite> ReadPngSprite(const std::string& path, int id, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error) *error = path + ": " + image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_BGRA;  // in memory, little-endian: 0xAARRGGBB words
  Sprite s{id, static_cast<int>(image.width), static_cast<int>(image.height), {}};
  s.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, s.pixels.data(), 0, nullptr)) {
    if (error) *error = path + ": " + image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return s;
}

bool WritePngSprite(const std::string& path, const Sprite& sprite, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(sprite.width);
  image.height = static_cast<png_uint_32>(sprite.height);
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, sprite.pixels.data(), 0, nullptr)) {
    if (error) *error = path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace vuvpack
