// Per-language texts: `*.kstr` files of lines `NUMBER "text"`, each compiled
// into the kSTR resource of that number: the text in Windows-1252, the
// device's ANSI code page, and a zero byte. The resource-id list maps a
// text's logical id and language to these numbers.
#include <string>

#include "cp1252.h"
#include "format.h"
#include "source_text.h"

namespace vuvrc {

std::optional<Refusal> CompileLanguageTexts(const SourceFile& source, Build& build) {
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    std::string_view word = cursor.Word();
    unsigned number = 0;
    // The numbers the resource-id list can name.
    if (!ParseU16(word, number) || number == 0 || number > 32767)
      return Refusal{line, "bad text number \"" + std::string(word) + "\" (1..32767)"};
    std::u16string text;
    if (auto reason = cursor.Quoted(text)) return Refusal{line, *reason};
    if (!cursor.AtEnd()) return Refusal{line, "unexpected text after the closing quote"};
    Resource resource;
    resource.type = Key{0, u"kSTR"};
    resource.name = Key{static_cast<std::uint16_t>(number), {}};
    resource.where = {source.name, line};
    for (char16_t c : text) {
      std::uint8_t byte = 0;
      if (c == 0) return Refusal{line, "a zero character would end the text early"};
      if (!vuv::shell::UnicodeToCp1252(c, &byte))
        return Refusal{line, "\"" + EncodeUtf8(std::u16string(1, c)) + "\" is not in Windows-1252"};
      resource.data.push_back(byte);
    }
    resource.data.push_back(0);
    build.resources.push_back(std::move(resource));
  }
  return std::nullopt;
}

}  // namespace vuvrc
