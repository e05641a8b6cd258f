// The resource compiler's in-game menus (kMNU): the bytes at the offsets the
// menus read, the rows of the resource-id list, and what it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ce/resources.h"
#include "ce/testing_resources.h"
#include "rc.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Files = std::vector<std::pair<std::string, std::string>>;

// A blob set holding only the records the compiler reads: {id, width, height}.
std::string BlobSet(const std::vector<std::array<int, 3>>& blobs) {
  // The header takes 16 bytes and the one colour two more, so the records begin at offset 18. The
  // count goes into a single byte, which limits a set to 255 blobs.
  std::string set(16, '\0');
  set[0] = 16;
  set[10] = static_cast<char>(blobs.size());
  set[12] = 16;
  set[14] = 1;          // one colour
  set.append(2, '\0');  // its colour
  for (const auto& b : blobs) {
    std::string record(12, '\0');
    // Id, width and height go low byte first into bytes 0 to 5 of a 12-byte record, and the other
    // six stay zero. Id 200 becomes C8 00.
    for (int i = 0; i < 3; ++i) {
      record[2 * i] = static_cast<char>(b[i] & 0xFF);
      record[2 * i + 1] = static_cast<char>(b[i] >> 8);
    }
    set += record;
  }
  return set;
}

// Blobs 100-107 as frame pieces: the top edge (101) 8 wide, the left edge
// (107) 4 high; 200 is 0 wide, 201 0 high.
const std::string kFrameSet = BlobSet({{100, 4, 4},
                                       {101, 8, 4},
                                       {102, 4, 4},
                                       {103, 4, 4},
                                       {104, 4, 4},
                                       {105, 8, 4},
                                       {106, 4, 4},
                                       {107, 4, 4},
                                       {200, 0, 4},
                                       {201, 4, 0}});
// Stores frame.bin as resource 1 of type kBST, which puts the blob set among the folder's
// resources, where the checks on a FRAME line can find its pieces.
const char kFrameRaw[] = "kBST 1 frame.bin\n";

// Each test works under its own temporary root. Compile writes a source folder there and installs
// the resulting bundle, after which Payload and Menu read from it through the resource calls. So a
// test must compile before it reads, and a later successful Compile replaces what those calls see.
class RcMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vuvrc-menus-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so it needs the string's own writable buffer. A
    // fatal failure here keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // The installed bundle outlasts the fixture, so it is swapped out here lest the next test find
    // this one's menus.
    ce::testing::UseLinkedResources();
    fs::remove_all(root_);
  }

  // Compiles the files (with the frame's blob set); the errors when refused,
  // else the bundle is the program's resources.
  std::vector<std::string> Compile(Files files) {
    // A fresh folder for each call keeps one compile's sources out of the next. Otherwise a
    // game.ril from an earlier call in the same test would still be read.
    fs::path folder = root_ / ("case" + std::to_string(++cases_));
    // The frame files are appended to the by-value copy and written last, so a caller's own file
    // called frame.bin or frame.raw would be overwritten.
    files.emplace_back("frame.bin", kFrameSet);
    files.emplace_back("frame.raw", kFrameRaw);
    for (const auto& [path, content] : files) {
      fs::create_directories((folder / path).parent_path());
      // The temporary stream closes at the end of the statement, so the content is on disk before
      // the compiler opens the file.
      std::ofstream(folder / path, std::ios::binary) << content;
    }
    std::vector<std::uint8_t> bundle;
    std::vector<std::string> errors;
    // Both outcomes are held to a rule: success reports no errors, and refusal leaves the bundle
    // empty. A refused compile installs nothing, so the previous bundle stays in use.
    if (vuvrc::CompileFolder(folder, {}, bundle, errors)) {
      EXPECT_TRUE(ce::testing::UseBundle(bundle));
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_TRUE(bundle.empty());
    }
    return errors;
  }

  // Returns a copy of the bytes, so a test can keep it across another Compile. A missing resource
  // gives an empty vector, which the callers' size checks then catch.
  static Bytes Payload(ce::LPCWSTR name, ce::LPCWSTR type) {
    ce::HRSRC found = ce::FindResource(nullptr, name, type);
    if (!found) return {};
    auto* bytes = static_cast<const std::uint8_t*>(ce::LockResource(ce::LoadResource(nullptr, found)));
    return {bytes, bytes + ce::SizeofResource(nullptr, found)};
  }
  static Bytes Menu(int id) { return Payload(ce::MAKEINTRESOURCE(id), u"kMNU"); }

  fs::path root_;
  int cases_ = 0;
};

// Reads a big-endian 16-bit value: 04 B0 gives 1200. Past the end it returns 0x10000, which no two
// bytes can produce, so a short payload fails the comparison instead of being read out of bounds.
unsigned U16(const Bytes& b, std::size_t at) { return at + 1 < b.size() ? b[at] << 8 | b[at + 1] : 0x10000; }

