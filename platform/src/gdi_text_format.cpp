// DrawText: prefix characters, line breaks and word wrapping, placement of
// each line in the rectangle, and DT_CALCRECT's measuring.
#include <string>

#include "gdi_text.h"

namespace ce {
namespace {

// "&x" draws "x"; "&&" draws one "&".
std::u16string WithoutPrefixes(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      // A lone "&" at the end has nothing to mark and is dropped: "a&b&&c&" becomes "ab&c".
      if (i + 1 == text.size()) break;
      ++i;
    }
    out.push_back(text[i]);
  }
  return out;
}

// The extent includes ink that overhangs the last advance, so wrapping, DT_CALCRECT and the
// placing of lines all work with the same width.
int Width(detail::TextFont& font, std::u16string_view text) { return detail::MeasureLine(font, text).extent; }

// Greedy breaking of one paragraph at spaces; a word wider than the line
// keeps a line of its own. The spaces at a break are dropped.
void Wrap(detail::TextFont& font, std::u16string_view paragraph, int width, std::vector<std::u16string>* lines) {
  std::u16string line;
  std::size_t at = 0;
  // With `<=` an empty paragraph still makes one pass and yields one empty line, which keeps blank
  // lines in the text. After the last word `at` is size + 1, which ends the loop.
  while (at <= paragraph.size()) {
    std::size_t space = paragraph.find(u' ', at);
    std::size_t end = space == std::u16string_view::npos ? paragraph.size() : space;
    std::u16string_view word = paragraph.substr(at, end - at);
    std::u16string candidate = line.empty() ? std::u16string(word) : line + u' ' + std::u16string(word);
    // The first word is taken unmeasured, so a word that is too wide cannot stall the loop. Two
    // spaces in a row give an empty word between them, which puts the second space back while the
    // line fits; leading spaces vanish, as the line is still empty.
    if (line.empty() || Width(font, candidate) <= width) {
      line = std::move(candidate);
    } else {
      lines->push_back(std::move(line));
      line = std::u16string(word);
    }
    at = end + 1;
  }
  lines->push_back(std::move(line));
}

std::vector<std::u16string> Lines(detail::TextFont& font, std::u16string_view text, UINT format, int width) {
  std::vector<std::u16string> lines;
  if (text.empty()) return lines;
  // DT_SINGLELINE overrides DT_WORDBREAK, and line breaks stay in the text as control characters,
  // which take no room.
  if (format & DT_SINGLELINE) {
    lines.emplace_back(text);
    return lines;
  }
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(u'\n', start);
    std::u16string_view paragraph = text.substr(start, end == std::u16string_view::npos ? end : end - start);
    // Dropping the "\r" makes "\r\n" count as one break.
    if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.remove_suffix(1);
    if (format & DT_WORDBREAK) {
      Wrap(font, paragraph, width, &lines);
    } else {
      lines.emplace_back(paragraph);
    }
    // A text that ends in "\n" goes round once more and gets a last empty line, so "a\n" makes two
    // lines.
    if (end == std::u16string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

int DrawText(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  detail::DrawTarget target;
  if (!detail::TargetOf(dc, &target) || !rect || (count != 0 && !text)) {
    return SetLastError(ERROR_INVALID_PARAMETER), 0;
  }
  // A negative count means the text ends at its terminating zero.
  std::u16string_view whole =
      count < 0 ? std::u16string_view(text) : std::u16string_view(text ? text : u"", static_cast<std::size_t>(count));
  std::u16string shown = (format & DT_NOPREFIX) ? std::u16string(whole) : WithoutPrefixes(whole);
  detail::TextFont& font = detail::FontOf(target);
  std::vector<std::u16string> lines = Lines(font, shown, format, rect->right - rect->left);
  int height = static_cast<int>(lines.size()) * font.height();
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const std::u16string& line : lines) widest = std::max(widest, Width(font, line));
    // Measuring moves only the right and bottom edges and returns before anything is drawn.
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int top = rect->top;
  // Only a single line can be placed vertically; DT_BOTTOM wins over DT_VCENTER. A 14-row cell
  // between 10 and 40 is centred at (50 - 14) / 2 = 18.
  if (format & DT_SINGLELINE) {
    if (format & DT_BOTTOM) {
      top = rect->bottom - font.height();
    } else if (format & DT_VCENTER) {
      top = (rect->top + rect->bottom - font.height()) / 2;
    }
  }
  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  for (const std::u16string& line : lines) {
    detail::LineMeasure m = detail::MeasureLine(font, line);
    int left = rect->left;
    // Each line is placed by its own extent, and DT_RIGHT wins over DT_CENTER.
    if (format & DT_RIGHT) {
      left = rect->right - m.extent;
    } else if (format & DT_CENTER) {
      left = (rect->left + rect->right - m.extent) / 2;
    }
    detail::DrawLine(target, font, line, m.advances, m.extent, left, top, clip);
    top += font.height();
  }
  return height;
}

}  // namespace ce
