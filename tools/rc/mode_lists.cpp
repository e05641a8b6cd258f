// Graphics-mode lists (kGML): `*.gml` files of blocks
//
//   LIST ID                                  the list's resource id (the engine reads 0)
//   MODE TYPE LOGICAL RESOURCE               one record per line, e.g. "68 kBST 1 3001"
//
// TYPE is the four characters of a resource type (kBST, kPLN, kSTR, kFRM,
// kMNU). The records keep their order: the engine takes the first match.
#include <string>

#include "format.h"
#include "mode_list.h"
#include "source_text.h"

namespace vuvrc {
namespace {

// 99 stands for "no mode" where the engine chooses one.
constexpr unsigned kNoMode = 99;

std::optional<std::string> ParseTag(std::string_view word, std::uint32_t& tag) {
  if (word.size() != 4) return "a type is four characters, not \"" + std::string(word) + "\"";
  tag = 0;
  for (char c : word) {
    if (c < '!' || c > '~') return "a type is four printable ASCII characters";
    tag = tag << 8 | static_cast<unsigned char>(c);
  }
  return std::nullopt;
}

std::optional<std::string> ParseRecord(Cursor& cursor, vuv::graphics::ModeResourceEntry& e) {
  unsigned mode = 0, logical = 0, resource = 0;
  std::string_view word = cursor.Token();
  if (!ParseU16(word, mode)) return "bad mode \"" + std::string(word) + "\" (0..65535)";
  if (mode == kNoMode) return "mode 99 stands for none and is never chosen";
  if (auto reason = ParseTag(cursor.Token(), e.typeTag)) return reason;
  word = cursor.Token();
  if (!ParseU16(word, logical)) return "bad logical id \"" + std::string(word) + "\" (0..65535)";
  word = cursor.Token();
  if (!ParseU16(word, resource)) return "bad resource id \"" + std::string(word) + "\" (0..65535)";
  // The engine takes resource number 0 from the resource-id list for "not
  // mapped"; it is never handed out.
  if (resource == 0) return "resource id 0 is never mapped";
  if (!cursor.AtEnd()) return "unexpected text after the record";
  e.modeId = static_cast<std::uint16_t>(mode);
  e.logicalId = static_cast<std::uint16_t>(logical);
  e.resourceId = static_cast<std::uint16_t>(resource);
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> CompileModeLists(const SourceFile& source, Build& build) {
  std::optional<std::size_t> list;  // index in build.resources of the open list
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    if (cursor.Next('L')) {
      std::string_view word = cursor.Token();
      if (word != "LIST") return Refusal{line, "expected \"LIST ID\" or a record"};
      Resource resource;
      resource.type = Key{0, u"kGML"};
      resource.where = {source.name, line};
      if (auto reason = ParseKey(cursor.Token(), false, resource.name)) return Refusal{line, *reason};
      if (!cursor.AtEnd()) return Refusal{line, "unexpected text after the list's id"};
      build.resources.push_back(std::move(resource));
      list = build.resources.size() - 1;
      continue;
    }
    if (!list) return Refusal{line, "a record before the first \"LIST ID\""};
    vuv::graphics::ModeResourceEntry entry{};
    if (auto reason = ParseRecord(cursor, entry)) return Refusal{line, *reason};
    std::vector<std::uint8_t>& data = build.resources[*list].data;
    // The engine counts the records from the size as a signed 16-bit value.
    if (data.size() / vuv::graphics::kModeRecordSize == vuv::graphics::kMaxModeRecords) {
      return Refusal{line, "a list holds at most " + std::to_string(vuv::graphics::kMaxModeRecords) + " records"};
    }
    std::size_t at = data.size();
    data.resize(at + vuv::graphics::kModeRecordSize);
    vuv::graphics::WriteModeEntry(entry, data.data() + at);
  }
  return std::nullopt;
}

}  // namespace vuvrc
