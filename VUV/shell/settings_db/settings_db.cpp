// The records in memory: looked up by type, read and replaced whole.
#include "settings_db.h"

#include <cstring>
#include <new>

namespace vuv::settings {
namespace {

constexpr std::uint16_t kSavedSuffix = 0x5341;    // "SA"
constexpr std::uint16_t kUnsavedSuffix = 0x554E;  // "UN"

struct AllocationFaults {
  int skip = 0;
  int count = 0;
};

AllocationFaults& Faults() {
  static AllocationFaults faults;
  return faults;
}

std::list<Record>::iterator Find(std::uint32_t type) {
  std::list<Record>& records = TheDatabase().records;
  for (auto it = records.begin(); it != records.end(); ++it) {
    if (it->type == type && it->id == 0) return it;
  }
  return records.end();
}

}  // namespace

Database& TheDatabase() {
  static Database database;
  return database;
}

std::uint32_t RecordType(ZQPrefsId id, std::uint8_t saved) {
  return static_cast<std::uint32_t>(id) << 16 | (saved ? kSavedSuffix : kUnsavedSuffix);
}

std::unique_ptr<std::uint8_t[]> AllocateBlock(std::uint32_t size) {
  AllocationFaults& faults = Faults();
  if (faults.skip > 0) {
    --faults.skip;
  } else if (faults.count > 0) {
    --faults.count;
    return nullptr;
  }
  // Never a null block for an empty record, so that null always means failure.
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size ? size : 1]);
}

namespace testing {

void FailAllocations(int skip, int count) { Faults() = {skip, count}; }

void Reset() {
  TheDatabase() = Database{};
  Faults() = {};
}

}  // namespace testing

}  // namespace vuv::settings

using vuv::settings::TheDatabase;

ZQStatus ZQReadPreferences(ZQPrefsId id, std::uint8_t saved, void* destination, std::uint32_t size) {
  auto it = vuv::settings::Find(vuv::settings::RecordType(id, saved));
  if (it == TheDatabase().records.end() || it->size != size) return vuv::status::kFailed;
  if (size > 0) std::memcpy(destination, it->data.get(), size);
  return vuv::status::kOk;
}

std::uint32_t ZQGetPreferencesSize(ZQPrefsId id, std::uint8_t saved) {
  auto it = vuv::settings::Find(vuv::settings::RecordType(id, saved));
  return it == TheDatabase().records.end() ? 0 : it->size;
}

// The new block is made before the old one goes, so a failure keeps the
// last good copy.
ZQStatus ZQWritePreferences(ZQPrefsId id, std::uint8_t saved, const void* data, std::uint32_t size) {
  if (size > vuv::kMaxPreferencesSize) return vuv::status::kFailed;
  auto block = vuv::settings::AllocateBlock(size);
  if (!block) return vuv::status::kFailed;
  if (size > 0) std::memcpy(block.get(), data, size);
  std::uint32_t type = vuv::settings::RecordType(id, saved);
  auto it = vuv::settings::Find(type);
  if (it == TheDatabase().records.end()) {
    TheDatabase().records.push_front(vuv::settings::Record{type, 0, size, std::move(block)});
  } else {
    it->data = std::move(block);
    it->size = size;
  }
  return vuv::status::kOk;
}
