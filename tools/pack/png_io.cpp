// Sprites to and from RGBA PNG files, through the raster library's canvas.
#include "canvas.h"
#include "pack.h"

namespace vuvpack {

std::optional<Sprite> ReadPngSprite(const std::string& path, int id, std::string* error) {
  raster::Canvas canvas;
  if (!raster::ReadPng(path, &canvas, error)) return std::nullopt;
  return Sprite{id, canvas.width, canvas.height, std::move(canvas.pixels)};
}

bool WritePngSprite(const std::string& path, const Sprite& sprite, std::string* error) {
  return raster::WritePng(path, sprite.width, sprite.height, sprite.pixels.data(), error);
}

}  // namespace vuvpack
