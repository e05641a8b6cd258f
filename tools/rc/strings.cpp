// STRING tables: `*.str` files of lines `ID "text"`. The texts of every file
// are gathered first and stored as blocks of 16 once the folder is read.
#include "format.h"
#include "source_text.h"

namespace vuvrc {

std::optional<Refusal> CompileStrings(const SourceFile& source, Build& build) {
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    std::string_view word = cursor.Word();
    unsigned id = 0;
    if (!ParseU16(word, id)) return Refusal{line, "bad string id \"" + std::string(word) + "\" (0..65535)"};
    StringDef def{{}, {source.name, line}};
    if (auto reason = cursor.Quoted(def.text)) return Refusal{line, *reason};
    if (!cursor.AtEnd()) return Refusal{line, "unexpected text after the closing quote"};
    if (def.text.size() > 0xFFFF) return Refusal{line, "text longer than 65535 characters"};
    auto [it, added] = build.strings.try_emplace(id, std::move(def));
    if (!added) {
      const Location& first = it->second.where;
      return Refusal{line, "string " + std::to_string(id) + " already defined at " + first.file + ":" +
                               std::to_string(first.line)};
    }
  }
  return std::nullopt;
}

}  // namespace vuvrc
