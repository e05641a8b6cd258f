/*
 * Turns the raw bytes of a source into lines, and each line into words, numbers, keys and quoted
 * UTF-16 texts. SplitLines copies the lines out, and a Cursor then borrows one of them and moves a
 * single position forward through it, so the line must outlive both the cursor and the views it
 * hands back. Failure is reported by return value: either a bool, or an optional string where
 * nullopt means success and a value is the reason to show. The UTF-8 decoder underlies both keys
 * and quoted texts.
 */
#include "source_text.h"

#include <array>
#include <utility>

namespace vuvrc {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits at `at`; -1 when they are not all there.
long ReadHex(std::string_view text, std::size_t at, int digits) {
  // Tested before the loop because text[at + i] does no bounds check of its own.
  if (at + digits > text.size()) return -1;
  long value = 0;
  for (int i = 0; i < digits; ++i) {
    int d = HexDigit(text[at + i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

// Folds only `word`, and only ASCII letters, so `upper` must already be in capitals: "Bitmap"
// equals "BITMAP", but nothing can equal a lowercase `upper`.
bool EqualsUpper(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

constexpr std::array<std::pair<std::string_view, unsigned>, 8> kStandardTypes = {{
    {"CURSOR", 1}, {"BITMAP", 2}, {"ICON", 3}, {"MENU", 4},
    {"DIALOG", 5}, {"STRING", 6}, {"ACCELERATOR", 9}, {"RCDATA", 10},
}};

}  // namespace

std::vector<std::string> SplitLines(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // Without this exit, npos + 1 would wrap to 0, nothing would be removed and the last line
    // would repeat forever. A final newline adds no empty line: "a\n" gives one line, "a\n\nb"
    // gives three.
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

// Appends to `out` without clearing it, which Quoted relies on to build a text in pieces. After a
// failure `out` keeps the units decoded before the bad sequence.
bool DecodeUtf8(std::string_view in, std::u16string& out) {
  // The smallest code point that needs 0, 1, 2 or 3 continuation bytes; anything below it is
  // overlong. C0 80 decodes to 0, which is under 0x80, and is refused.
  static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0; i < in.size();) {
    auto b = static_cast<unsigned char>(in[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || in.size() - i <= static_cast<std::size_t>(extra)) return false;
    // The lead byte's payload shrinks as the sequence grows: the mask is 0x1F, 0x0F or 0x07 for 1,
    // 2 or 3 extra bytes.
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<unsigned char>(in[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      c = (c << 6) | (n & 0x3F);
    }
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
    // Beyond 16 bits a surrogate pair is needed. U+1F600 leaves 0xF600 after the subtraction: the
    // top ten bits, 0x3D, give D83D and the low ten, 0x200, give DE00.
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  return true;
}

std::string EncodeUtf8(std::u16string_view in) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    char32_t c = in[i];
    // A high surrogate followed by a low one is joined, and ++i consumes the second unit. A
    // surrogate without its partner becomes U+FFFD, so the result is still valid UTF-8.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (in[++i] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    int extra = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static constexpr unsigned char kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
    // For U+00E9, `extra` is 1: the lead byte is C0 | 3 = C3 and the loop adds 80 | 29 = A9.
    out += static_cast<char>(kLead[extra] | (c >> (6 * extra)));
    for (int k = extra - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
  }
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool IsBlankOrComment(std::string_view line) {
  line = Trim(line);
  return line.empty() || line.front() == '#';
}

bool ParseU16(std::string_view word, unsigned& value) {
  // Five digits reach at most 99999, so the sum cannot overflow before the range test. Leading
  // zeros count towards the length, so "000001" is refused.
  if (word.empty() || word.size() > 5) return false;
  value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= 0xFFFF;
}

std::optional<std::string> ParseKey(std::string_view word, bool isType, Key& key) {
  std::string what = isType ? "type" : "id";
  if (word.empty()) return "missing " + what;
  // A leading digit commits the word to being a number: "3abc" is an error, not a name.
  if (word.front() >= '0' && word.front() <= '9') {
    unsigned number = 0;
    if (!ParseU16(word, number)) return "bad " + what + " \"" + std::string(word) + "\" (a number is 0..65535)";
    key = Key{static_cast<std::uint16_t>(number), {}};
    return std::nullopt;
  }
  // Only types get this lookup, so a resource whose own name is "icon" keeps that text.
  if (isType) {
    for (const auto& [name, number] : kStandardTypes) {
      if (EqualsUpper(word, name)) {
        key = Key{static_cast<std::uint16_t>(number), {}};
        return std::nullopt;
      }
    }
  }
  // Clears whatever the caller's key held, since the decoder appends to key.text.
  key = Key{};
  if (!DecodeUtf8(word, key.text)) return what + " is not valid UTF-8";
  // The bundle ends each name with a zero unit.
  if (key.text.find(u'\0') != std::u16string::npos) return what + " holds a zero character";
  return std::nullopt;
}

void Cursor::SkipSpaces() {
  while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
}

bool Cursor::AtEnd() {
  SkipSpaces();
  return at_ == text_.size();
}

// Skips spaces even when the answer is false, so the position may move but never passes a
// character that isn't a space.
bool Cursor::Next(char c) {
  SkipSpaces();
  return at_ < text_.size() && text_[at_] == c;
}

bool Cursor::Take(char c) {
  if (!Next(c)) return false;
  ++at_;
  return true;
}

// Leaves the ending character unread. For "a, b", Word gives "a" and stops at the comma; another
// Word there returns empty without moving, until Take(',') consumes it.
std::string_view Cursor::Until(bool commaEnds) {
  SkipSpaces();
  std::size_t start = at_;
  while (at_ < text_.size() && !IsSpace(text_[at_]) && !(commaEnds && text_[at_] == ',')) ++at_;
  return text_.substr(start, at_ - start);
}

std::string_view Cursor::Word() { return Until(true); }
std::string_view Cursor::Token() { return Until(false); }

std::string_view Cursor::Rest() {
  std::string_view rest = Trim(text_.substr(at_));
  at_ = text_.size();
  return rest;
}

// Unescaped bytes collect in `plain` so that a multi-byte UTF-8 character is decoded whole, while
// escapes append UTF-16 units straight to `text`. On refusal `text` may hold the part read so far.
std::optional<std::string> Cursor::Quoted(std::u16string& text) {
  if (!Take('"')) return "expected a quoted text";
  std::string plain;  // UTF-8 bytes waiting to be decoded
  auto flush = [&]() {
    bool ok = DecodeUtf8(plain, text);
    plain.clear();
    return ok;
  };
  while (at_ < text_.size()) {
    char c = text_[at_++];
    if (c == '"') return flush() ? std::nullopt : std::optional<std::string>("text is not valid UTF-8");
    if (c != '\\') {
      plain += c;
      continue;
    }
    // Decoding the pending bytes first keeps them ahead of the escape in the result.
    if (!flush()) return "text is not valid UTF-8";
    if (at_ == text_.size()) break;
    char e = text_[at_++];
    switch (e) {
      case 'n': text += u'\n'; break;
      case 'r': text += u'\r'; break;
      case 't': text += u'\t'; break;
      case '"': text += u'"'; break;
      case '\\': text += u'\\'; break;
      case 'x':
      case 'u': {
        int digits = e == 'x' ? 2 : 4;
        long unit = ReadHex(text_, at_, digits);
        if (unit < 0) return std::string("\\") + e + " needs " + std::to_string(digits) + " hex digits";
        text += static_cast<char16_t>(unit);
        at_ += digits;
        break;
      }
      default: return std::string("unknown escape \\") + e;
    }
  }
  return "missing closing quote";
}

}  // namespace vuvrc
