// The settings database in memory: one process-global object, and the seams
// through which tests look at it and make its allocations fail.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "settings_file.h"
#include "vuv/prefs.h"

namespace vuv::settings {

struct Record {
  std::uint32_t type = 0;  // the preference id, then "SA" (saved) or "UN" (unsaved)
  std::uint16_t id = 0;    // 0 for every record the engine writes
  std::uint32_t size = 0;
  std::unique_ptr<std::uint8_t[]> data;  // exactly `size` bytes
};

struct Database {
  bool loaded = false;         // set once a file has been read
  std::u16string path;         // the file the database was read from or created as
  Header header;               // as read, written back unchanged but for the blocks' offsets
  std::vector<std::uint8_t> appInfo;   // the file's application info block, written back as read
  std::vector<std::uint8_t> sortInfo;  // its sort info block, the same
  std::list<Record> records;   // newest first; a replaced record keeps its place
  std::u16string refusedPath;  // a file the last read found but refused, to be set aside
};

Database& TheDatabase();

std::uint32_t RecordType(ZQPrefsId id, std::uint8_t saved);

// Every record block comes from here: null when memory runs out, or when a
// test has said so.
std::unique_ptr<std::uint8_t[]> AllocateBlock(std::uint32_t size);

namespace testing {
// The next `skip` allocations succeed, then `count` fail.
void FailAllocations(int skip, int count = 1);
// Forgets the database without writing it, and clears injected failures.
void Reset();
}  // namespace testing

}  // namespace vuv::settings
