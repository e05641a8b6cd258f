// ACCELERATOR tables: `*.acc` files. Each table starts with a line
// `ACCELERATORS ID` and has lines `KEY, COMMAND[, FLAGS...]`, where KEY is a
// quoted character or a virtual-key name.
#include <algorithm>
#include <utility>

#include "ce/user.h"
#include "format.h"
#include "source_text.h"

namespace vuvrc {
namespace {

// The layout LoadAccelerators reads: 8-byte entries {u16 flags, u16 key,
// u16 command, u16 0}, little-endian, the last one flagged.
constexpr std::uint16_t kLastEntry = 0x80;

// Names are compared exactly, so case matters. Single letters and digits are not listed because
// VirtualKey answers them before it searches here.
constexpr std::pair<std::string_view, int> kVirtualKeys[] = {
    {"VK_LBUTTON", ce::VK_LBUTTON},   {"VK_BACK", ce::VK_BACK},         {"VK_TAB", ce::VK_TAB},
    {"VK_RETURN", ce::VK_RETURN},     {"VK_SHIFT", ce::VK_SHIFT},       {"VK_CONTROL", ce::VK_CONTROL},
    {"VK_MENU", ce::VK_MENU},         {"VK_ESCAPE", ce::VK_ESCAPE},     {"VK_SPACE", ce::VK_SPACE},
    {"VK_PRIOR", ce::VK_PRIOR},       {"VK_NEXT", ce::VK_NEXT},         {"VK_END", ce::VK_END},
    {"VK_HOME", ce::VK_HOME},         {"VK_LEFT", ce::VK_LEFT},         {"VK_UP", ce::VK_UP},
    {"VK_RIGHT", ce::VK_RIGHT},       {"VK_DOWN", ce::VK_DOWN},         {"VK_DELETE", ce::VK_DELETE},
    {"VK_LWIN", ce::VK_LWIN},         {"VK_F1", ce::VK_F1},             {"VK_F2", ce::VK_F2},
    {"VK_F3", ce::VK_F3},             {"VK_F4", ce::VK_F4},             {"VK_F5", ce::VK_F5},
    {"VK_F6", ce::VK_F6},             {"VK_F7", ce::VK_F7},             {"VK_F8", ce::VK_F8},
    {"VK_F9", ce::VK_F9},             {"VK_F10", ce::VK_F10},           {"VK_F11", ce::VK_F11},
    {"VK_F12", ce::VK_F12},           {"VK_F13", ce::VK_F13},           {"VK_F14", ce::VK_F14},
    {"VK_F15", ce::VK_F15},           {"VK_F16", ce::VK_F16},           {"VK_F17", ce::VK_F17},
    {"VK_F18", ce::VK_F18},           {"VK_F19", ce::VK_F19},           {"VK_F20", ce::VK_F20},
    {"VK_F21", ce::VK_F21},           {"VK_F22", ce::VK_F22},           {"VK_F23", ce::VK_F23},
    {"VK_F24", ce::VK_F24},           {"VK_TSOFT1", ce::VK_TSOFT1},     {"VK_TSOFT2", ce::VK_TSOFT2},
    {"VK_TTALK", ce::VK_TTALK},       {"VK_TEND", ce::VK_TEND},         {"VK_THOME", ce::VK_THOME},
    {"VK_TBACK", ce::VK_TBACK},       {"VK_TACTION", ce::VK_TACTION},   {"VK_TRECORD", ce::VK_TRECORD},
    {"VK_TFLIP", ce::VK_TFLIP},       {"VK_TPOWER", ce::VK_TPOWER},     {"VK_TVOLUMEUP", ce::VK_TVOLUMEUP},
    {"VK_TVOLUMEDOWN", ce::VK_TVOLUMEDOWN}, {"VK_APP1", ce::VK_APP1},   {"VK_APP2", ce::VK_APP2},
    {"VK_APP3", ce::VK_APP3},         {"VK_APP4", ce::VK_APP4},         {"VK_APP5", ce::VK_APP5},
    {"VK_APP6", ce::VK_APP6},
};

// ReadEntry combines these with OR, so their order on the line does not matter and a repeated flag
// changes nothing.
constexpr std::pair<std::string_view, std::uint16_t> kFlags[] = {
    {"VIRTKEY", ce::FVIRTKEY}, {"SHIFT", ce::FSHIFT}, {"CONTROL", ce::FCONTROL}, {"ALT", ce::FALT},
};

// VK_A..VK_Z and VK_0..VK_9 are the letters' and digits' own codes.
std::optional<std::uint16_t> VirtualKey(std::string_view name) {
  // VK_A gives 'A', 0x41. VK_F1 has five characters and goes on to the table, as does a
  // four-character name ending in anything but a capital or digit.
  if (name.size() == 4 && name.substr(0, 3) == "VK_") {
    char c = name[3];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint16_t>(c);
  }
  for (const auto& [known, code] : kVirtualKeys)
    if (known == name) return static_cast<std::uint16_t>(code);
  return std::nullopt;
}

// The table being read. Its data grows by 8 bytes per accepted line, and the count lets Finish
// refuse a heading with nothing under it.
struct Table {
  Resource resource;
  int entries = 0;
};

// Reads one entry line and returns the reason if it is refused. The bytes are appended only after
// the last check, so a refused line leaves the table as it was.
std::optional<std::string> ReadEntry(Cursor& cursor, Table& table) {
  std::uint16_t key = 0;
  bool named = false;
  if (cursor.Next('"')) {
    std::u16string character;
    if (auto reason = cursor.Quoted(character)) return reason;
    // The size counts UTF-16 units, so a character that needs a surrogate pair is refused too, as
    // its two units do not fit the u16 key.
    if (character.size() != 1) return "a character key is one character";
    key = character[0];
  } else {
    std::string_view word = cursor.Word();
    auto code = VirtualKey(word);
    if (!code) return "unknown key \"" + std::string(word) + "\"";
    key = *code;
    named = true;
  }
  if (!cursor.Take(',')) return "expected \", COMMAND\" after the key";
  std::string_view word = cursor.Word();
  unsigned command = 0;
  if (!ParseU16(word, command)) return "bad command \"" + std::string(word) + "\" (0..65535)";

  std::uint16_t flags = named ? ce::FVIRTKEY : 0;  // a virtual-key name means VIRTKEY
  while (cursor.Take(',')) {
    word = cursor.Word();
    auto it = std::find_if(std::begin(kFlags), std::end(kFlags), [&](const auto& f) { return f.first == word; });
    if (it == std::end(kFlags)) return "unknown flag \"" + std::string(word) + "\"";
    flags |= it->second;
  }
  if (!cursor.AtEnd()) return "expected \",\" between flags";
  // Tested once all flags are read, so VIRTKEY may come after SHIFT, CONTROL or ALT on the line. A
  // key given by name has the flag already.
  if (!(flags & ce::FVIRTKEY) && (flags & (ce::FSHIFT | ce::FCONTROL | ce::FALT)))
    return "SHIFT, CONTROL and ALT need VIRTKEY";
  // Virtual-key codes of letters are those of the capitals, so "a" with VIRTKEY is stored as 0x41,
  // while without VIRTKEY it stays the character 0x61. Punctuation has no such direct code and is
  // refused.
  if ((flags & ce::FVIRTKEY) && !named) {
    // A quoted letter or digit with VIRTKEY names the key that types it.
    char16_t c = key >= u'a' && key <= u'z' ? static_cast<char16_t>(key - u'a' + u'A') : key;
    if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))) return "VIRTKEY needs a letter, a digit or a key name";
    key = c;
  }
  // These four values must stay 8 bytes in all, since Finish finds the last entry by counting back
  // that far.
  std::vector<std::uint8_t>& data = table.resource.data;
  ce::bundle::AppendU16LE(data, flags);
  ce::bundle::AppendU16LE(data, key);
  ce::bundle::AppendU16LE(data, static_cast<std::uint16_t>(command));
  ce::bundle::AppendU16LE(data, 0);
  ++table.entries;
  return std::nullopt;
}

