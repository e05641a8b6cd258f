// Pictures from a colour emoji font (Debian's Noto Color Emoji), read
// through FreeType's colour bitmaps: animals, plants and objects for the
// generators' art.
#pragma once

#include <memory>
#include <string>

#include "canvas.h"

namespace raster {

constexpr const char* kNotoColorEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

class EmojiFace {
 public:
  // The font's largest bitmap strike; none with the reason in `error`.
  static std::unique_ptr<EmojiFace> Open(const std::string& path, std::string* error);
  ~EmojiFace();
  EmojiFace(const EmojiFace&) = delete;
  EmojiFace& operator=(const EmojiFace&) = delete;

  bool has(char32_t codePoint) const;
  // The picture at the strike's size, trimmed to its visible pixels; an
  // empty canvas when the font has none for the code point.
  Canvas picture(char32_t codePoint) const;

 private:
  EmojiFace() = default;
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace raster
