// High-score tables in memory: making them, ranking, insertion and the
// checksum of the scores.
#include <algorithm>
#include <new>

#include "vuv/app.h"
#include "vuv/highscore.h"

namespace {

// Order 0 ranks high scores first, any other value low ones. The comparison is strict, so an equal
// score is not better.
bool Better(const ZQHighscoreTable& t, std::uint32_t a, std::uint32_t b) { return t.order == 0 ? a > b : a < b; }

// Writes length + 1 units, so `to` must have room for the terminator. A null `from` gives an empty
// name, and the zeros wipe the rest of an older one.
void CopyName(char16_t* to, const char16_t* from, std::size_t length) {
  std::size_t i = 0;
  for (; from && i < length && from[i]; ++i) to[i] = from[i];
  for (; i <= length; ++i) to[i] = 0;
}

// Zero counts as one, so that a zero score or accumulator cannot wipe the fold.
std::uint32_t NonZero(std::uint32_t v) { return v ? v : 1; }

}  // namespace

// Raises value to exponent modulo modulus by repeated squaring, one exponent bit a round. For 3,
// 5, 7: the lowest bit sets the result to 3, the squares run 2, 4, and the top bit gives 3 * 4 % 7
// = 5.
std::uint32_t vuv::encrypt(std::uint32_t value, std::uint32_t exponent, std::uint32_t modulus) {
  if (modulus <= 1) return 0;
  std::uint64_t result = 1;
  std::uint64_t base = value % modulus;
  for (std::uint32_t e = exponent; e; e >>= 1) {
    if (e & 1) result = result * base % modulus;  // both below 2^32: the product fits
    base = base * base % modulus;
  }
  return static_cast<std::uint32_t>(result);
}

// The caller owns the table and releases it with ZQFreeHighscoreTable. No checksum is computed for
// the new entries here.
ZQHighscoreTable* ZQCreateHighscoreTable(std::uint16_t count, std::uint32_t order) {
  auto* table = new (std::nothrow) ZQHighscoreTable;
  if (!table) return nullptr;
  table->count = count;
  table->order = order;
  table->version = vuv::AppDescription().highscoreVersion;
  try {
    // The entries are a second allocation and can throw; the catch turns that into the same null
    // result as a failed `new`.
    table->entries.assign(count, ZQHighscoreEntry{});
  } catch (const std::bad_alloc&) {
    delete table;
    return nullptr;
  }
  return table;
}

void ZQFreeHighscoreTable(ZQHighscoreTable* table) { delete table; }

std::uint16_t ZQGetHighscoreCount(const ZQHighscoreTable* table) { return table ? table->count : 0; }

ZQHighscoreEntry* ZQGetHighscoreEntries(ZQHighscoreTable* table) {
  // The pointer is good only until the entries are replaced, as a successful read or a reset does.
  return table && !table->entries.empty() ? table->entries.data() : nullptr;
}

std::int16_t ZQGetHighscorePosition(const ZQHighscoreTable* table, std::uint32_t score) {
  if (!table || table->entries.empty()) return -1;
  const auto& e = table->entries;
  // The last entry is the one to beat: a score equal to it does not enter.
  if (!Better(*table, score, e.back().score)) {
    ZQTrace(vuv::trace::kInfo, "ZQGetHighscorePosition returns -1: score %ld not in table", static_cast<long>(score));
    return -1;
  }
  // Upwards from the second-to-last: the first entry at least as good keeps
  // its place, and the score goes just below it.
  for (std::size_t i = e.size() - 1; i-- > 0;) {
    if (!Better(*table, score, e[i].score)) return static_cast<std::int16_t>(i + 1);
  }
  return 0;
}

std::int16_t ZQInsertHighscore(ZQHighscoreTable* table, std::uint32_t score, const char16_t* name,
                               std::uint32_t extra) {
  std::int16_t position = ZQGetHighscorePosition(table, score);
  if (position < 0) return -1;
  auto& e = table->entries;
  // Moves the entries from the position on down by one, last first so that none is overwritten too
  // early; the old last entry drops out.
  std::move_backward(e.begin() + position, e.end() - 1, e.end());
  ZQHighscoreEntry& entry = e[static_cast<std::size_t>(position)];
  entry.score = score;
  CopyName(entry.name, name, vuv::highscore::kEntryNameLength);
  entry.extra = extra;
  table->checksum = ZQComputeHighscoreChecksum(table);
  return position;
}

std::uint32_t ZQComputeHighscoreChecksum(const ZQHighscoreTable* table) {
  using namespace vuv::highscore;
  std::uint32_t acc = 0;
  if (table && !table->entries.empty()) {
    for (const ZQHighscoreEntry& entry : table->entries) {
      std::uint32_t s = NonZero(entry.score);
      acc = NonZero(acc);
      if (table->encoding == 0) {
        acc = (acc + kAddendB) * s;
      } else {
        std::uint32_t v = (s + kAddendA) ^ (acc + kAddendB);
        // Folding the upper half into the lower keeps the accumulator within 16 bits: 0x00012345
        // becomes 0x2345 ^ 1 = 0x2344.
        acc = (v & 0xFFFFu) ^ (v >> 16);
      }
    }
  }
  // Names and extra values do not enter the sum. A null or empty table is treated as an
  // accumulator of 0.
  return vuv::encrypt(acc & ((1u << kKeptBits) - 1), kExponent, kModulus);
}