// The menus stand in the order 300, 302, 303, 301, so the list test can tell source order from id
// order. Menu 300 opens 302 before that is defined, so references can be checked only once the
// menus have been read. The links 300 to 302 to 303 and 301 to 303 form no cycle.
const char kMenus[] =
    "# the game's menus\n"
    "SOFTKEYS 300 BOTTOM\n"
    "FONT 1200\n"
    "LEFT TEXT 10 COMMAND 7 NORMAL 900 255\n"
    "RIGHT TEXT 11 MENU 302 NORMAL 901 200 PRESSED 902 128\n"
    "END\n"
    "\n"
    "POPUP 302 BOTTOM RIGHT\n"
    "BACKGROUND 200 255 128 0\n"
    "SELECTION 255 1 2 3\n"
    "DISABLED 128 4 5 6\n"
    "FONT 1200 ALPHA 255\n"
    "DISABLEDFONT 1400 ALPHA 160\n"
    "FRAME 230 100 101 102 103 104 105 106 107\n"
    "ARROWS 950 951\n"
    "ITEMS 4\n"
    "COMMAND 21 TEXT 31\n"
    "SEPARATOR 960\n"
    "SUBMENU 303 TEXT 32 ICON 970 ALT 971\n"
    "COMMAND 22 TEXT 33 ICON 972\n"
    "END\n"
    "POPUP 303\n"
    "FONT 1200 ALPHA 255\n"
    "ITEMS 1\n"
    "COMMAND 23 TEXT 34\n"
    "END\n"
    "BAR 301 TOP\n"
    "FONT 1200 ALPHA 250\n"
    "ITEMS 2\n"
    "SUBMENU 303 TEXT 40\n"
    "ITEM 24 TEXT 41\n"
    "END\n";

TEST_F(RcMenus, WritesEachKindAtItsOffsets) {
  ASSERT_EQ(Compile({{"game.kmnu", kMenus}}), std::vector<std::string>{});

  // Soft-key bar: kind, flags, font, then two 11-byte buttons {label, id,
  // type, pressed blob, pressed alpha, normal blob, normal alpha}.
  const Bytes softKeys = {0, 2,  0x04, 0xB0,                                        //
                          0, 10, 0,    7,    1, 0xFF, 0xFF, 0,   0x03, 0x84, 255,   // left
                          0, 11, 0x01, 0x2E, 2, 0x03, 0x86, 128, 0x03, 0x85, 200};  // right
  // LEFT names no PRESSED blob, so its blob is 0xFFFF with alpha 0. On RIGHT the pressed pair (902
  // is 03 86) comes before the normal one, although the source gives NORMAL first.
  EXPECT_EQ(Menu(300), softKeys);

  Bytes popup = Menu(302);
  // A popup is a 43-byte head followed by 10 bytes for each item, here 83 bytes. The size is
  // asserted first because the lines below index into the vector directly.
  ASSERT_EQ(popup.size(), 43u + 4 * 10);
  EXPECT_EQ(popup[0], 2);
  // BOTTOM sets 2 and RIGHT sets 8. The bar further down shows TOP as 1.
  EXPECT_EQ(popup[1], 2 | 8);
  EXPECT_EQ(Bytes(popup.begin() + 2, popup.begin() + 14), (Bytes{200, 255, 128, 0, 255, 1, 2, 3, 128, 4, 5, 6}));
  EXPECT_EQ(U16(popup, 14), 1200u);
  EXPECT_EQ(popup[16], 255);
  EXPECT_EQ(U16(popup, 17), 1400u);
  EXPECT_EQ(popup[19], 160);
  for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(U16(popup, 20 + 2 * i), 100 + i);
  // The first number of the FRAME line is stored after the eight blob ids, which fill bytes 20 to
  // 35.
  EXPECT_EQ(popup[36], 230);
  EXPECT_EQ(U16(popup, 37), 950u);
  EXPECT_EQ(U16(popup, 39), 951u);
  EXPECT_EQ(U16(popup, 41), 4u);
  // Items {id, text, flags, icon, alternate icon}; a separator's text is its blob.
  const unsigned items[4][5] = {{21, 31, 1, 0xFFFF, 0xFFFF},
                                {0xFFFF, 960, 2, 0xFFFF, 0xFFFF},
                                {303, 32, 4 | 8, 970, 971},
                                {22, 33, 1 | 8, 972, 0xFFFF}};
  // Item i starts at 43 + 10 * i and its fields are two bytes apart. The icon of the third item is
  // at 43 + 20 + 6 = 69 and must be 970. In the flags, 1 marks a command, 2 a separator and 4 a
  // submenu, with 8 added when there is an icon.
  for (int i = 0; i < 4; ++i)
    for (int f = 0; f < 5; ++f) EXPECT_EQ(U16(popup, 43 + 10 * i + 2 * f), items[i][f]) << i << " " << f;

  // Left out: no placement, no colours, disabled items in the item font, no
  // frame and no arrows.
  Bytes plain = Menu(303);
  ASSERT_EQ(plain.size(), 53u);
  EXPECT_EQ(plain[1], 0);
  EXPECT_EQ(Bytes(plain.begin() + 2, plain.begin() + 14), Bytes(12, 0));
  EXPECT_EQ(U16(plain, 17), 0xFFFFu);
  // The first eight ids run from offset 20 to 34. The last two, the arrows, are at 37 and 39, and
  // the added 1 steps over the single byte at 36.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(U16(plain, 20 + 2 * i + (i >= 8 ? 1 : 0)), 0xFFFFu) << i;

  Bytes bar = Menu(301);
  // A bar shares the popup's layout, so two items give 43 + 20 = 63 bytes. Only the kind byte
  // tells them apart: 1 here, 2 for a popup.
  ASSERT_EQ(bar.size(), 63u);
  EXPECT_EQ(bar[0], 1);
  EXPECT_EQ(bar[1], 1);
  EXPECT_EQ(U16(bar, 43 + 4), 4u);
  // ITEM leaves the flags at 0, where COMMAND in a popup sets 1.
  EXPECT_EQ(U16(bar, 53 + 4), 0u);
}

