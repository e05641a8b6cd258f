// The resource bundle: the container that carries a program's resources inside
// its executable. The resource compiler writes it; the layer reads it.
//
// All fields are little-endian. Layout:
//
//   header, 16 bytes
//     0  u32  magic         "VUVR" (bytes 56 55 56 52)
//     4  u16  version       1
//     6  u16  reserved      0
//     8  u32  entry count
//    12  u32  string area size in bytes (even)
//   entry table, 16 bytes per entry, straight after the header
//     0  u32  type          a key (below)
//     4  u32  name          a key
//     8  u32  offset        of the payload, from the start of the bundle, a multiple of 4
//    12  u32  size          of the payload in bytes
//   string area, straight after the table: UTF-16LE names, each ended by a 0 unit
//   payloads, each at a multiple of 4 after the string area
//
// A key below 0x80000000 is a number (0..65535). With the top bit set, its low
// 31 bits are the byte offset (even) of a name in the string area; names are
// not empty. A type and name pair appears at most once. The reader refuses the
// whole bundle on any fault, so no lookup ever sees a half-valid entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ce::bundle {

constexpr std::uint8_t kMagic[4] = {'V', 'U', 'V', 'R'};
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kNameFlag = 0x80000000u;
constexpr std::uint32_t kMaxNumber = 0xFFFF;
constexpr std::size_t kPayloadAlignment = 4;

enum class Status {
  Ok,
  Truncated,            // shorter than the header, the table or the string area
  BadMagic,
  BadVersion,
  BadReserved,          // a reserved field is not zero, or the string area size is odd
  BadNumber,            // a numeric key above 65535
  NameOutOfRange,       // a name offset odd or outside the string area
  BadName,              // a name unterminated inside the string area, or empty
  PayloadOutOfRange,    // a payload outside the payload area
  PayloadMisaligned,
  Duplicate,            // the same type and name twice
};

const char* StatusText(Status status);

// A type or a name: `text` when not empty, otherwise `number`.
struct Key {
  std::uint16_t number = 0;
  std::u16string text;
};

struct Entry {
  Key type;
  Key name;
  std::uint32_t offset = 0;  // checked: offset + size lies inside the bundle
  std::uint32_t size = 0;
};

struct Parsed {
  Status status = Status::Ok;
  std::vector<Entry> entries;  // empty unless status is Ok
};

// Reads and checks the whole bundle; never throws on bad bytes.
Parsed Parse(const std::uint8_t* data, std::size_t size);

// Little-endian field access shared by the reader and the writer.
inline std::uint16_t ReadU16LE(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ReadU32LE(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void AppendU16LE(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void AppendU32LE(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace ce::bundle
