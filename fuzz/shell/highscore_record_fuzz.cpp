// A stored high-score record of arbitrary bytes, read against a table it is
// to replace: the first byte gives the table's count (0-15) and order (bit 7),
// the second the version and the third the lowest accepted encoding.
#include <cstdlib>

#include "highscore_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  ZQHighscoreTable like;
  like.count = data[0] & 0x0F;
  like.order = data[0] >> 7;
  like.entries.resize(like.count);
  ZQHighscoreTable out;
  auto status = vuv::highscore::Decode(data + 3, size - 3, like, data[1], data[2], out);
  if (status != vuv::highscore::RecordStatus::Ok) {
    if (!out.entries.empty()) std::abort();  // nothing half-loaded
    return 0;
  }
  if (out.entries.size() != like.count || out.lastPosition < -1 || out.lastPosition >= like.count) std::abort();
  for (const ZQHighscoreEntry& e : out.entries) {
    if (e.name[11] != 0) std::abort();
  }
  if (out.nameSlots[0][10] != 0 || out.nameSlots[1][10] != 0) std::abort();
  // What was read writes back to a record that reads the same.
  std::vector<std::uint8_t> again = vuv::highscore::Encode(out);
  ZQScrambleHighscoreTable(again.data(), again.size());
  ZQHighscoreTable back;
  if (vuv::highscore::Decode(again.data(), again.size(), like, data[1], data[2], back) !=
          vuv::highscore::RecordStatus::Ok ||
      vuv::highscore::Encode(back) != vuv::highscore::Encode(out)) {
    std::abort();
  }
  return 0;
}
