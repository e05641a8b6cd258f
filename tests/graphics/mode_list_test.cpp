// The resource compiler's graphics-mode lists, read back by the engine's
// reader, and the sources it refuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format.h"
#include "mode_list.h"
#include "source_text.h"
#include "vuv/graphics/modes.h"

namespace vuvrc {
// An empty result means the source compiled and its lists are in the build; otherwise the refusal
// carries a line and a reason.
std::optional<Refusal> CompileModeLists(const SourceFile& source, Build& build);
}  // namespace vuvrc

namespace {

std::optional<vuvrc::Refusal> Compile(const std::string& text, vuvrc::Build& build) {
  vuvrc::SourceFile source;
  source.name = "test.gml";
  source.lines = vuvrc::SplitLines(text);
  return vuvrc::CompileModeLists(source, build);
}

// The comment, the blank line and the indented record must leave no trace in the output. The
// numbers are chosen to show byte order and range: 3001 is 0x0B 0xB9, and 65535 fills both bytes.
TEST(ModeLists, WrittenRecordsReadBackInOrder) {
  vuvrc::Build build;
  ASSERT_FALSE(Compile("# two lists\nLIST 0\n68 kBST 1 3001\n  67 kPLN 65535 2\n\nLIST 1\n0 kFRM 4 7000\n", build));
  ASSERT_EQ(build.resources.size(), 2u);
  EXPECT_EQ(build.resources[0].type.text, u"kGML");
  EXPECT_EQ(build.resources[0].name.number, 0);
  EXPECT_EQ(build.resources[1].name.number, 1);
  const std::vector<std::uint8_t>& bytes = build.resources[0].data;
  // Big-endian, the type's first character first.
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 68, 'k', 'B', 'S', 'T', 0, 1, 0x0B, 0xB9,  //
                                              0, 67, 'k', 'P', 'L', 'N', 0xFF, 0xFF, 0, 2}));
  // Reads the compiler's own bytes, so writer and reader are held to one format. Asking for the
  // second record also proves the ten-byte step between records.
  vuv::graphics::ModeList list(bytes.data(), bytes.size());
  ASSERT_EQ(list.count(), 2);
  vuv::graphics::ModeResourceEntry e = list.at(1);
  EXPECT_EQ(e.modeId, 67);
  EXPECT_EQ(e.typeTag, vuv::graphics::TypeTag("kPLN"));
  EXPECT_EQ(e.logicalId, 0xFFFF);
  EXPECT_EQ(e.resourceId, 2);
}

TEST(ModeLists, RefusedSources) {
  std::string full = "LIST 0\n";
  for (int i = 0; i < vuv::graphics::kMaxModeRecords; ++i) full += "68 kBST " + std::to_string(i) + " 1\n";
  struct Case {
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"68 kBST 1 3001\n", 1},                    // a record before its list
      {"LIST 0\n68 kBS 1 3001\n", 2},             // a type of three characters
      {"LIST 0\n99 kBST 1 3001\n", 2},            // 99 is no mode
      {"LIST 0\n68 kBST 1 0\n", 2},               // resource 0 would read as unmapped
      {"LIST 0\n68 kBST 1 70000\n", 2},           // past 16 bits
      {"LIST 0\n68 kBST 1 3001 extra\n", 2},
      {"LIST 0 1\n", 1},
      {"LISTS 0\n", 1},
      {full + "68 kBST 0 1\n", vuv::graphics::kMaxModeRecords + 2},  // the signed 16-bit size's limit
  };
  for (const Case& c : cases) {
    vuvrc::Build build;
    auto refusal = Compile(c.text, build);
    // Has to be an ASSERT, since the refusal is dereferenced next.
    ASSERT_TRUE(refusal) << c.text.substr(0, 40);
    EXPECT_EQ(refusal->line, c.line) << refusal->reason;
  }
  // The same list without the extra record compiles and reads back whole, which pins the limit
  // from both sides.
  vuvrc::Build build;
  EXPECT_FALSE(Compile(full, build));
  EXPECT_EQ(vuv::graphics::ModeList(build.resources[0].data.data(), build.resources[0].data.size()).count(),
            vuv::graphics::kMaxModeRecords);
}

}  // namespace
