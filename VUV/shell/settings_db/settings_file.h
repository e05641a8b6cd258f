// The settings database file: the Palm resource-database layout, big-endian.
//
//    0  32 bytes  name            one byte per character, zero-filled
//   32  u16       attributes      0x0809: resource database, backup, bundle
//   34  u16       version         1
//   36  u32       creation date
//   40  u32       modification date
//   44  u32       last backup date
//   48  u32       modification number
//   52  u32       application info
//   56  u32       sort info
//   60  u32       type            "PREF"
//   64  u32       creator         the program's creator id
//   68  u32       unique id seed
//   72  u32       next record list
//   76  u16       record count n
//   78  n x 10    entries         {u32 record type, u16 resource id, u32 data offset}
//   78 + 10n      2 bytes         gap, 0 0
//   80 + 10n                      the application info block, then the sort
//                                 info block, when the header names them
//                                 (offset 0: none); the engine writes none
//                                 but keeps those of a file it read
//                                 the records' data, in entry order
//
// A record's size is the next entry's offset minus its own; the last one
// runs to the end of the file. The application info runs to the sort info
// (or to the first record's data, or the end of the file), the sort info to
// the first record's data or the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vuv/status.h"

namespace vuv::settings {

constexpr std::size_t kHeaderSize = 78;
constexpr std::size_t kEntrySize = 10;
constexpr std::size_t kGapSize = 2;
constexpr std::size_t kNameSize = 32;
constexpr std::uint16_t kAttributes = 0x0809;
constexpr std::uint16_t kVersion = 1;
constexpr std::uint32_t kTypePref = 0x50524546;  // "PREF"
// A larger file is refused, and never written: a few dozen small records
// take a few tens of kilobytes.
constexpr std::size_t kMaxFileSize = 16u << 20;

struct Header {
  std::array<std::uint8_t, kNameSize> name{};  // kept as stored, terminated or not
  std::uint16_t attributes = kAttributes;
  std::uint16_t version = kVersion;
  std::uint32_t creationDate = 0;
  std::uint32_t modificationDate = 0;
  std::uint32_t backupDate = 0;
  std::uint32_t modificationNumber = 0;
  std::uint32_t appInfo = 0;
  std::uint32_t sortInfo = 0;
  std::uint32_t type = kTypePref;
  std::uint32_t creator = 0;
  std::uint32_t uniqueIdSeed = 0;
  std::uint32_t nextRecordList = 0;
};

// A block of a file image: the application or sort info.
struct FileBlock {
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
};

// One record of a file image; `data` points into the image.
struct FileRecord {
  std::uint32_t type = 0;
  std::uint16_t id = 0;
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
};

struct ParsedFile {
  Header header;
  FileBlock appInfo;
  FileBlock sortInfo;
  std::vector<FileRecord> records;  // in entry order
};

// Checks and splits a file image. 0; -12 when it is shorter than the header;
// -1 when it is larger than kMaxFileSize, when the entries and the gap do not
// fit, or when an offset lies before the data, before the previous one or
// past the end, or a record would exceed 65535 bytes. Data are found by
// their offsets, so records and blocks sit where the header and entries say;
// a block offset outside the blocks' place (before the data, past the first
// record's data or the end, a sort info before the application info) names
// no block.
ZQStatus ParseSettingsFile(const std::uint8_t* bytes, std::size_t size, ParsedFile& out);

// The header, entries and gap for blocks of these sizes (0: none) and
// records of these types, ids and sizes, in this order; the blocks and then
// the records' data follow them one after the other. The header's block
// offsets are those of this layout. Empty when the file would hold more than
// 65535 records or exceed kMaxFileSize.
std::vector<std::uint8_t> EncodeSettingsHead(const Header& header, std::size_t appInfoSize, std::size_t sortInfoSize,
                                             const std::vector<FileRecord>& records);

// The name field for a database name: the low byte of each character, at
// most 31 of them, zero-filled.
std::array<std::uint8_t, kNameSize> NarrowName(const char16_t* name);

}  // namespace vuv::settings
