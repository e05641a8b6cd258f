// String resources, token replacement, the ANSI code page and URL encoding.
#include <string>
#include <string_view>

#include "ce/resources.h"
#include "cp1252.h"
#include "engine.h"
#include "vuv/system.h"

using vuv::shell::State;

namespace {

constexpr std::size_t kTextCapacity = 1024;
constexpr std::size_t kAnsiCapacity = 260;

// Space is not in this set; ZQURLEncode turns it into a plus sign itself.
bool Unreserved(char32_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'*' ||
         c == u'-' || c == u'.' || c == u'_';
}

// U+20AC takes the three-byte branch and becomes E2 82 AC. Surrogates are not checked here, so the
// caller has to replace them first.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// The buffer must have room for kTextCapacity characters.
int ZQLoadString(char16_t* buffer, std::uint16_t id) {
  return ce::LoadString(State().engine.instance, id, buffer, static_cast<int>(kTextCapacity));
}

// The caller owns the copy and releases it with delete[]. A missing or empty string gives null.
char16_t* ZQLoadStringCopy(std::uint16_t id) {
  char16_t text[255];
  int length = ce::LoadString(State().engine.instance, id, text, 255);
  if (length == 0) return nullptr;
  auto* copy = new char16_t[static_cast<std::size_t>(length) + 1];
  std::char_traits<char16_t>::copy(copy, text, static_cast<std::size_t>(length) + 1);
  return copy;
}

// One pass from left to right: the search resumes after each inserted text,
// so a replacement that holds the token ends (the device's own restarted at
// the beginning and never did).
void ZQReplaceToken(char16_t* text, const char16_t* token, const char16_t* replacement) {
  // A null token counts as empty and leaves the text alone; a null replacement removes the token.
  std::u16string_view in(text), key(token ? token : u""), with(replacement ? replacement : u"");
  if (key.empty()) return;
  std::u16string out;
  for (std::size_t at = 0;;) {
    std::size_t found = in.find(key, at);
    if (found == std::u16string_view::npos) {
      out += in.substr(at);
      break;
    }
    out += in.substr(at, found - at);
    out += with;
    at = found + key.size();
  }
  // The text buffer must hold 1024 characters whenever the result may grow; anything beyond 1023
  // is cut to leave room for the terminator.
  if (out.size() > kTextCapacity - 1) out.resize(kTextCapacity - 1);
  out.copy(text, out.size());
  text[out.size()] = 0;
}

void ZQReplaceTokenWithString(char16_t* text, const char16_t* token, std::uint16_t id) {
  char16_t replacement[512];
  // A string that can't be loaded counts as empty, so the token is still removed.
  if (ce::LoadString(State().engine.instance, id, replacement, 512) == 0) replacement[0] = 0;
  ZQReplaceToken(text, token, replacement);
}

// Stops after 259 characters to keep room for the terminator; a null source gives an empty string.
void ZQWideToAnsi(const char16_t* source, char* destination) {
  std::size_t n = 0;
  for (; source && source[n] && n < kAnsiCapacity - 1; ++n) {
    std::uint8_t byte = '?';
    vuv::shell::UnicodeToCp1252(source[n], &byte);
    destination[n] = static_cast<char>(byte);
  }
  destination[n] = 0;
}

void ZQAnsiToWide(const char* source, char16_t* destination) {
  std::size_t n = 0;
  for (; source && source[n] && n < kAnsiCapacity - 1; ++n) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    destination[n] = vuv::shell::Cp1252ToUnicode(static_cast<std::uint8_t>(source[n]));
  }
  destination[n] = 0;
}

// UTF-8 throughout, so that the receiving side decodes every name the same
// way; a lone surrogate is sent as U+FFFD.
void ZQURLEncode(char16_t* destination, const char16_t* source) {
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  for (std::size_t i = 0; source && source[i]; ++i) {
    char32_t c = source[i];
    // Looking one ahead stays within the string, since the next unit is at worst the terminator.
    if (c >= 0xD800 && c < 0xDC00 && source[i + 1] >= 0xDC00 && source[i + 1] < 0xE000) {
      // The increment consumes the low half as well: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (source[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (Unreserved(c)) {
      out += static_cast<char16_t>(c);
    } else if (c == u' ') {
      out += u'+';
    } else {
      // Each UTF-8 byte is escaped on its own, so U+00E9 becomes %C3%A9.
      std::string bytes;
      AppendUtf8(c, bytes);
      for (unsigned char b : bytes) {
        out += u'%';
        out += static_cast<char16_t>(kHex[b >> 4]);
        out += static_cast<char16_t>(kHex[b & 15]);
      }
    }
  }
  // No length limit applies: the destination needs room for up to nine characters per source unit,
  // plus the terminator. It is written only after the source has been read, so both may be the
  // same buffer.
  out.copy(destination, out.size());
  destination[out.size()] = 0;
}
