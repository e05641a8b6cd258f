// Graphics modes: the choice among candidates, and resource numbers through
// the resource-id list, the graphics-mode list or arithmetic.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "ce/testing_resources.h"
#include "graphics_state.h"
#include "mode_list.h"
#include "vuv/graphics/modes.h"
#include "vuv/sound/globals.h"
#include "vuv/system.h"

namespace {

using vuv::graphics::ModeResourceEntry;
using vuv::graphics::TypeTag;

constexpr std::uint32_t kBST = TypeTag("kBST");
constexpr std::uint32_t kPLN = TypeTag("kPLN");
constexpr std::uint32_t kFRM = TypeTag("kFRM");

// A sound output that only says which kind of device it is.
class TypedOutput : public ZQMixerOutput {
 public:
  // The type is the only thing that varies; the mode choice weighs it against a candidate's
  // filter.
  explicit TypedOutput(int type) : type_(type) {}
  ZQStatus open() override { return 0; }
  ZQStatus close() override { return 0; }
  ZQStatus run(int) override { return 0; }
  int getDeviceType() override { return type_; }

 private:
  int type_;
};

// A resource-id list (kRIL 1) mapping `logicalId` of `tag` to `number`, for
// any mode and language.
ce::testing::ResourceEntry IdList(const char* tag, unsigned logicalId, unsigned number) {
  // Numbers are written high byte first and the tag as its four raw characters, so the tag must
  // have at least four.
  std::vector<std::uint8_t> b;
  auto put16 = [&](unsigned v) { b.insert(b.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}); };
  put16(2), put16(1), put16(12);
  put16(0);
  b.insert(b.end(), tag, tag + 4);
  put16(0), put16(logicalId), put16(number);
  return ce::testing::ResourceEntry{{0, u"kRIL"}, {1, u""}, std::move(b)};
}

// The default filter of 0 ties a candidate to no particular output device.
ZQModeDescriptor Mode(std::int16_t id, std::uint16_t depth, std::uint16_t width, std::uint16_t height,
                      std::uint32_t filter = 0) {
  return ZQModeDescriptor{id, depth, width, height, filter, {}};
}

// Records lie end to end with no header, so an empty vector gives an empty resource and the count
// can come only from the size.
std::vector<std::uint8_t> ListBytes(const std::vector<ModeResourceEntry>& entries) {
  std::vector<std::uint8_t> bytes(entries.size() * vuv::graphics::kModeRecordSize);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    vuv::graphics::WriteModeEntry(entries[i], bytes.data() + i * vuv::graphics::kModeRecordSize);
  }
  return bytes;
}

ce::testing::ResourceEntry List(unsigned id, std::vector<std::uint8_t> bytes) {
  return ce::testing::ResourceEntry{{0, u"kGML"}, {id, u""}, std::move(bytes)};
}

// Start is called by the tests instead of running as SetUp, so that a test can choose its screen,
// depth and output type and start again for each case. The output is global and outlives the
// fixture, which is why TearDown resets it.
class Modes : public ::testing::Test {
 protected:
  void Start(const std::string& screen, int depth = 16, int audio = 3) {
    ce::testing::StartDevice({"--screen", screen});
    // Clears what an earlier case installed; a test's own resources therefore have to be set after
    // Start.
    ce::testing::UseResources({});
    ce::testing::SetDisplayDepth(depth);
    vuv::graphics::ResetState();
    vuv::sound::Globals().output = std::make_unique<TypedOutput>(audio);
  }
  void TearDown() override { vuv::sound::Globals().output.reset(); }
};

// The last four fields are the values expected in the outputs, with 99 standing for none. Despite
// their names, firstPassing and firstUsable are the highest index that qualifies: when both
// candidates pass, the answer is 1.
struct ChoiceCase {
  const char* what;
  const char* screen;
  int depth;
  int audio;
  std::vector<ZQModeDescriptor> candidates;
  std::vector<ModeResourceEntry> list;  // kGML 0
  ZQStatus status;
  std::int16_t mode, index, firstPassing, firstUsable;
};

