// The text functions on arbitrary UTF-16, widths (zero and negative
// included) and fonts: every result within its bounds, no read past the
// terminator (the text sits at the end of its buffer), wrapping that ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui_fuzz_device.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  uifuzz::StartOnce();
  if (size < 8) return 0;
  const auto width = static_cast<std::int16_t>(data[0] << 8 | data[1]);
  const std::uint16_t fonts[4] = {uifuzz::kFont, 0xFFFF, 0, static_cast<std::uint16_t>(data[3] << 8 | data[4])};
  const std::uint16_t font = fonts[data[2] % 4];
  const auto start = static_cast<std::int16_t>(static_cast<std::int8_t>(data[5]));
  const std::uint8_t mode = data[6] & 1;
  const std::uint8_t align = data[7] % 4;
  // Units from the rest; the text ends at its first 0 or at the buffer's end.
  std::vector<char16_t> text;
  for (std::size_t i = 8; i + 1 < size; i += 2) {
    char16_t c = static_cast<char16_t>(data[i] << 8 | data[i + 1]);
    if ((c & 0xFF00) == 0x0100) c = u"AaW \n\u00E9\u00EE\"M0"[c % 10];  // many characters of the font
    text.push_back(c);
  }
  text.push_back(0);
  const char16_t* t = text.data();
  int len = 0;
  while (t[len]) ++len;
  if (len > 32767) len = 32767;

  const std::int16_t fit = ZQFitChars(t, start, width, font, mode);
  if (start >= 0 && start < len && (fit < -1 || fit > len)) std::abort();
  if (len > 0 && start >= len && fit != len - start) std::abort();
  const auto end = static_cast<std::int16_t>(start < 0 ? -start : start);
  const std::int16_t back = ZQFitCharsBackward(t, end, width, font, mode);
  if (back < -1 || back > std::max<int>(end, 0)) std::abort();
  ZQRect rect{};
  std::uint16_t most = 0;
  ZQMeasureWrappedText(t, font, width, &rect, &most);
  if (most > len) std::abort();
  ZQTextWidth(t, font, static_cast<std::uint16_t>(data[5]));
  ZQTextAlignOffset(t, width, align, font);
  if (data[6] & 2) CGLSetFullRedraw();
  ZQDrawGlyphText(t, static_cast<std::int16_t>(start * 4), static_cast<std::int16_t>(data[7]), width, align, font, 255);
  CGLResetDirtyGrid();

  // Replacing with a capacity: the text stays terminated inside it.
  std::vector<char16_t> buffer(text.begin(), text.end());
  buffer.resize(buffer.size() + (data[4] % 8));
  const char16_t placeholder[3] = {t[0] ? t[0] : u'A', len > 1 ? t[1] : u'\0', 0};
  const char16_t replacement[4] = {u'x', u'y', u'z', 0};
  ZQReplaceInString(buffer.data(), buffer.size(), placeholder, replacement + (data[3] % 4));
  bool terminated = false;
  for (char16_t c : buffer) terminated = terminated || c == 0;
  if (!terminated) std::abort();
  return 0;
}
