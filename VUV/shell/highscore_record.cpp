// Reading and writing high-score tables as saved preference records: the
// stored bytes are checked in scratch space and installed only when whole.
#include "highscore_record.h"

#include "byte_order.h"
#include "vuv/app.h"

namespace vuv::highscore {
namespace {

using shell::ReadU16LE;
using shell::ReadU32LE;
using shell::WriteU16LE;
using shell::WriteU32LE;

// The head's fields, by offset.
constexpr std::size_t kCount = 0;
constexpr std::size_t kLastPosition = 2;
constexpr std::size_t kNameSlots = 4;
constexpr std::size_t kSlotBytes = 22;
constexpr std::size_t kOrder = 48;
constexpr std::size_t kChecksum = 52;
constexpr std::size_t kVersion = 56;
constexpr std::size_t kEncoding = 57;
constexpr std::size_t kEntries = 64;
// Two slots of 22 bytes, each 11 UTF-16 units, starting at 4 end at 48, exactly where the order
// begins.
static_assert(kNameSlots + 2 * kSlotBytes == kOrder);
// An entry's fields.
constexpr std::size_t kScore = 0;
constexpr std::size_t kName = 4;
constexpr std::size_t kExtra = 28;
// An entry fills one record unit of 32 bytes: score 4, name 24, extra 4.
static_assert(kExtra + 4 == kRecordUnit);

void WriteText(std::uint8_t* p, const char16_t* text, std::size_t units) {
  for (std::size_t i = 0; i < units; ++i) WriteU16LE(p + 2 * i, text[i]);
}

// The last unit is forced to 0: stored names need not be terminated.
void ReadText(const std::uint8_t* p, char16_t* text, std::size_t units) {
  for (std::size_t i = 0; i < units; ++i) text[i] = ReadU16LE(p + 2 * i);
  text[units - 1] = 0;
}

}  // namespace

// The head takes two units, 64 bytes, and each entry one more: ten entries give 12 * 32 = 384
// bytes. The count is widened before the sum, so it cannot wrap at 16 bits.
std::size_t RecordSize(std::uint16_t count) { return (static_cast<std::size_t>(count) + 2) * kRecordUnit; }

std::vector<std::uint8_t> Encode(const ZQHighscoreTable& t) {
  // Even a count of 0 gives 64 bytes, so the head's offsets are always inside. Bytes outside the
  // fields stay 0.
  std::vector<std::uint8_t> r(RecordSize(t.count), 0);
  WriteU16LE(&r[kCount], t.count);
  WriteU16LE(&r[kLastPosition], static_cast<std::uint16_t>(t.lastPosition));
  for (std::size_t s = 0; s < 2; ++s) WriteText(&r[kNameSlots + s * kSlotBytes], t.nameSlots[s], 11);
  WriteU32LE(&r[kOrder], t.order);
  WriteU32LE(&r[kChecksum], t.checksum);
  r[kVersion] = t.version;
  r[kEncoding] = t.encoding;
  // The loop stops at the smaller of the two sizes: entries that are absent stay as zero bytes and
  // surplus ones are not stored.
  for (std::size_t i = 0; i < t.count && i < t.entries.size(); ++i) {
    std::uint8_t* e = &r[kEntries + i * kRecordUnit];
    WriteU32LE(e + kScore, t.entries[i].score);
    WriteText(e + kName, t.entries[i].name, 12);
    WriteU32LE(e + kExtra, t.entries[i].extra);
  }
  return r;
}

RecordStatus Decode(const std::uint8_t* data, std::size_t size, const ZQHighscoreTable& like, std::uint8_t version,
                    std::uint8_t lowestEncoding, ZQHighscoreTable& out) {
  if (!data || size != RecordSize(like.count) || size < kEntries) return RecordStatus::WrongShape;
  // Unscrambling works in place, so it is done on a copy and the caller's bytes stay as they were.
  std::vector<std::uint8_t> r(data, data + size);
  // The head is never scrambled, so these fields can be compared before the entries are readable.
  if (ReadU16LE(&r[kCount]) != like.count || ReadU32LE(&r[kOrder]) != like.order || r[kEncoding] > 1)
    return RecordStatus::WrongShape;
  ZQScrambleHighscoreTable(r.data(), r.size());  // undoes the writer's when the encoding is 1
  ZQHighscoreTable t;
  t.count = like.count;
  t.lastPosition = static_cast<std::int16_t>(ReadU16LE(&r[kLastPosition]));
  // With ten entries 9 is kept, while 10 or -2 becomes -1.
  if (t.lastPosition < -1 || t.lastPosition >= static_cast<int>(t.count)) t.lastPosition = -1;
  for (std::size_t s = 0; s < 2; ++s) ReadText(&r[kNameSlots + s * kSlotBytes], t.nameSlots[s], 11);
  t.order = like.order;
  t.checksum = ReadU32LE(&r[kChecksum]);
  t.version = r[kVersion];
  t.encoding = r[kEncoding];
  t.entries.resize(t.count);
  for (std::size_t i = 0; i < t.count; ++i) {
    const std::uint8_t* e = &r[kEntries + i * kRecordUnit];
    t.entries[i].score = ReadU32LE(e + kScore);
    ReadText(e + kName, t.entries[i].name, 12);
    t.entries[i].extra = ReadU32LE(e + kExtra);
  }
  // The sum is recomputed from the decoded scores and the stored encoding, so `entries` and
  // `encoding` must be filled in first.
  if (ZQComputeHighscoreChecksum(&t) != t.checksum) return RecordStatus::Checksum;
  if (t.version != version || t.encoding < lowestEncoding) return RecordStatus::Refused;
  out = std::move(t);
  return RecordStatus::Ok;
}

}  // namespace vuv::highscore