// Passing and usable are separate tests. A candidate passes on depth, size and filter, and is
// usable when the engine can also draw it. The two 8-bit cases with a list keep them apart: mode 6
// passes at index 1, while only the listed mode 5 at index 0 is usable, and the nearer one wins in
// both.
TEST_F(Modes, ChoiceTable) {
  const std::vector<ZQModeDescriptor> kabloomo = {Mode(67, 16, 240, 240), Mode(68, 16, 240, 320)};
  const ChoiceCase cases[] = {
      {"both fit 240x320 exactly: the later stays", "240x320", 16, 3, kabloomo, {}, 0, 68, 1, 1, 1},
      {"240x240: 68 is 512 away, 67 exact", "240x240", 16, 3, kabloomo, {}, 0, 67, 0, 1, 1},
      {"an 8-bit display draws none of them", "240x320", 8, 3, kabloomo, {}, -17, 99, 99, 99, 99},
      {"match-all skipped on wave-out", "240x320", 16, 3,
       {Mode(70, 16, 240, 320), Mode(71, 16, 240, 320, 0xFFFFFFFF)}, {}, 0, 70, 0, 0, 0},
      {"match-all taken with output type 1", "240x320", 16, 1,
       {Mode(70, 16, 240, 320), Mode(71, 16, 240, 320, 0xFFFFFFFF)}, {}, 0, 71, 1, 1, 1},
      {"match-all taken with output type 4", "240x320", 16, 4,
       {Mode(70, 16, 240, 320), Mode(71, 16, 240, 320, 0xFFFFFFFF)}, {}, 0, 71, 1, 1, 1},
      {"another device's mode", "240x320", 16, 3, {Mode(70, 16, 240, 320), Mode(71, 16, 240, 320, 5)}, {}, 0, 70, 0,
       0, 0},
      // The nearer candidate shares its id with the later one and is not judged.
      {"adjacent equal ids", "240x320", 16, 3, {Mode(72, 16, 240, 320), Mode(72, 16, 120, 160)}, {}, 0, 72, 1, 1, 1},
      {"a side of 0 is skipped", "240x320", 16, 3, {Mode(73, 16, 0, 320), Mode(74, 16, 240, 0)}, {}, -17, 99, 99, 99,
       99},
      // 99 stands for none: never a mode, even when it is not the last.
      {"mode 99 is never chosen", "240x320", 16, 3, {Mode(99, 16, 240, 320), Mode(75, 16, 120, 160)}, {}, 0, 75, 1,
       1, 1},
      // Depth 8 passes on an 8-bit display but the engine draws it only when
      // the mode list names it.
      {"an unusable first choice stays against a farther usable one", "240x320", 8, 3,
       {Mode(5, 8, 120, 160), Mode(6, 8, 240, 320)}, {{5, kBST, 1, 100}}, 0, 6, 1, 1, 0},
      {"an unusable first choice gives way to a nearer usable one", "240x320", 8, 3,
       {Mode(5, 8, 240, 320), Mode(6, 8, 120, 160)}, {{5, kBST, 1, 100}}, 0, 5, 0, 1, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.screen, c.depth, c.audio);
    // Comes after Start, which empties the resources, so cases without a list run with none.
    if (!c.list.empty()) ce::testing::UseResources({List(0, ListBytes(c.list))});
    std::int16_t mode = 0, index = 0, passing = 0, usable = 0;
    EXPECT_EQ(ZQChooseGraphicsMode(static_cast<std::int16_t>(c.candidates.size()), c.candidates.data(), &mode,
                                   &index, &passing, &usable),
              c.status);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(passing, c.firstPassing);
    EXPECT_EQ(usable, c.firstUsable);
  }
  // 99 candidates would make index 99 stand for none and a mode at once.
  Start("240x320");
  const std::vector<ZQModeDescriptor> many(99, Mode(68, 16, 240, 320));
  std::int16_t mode = 0, at = 0;
  // Even when refused, the call writes 99 to the mode and the index. The last two outputs may be
  // null.
  EXPECT_EQ(ZQChooseGraphicsMode(99, many.data(), &mode, &at, nullptr, nullptr), -17);
  EXPECT_EQ(mode, 99);
  EXPECT_EQ(at, 99);
  // 98 is the largest count accepted. The candidates all share one id, so just the last of the run
  // is judged, giving index 97.
  EXPECT_EQ(ZQChooseGraphicsMode(98, many.data(), &mode, &at, nullptr, nullptr), 0);
  EXPECT_EQ(at, 97);
  // The pick wrapper answers the index alone.
  Start("240x240");
  std::int16_t index = 0;
  EXPECT_EQ(ZQPickGraphicsMode(2, kabloomo.data(), &index), 0);
  // Index 0 is mode 67, the exact fit for this square screen.
  EXPECT_EQ(index, 0);
}

