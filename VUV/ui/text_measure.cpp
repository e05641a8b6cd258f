// Measuring and fitting bitmap-font text. Sums are kept in int and handed
// back as the signed or unsigned 16-bit values the callers expect.
#include <algorithm>

#include "text_internal.h"
#include "vuv/app.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

using vuv::ui::SpacedAdvance;
using vuv::ui::TextLength;

std::uint16_t ZQTextWidth(const char16_t* text, std::uint16_t font, std::uint16_t maxChars) {
  const int len = TextLength(text);
  const int spacing = AppGetFontCharSpacing(font);
  unsigned sum = 0;
  for (int i = 0; i < len && i < maxChars; ++i) sum += static_cast<unsigned>(SpacedAdvance(text[i], font, spacing));
  return static_cast<std::uint16_t>(sum);
}

std::int16_t ZQTextAlignOffset(const char16_t* text, std::int16_t width, std::uint32_t align, std::uint16_t font) {
  const int w = ZQTextWidth(text, font, 0xFFFF);
  if (w > width) {
    ZQTrace(6, "problem cannot center text");
    return 0;
  }
  if (align == ZQALIGN_CENTRE) return static_cast<std::int16_t>((width - w) / 2);
  if (align == ZQALIGN_RIGHT) return static_cast<std::int16_t>(width - w);
  return 0;
}

std::int16_t ZQFitChars(const char16_t* text, std::int16_t start, std::int16_t width, std::uint16_t font,
                        std::uint8_t charMode) {
  const int len = TextLength(text);
  if (len < 1 || start < 0) return 0;
  if (start >= len) return static_cast<std::int16_t>(len - start);
  const int spacing = AppGetFontCharSpacing(font);
  int lastSpace = start, total = 0, i = start;
  for (;; ++i) {
    total += SpacedAdvance(text[i], font, spacing);
    if (text[i] == u' ') lastSpace = i;
    if (text[i] == u'\n') return static_cast<std::int16_t>(i - start);
    if (total > width) break;
    if (i + 1 >= len) return static_cast<std::int16_t>(len - start);
  }
  if (lastSpace - start != 0 && charMode == 0) return static_cast<std::int16_t>(lastSpace - start);
  // A word longer than the line: cut one character before the overflow, as
  // an index from the text's beginning (the text edit relies on it).
  return static_cast<std::int16_t>(i - 1);
}

std::int16_t ZQFitCharsBackward(const char16_t* text, std::int16_t end, std::int16_t width, std::uint16_t font,
                                std::uint8_t charMode) {
  if (end < 1) return 0;
  // The character at `end` is counted first: at the length it is the
  // terminator, which reserves room for the caret. Past it nothing is read.
  end = static_cast<std::int16_t>(std::min<int>(end, TextLength(text)));
  const int spacing = AppGetFontCharSpacing(font);
  int lastSpace = end, total = 0;
  for (int i = end; i >= 0; --i) {
    total += SpacedAdvance(text[i], font, spacing);
    if (text[i] == u' ') lastSpace = i;
    if (text[i] == u'\n') return static_cast<std::int16_t>(end - i);
    if (total > width) {
      if (end - lastSpace != 0 && charMode == 0) return static_cast<std::int16_t>(end - lastSpace);
      return static_cast<std::int16_t>(end - i - 1);
    }
  }
  return end;
}

void ZQMeasureWrappedText(const char16_t* text, std::uint16_t font, std::int16_t width, ZQRect* rect,
                          std::uint16_t* maxLineChars) {
  rect->width = 0;
  rect->height = 0;
  *maxLineChars = 0;
  if (!text) return;
  const int lineHeight = AppGetFontLineHeight(font);
  const int spacing = AppGetFontCharSpacing(font);
  int w = 0, h = 0;
  const char16_t* p = text;
  for (;;) {
    // An empty line ends the text, as does a first word that cannot fit.
    const int n = ZQFitChars(p, 0, width, font, 0);
    if (n < 1) break;
    *maxLineChars = static_cast<std::uint16_t>(std::max<int>(*maxLineChars, n));
    h += lineHeight;
    int line = 0;
    for (int i = 0; i < n; ++i) line += SpacedAdvance(p[i], font, spacing);
    w = std::max(w, line);
    p += n;
    if (*p == u' ' || *p == u'\n') ++p;
  }
  rect->width = static_cast<std::int16_t>(std::clamp(w, -32768, 32767));
  rect->height = static_cast<std::int16_t>(std::clamp(h, -32768, 32767));
}
