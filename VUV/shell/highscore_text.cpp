// Default high-score tables from STRING resources.
#include "highscore_text.h"

#include <string>
#include <string_view>

#include "vuv/app.h"
#include "vuv/system.h"

namespace vuv::highscore {
namespace {

constexpr std::size_t kStringCapacity = 1024;

// The next line without its LF or CRLF; false when the text has ended.
bool NextLine(std::u16string_view& text, std::u16string_view& line) {
  if (text.empty()) return false;
  // Without a further LF, `end` is npos and the line is all that is left. "3\r\nANN,5\n" gives "3"
  // and "ANN,5"; the closing LF adds no empty line.
  std::size_t end = text.find(u'\n');
  line = text.substr(0, end);
  text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
  if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
  return true;
}

// Accepts digits only, so a sign or a space fails. `value` is written only on success.
bool Decimal(std::u16string_view digits, std::uint32_t& value) {
  if (digits.empty()) return false;
  std::uint64_t v = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + static_cast<std::uint64_t>(c - u'0');
    // Testing after every digit keeps v small enough for the next multiplication: 4294967295
    // passes, 4294967296 is refused.
    if (v > 0xFFFFFFFFu) return false;
  }
  value = static_cast<std::uint32_t>(v);
  return true;
}

bool ParseEntry(std::u16string_view line, ZQHighscoreEntry& entry) {
  std::size_t comma = line.find(u',');
  // The name needs at least one character and a comma after it, so a name cannot itself contain a
  // comma.
  if (comma == 0 || comma == std::u16string_view::npos) return false;
  std::u16string_view name = line.substr(0, comma);
  if (name.find(u'\0') != std::u16string_view::npos) return false;  // it would end the name early
  std::u16string_view rest = line.substr(comma + 1);
  // The extra value is optional: "ANN,500,3" sets score 500 and extra 3, while in "ANN,500"
  // `second` is npos and the whole rest is the score. A third comma fails as a non-digit.
  std::size_t second = rest.find(u',');
  entry = ZQHighscoreEntry{};
  if (!Decimal(rest.substr(0, second), entry.score)) return false;
  if (second != std::u16string_view::npos && !Decimal(rest.substr(second + 1), entry.extra)) return false;
  // A name longer than kEntryNameLength is cut, not refused.
  for (std::size_t i = 0; i < name.size() && i < kEntryNameLength; ++i) entry.name[i] = name[i];
  return true;
}

// The text of STRING `id`; empty when missing.
std::u16string LoadText(std::uint16_t id) {
  std::u16string buffer(kStringCapacity, u'\0');
  int length = ZQLoadString(buffer.data(), id);
  // Cuts the buffer to the length reported; zero or a negative result becomes an empty text.
  buffer.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return buffer;
}

// Count and order are not touched, so the caller must pass as many entries as the table's count.
// The encoding is set before the checksum, which is computed differently for 0 and 1.
void Fill(ZQHighscoreTable& table, const std::vector<ZQHighscoreEntry>& entries) {
  table.entries = entries;
  table.encoding = 1;
  table.version = vuv::AppDescription().highscoreVersion;
  table.checksum = ZQComputeHighscoreChecksum(&table);
}

}  // namespace

bool ParseDefaultText(const char16_t* text, std::size_t length, std::vector<ZQHighscoreEntry>& out) {
  if (!text) return false;
  std::u16string_view rest(text, length);
  std::u16string_view line;
  std::uint32_t count = 0;
  // The count is checked before the vector is made, so a bad first line cannot ask for a huge
  // allocation.
  if (!NextLine(rest, line) || !Decimal(line, count) || count < 1 || count > kMaxDefaultEntries) return false;
  std::vector<ZQHighscoreEntry> entries(count);
  for (ZQHighscoreEntry& entry : entries) {
    // One missing or malformed line rejects the whole text. Lines after the announced count are
    // not looked at.
    if (!NextLine(rest, line) || !ParseEntry(line, entry)) return false;
  }
  // Assigned only here, so a failed parse leaves `out` as it was.
  out = std::move(entries);
  return true;
}

}  // namespace vuv::highscore

ZQHighscoreTable* ZQGetDefaultHighscoreTable(std::uint16_t stringId) {
  std::u16string text = vuv::highscore::LoadText(stringId);
  std::vector<ZQHighscoreEntry> entries;
  if (!vuv::highscore::ParseDefaultText(text.data(), text.size(), entries)) return nullptr;
  // Order 0 ranks high scores first. The entries keep the text's order and are not sorted, so the
  // text must list the best first for ZQGetHighscorePosition to rank correctly.
  ZQHighscoreTable* table = ZQCreateHighscoreTable(static_cast<std::uint16_t>(entries.size()), 0);
  if (table) vuv::highscore::Fill(*table, entries);
  return table;
}

ZQStatus ZQResetHighscoreTable(ZQHighscoreTable* table, std::uint16_t stringId) {
  if (!table) return vuv::status::kFailed;
  std::u16string text = vuv::highscore::LoadText(stringId);
  if (text.empty()) {
    ZQTrace(vuv::trace::kError, "ZQResetHighscoreTable: resource id %hd type tSTL could not be loaded",
            static_cast<short>(stringId));
    return vuv::status::kMissingResource;
  }
  std::vector<ZQHighscoreEntry> entries;
  // A text of eight entries cannot reset a table of ten: the call fails and the table stays as it
  // was. On success the last position and the name slots are kept.
  if (!vuv::highscore::ParseDefaultText(text.data(), text.size(), entries) || entries.size() != table->count)
    return vuv::status::kFailed;
  vuv::highscore::Fill(*table, entries);
  return vuv::status::kOk;
}