// Covers the order of the sources for a resource number: the resource-id list, then the mode list,
// and arithmetic from the screen when no mode is set.
TEST_F(Modes, ResourceIdsThroughTheLists) {
  Start("240x320");
  // The records include a duplicate key, whose first entry must win, and 0xFFFF in both number
  // fields. As a logical id it is an ordinary value that equals -1 when signed; as a resource id
  // it means no resource.
  const std::vector<ModeResourceEntry> list = {
      {68, kBST, 1, 3001}, {68, kBST, 1, 3002}, {68, kPLN, 1, 3101}, {67, kBST, 1, 2901},
      {68, kBST, 0xFFFF, 3500}, {68, kBST, 2, 0xFFFF}, {0, kFRM, 1, 7000},
  };
  ce::testing::UseResources({List(0, ListBytes(list))});
  struct Case {
    const char* what;
    std::int16_t mode;
    std::uint32_t tag;
    std::int16_t logical, id;
  };
  const Case cases[] = {
      {"the first match", 68, kBST, 1, 3001},
      {"the type tells planes from blob sets", 68, kPLN, 1, 3101},
      {"another mode", 67, kBST, 1, 2901},
      {"another type matches nothing", 68, TypeTag("kMNU"), 1, -1},
      {"logical ids compare as signed", 68, kBST, -1, 3500},
      {"a resource id 0xFFFF is none", 68, kBST, 2, -1},
      {"mode-0 records are for mode 0 alone", 68, kFRM, 1, -1},
      {"no such mode", 69, kBST, 1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(ZQGetModeResourceId(c.mode, c.tag, c.logical), c.id) << c.what;

  // The resource-id list comes first when it maps to a resource.
  ce::testing::UseResources({List(0, ListBytes(list)), IdList("kBST", 1, 4000)});
  EXPECT_EQ(ZQGetModeResourceId(68, kBST, 1), 4000);
  ce::testing::UseResources({List(0, ListBytes(list)), IdList("kBST", 1, 0xFFFF)});  // maps to nothing
  EXPECT_EQ(ZQGetModeResourceId(68, kBST, 1), 3001);
  ce::testing::UseResources({List(0, ListBytes(list))});

  // Without a mode, the numbers come from the screen: 16 bits, width 240.
  EXPECT_EQ(vuv::graphics::CurrentGraphicsMode(), -1);
  // 3074 is the base 3072 for 16 bits and width 240 plus the logical id 2, as in the
  // ZQComputeResourceId table below.
  EXPECT_EQ(vuv::graphics::GraphicsResourceId(kBST, 2), 3074);
  // With a mode set, the list answers: 3101, where the arithmetic would give 3072 + 1 = 3073.
  ZQSetGraphicsMode(68);
  EXPECT_EQ(vuv::graphics::GraphicsResourceId(kPLN, 1), 3101);

  ce::testing::UseResources({});
  // A lookup by mode does not fall back on arithmetic when there are no lists.
  EXPECT_EQ(ZQGetModeResourceId(68, kBST, 1), -1);
}

// At ten bytes a record, 3277 records take 32770 bytes, the first whole count past 32767; 3276
// would take 32760 and still read as positive.
TEST_F(Modes, ListSizesAndTheSecondList) {
  Start("240x320");
  std::vector<std::uint8_t> one = ListBytes({{68, kBST, 1, 3001}});
  // Past 32767 bytes the size reads as negative: no records at all.
  std::vector<std::uint8_t> large = ListBytes(std::vector<ModeResourceEntry>(3277, {68, kBST, 1, 3001}));
  std::vector<std::uint8_t> trailing = one;
  // Nine bytes are one short of a record, so the count has to round down: 19 bytes hold one
  // record.
  trailing.resize(one.size() + 9, 0xEE);
  // The two expectations are kept apart because the lookups differ: the mode test can turn to list
  // 1, while the resource lookup reads list 0 alone.
  struct Case {
    const char* what;
    std::vector<ce::testing::ResourceEntry> resources;
    int inList;
    std::int16_t id;
  };
  const Case cases[] = {
      {"list 0", {List(0, one)}, 1, 3001},
      {"a negative size is empty", {List(0, large)}, 0, -1},
      {"trailing bytes are ignored", {List(0, trailing)}, 1, 3001},
      {"list 1 stands in for a missing list 0 in the mode test only", {List(1, one)}, 1, -1},
      {"list 1 is not read while list 0 exists", {List(0, {}), List(1, one)}, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ce::testing::UseResources(c.resources);
    EXPECT_EQ(ZQModeInList(68), c.inList);
    // No case lists mode 67, so a reader that ran past the records or ignored the mode would show
    // here.
    EXPECT_EQ(ZQModeInList(67), 0);
    EXPECT_EQ(ZQGetModeResourceId(68, kBST, 1), c.id);
  }
}

// Runs the same lookups on a bundle file made by the build, so the resource compiler and the
// engine are checked together rather than through ListBytes.
TEST_F(Modes, TheBuildWritesTheListTheEngineReads) {
  Start("240x320");
  std::ifstream in(SCREENGAME_BUNDLE, std::ios::binary);
  ASSERT_TRUE(ce::testing::UseBundle(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})));
  EXPECT_EQ(ZQGetModeResourceId(68, kBST, 1), 3201);  // not the later 3999
  EXPECT_EQ(ZQGetModeResourceId(67, kPLN, 1), 3101);
  // Mode-0 records are found when mode 0 itself is asked for.
  EXPECT_EQ(ZQGetModeResourceId(0, TypeTag("kSTR"), 5), 7000);
  EXPECT_EQ(ZQModeInList(67), 1);
  EXPECT_EQ(ZQModeInList(69), 0);
}

// The logical id is added to a base picked by depth and width. At 16 bits the base is 3072 for
// width 240 and 5120 for 320, so logical id 5 at 320 gives 5125. Where there is no base, as for
// width 200 at 16 bits or depth 3 at width 240, the answer is -1.
TEST(ZQComputeResourceId, BasesByDepthAndWidth) {
  struct Case {
    std::int16_t logical;
    std::uint16_t depth;
    std::int16_t width, id;
  };
  const Case cases[] = {
      {2, 16, 240, 3074},  {5, 16, 320, 5125},  {5, 16, 200, -1},  {0, 8, 160, 768},
      {0, 2, 176, 2304},   {1, 16, 448, 5121},  {1, 16, 450, 5121}, {7, 3, 240, -1},
      {32000, 16, 320, -28416},  // the sum 37120 as a signed 16-bit value
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZQComputeResourceId(c.logical, c.depth, c.width), c.id) << c.logical << "," << c.depth << "," << c.width;
  }
  EXPECT_EQ(ZQApplicationSupportsMode(16, 1, 1), 1);
  // This answer for depth 8 is why the 8-bit cases in ChoiceTable need a list record to make a
  // candidate usable.
  EXPECT_EQ(ZQApplicationSupportsMode(8), 0);
}

}  // namespace
