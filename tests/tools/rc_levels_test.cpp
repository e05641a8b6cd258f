// The resource compiler's level sources: the bytes of a BLVL record, and
// the sources it refuses because the game could not build their level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ce/resources.h"
#include "ce/testing_resources.h"
#include "rc.h"

namespace {

namespace fs = std::filesystem;

class RcLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vuvrc-levels-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    ce::testing::UseLinkedResources();
    fs::remove_all(root_);
  }

  // Returns the errors, empty on success. Only a successful compile changes the bundle in use, so
  // Level is meaningful only after one.
  std::vector<std::string> Compile(const std::string& content) {
    fs::path folder = root_ / ("case" + std::to_string(++cases_));
    fs::create_directories(folder);
    std::ofstream(folder / "level.blvl", std::ios::binary) << content;
    std::vector<std::uint8_t> bundle;
    std::vector<std::string> errors;
    if (vuvrc::CompileFolder(folder, {}, bundle, errors)) {
      // An ASSERT cannot be used here, as it returns nothing and this function returns a vector.
      EXPECT_TRUE(ce::testing::UseBundle(bundle));
    }
    return errors;
  }

  // Gives a copy of the level's bytes, or an empty vector if there is no such resource, which then
  // fails the comparison.
  static std::vector<std::uint8_t> Level(unsigned id) {
    ce::HRSRC found = ce::FindResource(nullptr, ce::MAKEINTRESOURCE(id), u"BLVL");
    if (!found) return {};
    auto* bytes = static_cast<const std::uint8_t*>(ce::LockResource(ce::LoadResource(nullptr, found)));
    return {bytes, bytes + ce::SizeofResource(nullptr, found)};
  }

  fs::path root_;
  int cases_ = 0;
};

// In "2+10" the 2 is the colour and the 10 the special; a dot is an empty cell. The second row has
// one cell fewer than the width, and the blank line between the rows does not count as a row.
const char* const kGood =
    "# a test level\n"
    "level 3005 \"Two Rows\"\n"
    "width 5\n"
    "top 17\n"
    "shots 9\n"
    "shake 436\n"
    "queue 4+1 20 3\n"
    "field\n"
    "  .  1  2+10  .  .\n"
    "\n"
    "     .  20  .  .\n";

TEST_F(RcLevels, ALevelBecomesItsRecord) {
  ASSERT_TRUE(Compile(kGood).empty());
  // The queue is pairs of colour and special; the eggs are column, row, colour and special, so
  // "2+10" in the first row becomes 2, 0, 2, 10. Zeros end both lists, which works because colour
  // 0 is refused. The shake of 436 is stored as 1 and 180, as 256 + 180.
  const std::vector<std::uint8_t> want = {
      'T', 'w', 'o', ' ',      'R',        'o', 'w', 's', 0,            // the name
      5,   17,  9,   436 >> 8, 436 & 0xFF,                              // width, top, shots, shake high byte first
      4,   1,   20,  0,        3,          0,   0,   0,                 // the queue and its end
      1,   0,   1,   0,        2,          0,   2,   10,  1, 1, 20, 0,  // the eggs, row by row
      0,   0,   0,   0,
  };
  EXPECT_EQ(Level(3005), want);
}

TEST_F(RcLevels, WhatTheGameCouldNotBuildIsRefused) {
  // Works on a copy and changes the first match only. The searched text must occur in kGood, or
  // std::string::replace throws.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string good = kGood;
  // The last source adds nine rows to the two of kGood, making eleven, and keeps the 5 and 4 cell
  // pattern so that only the row count is wrong.
  struct Row {
    std::string source;
    const char* reason;
  } rows[] = {
      {replace(good, "width 5", "width 3"), "width 3"},
      {replace(good, "width 5", "width 13"), "width"},
      {replace(good, "shots 9", "shots 0"), "shot"},
      {replace(good, "2+10", "25"), "colour 25"},
      {replace(good, "2+10", "2+11"), "special 11"},
      {replace(good, "4+1", "0"), "colour 0"},
      {replace(good, "  .  1  2+10  .  .", "  .  1  2+10  ."), "needs 5 cells"},
      {replace(good, "     .  20  .  .", "     .  20  .  .  ."), "needs 4 cells"},
      {replace(replace(good, "  .  1  2+10  .  .", "  .  .  18  .  ."), "queue 4+1 20 3", "queue 20"), "colour 20"},
      {replace(good, "\"Two Rows\"", "\"" + std::string(32, 'x') + "\""), "31"},
      {replace(good, "field\n", ""), "field"},
      {good + "  . . . . .\n  . . . .\n  . . . . .\n  . . . .\n  . . . . .\n  . . . .\n  . . . . .\n  . . . .\n"
              "  . . . . .\n",
       "10 rows"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.reason);
    const std::vector<std::string> errors = Compile(r.source);
    // Must stop the test, since the next line reads the first error.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(r.reason), std::string::npos) << errors[0];
  }
}

}  // namespace