// Each menu gets a row {mode 0, "kMNU", language 0, id, id}, in the order the
// sources are read; rows of a language come first.
TEST_F(RcMenus, MapsEachMenuForAnyModeAndLanguage) {
  // Skips the 6-byte head and splits the rest into 12-byte rows. The type is 32 bits wide and is
  // joined from two halves, so six stored values become five fields. A row cut short at the end is
  // dropped.
  auto rows = [](const Bytes& list) {
    std::vector<std::array<unsigned, 5>> out;
    for (std::size_t at = 6; at + 12 <= list.size(); at += 12)
      out.push_back({U16(list, at), U16(list, at + 2) << 16 | U16(list, at + 4), U16(list, at + 6), U16(list, at + 8),
                     U16(list, at + 10)});
    return out;
  };
  // The four letters of each type as ASCII bytes, first letter highest: 6B 4D 4E 55 is kMNU.
  constexpr unsigned kMnu = 0x6B4D4E55, kStr = 0x6B535452;

  ASSERT_EQ(Compile({{"game.kmnu", kMenus}}), std::vector<std::string>{});
  Bytes list = Payload(ce::MAKEINTRESOURCE(1), u"kRIL");
  ASSERT_GE(list.size(), 6u);
  EXPECT_EQ(U16(list, 0), 2u);
  // The head holds the number of rows, then the size of one row in bytes.
  EXPECT_EQ(U16(list, 2), 4u);
  EXPECT_EQ(U16(list, 4), 12u);
  using Row = std::array<unsigned, 5>;
  EXPECT_EQ(rows(list),
            (std::vector<Row>{
                {0, kMnu, 0, 300, 300}, {0, kMnu, 0, 302, 302}, {0, kMnu, 0, 303, 303}, {0, kMnu, 0, 301, 301}}));

  ASSERT_EQ(Compile({{"game.kmnu", kMenus}, {"game.ril", "kSTR 5 7 LANG 9\nkMNU 1 300 MODE 67\n"}}),
            std::vector<std::string>{});
  list = Payload(ce::MAKEINTRESOURCE(1), u"kRIL");
  EXPECT_EQ(U16(list, 2), 6u);
  // The kSTR row moves ahead of the menus because it names language 9. The kMNU row for mode 67
  // has language 0, so it keeps its place after them.
  EXPECT_EQ(rows(list), (std::vector<Row>{{0, kStr, 9, 5, 7},
                                          {0, kMnu, 0, 300, 300},
                                          {0, kMnu, 0, 302, 302},
                                          {0, kMnu, 0, 303, 303},
                                          {0, kMnu, 0, 301, 301},
                                          {67, kMnu, 0, 1, 300}}));
}

