// BITMAP resources drawn as text: `*.pix` files of blocks
//
//   BITMAP ID
//   SIZE WIDTH HEIGHT
//   COLOUR C RRGGBB          one character C for each colour (hexadecimal)
//   ROWS
//   ...                      HEIGHT lines of WIDTH characters, top row first
//
// Each becomes a 24-bit bitmap; menu-bar button strips are drawn this way,
// with magenta (FF00FF) where the bar shows through.
#include <map>
#include <string>

#include "bitmap_resource.h"
#include "format.h"
#include "source_text.h"

namespace vuvrc {
namespace {

// Also spelled out in the SIZE refusal text below, so change both together.
constexpr unsigned kMaxSide = 1024;

// Takes exactly six hex digits in either case and shifts each in from the right, so "FF8000" gives
// 0xFF8000. On failure rgb may hold a partial value; the caller then drops it.
bool ParseColour(std::string_view word, std::uint32_t& rgb) {
  if (word.size() != 6) return false;
  rgb = 0;
  for (char c : word) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    rgb = rgb << 4 | static_cast<std::uint32_t>(d);
  }
  return true;
}

}  // namespace

// A bitmap joins the build only once its last row is read, so a refusal leaves out the one in
// progress but keeps those finished before it.
std::optional<Refusal> CompilePixelBitmaps(const SourceFile& source, Build& build) {
  enum class Stage { Outside, Header, Rows } stage = Stage::Outside;
  unsigned width = 0, height = 0;
  int openedAt = 0;
  std::map<char, std::uint32_t> colours;
  std::vector<std::uint32_t> pixels;
  Resource resource;
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    const std::string& text = source.lines[i];
    // Rows come before the blank and comment test because every character here is a pixel, spaces
    // included. An empty line among the rows is refused, as its length 0 is not the width.
    if (stage == Stage::Rows) {
      if (text.size() != width) return Refusal{line, "a row of " + std::to_string(text.size()) + " characters, not " + std::to_string(width)};
      for (char c : text) {
        auto it = colours.find(c);
        if (it == colours.end()) return Refusal{line, std::string("no COLOUR for '") + c + "'"};
        pixels.push_back(it->second);
      }
      // Each accepted row adds exactly width pixels, so the count meets the total without passing
      // it: a 3 by 2 bitmap closes at 6, after its second row.
      if (pixels.size() == static_cast<std::size_t>(width) * height) {
        resource.data = ce::bitmap::Write24(static_cast<int>(width), static_cast<int>(height), pixels);
        build.resources.push_back(std::move(resource));
        stage = Stage::Outside;
      }
      continue;
    }
    if (IsBlankOrComment(text)) continue;
    Cursor cursor(text);
    std::string_view word = cursor.Token();
    if (stage == Stage::Outside) {
      unsigned id = 0;
      if (word != "BITMAP" || !ParseU16(cursor.Token(), id)) return Refusal{line, "expected BITMAP ID"};
      resource = Resource{};
      resource.type = Key{2, {}};
      resource.name = Key{static_cast<std::uint16_t>(id), {}};
      resource.where = {source.name, line};
      // Nothing carries over from the previous bitmap; width 0 then means that no SIZE has been
      // read.
      width = height = 0;
      colours.clear();
      pixels.clear();
      stage = Stage::Header;
      openedAt = line;
    } else if (word == "SIZE") {
      if (!ParseU16(cursor.Token(), width) || !ParseU16(cursor.Token(), height) || width < 1 || height < 1 ||
          width > kMaxSide || height > kMaxSide) {
        return Refusal{line, "expected SIZE WIDTH HEIGHT (1..1024)"};
      }
    } else if (word == "COLOUR") {
      std::string_view key = cursor.Token();
      std::uint32_t rgb = 0;
      if (key.size() != 1 || !ParseColour(cursor.Token(), rgb))
        return Refusal{line, "expected COLOUR C RRGGBB"};
      // emplace keeps the first colour and reports the duplicate.
      if (!colours.emplace(key[0], rgb).second) return Refusal{line, std::string("'") + key[0] + "' given twice"};
    } else if (word == "ROWS") {
      // Reported at the BITMAP line, since a missing SIZE has no line of its own.
      if (!width) return Refusal{openedAt, "the bitmap has no SIZE"};
      stage = Stage::Rows;
    } else {
      return Refusal{line, "unknown line \"" + std::string(word) + "\" (SIZE, COLOUR or ROWS)"};
    }
    if (!cursor.AtEnd()) return Refusal{line, "unexpected text at the end of the line"};
  }
  // Reached with rows missing, or with no ROWS line at all.
  if (stage != Stage::Outside) return Refusal{openedAt, "the bitmap ends before its last row"};
  return std::nullopt;
}

}  // namespace vuvrc
