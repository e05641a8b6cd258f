/*
 * Turns text into glyph bitmaps, widths and wrapped lines. ChromeFont::Get hands out one shared
 * font per size and weight; glyph() renders a character on its first request and caches it,
 * width() adds up glyph advances, and WrapText breaks lines by what width() reports. Every size of
 * one weight shares a single FreeType face, so the pixel size is set again before each use of that
 * face.
 */
#include "chrome_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "freetype_glyph.h"

namespace ce::detail {
namespace {

// Debian's DejaVu stands in for the handheld's system font.
constexpr const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// The library and the two faces, opened on first use; the chrome draws on the
// window's thread only. A missing font leaves its face null: text then takes
// room but shows nothing, after one line on stderr.
struct Faces {
  FT_Library library = nullptr;
  FT_Face face[2] = {nullptr, nullptr};

  Faces() {
    if (FT_Init_FreeType(&library) != 0) {
      library = nullptr;
      std::fprintf(stderr, "vuv: FreeType did not start; the device's texts will be blank\n");
      // Both faces are still null here, so the destructor has nothing to release.
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (FT_New_Face(library, kFontFiles[i], 0, &face[i]) != 0) {
        face[i] = nullptr;
        std::fprintf(stderr, "vuv: cannot open the font %s; its texts will be blank\n", kFontFiles[i]);
      }
    }
  }
  ~Faces() {
    // Faces go before the library, because closing the library also frees the faces it owns.
    for (FT_Face f : face) {
      if (f) FT_Done_Face(f);
    }
    if (library) FT_Done_FreeType(library);
  }
};

FT_Face FaceFor(bool bold) {
  static Faces faces;
  return faces.face[bold ? 1 : 0];
}

}  // namespace

ChromeFont& ChromeFont::Get(int pixelSize, bool bold) {
  static std::map<std::pair<int, bool>, std::unique_ptr<ChromeFont>> fonts;
  // A new key gets a null slot, filled just below. Later calls with the same size and weight
  // return the same object and its glyph cache.
  auto& slot = fonts[{pixelSize, bold}];
  if (!slot) slot.reset(new ChromeFont(pixelSize, bold));
  return *slot;
}

ChromeFont::ChromeFont(int pixelSize, bool bold) : pixelSize_(pixelSize), bold_(bold) {
  FT_Face face = FaceFor(bold);
  if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
    // FreeType gives these metrics in 1/64 pixel: 832 >> 6 is 13 pixels.
    ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
    lineHeight_ = static_cast<int>(face->size->metrics.height >> 6);
  } else {
    // Without a face the metrics are estimated: size 10 gives an ascent of 8 and a line height of
    // 12.
    ascent_ = pixelSize * 4 / 5;
    lineHeight_ = pixelSize * 6 / 5;
  }
}

const Glyph& ChromeFont::glyph(char32_t c) {
  auto found = cache_.find(c);
  if (found != cache_.end()) return found->second;
  Glyph g;
  g.advance = pixelSize_ / 2;
  FT_Face face = FaceFor(bold_);
  // A font of another size may have used this face since, so the size is set again before
  // rendering.
  if (face && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize_)) == 0 &&
      FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
    g = RenderedGlyph(face->glyph);
  }
  // A glyph that failed to render is cached too, with its half-size advance, and is not tried
  // again. Map entries do not move, so the returned reference stays valid as the cache grows.
  return cache_.emplace(c, std::move(g)).first->second;
}

int ChromeFont::width(std::u16string_view text) {
  int total = 0;
  for (char32_t c : CodePoints(text)) total += glyph(c).advance;
  return total;
}

std::vector<std::u16string> WrapText(std::u16string_view text, int width, ChromeFont& font) {
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  // With <=, an empty text still yields one empty line, and "a\n" yields "a" and an empty line.
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    std::u16string_view paragraph = text.substr(start, end == std::u16string_view::npos ? end : end - start);
    // Greedy breaking inside one paragraph.
    std::u16string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      std::size_t space = paragraph.find(u' ', at);
      std::u16string_view word = paragraph.substr(at, space == std::u16string_view::npos ? space : space - at);
      std::u16string candidate = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
      // Spaces at the start of a line vanish, since an empty word leaves the line empty; repeated
      // spaces after a word are kept while they fit.
      if (font.width(candidate) <= width || (line.empty() && word.empty())) {
        line = std::move(candidate);
      } else if (!line.empty()) {
        lines.push_back(std::move(line));
        line.clear();
        continue;  // the word starts the next line
      } else {
        // A word wider than the line: cut it where it stops fitting.
        std::size_t fit = 1;
        while (fit < word.size() && font.width(word.substr(0, fit + 1)) <= width) ++fit;
        lines.emplace_back(word.substr(0, fit));
        // At least one unit is cut each time, so the loop advances even when nothing fits the
        // width.
        at += fit;
        continue;
      }
      if (space == std::u16string_view::npos) break;
      at = space + 1;
    }
    lines.push_back(std::move(line));
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace ce::detail
