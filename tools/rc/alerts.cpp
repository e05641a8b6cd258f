// Alert strings: `*.alerts` files of lines `ID "KIND|Title|Text|Buttons"`,
// STRING resources like those of `*.str`, refused unless the first four
// fields are there and none is empty: the device skips empty fields, so an
// alert without one of them would not show at all.
#include <cstdio>

#include "format.h"
#include "source_text.h"

namespace vuvrc {

std::optional<Refusal> CompileAlerts(const SourceFile& source, Build& build) {
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    unsigned id = 0;
    std::string_view word = cursor.Word();
    if (!ParseU16(word, id)) return Refusal{line, "bad string id \"" + std::string(word) + "\" (0..65535)"};
    StringDef def{{}, {source.name, line}};
    if (auto reason = cursor.Quoted(def.text)) return Refusal{line, *reason};
    if (!cursor.AtEnd()) return Refusal{line, "unexpected text after the closing quote"};
    std::vector<std::u16string_view> fields;
    std::u16string_view text(def.text);
    for (std::size_t at = 0;;) {
      std::size_t bar = text.find(u'|', at);
      fields.push_back(text.substr(at, bar == std::u16string_view::npos ? std::u16string_view::npos : bar - at));
      if (bar == std::u16string_view::npos) break;
      at = bar + 1;
    }
    static const char* const kNames[] = {"kind", "title", "text", "buttons"};
    if (fields.size() < 4) return Refusal{line, "an alert needs four fields KIND|Title|Text|Buttons"};
    for (int f = 0; f < 4; ++f) {
      if (fields[f].empty()) return Refusal{line, std::string("the alert's ") + kNames[f] + " is empty"};
    }
    if (fields.size() > 4) {
      std::fprintf(stderr, "%s:%d: warning: only the first four fields of an alert count\n", source.name.c_str(), line);
    }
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
