// The resource-id list (kRIL), big-endian:
//
//   0  u16  version        2
//   2  i16  record count
//   4  i16  record size    at least 12; records are stepped by it
//   6       records
//
// Record:
//   0  u16  graphics mode  0 matches any mode
//   2  u32  type tag
//   6  u16  language id    0 matches any language
//   8  u16  logical id
//  10  u16  resource number
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuv::shell {

constexpr std::uint16_t kResourceListVersion = 2;
constexpr std::size_t kResourceListHeader = 6;
constexpr std::size_t kResourceListRecord = 12;

// The first matching record's resource number, read as signed 16 bits; -1
// when none matches or the list is malformed. The record fields are read as
// signed 16-bit values and compared with the unsigned arguments, so fields
// of 32768 and above never match.
std::int16_t FindResourceMapping(const std::uint8_t* list, std::size_t size, std::uint32_t tag, std::uint16_t logicalId,
                                 std::uint16_t mode, std::uint16_t language);

}  // namespace vuv::shell
