// Texts by string id, and the in-place placeholder replacement.
#include <algorithm>
#include <new>
#include <string_view>

#include "text_internal.h"
#include "vuv/mapped_resource.h"
#include "vuv/ui/text.h"

// The fallback lookup runs only when the first one left the buffer empty. Capacity includes the
// terminator, so the result is at most capacity - 1.
int ZQGetString(std::uint16_t stringId, char16_t* buffer, int capacity) {
  if (!buffer || capacity < 1) return 0;
  buffer[0] = 0;
  ZQGetResourceString(stringId, buffer, static_cast<std::uint32_t>(capacity));
  if (buffer[0] == 0) ZQLoadStringResource(stringId, buffer, capacity);
  buffer[capacity - 1] = 0;
  return std::min(vuv::ui::TextLength(buffer), capacity - 1);
}

// Replaces the first occurrence only and returns 1; a return of 0 leaves the text as it was.
int ZQReplaceInString(char16_t* text, std::size_t capacity, const char16_t* placeholder, const char16_t* replacement) {
  if (!text || !placeholder || !replacement || placeholder[0] == 0 || capacity == 0) return 0;
  const std::u16string_view whole(text, std::find(text, text + capacity, u'\0') - text);
  if (whole.size() == capacity) return 0;  // not terminated inside its buffer
  const std::u16string_view what(placeholder), with(replacement);
  const std::size_t at = whole.find(what);
  if (at == std::u16string_view::npos) return 0;
  const std::size_t length = whole.size() - what.size() + with.size();
  // The 1 is the terminator: 3 characters replacing 2 in a text of 5 give 6 and need a capacity of
  // 7.
  if (length + 1 > capacity) return 0;
  char16_t* copy = new (std::nothrow) char16_t[whole.size() + 1];
  if (!copy) return 0;
  std::copy(whole.begin(), whole.end(), copy);
  copy[whole.size()] = 0;
  std::copy(with.begin(), with.end(), text + at);
  // The tail comes from the copy, since a longer replacement has already overwritten its start in
  // text; the terminator moves with it.
  std::copy(copy + at + what.size(), copy + whole.size() + 1, text + at + with.size());
  delete[] copy;
  return 1;
}
