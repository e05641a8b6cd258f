// The records of the graphics-mode list, read and written field by field.
#include "mode_list.h"

namespace vuv::graphics {
namespace {

std::uint16_t ReadU16BE(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

std::uint32_t ReadU32BE(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

void WriteU16BE(std::uint16_t v, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

}  // namespace

ModeList::ModeList(const std::uint8_t* data, std::size_t size) : data_(data) {
  // The count comes from the size as a signed 16-bit value, as the device
  // reads it; a negative one is no list. It never exceeds what `size` holds.
  int count = static_cast<std::int16_t>(static_cast<std::uint16_t>(size)) / static_cast<int>(kModeRecordSize);
  count_ = data && count > 0 ? count : 0;
}

ModeResourceEntry ModeList::at(int index) const {
  const std::uint8_t* p = data_ + static_cast<std::size_t>(index) * kModeRecordSize;
  return ModeResourceEntry{ReadU16BE(p), ReadU32BE(p + 2), ReadU16BE(p + 6), ReadU16BE(p + 8)};
}

void WriteModeEntry(const ModeResourceEntry& e, std::uint8_t* out) {
  WriteU16BE(e.modeId, out);
  WriteU16BE(static_cast<std::uint16_t>(e.typeTag >> 16), out + 2);
  WriteU16BE(static_cast<std::uint16_t>(e.typeTag), out + 4);
  WriteU16BE(e.logicalId, out + 6);
  WriteU16BE(e.resourceId, out + 8);
}

}  // namespace vuv::graphics
