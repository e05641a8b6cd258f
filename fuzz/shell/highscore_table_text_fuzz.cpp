// A default high-score table's text of arbitrary UTF-16 units (the input's
// bytes in little-endian pairs).
#include <cstdlib>
#include <vector>

#include "highscore_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char16_t> text(size / 2);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  std::vector<ZQHighscoreEntry> entries;
  if (!vuv::highscore::ParseDefaultText(text.data(), text.size(), entries)) {
    if (!entries.empty()) std::abort();
    return 0;
  }
  if (entries.empty() || entries.size() > vuv::highscore::kMaxDefaultEntries) std::abort();
  for (const ZQHighscoreEntry& e : entries) {
    if (e.name[0] == 0 || e.name[11] != 0) std::abort();
  }
  return 0;
}
