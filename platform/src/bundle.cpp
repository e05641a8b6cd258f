// Reading the resource bundle (layout in bundle.h).
#include "bundle.h"

#include <algorithm>
#include <tuple>

namespace ce::bundle {
namespace {

// Positions are 64-bit so that sums built from 32-bit header fields cannot wrap before they are
// compared with the size.
struct Layout {
  const std::uint8_t* data;
  std::size_t size;
  std::uint64_t stringsAt;
  std::uint64_t stringsSize;
  std::uint64_t payloadsAt;
};

// Characters are appended to the key's text, so the key must come in empty. A numeric key leaves
// the text empty, which is how the two kinds are told apart.
Status ReadKey(const Layout& layout, std::uint32_t raw, Key& key) {
  if (!(raw & kNameFlag)) {
    if (raw > kMaxNumber) return Status::BadNumber;
    key.number = static_cast<std::uint16_t>(raw);
    return Status::Ok;
  }
  std::uint64_t at = raw & ~kNameFlag;
  if (at % 2 != 0 || at >= layout.stringsSize) return Status::NameOutOfRange;
  const std::uint8_t* p = layout.data + layout.stringsAt;
  // The scan is bounded by the string area, not the bundle, so a name cannot run on into the
  // payloads. Several keys may point at the same name.
  for (; at + 2 <= layout.stringsSize; at += 2) {
    std::uint16_t unit = ReadU16LE(p + at);
    if (unit == 0) return key.text.empty() ? Status::BadName : Status::Ok;
    key.text.push_back(static_cast<char16_t>(unit));
  }
  return Status::BadName;
}

Status ReadEntry(const Layout& layout, const std::uint8_t* p, Entry& entry) {
  if (Status s = ReadKey(layout, ReadU32LE(p), entry.type); s != Status::Ok) return s;
  if (Status s = ReadKey(layout, ReadU32LE(p + 4), entry.name); s != Status::Ok) return s;
  entry.offset = ReadU32LE(p + 8);
  entry.size = ReadU32LE(p + 12);
  // 64-bit sums: a 32-bit offset + size cannot wrap past the check.
  if (entry.offset < layout.payloadsAt ||
      std::uint64_t{entry.offset} + std::uint64_t{entry.size} > layout.size)
    return Status::PayloadOutOfRange;
  // Alignment is relative to the start of the bundle, not to the payload area.
  if (entry.offset % kPayloadAlignment != 0) return Status::PayloadMisaligned;
  return Status::Ok;
}

// Lookups compare names without regard to ASCII case, so names that differ
// only in case are the same name.
std::u16string Folded(const Key& key) {
  // Works on a copy, so the entries keep the spelling found in the bundle.
  std::u16string folded = key.text;
  for (char16_t& c : folded)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return folded;
}

bool HasDuplicate(const std::vector<Entry>& entries) {
  using Sortable = std::tuple<bool, std::uint16_t, std::u16string, bool, std::uint16_t, std::u16string>;
  // Sorting brings equal type and name pairs together, so one pass over neighbours finds a repeat
  // without comparing every pair.
  std::vector<Sortable> keys;
  keys.reserve(entries.size());
  for (const Entry& e : entries)
    keys.emplace_back(!e.type.text.empty(), e.type.number, Folded(e.type), !e.name.text.empty(), e.name.number,
                      Folded(e.name));
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

}  // namespace

const char* StatusText(Status status) {
  switch (status) {
    case Status::Ok: return "ok";
    case Status::Truncated: return "truncated";
    case Status::BadMagic: return "not a resource bundle";
    case Status::BadVersion: return "unknown bundle version";
    case Status::BadReserved: return "bad header field";
    case Status::BadNumber: return "resource number above 65535";
    case Status::NameOutOfRange: return "resource name outside the string area";
    case Status::BadName: return "resource name empty or unterminated";
    case Status::PayloadOutOfRange: return "payload outside the bundle";
    case Status::PayloadMisaligned: return "payload not aligned";
    case Status::Duplicate: return "duplicate resource";
  }
  return "unknown status";
}

// Checks run from the outside in: the fixed header, the extent of the table and strings, each
// entry, then duplicates. The first fault ends the parse, and its status is returned with an empty
// list.
Parsed Parse(const std::uint8_t* data, std::size_t size) {
  Parsed result;
  if (!data || size < kHeaderSize) return {Status::Truncated, {}};
  if (!std::equal(std::begin(kMagic), std::end(kMagic), data)) return {Status::BadMagic, {}};
  if (ReadU16LE(data + 4) != kVersion) return {Status::BadVersion, {}};
  std::uint32_t count = ReadU32LE(data + 8);
  std::uint32_t stringsSize = ReadU32LE(data + 12);
  if (ReadU16LE(data + 6) != 0 || stringsSize % 2 != 0) return {Status::BadReserved, {}};

  // Two entries and 10 bytes of strings put the strings at 16 + 2 * 16 = 48 and the payload area
  // at 58, so the first offset that is also aligned is 60.
  Layout layout{data, size, kHeaderSize + std::uint64_t{count} * kEntrySize, stringsSize, 0};
  layout.payloadsAt = layout.stringsAt + layout.stringsSize;
  // Checked before anything is allocated, so a huge count costs nothing.
  if (layout.payloadsAt > size) return {Status::Truncated, {}};

  // Gives every entry fresh, empty keys, as ReadKey needs.
  result.entries.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    Status s = ReadEntry(layout, data + kHeaderSize + std::size_t{i} * kEntrySize, result.entries[i]);
    // Drops the entries already read, so a caller never gets part of a table.
    if (s != Status::Ok) return {s, {}};
  }
  // Needs every key decoded, so it comes after the loop.
  if (HasDuplicate(result.entries)) return {Status::Duplicate, {}};
  return result;
}

}  // namespace ce::bundle
