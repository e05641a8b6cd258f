// The checksum of guarded records, and the checked reads and writes that
// store and verify it.
#include <cstring>
#include <memory>
#include <new>

#include "byte_order.h"
#include "vuv/prefs.h"

namespace {

// Any values do, as long as every build computes the checksum the same way.
constexpr std::uint32_t kSeed = 0x5A51C0DE;
constexpr std::uint32_t kMultiplier = 0x9E3779B1;
constexpr std::uint8_t kByteMask = 0xA5;
constexpr std::uint32_t kFinalMask = 0x3C6EF372;
constexpr std::uint32_t kShortRecord = 0x51A5E7D1;  // records of fewer than 5 bytes
constexpr std::uint32_t kChecksumSize = 4;

}  // namespace

std::uint32_t ZQPrefsChecksum(const void* data, std::uint32_t size) {
  if (size < kChecksumSize + 1) return kShortRecord;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::uint32_t sum = kSeed;
  for (std::uint32_t i = kChecksumSize; i < size; ++i) sum += i + kMultiplier * (i ^ bytes[i] ^ kByteMask);
  return sum ^ kFinalMask;
}

ZQStatus ZQWritePreferencesChecked(ZQPrefsId id, std::uint8_t saved, void* data, std::uint32_t size,
                                   std::uint8_t guarded) {
  if (guarded) {
    if (size < kChecksumSize) return vuv::status::kFailed;
    vuv::shell::WriteU32LE(static_cast<std::uint8_t*>(data), ZQPrefsChecksum(data, size));
  }
  return ZQWritePreferences(id, saved, data, size);
}

// Read into scratch first: a record that fails its checksum never reaches
// the caller, who keeps its current values.
ZQStatus ZQReadPreferencesChecked(ZQPrefsId id, std::uint8_t saved, void* destination, std::uint32_t size,
                                  std::uint8_t guarded) {
  if (!guarded) return ZQReadPreferences(id, saved, destination, size);
  if (size < kChecksumSize || ZQGetPreferencesSize(id, saved) != size) return vuv::status::kFailed;
  std::unique_ptr<std::uint8_t[]> scratch(new (std::nothrow) std::uint8_t[size]);
  if (!scratch || ZQReadPreferences(id, saved, scratch.get(), size) < 0) return vuv::status::kFailed;
  if (vuv::shell::ReadU32LE(scratch.get()) != ZQPrefsChecksum(scratch.get(), size)) return vuv::status::kFailed;
  std::memcpy(destination, scratch.get(), size);
  return vuv::status::kOk;
}
