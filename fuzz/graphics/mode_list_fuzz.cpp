// The graphics-mode list reader on arbitrary bytes: it reads no record that
// the bytes do not hold, counts as the device does (the size as a signed
// 16-bit value), and each record it reads writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "mode_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vuv::graphics::ModeList list(data, size);
  int signedSize = static_cast<std::int16_t>(static_cast<std::uint16_t>(size));
  int expected = signedSize > 0 ? signedSize / 10 : 0;
  if (list.count() != expected || list.count() > vuv::graphics::kMaxModeRecords ||
      static_cast<std::size_t>(list.count()) * vuv::graphics::kModeRecordSize > size) {
    std::abort();
  }
  for (int i = 0; i < list.count(); ++i) {
    std::uint8_t again[vuv::graphics::kModeRecordSize];
    vuv::graphics::WriteModeEntry(list.at(i), again);
    if (std::memcmp(again, data + static_cast<std::size_t>(i) * vuv::graphics::kModeRecordSize, sizeof(again)) != 0) {
      std::abort();
    }
  }
  return 0;
}
