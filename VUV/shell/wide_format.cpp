/*
 * Expands a wide printf format into a growing string, then cuts it to the caller's buffer and
 * terminates it. Each '%' fills a fresh Conversion with flags, width, precision and length, in
 * that order; the conversion letter then picks a helper that takes the argument and builds the
 * field. Numbers pass through Digits and Number, strings through Text, and Pad adds the spaces
 * last. The helpers share one argument list by reference, so each value must be taken in exactly
 * the order the format names it.
 */
#include "wide_format.h"

#include <algorithm>
#include <string>

namespace vuv::shell {
namespace {

struct Conversion {
  bool left = false, zero = false, plus = false, space = false, alternate = false;
  int width = 0;
  // -1 means no precision was given, which differs from 0: a precision of 0 prints a zero as no
  // digits and cuts a string to nothing.
  int precision = -1;
  int length = 0;  // -2 hh, -1 h, 0 none, 1 l, 2 ll
};

std::u16string Digits(unsigned long long v, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string out;
  // The loop runs at least once, so 0 still gives "0". Remainders come lowest digit first, hence
  // the insertion at the front.
  do {
    out.insert(out.begin(), static_cast<char16_t>(digits[v % base]));
    v /= base;
  } while (v);
  return out;
}

// Sign or prefix, zero padding for the precision or the width, then the digits.
std::u16string Number(const Conversion& s, bool negative, std::u16string digits, const std::u16string& prefix) {
  if (s.precision == 0 && digits == u"0") digits.clear();
  // Precision counts digits only, without the sign: -5 under %.3d becomes -005.
  if (s.precision > 0 && digits.size() < static_cast<std::size_t>(s.precision))
    digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), u'0');
  std::u16string lead = negative ? u"-" : s.plus ? u"+" : s.space ? u" " : u"";
  lead += prefix;
  // Zeros go between the sign and the digits, and only without '-' or a precision. For -42 under
  // %05d the sign and digits take 3 places, so two zeros go in and give -0042; Pad then finds the
  // width already full.
  if (s.zero && !s.left && s.precision < 0) {
    std::size_t total = lead.size() + digits.size();
    if (total < static_cast<std::size_t>(s.width)) digits.insert(0, static_cast<std::size_t>(s.width) - total, u'0');
  }
  return lead + digits;
}

void Pad(std::u16string& out, const std::u16string& field, const Conversion& s) {
  std::size_t fill = field.size() < static_cast<std::size_t>(s.width) ? static_cast<std::size_t>(s.width) - field.size() : 0;
  if (!s.left) out.append(fill, u' ');
  out += field;
  if (s.left) out.append(fill, u' ');
}

// Arguments narrower than int arrive promoted to int, so h and hh read an int and narrow it
// afterwards: 70000 under %hd prints 4464.
long long SignedArg(const Conversion& s, std::va_list& args) {
  switch (s.length) {
    case -2: return static_cast<signed char>(va_arg(args, int));
    case -1: return static_cast<short>(va_arg(args, int));
    case 1: return va_arg(args, long);
    case 2: return va_arg(args, long long);
    default: return va_arg(args, int);
  }
}

unsigned long long UnsignedArg(const Conversion& s, std::va_list& args) {
  switch (s.length) {
    case -2: return static_cast<unsigned char>(va_arg(args, unsigned));
    case -1: return static_cast<unsigned short>(va_arg(args, unsigned));
    case 1: return va_arg(args, unsigned long);
    case 2: return va_arg(args, unsigned long long);
    default: return va_arg(args, unsigned);
  }
}

std::u16string Text(const Conversion& s, bool wide, std::va_list& args) {
  std::u16string text;
  if (wide) {
    const char16_t* p = va_arg(args, const char16_t*);
    text = p ? std::u16string(p) : std::u16string(u"(null)");
  } else {
    const char* p = va_arg(args, const char*);
    if (!p) p = "(null)";
    while (*p) text += static_cast<char16_t>(static_cast<unsigned char>(*p++));  // bytes as Latin-1
  }
  // The cut comes after the whole string has been read, so the source needs its terminator even
  // when a precision is given.
  if (s.precision >= 0 && text.size() > static_cast<std::size_t>(s.precision)) text.resize(static_cast<std::size_t>(s.precision));
  return text;
}

}  // namespace