TEST_F(RcMenus, RefusesWithFileLineAndReason) {
  const std::string pop = "POPUP 5\nFONT 1200 ALPHA 255\n";
  const std::string soft = "SOFTKEYS 4\nFONT 1200\nLEFT TEXT 1 COMMAND 2 NORMAL 900 255\n";
  // A mistake visible on one line is reported at that line. One that shows only when the menu or
  // the folder is complete, such as a wrong item count, a missing END or an undefined submenu, is
  // reported at the line that opens the menu.
  const struct {
    std::string source;
    std::string where;
    std::string reason;
  } cases[] = {
      {"MENU 5\n", "m.kmnu:1", "unknown menu kind \"MENU\""},
      {"POPUP 0\n", "m.kmnu:1", "menu id 0"},
      {"POPUP 40000\n", "m.kmnu:1", "bad menu id"},
      {"BAR 5 LEFT\n", "m.kmnu:1", "TOP or BOTTOM"},
      {"POPUP 5 TOP BOTTOM\n", "m.kmnu:1", "more than one of TOP and BOTTOM"},
      {pop + "ITEMS 2\nCOMMAND 1 TEXT 2\nEND\n", "m.kmnu:1", "ITEMS 2 but 1 items"},
      {pop + "ITEMS 1\nCOMMAND 1 TEXT 2\nCOMMAND 3 TEXT 4\nEND\n", "m.kmnu:5", "more items than ITEMS 1"},
      {pop + "COMMAND 1 TEXT 2\n", "m.kmnu:3", "an item before ITEMS"},
      {pop + "END\n", "m.kmnu:1", "no ITEMS line"},
      {"POPUP 5\nITEMS 0\nEND\n", "m.kmnu:1", "no FONT"},
      {pop + "ITEMS 1\nCOMMAND 1 TEXT 2\n", "m.kmnu:1", "no END"},
      {pop + "ITEMS 0\nFRAME 255 100 101 102 103 104 105 106 107\nEND\n", "m.kmnu:4", "after ITEMS"},
      {pop + "FONT 1200 ALPHA 255\n", "m.kmnu:3", "FONT given twice"},
      {"POPUP 5\nFONT 1910 ALPHA 255\n", "m.kmnu:2", "runs past blob 2047"},
      {pop + "BACKGROUND 255 0 0 256\n", "m.kmnu:3", "bad blue"},
      {pop + "ITEMS 1\nCOMMAND 1 TEXT 2 ICON\n", "m.kmnu:4", "bad blob"},
      {"BAR 5\nFONT 1200 ALPHA 255\nARROWS 1 2\n", "m.kmnu:3", "unknown line \"ARROWS\""},
      {"SOFTKEYS 4\nFONT 1200\nEND\n", "m.kmnu:1", "without a LEFT or RIGHT"},
      {soft + "LEFT TEXT 1 COMMAND 2 NORMAL 900 255\n", "m.kmnu:4", "LEFT given twice"},
      {"SOFTKEYS 4\nFONT 1200\nLEFT TEXT 1 SEND 2 NORMAL 900 255\n", "m.kmnu:3", "expected COMMAND or MENU"},
      {soft + "ITEMS 1\n", "m.kmnu:4", "unknown line \"ITEMS\""},
      {soft + "END x\n", "m.kmnu:4", "unexpected text"},
      // Across the folder.
      {pop + "ITEMS 1\nSUBMENU 9 TEXT 2\nEND\n", "m.kmnu:1", "menu 5 opens menu 9, which is not defined"},
      {"SOFTKEYS 4\nFONT 1200\nRIGHT TEXT 1 MENU 9 NORMAL 900 255\nEND\n", "m.kmnu:1", "opens menu 9"},
      {pop + "ITEMS 1\nSUBMENU 6 TEXT 2\nEND\nPOPUP 6\nFONT 1200 ALPHA 255\nITEMS 1\nSUBMENU 5 TEXT 3\nEND\n",
       "m.kmnu:1", "a cycle of submenus: menu 5 -> 6 -> 5"},
      {pop + "ITEMS 1\nSUBMENU 5 TEXT 2\nEND\n", "m.kmnu:1", "a cycle of submenus: menu 5 -> 5"},
      {pop + "FRAME 255 100 200 102 103 104 105 106 107\nITEMS 0\nEND\n", "m.kmnu:1", "top edge (blob 200) is 0 wide"},
      {pop + "FRAME 255 100 101 102 103 104 105 106 201\nITEMS 0\nEND\n", "m.kmnu:1", "left edge (blob 201) is 0 high"},
      {pop + "FRAME 255 100 300 102 103 104 105 106 107\nITEMS 0\nEND\n", "m.kmnu:1", "no blob set of the folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<std::string> errors = Compile({{"m.kmnu", c.source}});
    // One mistake must give exactly one message, with no follow-up errors. The two menus of a
    // cycle, for example, are reported once, at menu 5. The assertion also guards the errors[0]
    // below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/" + c.where + ": "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  }

  // A row the program's list holds already would never be reached.
  std::vector<std::string> errors = Compile({{"m.kmnu", pop + "ITEMS 0\nEND\n"}, {"game.ril", "kMNU 5 77\n"}});
  // Menu 5 gets a row for mode 0 and language 0 that maps 5 to itself, and the .ril line claims
  // the same key for 77. The clash lies in the key, so different targets don't excuse it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/m.kmnu:1: the same mapping as "), std::string::npos) << errors[0];
}

}  // namespace
