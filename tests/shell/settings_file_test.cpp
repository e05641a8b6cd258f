// The settings file's image as outside bytes: each entry's offset must lie
// in the data, in entry order, and inside the file; the application and sort
// info blocks are found only between the entries and the records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "settings_db/settings_file.h"

namespace {

using vuv::settings::FileRecord;
using vuv::settings::ParsedFile;

// Two records of 3 and 5 bytes, as the engine writes them: the data start
// at 78 + 2 x 10 + 2 = 100.
constexpr std::size_t kDataStart = 100;

std::vector<std::uint8_t> TwoRecords() {
  std::vector<FileRecord> records{{0x434F, 1, nullptr, 3}, {0x4741, 2, nullptr, 5}};
  std::vector<std::uint8_t> file = vuv::settings::EncodeSettingsHead(vuv::settings::Header{}, 0, 0, records);
  for (std::uint8_t b : {1, 2, 3, 4, 5, 6, 7, 8}) file.push_back(b);
  return file;
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void SetOffset(std::vector<std::uint8_t>& file, int entry, std::uint32_t offset) {
  PutU32(file.data() + vuv::settings::kHeaderSize + entry * vuv::settings::kEntrySize + 6, offset);
}

TEST(SettingsFile, OffsetsMustLieInTheDataInOrder) {
  const struct {
    const char* what;
    int entry;
    std::uint32_t offset;
    ZQStatus status;
    std::uint32_t firstSize, secondSize;
  } cases[] = {
      {"as written", 0, kDataStart, 0, 3, 5},
      {"the first record later, the gap between unread", 0, kDataStart + 1, 0, 2, 5},
      {"an empty last record at the end", 1, kDataStart + 8, 0, 8, 0},
      {"the first offset in the gap", 0, kDataStart - 1, -1, 0, 0},
      {"the first offset in the entries", 0, vuv::settings::kHeaderSize, -1, 0, 0},
      {"the first offset in the header", 0, 0, -1, 0, 0},
      {"the second before the first", 1, kDataStart - 1, -1, 0, 0},
      {"the second past the end", 1, kDataStart + 9, -1, 0, 0},
      {"far past the end", 1, 0xFFFFFFFF, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> file = TwoRecords();
    SetOffset(file, c.entry, c.offset);
    ParsedFile parsed;
    ASSERT_EQ(vuv::settings::ParseSettingsFile(file.data(), file.size(), parsed), c.status);
    if (c.status != 0) {
      EXPECT_TRUE(parsed.records.empty());  // nothing half-read
      continue;
    }
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0].size, c.firstSize);
    EXPECT_EQ(parsed.records[1].size, c.secondSize);
    EXPECT_EQ(parsed.records[1].data + parsed.records[1].size, file.data() + file.size());
  }
}

// The two records after an application info block of 4 bytes and a sort
// info block of 2, as the engine writes them: the blocks at 100 and 104, the
// records' data from 106.
TEST(SettingsFile, BlocksLieBetweenTheEntriesAndTheRecords) {
  std::vector<FileRecord> records{{0x434F, 1, nullptr, 3}, {0x4741, 2, nullptr, 5}};
  std::vector<std::uint8_t> written = vuv::settings::EncodeSettingsHead(vuv::settings::Header{}, 4, 2, records);
  ASSERT_EQ(written.size(), kDataStart);
  for (std::uint8_t b = 1; b <= 14; ++b) written.push_back(b);
  const struct {
    const char* what;
    std::uint32_t appInfo, sortInfo;
    std::uint32_t appSize, sortSize;  // 0: no block
  } cases[] = {
      {"as written", 100, 104, 4, 2},
      {"no sort info: the application info runs to the records", 100, 0, 6, 0},
      {"no application info", 0, 104, 0, 2},
      {"application info in the records: none", 107, 104, 0, 2},
      {"application info in the entries: none", 80, 104, 0, 2},
      {"sort info before the application info: none", 102, 100, 4, 0},
      {"sort info past the end: none", 100, 0xFFFFFFFF, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> file = written;
    PutU32(file.data() + 52, c.appInfo);
    PutU32(file.data() + 56, c.sortInfo);
    ParsedFile parsed;
    ASSERT_EQ(vuv::settings::ParseSettingsFile(file.data(), file.size(), parsed), 0);
    EXPECT_EQ(parsed.appInfo.size, c.appSize);
    EXPECT_EQ(parsed.sortInfo.size, c.sortSize);
    if (c.appSize) { EXPECT_EQ(parsed.appInfo.data, file.data() + c.appInfo); }
    if (c.sortSize) { EXPECT_EQ(parsed.sortInfo.data, file.data() + c.sortInfo); }
    ASSERT_EQ(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records[0].data, file.data() + 106);
  }
}

}  // namespace
