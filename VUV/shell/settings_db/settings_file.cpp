/*
 * Converts between a settings file's bytes and its parts, without touching storage. Parsing checks
 * every entry offset before deriving any size, and fills the result only once no check is left to
 * fail. The blocks and records it returns point into the caller's image, so that image must
 * outlive them. Encoding goes the other way but yields only the header, entries and gap; the
 * caller writes the blocks and record data after it, in the order the offsets assume.
 */
#include "settings_file.h"

#include "byte_order.h"
#include "vuv/prefs.h"

namespace vuv::settings {

using vuv::shell::ReadU16BE;
using vuv::shell::ReadU32BE;
using vuv::shell::WriteU16BE;
using vuv::shell::WriteU32BE;

namespace {

Header ReadHeader(const std::uint8_t* p) {
  Header h;
  for (std::size_t i = 0; i < kNameSize; ++i) h.name[i] = p[i];
  h.attributes = ReadU16BE(p + 32);
  h.version = ReadU16BE(p + 34);
  h.creationDate = ReadU32BE(p + 36);
  h.modificationDate = ReadU32BE(p + 40);
  h.backupDate = ReadU32BE(p + 44);
  h.modificationNumber = ReadU32BE(p + 48);
  h.appInfo = ReadU32BE(p + 52);
  h.sortInfo = ReadU32BE(p + 56);
  h.type = ReadU32BE(p + 60);
  h.creator = ReadU32BE(p + 64);
  h.uniqueIdSeed = ReadU32BE(p + 68);
  h.nextRecordList = ReadU32BE(p + 72);
  return h;
}

// The block offsets are written as they stand in h, so the caller lays them out first. The count
// is passed apart because Header has no field for it.
void WriteHeader(std::uint8_t* p, const Header& h, std::uint16_t count) {
  for (std::size_t i = 0; i < kNameSize; ++i) p[i] = h.name[i];
  WriteU16BE(p + 32, h.attributes);
  WriteU16BE(p + 34, h.version);
  WriteU32BE(p + 36, h.creationDate);
  WriteU32BE(p + 40, h.modificationDate);
  WriteU32BE(p + 44, h.backupDate);
  WriteU32BE(p + 48, h.modificationNumber);
  WriteU32BE(p + 52, h.appInfo);
  WriteU32BE(p + 56, h.sortInfo);
  WriteU32BE(p + 60, h.type);
  WriteU32BE(p + 64, h.creator);
  WriteU32BE(p + 68, h.uniqueIdSeed);
  WriteU32BE(p + 72, h.nextRecordList);
  WriteU16BE(p + 76, count);
}

}  // namespace

ZQStatus ParseSettingsFile(const std::uint8_t* bytes, std::size_t size, ParsedFile& out) {
  out = ParsedFile{};
  if (size < kHeaderSize) return vuv::status::kNoSettingsFile;
  if (size > kMaxFileSize) return vuv::status::kFailed;
  std::size_t count = ReadU16BE(bytes + 76);
  // With 2 records the data may start at 78 + 20 + 2 = 100 at the earliest.
  std::size_t dataStart = kHeaderSize + count * kEntrySize + kGapSize;
  if (dataStart > size) return vuv::status::kFailed;

  std::vector<FileRecord> records(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = bytes + kHeaderSize + i * kEntrySize;
    records[i].type = ReadU32BE(entry);
    records[i].id = ReadU16BE(entry + 4);
    std::size_t offset = ReadU32BE(entry + 6);
    // Offsets may repeat but not go back: an equal one makes the earlier record empty, a smaller
    // one would give it a negative length.
    std::size_t earliest = i == 0 ? dataStart : static_cast<std::size_t>(records[i - 1].data - bytes);
    if (offset < earliest || offset > size) return vuv::status::kFailed;
    records[i].data = bytes + offset;
  }
  // Sizes need a second pass, since each depends on the next entry's offset. Offsets 100 and 140
  // in a file of 200 bytes give sizes 40 and 60.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* end = i + 1 < count ? records[i + 1].data : bytes + size;
    std::size_t length = static_cast<std::size_t>(end - records[i].data);
    if (length > vuv::kMaxPreferencesSize) return vuv::status::kFailed;
    records[i].size = static_cast<std::uint32_t>(length);
  }
  Header header = ReadHeader(bytes);
  // Blocks lie between the entries and the first record's data, the sort
  // info after the application info. An offset anywhere else names no block
  // that could be kept apart from the records: it is dropped.
  const std::size_t blocksEnd = count > 0 ? static_cast<std::size_t>(records[0].data - bytes) : size;
  // An offset of 0, meaning no block, fails this test too, because dataStart is at least 80.
  auto InPlace = [&](std::size_t offset) { return offset >= dataStart && offset <= blocksEnd; };
  const std::size_t appInfo = InPlace(header.appInfo) ? header.appInfo : 0;
  // When the application info is absent or dropped, appInfo is 0 and the order test passes for any
  // sort info in place.
  const std::size_t sortInfo = InPlace(header.sortInfo) && header.sortInfo >= appInfo ? header.sortInfo : 0;
  if (appInfo != 0) {
    const std::size_t end = sortInfo != 0 ? sortInfo : blocksEnd;
    out.appInfo = FileBlock{bytes + appInfo, static_cast<std::uint32_t>(end - appInfo)};
  }
  if (sortInfo != 0) out.sortInfo = FileBlock{bytes + sortInfo, static_cast<std::uint32_t>(blocksEnd - sortInfo)};
  out.header = header;
  out.records = std::move(records);
  return vuv::status::kOk;
}

std::vector<std::uint8_t> EncodeSettingsHead(const Header& header, std::size_t appInfoSize, std::size_t sortInfoSize,
                                             const std::vector<FileRecord>& records) {
  if (records.size() > 0xFFFF || appInfoSize > kMaxFileSize || sortInfoSize > kMaxFileSize) return {};
  std::size_t dataStart = kHeaderSize + records.size() * kEntrySize + kGapSize;
  // The zero fill also supplies the two gap bytes, which nothing writes later.
  std::vector<std::uint8_t> head(dataStart, 0);
  Header laidOut = header;
  laidOut.appInfo = appInfoSize > 0 ? static_cast<std::uint32_t>(dataStart) : 0;
  laidOut.sortInfo = sortInfoSize > 0 ? static_cast<std::uint32_t>(dataStart + appInfoSize) : 0;
  WriteHeader(head.data(), laidOut, static_cast<std::uint16_t>(records.size()));
  std::size_t offset = dataStart + appInfoSize + sortInfoSize;
  if (offset > kMaxFileSize) return {};
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::uint8_t* entry = head.data() + kHeaderSize + i * kEntrySize;
    WriteU32BE(entry, records[i].type);
    WriteU16BE(entry + 4, records[i].id);
    WriteU32BE(entry + 6, static_cast<std::uint32_t>(offset));
    offset += records[i].size;
    // Checked after every record, so an offset stored in an entry never exceeds kMaxFileSize and
    // its cast to 32 bits loses nothing.
    if (offset > kMaxFileSize) return {};
  }
  return head;
}

std::array<std::uint8_t, kNameSize> NarrowName(const char16_t* name) {
  std::array<std::uint8_t, kNameSize> field{};
  // Stopping at 31 characters leaves the last byte zero, so the field is always terminated.
  for (std::size_t i = 0; i + 1 < kNameSize && name[i]; ++i) field[i] = static_cast<std::uint8_t>(name[i] & 0xFF);
  return field;
}

}  // namespace vuv::settings