void ZQScrambleHighscoreTable(std::uint8_t* record, std::size_t size) {
  using namespace vuv::highscore;
  // A record with another encoding, or with no entries after the head, is left unchanged, so
  // callers need not test for that.
  if (!record || size <= kEntries || record[kEncoding] != 1) return;
  std::uint8_t key[4];
  for (int i = 0; i < 4; ++i) key[i] = record[kChecksum + i];  // least significant first
  std::uint8_t k = key[3];
  for (std::size_t i = 0; i < size - kEntries; ++i) {
    // The mask depends only on the checksum in the head, not on the data, so a second call
    // restores the bytes. A checksum of 0x04030201 gives the key 1, 2, 3, 4 and the masks 4, 5, 7,
    // 10, 14; each sum wraps at 256.
    record[kEntries + i] ^= k;
    k = static_cast<std::uint8_t>(key[i % 4] + k);
  }
}

ZQStatus ZQReadHighscoreTable(ZQHighscoreTable* table, ZQPrefsId id) {
  using namespace vuv::highscore;
  if (!table) return vuv::status::kFailed;
  const ZQAppDescription& d = vuv::AppDescription();
  // The caller's table decides the expected size, so its count and order must be set before the
  // call.
  std::size_t size = RecordSize(table->count);
  std::vector<std::uint8_t> stored(size);
  bool read = ZQReadPreferences(id, vuv::kSaved, stored.data(), static_cast<std::uint32_t>(size)) == 0;
  if (!read) {
    // Nothing stored to replace the table: it is judged as it stands.
    if (ZQComputeHighscoreChecksum(table) != table->checksum) return vuv::status::kHighscoreChecksum;
    if (table->version != d.highscoreVersion || table->encoding < d.lowestHighscoreEncoding)
      return vuv::status::kHighscoreRefused;
    // A table in memory that passes both checks still gives kFailed, which tells the caller that
    // nothing was read.
    return vuv::status::kFailed;
  }
  ZQHighscoreTable decoded;
  // Decoding goes to a separate table, so every failure leaves the caller's entries intact.
  switch (Decode(stored.data(), size, *table, d.highscoreVersion, d.lowestHighscoreEncoding, decoded)) {
    case RecordStatus::Ok:
      *table = std::move(decoded);
      return vuv::status::kOk;
    case RecordStatus::Checksum:
      ZQTrace(vuv::trace::kError, "ZQReadHighscoreTable: table checksum doesn't match saved checksum");
      return vuv::status::kHighscoreChecksum;
    case RecordStatus::Refused:
      return vuv::status::kHighscoreRefused;
    case RecordStatus::WrongShape:
      break;
  }
  return vuv::status::kFailed;
}

ZQStatus ZQWriteHighscoreTable(const ZQHighscoreTable* table, ZQPrefsId id) {
  if (!table) return vuv::status::kFailed;
  // The checksum is stored as it stands, not computed here. Code that changes scores directly must
  // refresh it first, or the record will fail the check on reading.
  std::vector<std::uint8_t> r = vuv::highscore::Encode(*table);
  // This has to follow the encoding, because the key and the encoding flag are taken from the
  // finished head.
  ZQScrambleHighscoreTable(r.data(), r.size());
  return ZQWritePreferences(id, vuv::kSaved, r.data(), static_cast<std::uint32_t>(r.size()));
}