// Closes the open table, if there is one, and hands it to the build. Having none is no error,
// which lets the first heading of a file pass through here.
std::optional<Refusal> Finish(std::optional<Table>& table, Build& build) {
  if (!table) return std::nullopt;
  // Reported at the table's heading, not at the line that ended it. The check also guarantees the
  // 8 bytes that the next step counts back over.
  if (table->entries == 0) return Refusal{table->resource.where.line, "accelerator table without entries"};
  // The flags are the entry's first field and little-endian, so their low byte lies 8 from the
  // end. With three entries the data is 24 bytes and the mark goes into byte 16.
  table->resource.data[table->resource.data.size() - 8] |= kLastEntry;
  build.resources.push_back(std::move(table->resource));
  // The resource has been moved out, so the table is emptied to keep a later call from adding it
  // again.
  table.reset();
  return std::nullopt;
}

}  // namespace

// Goes through the lines with at most one table open: a heading closes the one before and opens
// the next, other lines add entries to it. The first refusal ends the file, though tables closed
// earlier are already in the build.
std::optional<Refusal> CompileAccelerators(const SourceFile& source, Build& build) {
  std::optional<Table> table;
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    // A throwaway cursor looks at the first word, so that on an entry line the real one still
    // stands at the start for ReadEntry.
    if (Cursor(source.lines[i]).Word() == "ACCELERATORS") {
      if (auto refusal = Finish(table, build)) return refusal;
      cursor.Word();
      table.emplace();
      table->resource.type = Key{9, {}};
      // The heading's place stands for the whole table in later messages, such as those about
      // duplicates.
      table->resource.where = {source.name, line};
      if (auto reason = ParseKey(cursor.Word(), false, table->resource.name)) return Refusal{line, *reason};
      if (!cursor.AtEnd()) return Refusal{line, "unexpected text after the table's id"};
      continue;
    }
    if (!table) return Refusal{line, "expected \"ACCELERATORS ID\" first"};
    if (auto reason = ReadEntry(cursor, *table)) return Refusal{line, *reason};
  }
  // No heading follows the last table, so it is closed here.
  if (auto refusal = Finish(table, build)) return refusal;
  return std::nullopt;
}

}  // namespace vuvrc