std::size_t FormatWide(char16_t* out, std::size_t capacity, const char16_t* format, std::va_list args) {
  std::va_list ap;
  // The helpers need a real va_list to advance by reference; where that type is an array, the
  // parameter is only a pointer and could not be bound to them.
  va_copy(ap, args);
  std::u16string result;
  const std::size_t limit = capacity ? capacity - 1 : 0;
  // Stops once the buffer is full, so later conversions are not evaluated. The last field may
  // still overshoot, and is cut after the loop.
  for (const char16_t* f = format; f && *f && result.size() < limit; ++f) {
    if (*f != u'%') {
      result += *f;
      continue;
    }
    ++f;
    Conversion s;
    for (;; ++f) {
      if (*f == u'-') s.left = true;
      else if (*f == u'0') s.zero = true;
      else if (*f == u'+') s.plus = true;
      else if (*f == u' ') s.space = true;
      else if (*f == u'#') s.alternate = true;
      else break;
    }
    if (*f == u'*') {
      int w = va_arg(ap, int);
      if (w < 0) {
        s.left = true;
        // A negative width means left-aligned: -8 acts as '-' with width 8. Testing the bound
        // before negating avoids overflow for the smallest int.
        w = w < -10000 ? 10000 : -w;
      }
      s.width = w;
      ++f;
    } else {
      while (*f >= u'0' && *f <= u'9' && s.width < 10000) s.width = s.width * 10 + (*f++ - u'0');
    }
    if (*f == u'.') {
      ++f;
      s.precision = 0;
      if (*f == u'*') {
        s.precision = std::min(va_arg(ap, int), 10000);
        if (s.precision < 0) s.precision = -1;  // as if none were given
        ++f;
      } else {
        while (*f >= u'0' && *f <= u'9' && s.precision < 10000) s.precision = s.precision * 10 + (*f++ - u'0');
      }
    }
    // The digit loop stops only after passing the bound and can leave up to 99999, so the width is
    // capped again here.
    s.width = std::min(s.width, 10000);
    char16_t forced = 0;  // %hs / %ls choose the width of a string
    for (; *f == u'h' || *f == u'l'; ++f) {
      s.length += *f == u'h' ? -1 : 1;
      forced = *f;
    }
    std::u16string field;
    switch (*f) {
      case u'd':
      case u'i': {
        long long v = SignedArg(s, ap);
        // Negating in unsigned arithmetic gives the right magnitude even for the smallest long
        // long, whose positive value does not fit the signed type.
        unsigned long long magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        field = Number(s, v < 0, Digits(magnitude, 10, false), u"");
        break;
      }
      case u'u': field = Number(s, false, Digits(UnsignedArg(s, ap), 10, false), u""); break;
      case u'o': field = Number(s, false, Digits(UnsignedArg(s, ap), 8, false), s.alternate ? u"0" : u""); break;
      case u'x':
      case u'X': {
        unsigned long long v = UnsignedArg(s, ap);
        std::u16string prefix = s.alternate && v ? (*f == u'x' ? u"0x" : u"0X") : u"";
        field = Number(s, false, Digits(v, 16, *f == u'X'), prefix);
        break;
      }
      case u'c': field = std::u16string(1, static_cast<char16_t>(va_arg(ap, int))); break;
      case u's': field = Text(s, forced != u'h', ap); break;
      case u'S': field = Text(s, forced == u'l', ap); break;
      case u'%': field = u"%"; break;
      default:
        // Stepping back lets the outer loop's increment land on the terminator instead of beyond
        // it. Other unknown letters print nothing and take no argument.
        if (!*f) --f;  // a lone '%' at the end
        continue;
    }
    // A percent sign skips the padding, so %5% still gives a single character.
    if (*f == u'%') {
      result += field;
    } else {
      Pad(result, field, s);
    }
  }
  va_end(ap);
  if (result.size() > limit) result.resize(limit);
  if (capacity) {
    result.copy(out, result.size());
    out[result.size()] = 0;
  }
  return result.size();
}

}  // namespace vuv::shell
