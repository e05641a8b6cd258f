// Reading the plain-text sources: lines, words, quoted texts with escapes,
// numbers and resource keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format.h"

namespace vuvrc {

// Splits a file's bytes into lines, dropping "\r" before "\n" and a leading
// UTF-8 byte-order mark.
std::vector<std::string> SplitLines(std::string_view bytes);

// Strict UTF-8 to UTF-16: false on any malformed, overlong or surrogate
// sequence, so that a source in another encoding is refused, not garbled.
bool DecodeUtf8(std::string_view in, std::u16string& out);

// UTF-16 back to UTF-8, for messages.
std::string EncodeUtf8(std::u16string_view in);

std::string_view Trim(std::string_view text);
// A line with nothing but spaces, or whose first other character is '#'.
bool IsBlankOrComment(std::string_view line);

// 0..65535, decimal.
bool ParseU16(std::string_view word, unsigned& value);

// A type or a name: a number, or a name (the standard type names CURSOR,
// BITMAP, ICON, MENU, DIALOG, STRING, ACCELERATOR and RCDATA stand for their
// numbers when `isType`). The reason when refused.
std::optional<std::string> ParseKey(std::string_view word, bool isType, Key& key);

// A cursor over one line of a source.
class Cursor {
 public:
  explicit Cursor(std::string_view line) : text_(line) {}

  bool AtEnd();
  // Whether `c` comes next (after spaces); Take also consumes it.
  bool Next(char c);
  bool Take(char c);
  // The next run of characters up to a space or a comma; empty at the end.
  std::string_view Word();
  // The same up to a space only.
  std::string_view Token();
  // Everything left, trimmed.
  std::string_view Rest();
  // A "..." text with the escapes \n \r \t \" \\ \xHH \uXXXX; the reason
  // when refused.
  std::optional<std::string> Quoted(std::u16string& text);

 private:
  void SkipSpaces();
  std::string_view Until(bool commaEnds);

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace vuvrc
