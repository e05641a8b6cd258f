// GDI fonts: Debian's DejaVu Sans stands in for the handheld's "Tahoma" (any
// face name gets it), with its bold, oblique and bold oblique faces. A
// positive height is the cell height, as on the device, so the ascent and
// descent of the face are scaled to fill exactly that many rows.
#include "gdi_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "freetype_glyph.h"

namespace ce::detail {
namespace {

// Indexed by style: bit 0 bold, bit 1 italic.
constexpr const char* kFaceFiles[4] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"};
constexpr int kDefaultHeight = 14;
// Heights beyond this are drawn at it: no text on a handheld screen is taller.
constexpr int kMaxHeight = 1024;

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      std::fprintf(stderr, "vuv: FreeType did not start; GDI texts will be blank\n");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return library;
}

int StyleOf(const LOGFONT& f) { return (f.lfWeight >= 600 ? 1 : 0) | (f.lfItalic ? 2 : 0); }

// The face's own ascender and descender (font units) and em size; the
// regular face's when the file is missing, so sizes stay the same.
struct FaceMetrics {
  long ascender = 1901;
  long descender = -483;
  long unitsPerEm = 2048;
};

FaceMetrics MetricsOf(FT_Face face) {
  FaceMetrics m;
  if (face && face->units_per_EM > 0 && face->ascender - face->descender > 0) {
    m.ascender = face->ascender;
    m.descender = face->descender;
    m.unitsPerEm = face->units_per_EM;
  }
  return m;
}

FT_Face OpenFace(int style) {
  FT_Library library = Library();
  FT_Face face = nullptr;
  if (library && FT_New_Face(library, kFaceFiles[style], 0, &face) != 0) {
    std::fprintf(stderr, "vuv: cannot open the font %s; its texts will be blank\n", kFaceFiles[style]);
    face = nullptr;
  }
  return face;
}

// The cell height of a description: an em height (negative) is widened by
// the face's ascent and descent.
int CellHeight(const LOGFONT& f, const FaceMetrics& m) {
  long long h = f.lfHeight;
  if (h == 0) return kDefaultHeight;
  if (h < 0) {
    h = std::llround(static_cast<double>(-h) * static_cast<double>(m.ascender - m.descender) /
                     static_cast<double>(m.unitsPerEm));
  }
  return static_cast<int>(std::clamp<long long>(h, 1, kMaxHeight));
}

}  // namespace

TextFont& TextFont::For(const LOGFONT& font) {
  static std::map<std::pair<int, int>, std::unique_ptr<TextFont>> fonts;
  int style = StyleOf(font);
  // The regular face's proportions decide every style's cell, so that bold
  // and italic text of one height lines up.
  static const FaceMetrics regular = [] {
    FT_Face face = OpenFace(0);
    FaceMetrics m = MetricsOf(face);
    if (face) FT_Done_Face(face);
    return m;
  }();
  int height = CellHeight(font, regular);
  auto& slot = fonts[{style, height}];
  if (!slot) slot.reset(new TextFont(style, height));
  return *slot;
}

TextFont::TextFont(int style, int height) : height_(height) {
  FT_Face face = OpenFace(style);
  FaceMetrics m = MetricsOf(face);
  double span = static_cast<double>(m.ascender - m.descender);
  ascent_ = static_cast<int>(std::lround(height * static_cast<double>(m.ascender) / span));
  if (face) {
    // At 72 dpi a point is a pixel: the em that makes ascent + descent the cell.
    auto em = static_cast<FT_F26Dot6>(std::lround(height * 64.0 * static_cast<double>(m.unitsPerEm) / span));
    if (FT_Set_Char_Size(face, 0, em, 72, 72) != 0) {
      FT_Done_Face(face);
      face = nullptr;
    }
  }
  face_ = face;
}

TextFont::~TextFont() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

const Glyph& TextFont::glyph(char32_t c) {
  auto found = cache_.find(c);
  if (found != cache_.end()) return found->second;
  Glyph g;
  auto face = static_cast<FT_Face>(face_);
  if (c < 0x20) {
    // Control characters take no room and leave no ink.
  } else if (!face || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) {
    g.advance = height_ / 3;
  } else {
    g = RenderedGlyph(face->glyph);
  }
  return cache_.emplace(c, std::move(g)).first->second;
}

TextFont& FontOf(const DrawTarget& target) {
  const GdiObject* o = FindObject(target.font);
  if (!o || o->kind != GdiObject::Kind::Font) o = FindObject(DefaultFont());
  return TextFont::For(o->font);
}

std::pair<char32_t, std::size_t> CharAt(std::u16string_view text, std::size_t i) {
  char16_t u = text[i];
  if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
    return {0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00), 2};
  }
  if (u >= 0xD800 && u < 0xE000) return {0xFFFD, 1};
  return {u, 1};
}

LineMeasure MeasureLine(TextFont& font, std::u16string_view text) {
  LineMeasure m;
  m.advances.assign(text.size(), 0);
  int pen = 0, ink = 0;
  for (std::size_t i = 0; i < text.size();) {
    auto [c, units] = CharAt(text, i);
    const Glyph& g = font.glyph(c);
    if (g.width > 0) ink = std::max(ink, pen + g.left + g.width);
    m.advances[i] = g.advance;
    pen += g.advance;
    i += units;
  }
  m.width = pen;
  m.extent = std::max(pen, ink);
  return m;
}

}  // namespace ce::detail
