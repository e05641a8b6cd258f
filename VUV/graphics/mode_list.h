// The graphics-mode list resource (kGML): no header, a sequence of 10-byte
// big-endian records. The record count is the resource size / 10 with the
// size taken as a signed 16-bit value, so a list holds at most 3276 records;
// a larger resource reads as fewer records or none, and trailing bytes are
// ignored.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vuv::graphics {

constexpr std::size_t kModeRecordSize = 10;
constexpr int kMaxModeRecords = 3276;

struct ModeResourceEntry {
  std::uint16_t modeId;      // +0
  std::uint32_t typeTag;     // +2, the type's first character in the high byte
  std::uint16_t logicalId;   // +6
  std::uint16_t resourceId;  // +8
};

class ModeList {
 public:
  ModeList() = default;
  ModeList(const std::uint8_t* data, std::size_t size);

  int count() const { return count_; }
  ModeResourceEntry at(int index) const;  // 0 <= index < count()

 private:
  const std::uint8_t* data_ = nullptr;
  int count_ = 0;
};

// The record layout, written field by field: the resource compiler writes
// lists with it, so writer and reader share one definition.
void WriteModeEntry(const ModeResourceEntry& entry, std::uint8_t* out);

}  // namespace vuv::graphics
