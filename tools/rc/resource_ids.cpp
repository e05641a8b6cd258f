// The resource-id list: one `*.ril` file per program, compiled into kRIL 1.
// Lines are
//
//   TAG LOGICAL-ID NUMBER [MODE m] [LANG l]
//
// TAG is four characters (kBST, kPLN, kFRM, kMNU, kSTR ...); MODE and LANG
// default to 0, which the engine matches against any graphics mode or
// language. The engine takes the first record that matches, so the list
// stores every record of a language before the language-0 records (a text's
// fallback), and otherwise keeps the order of the source. Every field the
// engine compares is read there as a signed 16-bit value and the number as
// its result, where -1 means "none": values of 32768 and above, and resource
// number 0, are refused here. Other formats add records of their own (the
// forms'); the list is written once the whole folder is read.
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "byte_order.h"
#include "format.h"
#include "resource_list.h"
#include "source_text.h"

namespace vuvrc {
namespace {

constexpr unsigned kMaxField = 32767;

using Mapping = ListRecord;

std::optional<std::string> Field(std::string_view word, const char* what, unsigned& value) {
  if (!ParseU16(word, value) || value > kMaxField)
    return std::string("bad ") + what + " \"" + std::string(word) + "\" (0..32767)";
  return std::nullopt;
}

std::optional<std::string> ParseMapping(Cursor& cursor, Mapping& m) {
  std::string_view tag = cursor.Token();
  bool printable = tag.size() == 4 && std::all_of(tag.begin(), tag.end(), [](char c) { return c > ' ' && c < 127; });
  if (!printable) return "bad type tag \"" + std::string(tag) + "\" (four characters)";
  for (char c : tag) m.tag = m.tag << 8 | static_cast<std::uint8_t>(c);
  if (auto reason = Field(cursor.Token(), "logical id", m.logicalId)) return reason;
  if (auto reason = Field(cursor.Token(), "resource number", m.number)) return reason;
  if (m.number == 0) return std::string("resource number 0 (the engine cannot load it)");
  bool seenMode = false, seenLanguage = false;
  while (!cursor.AtEnd()) {
    std::string_view key = cursor.Token();
    if (key == "MODE" && !seenMode) {
      seenMode = true;
      if (auto reason = Field(cursor.Token(), "graphics mode", m.mode)) return reason;
    } else if (key == "LANG" && !seenLanguage) {
      seenLanguage = true;
      if (auto reason = Field(cursor.Token(), "language", m.language)) return reason;
    } else {
      return "unexpected \"" + std::string(key) + "\" (MODE m, LANG l, each once)";
    }
  }
  return std::nullopt;
}

std::vector<std::uint8_t> Encode(const std::vector<Mapping>& list) {
  using vuv::shell::WriteU16BE;
  using vuv::shell::WriteU32BE;
  std::vector<std::uint8_t> out(vuv::shell::kResourceListHeader + list.size() * vuv::shell::kResourceListRecord);
  WriteU16BE(&out[0], vuv::shell::kResourceListVersion);
  WriteU16BE(&out[2], static_cast<std::uint16_t>(list.size()));
  WriteU16BE(&out[4], vuv::shell::kResourceListRecord);
  std::uint8_t* r = out.data() + vuv::shell::kResourceListHeader;
  for (const Mapping& m : list) {
    WriteU16BE(r, static_cast<std::uint16_t>(m.mode));
    WriteU32BE(r + 2, m.tag);
    WriteU16BE(r + 6, static_cast<std::uint16_t>(m.language));
    WriteU16BE(r + 8, static_cast<std::uint16_t>(m.logicalId));
    WriteU16BE(r + 10, static_cast<std::uint16_t>(m.number));
    r += vuv::shell::kResourceListRecord;
  }
  return out;
}

}  // namespace

std::optional<Refusal> CompileResourceIds(const SourceFile& source, Build& build) {
  if (build.listSource) {
    const Location& first = *build.listSource;
    return Refusal{1, "resource type \"kRIL\" id 1 already defined at " + first.file + ":" + std::to_string(first.line)};
  }
  std::vector<Mapping> list;
  std::map<std::tuple<std::uint32_t, unsigned, unsigned, unsigned>, int> seen;
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    Mapping m;
    m.where = {source.name, line};
    if (auto reason = ParseMapping(cursor, m)) return Refusal{line, *reason};
    auto [it, added] = seen.try_emplace(std::make_tuple(m.tag, m.logicalId, m.mode, m.language), line);
    if (!added) return Refusal{line, "the same mapping as line " + std::to_string(it->second) + " (never reached)"};
    if (list.size() == kMaxField) return Refusal{line, "more than 32767 records"};
    list.push_back(m);
  }
  build.listSource = Location{source.name, list.empty() ? 1 : list.front().where.line};
  build.listRecords.insert(build.listRecords.end(), list.begin(), list.end());
  return std::nullopt;
}

bool AddResourceList(Build& build, std::vector<std::string>& errors) {
  if (build.listRecords.empty() && !build.listSource) return true;
  std::map<std::tuple<std::uint32_t, unsigned, unsigned, unsigned>, const Location*> seen;
  for (const Mapping& m : build.listRecords) {
    auto [it, added] = seen.try_emplace(std::make_tuple(m.tag, m.logicalId, m.mode, m.language), &m.where);
    if (!added) {
      errors.push_back(m.where.file + ":" + std::to_string(m.where.line) + ": the same mapping as " +
                       it->second->file + ":" + std::to_string(it->second->line) + " (never reached)");
    }
  }
  if (build.listRecords.size() > kMaxField) errors.push_back("resource-id list: more than 32767 records");
  if (!errors.empty()) return false;
  std::vector<Mapping> list = build.listRecords;
  std::stable_partition(list.begin(), list.end(), [](const Mapping& m) { return m.language != 0; });
  Resource resource;
  resource.type = Key{0, u"kRIL"};
  resource.name = Key{1, {}};
  resource.where = build.listSource ? *build.listSource : list.front().where;
  resource.data = Encode(list);
  build.resources.push_back(std::move(resource));
  return true;
}

}  // namespace vuvrc
