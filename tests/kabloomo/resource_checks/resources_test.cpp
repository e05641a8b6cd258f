// Kabloomo's compiled resources read back through the engine's own readers:
// the blob sets and planes of both screen modes in every language, the texts
// and their mapping by language, the STRING texts and alerts, the effects,
// the menus, the icon, the accelerators, the dialogs and the installed files.
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "alert_string.h"
#include "ce/resources.h"
#include "ce/user.h"
#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "ce/testing_resources.h"
#include "cp1252.h"
#include "display.h"
#include "eggs.h"
#include "layout_table.h"
#include "graphics_state.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/planes.h"
#include "vuv/graphics/screen.h"
#include "vuv/mapped_resource.h"
#include "vuv/sound/sample.h"
#include "vuv/system.h"
#include "vuv/ui/glyph_order.h"

namespace {

// Packs four characters with the first in the highest byte, so Tag("kSTR") gives 0x6B535452. The
// reference to an array of five takes a four-letter literal with its closing zero and refuses
// other lengths at compile time.
constexpr std::uint32_t Tag(const char (&t)[5]) {
  return static_cast<std::uint32_t>(t[0]) << 24 | t[1] << 16 | t[2] << 8 | static_cast<std::uint8_t>(t[3]);
}

// The two screen modes the tests walk: 68 is set up as 240 x 320 and 67 as the square 240 x 240.
constexpr int kModes[] = {67, 68};
// The order carries meaning: LanguageSlot turns a position here into the slot number that the
// expected resource ids are built from, so 1033 is slot 1 and 1046 slot 6. Moving an entry changes
// the ids the tests ask for.
constexpr int kLanguages[] = {1033, 1031, 1034, 1036, 1040, 1046};
// Kept out of kLanguages on purpose: it has no slot of its own, so the tests that add it check the
// fall back to English.
constexpr int kDutch = 1043;
// The game loads its sets in this order.
constexpr int kSetOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15, 11};
// The sets whose mapped id varies with both mode and language. They are also in kSetOrder; this
// shorter list picks those whose id is checked against the formula.
constexpr int kWordSets[] = {7, 8, 9, 10, 11};

int LanguageSlot(int language) {
  // The bound must stay equal to the length of kLanguages. Slots count from 1.
  for (int i = 0; i < 6; ++i)
    if (kLanguages[i] == language) return i + 1;
  return 1;  // English stands in for any other language
}

// A file that can't be opened gives an empty vector, not an error here; SetUp turns that into a
// failure naming the path.
std::vector<std::uint8_t> Bundle() {
  std::ifstream in(KABLOOMO_BUNDLE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Size {
  int width, height;
};

// Every blob's size: the egg frame table, the field objects' tables, and the
// screens' pictures sized to their places and hit rectangles.
std::map<int, Size> ExpectedSizes(int mode) {
  // Ranges are filled first and exceptions written over them, so the order of the lines matters:
  // ids 20, 23, 34 and 35 get 21 x 21 from the loop and then their own sizes. Ids 106 to 127 have
  // no entry, so the loop over this map doesn't check them.
  std::map<int, Size> sizes;
  for (int id = 0; id <= 35; ++id) sizes[id] = {21, 21};
  sizes[20] = {21, 31};  // the shell
  sizes[23] = {30, 42};  // the bomb
  sizes[34] = sizes[35] = {13, 13};
  for (int id = 36; id <= 40; ++id) sizes[id] = {12, 12};
  for (int id : {41, 42}) sizes[id] = {39, 39};
  for (int id = 43; id <= 45; ++id) sizes[id] = {43, 46};
  for (int id = 46; id <= 53; ++id) sizes[id] = {37, 31};
  for (int id = 54; id <= 56; ++id) sizes[id] = {29, 36};
  sizes[57] = {26, 72};
  const Size banners[] = {{57, 63}, {61, 33}, {52, 30}, {45, 16}, {39, 16}, {58, 16}, {52, 16}, {57, 16}, {76, 16},
                          {70, 16}, {16, 16}, {16, 16}, {16, 16}, {16, 16}, {64, 33}, {88, 10}, {208, 10}, {127, 30}, {88, 30}};
  // The nineteen sizes land on ids 58 to 76, right up to the range that starts at 77. Adding a
  // size to the table means changing the count here too.
  for (int i = 0; i < 19; ++i) sizes[58 + i] = banners[i];
  for (int id = 77; id <= 86; ++id) sizes[id] = {9, 10};
  sizes[87] = {240, 60};
  sizes[88] = sizes[89] = {240, 50};
  for (int id = 90; id <= 92; ++id) sizes[id] = {40, 40};
  for (int id = 93; id <= 98; ++id) sizes[id] = {115, 30};
  sizes[99] = {65, 23};
  // The one size that depends on the mode: 320 - 198 = 122 rows in mode 68, 240 - 190 = 50 in mode
  // 67.
  sizes[100] = {240, mode == 68 ? 122 : 50};  // from y 190 or 198 to the bottom
  sizes[101] = sizes[102] = {48, 135};
  for (int id = 103; id <= 105; ++id) sizes[id] = {42, 16};
  sizes[128] = {16, 16};
  sizes[129] = {115, 30};
  sizes[130] = {65, 23};
  sizes[131] = {42, 16};
  return sizes;
}

// The bundle is read once and shared by the tests, while the device is started again for each of
// them. Mode, language and the resource source live outside the fixture, so TearDown puts them
// back for whichever test runs next.
class KabloomoResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bundle_ = new std::vector<std::uint8_t>(Bundle()); }
  static void TearDownTestSuite() { delete bundle_; }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests needn't check the
    // bundle themselves.
    ASSERT_FALSE(bundle_->empty()) << "no bundle at " << KABLOOMO_BUNDLE;
    ce::testing::StartDevice({}, "kabloomo");
    ASSERT_TRUE(ce::testing::UseBundle(*bundle_));
  }
  void TearDown() override {
    // True here when a test ended before stopping its own layer, for instance at a failed ASSERT.
    // Tests that finish normally have stopped it and cleared the flag, so it isn't stopped twice.
    if (graphics_) {
      ZQDeleteAllPlanes();
      ZQStopGraphicsLayer();
    }
    // Done whether or not a graphics layer ran, because the menu test sets the mode without
    // starting one.
    vuv::SetCurrentGraphicsMode(0xFFFF);
    ZQSetUILanguage(1033);
    ce::testing::UseLinkedResources();
  }

  // The graphics layer as the game starts it, in one mode.
  void StartGraphics(int mode) {
    ce::testing::SetDisplayDepth(16);
    vuv::graphics::ResetState();
    // The table sizes are set before the layer starts and leave room for what the tests use: blob
    // ids up to 470, fourteen sets loaded together and plane ids up to 8.
    vuv::AppDescription().blobMapSize = 550;
    vuv::AppDescription().blobSetSlots = 16;
    vuv::AppDescription().planeTableSize = 10;
    ASSERT_EQ(ZQStartGraphicsLayer(), 0);
    // Set as soon as the layer has started, before the steps that can still fail, so that TearDown
    // stops it even if the mode or the back buffer is refused.
    graphics_ = true;
    vuv::graphics::State().windowPlane.image = nullptr;
    ASSERT_EQ(ZQSetGraphicsMode(static_cast<std::int16_t>(mode)), 0);
    // The logical screen and the back buffer must be given the same size, 240 x 320 in mode 68 and
    // 240 x 240 in mode 67.
    ASSERT_EQ(ZQSetLogicalScreen(16, 240, mode == 68 ? 320 : 240), 0);
    ASSERT_EQ(ZQCreateBackBuffer(240, mode == 68 ? 320 : 240), 0);
  }

  static std::vector<std::uint8_t>* bundle_;
  // True from a successful start of the layer until it is stopped. A test that stops the layer
  // itself must also clear this.
  bool graphics_ = false;
};

std::vector<std::uint8_t>* KabloomoResources::bundle_ = nullptr;

// One layer is started per mode. Within it each language loads all the sets, has its blobs
// measured and unloads them again, so the sizes are compared anew for each language's own
// pictures.
TEST_F(KabloomoResources, EveryBlobLoadsAtItsSizeInBothModesAndAllLanguages) {
  for (int mode : kModes) {
    StartGraphics(mode);
    const std::map<int, Size> sizes = ExpectedSizes(mode);
    for (int language : {1033, 1031, 1034, 1036, 1040, 1046, kDutch}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", language " + std::to_string(language));
      ZQSetUILanguage(static_cast<std::uint16_t>(language));
      for (int set : kWordSets) {
        // The id is made of a mode block, a language block and the set number. Mode 68, French
        // (slot 4), set 9 gives 20000 + 1000 + 400 + 9 = 21409; Dutch takes slot 1, so set 7 in
        // mode 67 gives 20107.
        EXPECT_EQ(ZQMappedResource::getMappedID(Tag("kBST"), static_cast<std::uint16_t>(set), 0xFFFF, 0xFFFF),
                  20000 + 1000 * (mode - 67) + 100 * LanguageSlot(language) + set);
      }
      // Fatal on failure, since the size checks below would otherwise report a long run of missing
      // blobs for one set that didn't load.
      for (int set : kSetOrder) ASSERT_EQ(ZQLoadBlobSet(static_cast<std::int16_t>(set), 0), 0) << "set " << set;
      for (const auto& [id, size] : sizes) {
        const ZQBlob* blob = ZQGetBlob(static_cast<ZQBlobId>(id));
        ASSERT_TRUE(blob && blob->active) << "blob " << id;
        EXPECT_EQ(blob->width, size.width) << "blob " << id;
        EXPECT_EQ(blob->height, size.height) << "blob " << id;
      }
      // Two fonts of 143 glyphs a line of 10 pixels high, and the interface's
      // pieces above them.
      for (int id = 132; id <= 470; ++id) {
        const ZQBlob* blob = ZQGetBlob(static_cast<ZQBlobId>(id));
        ASSERT_TRUE(blob && blob->active) << "blob " << id;
        // The glyphs are ids 132 to 417, because 132 + 2 x 143 = 418 is the first interface piece.
        // Those pieces vary in height, so from 418 on only a positive width is asked for.
        if (id <= 417) {
          EXPECT_EQ(blob->height, 10) << "glyph " << id;
        }
        EXPECT_GT(blob->width, 0) << "blob " << id;
      }
      // The next language loads its sets under the same numbers and blob ids, so these have to be
      // gone first.
      for (int set : kSetOrder) EXPECT_EQ(ZQUnloadBlobSet(static_cast<std::int16_t>(set)), 0);
    }
    // Planes: indexed with 256 colours and no transparency, at their sizes.
    const std::map<int, Size> planes = {{2, {240, mode == 68 ? 320 : 240}}, {3, {252, 240}}, {7, {72, 960}}, {8, {276, 13}}};
    for (const auto& [id, size] : planes) {
      ZQMappedResource resource;
      // The stored bytes are looked at before ZQLoadPlane, so the encoding is checked in the
      // resource itself and not in what the loader made of it.
      const auto* bytes = static_cast<const std::uint8_t*>(resource.loadMapped(Tag("kPLN"), static_cast<std::uint16_t>(id)));
      ASSERT_NE(bytes, nullptr) << "plane " << id;
      EXPECT_EQ(bytes[14], 2) << "plane " << id << ": encoding 2, opaque";
      // A byte can't hold 256, so that count is stored as zero.
      EXPECT_EQ(bytes[16], 0) << "plane " << id << ": 256 colours";
      ASSERT_EQ(ZQLoadPlane(static_cast<std::int16_t>(id)), 0) << "plane " << id;
      const ZQPlane* plane = ZQGetPlane(static_cast<std::int16_t>(id), 0);
      ASSERT_NE(plane, nullptr);
      EXPECT_EQ(plane->width, size.width) << "plane " << id;
      EXPECT_EQ(plane->height, size.height) << "plane " << id;
    }
    // Planes go before the layer that holds them, the same order as in TearDown.
    ZQDeleteAllPlanes();
    ZQStopGraphicsLayer();
    // Without this TearDown would stop the layer a second time.
    graphics_ = false;
  }
}

// The game's own frame tables, in each mode's layout, name blobs of the
// sizes the art has.
TEST_F(KabloomoResources, TheGamesFrameTablesMatchTheArt) {
  // The tables are read under the layout of the mode whose blobs are loaded. Pairing one mode's
  // layout with the other's art would compare the wrong sizes.
  for (int mode : kModes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    StartGraphics(mode);
    kabloomo::SetCurrentLayout(mode == 68 ? &kabloomo::kLayoutMode68 : &kabloomo::kLayoutMode67);
    for (int set : kSetOrder) ASSERT_EQ(ZQLoadBlobSet(static_cast<std::int16_t>(set), 0), 0) << "set " << set;
    // An ASSERT in a lambda returns from the lambda alone, so a missing blob ends the check of
    // that one frame and the rest are still compared. A negative blob id marks a frame with no
    // picture and passes.
    auto check = [](const char* table, std::uint32_t frame, int blobId, int width, int height) {
      if (blobId < 0) return;
      const ZQBlob* blob = ZQGetBlob(static_cast<ZQBlobId>(blobId));
      ASSERT_TRUE(blob && blob->active) << table << " " << frame;
      EXPECT_EQ(blob->width, width) << table << " " << frame << ", blob " << blobId;
      EXPECT_EQ(blob->height, height) << table << " " << frame << ", blob " << blobId;
    };
    // Index 0 is skipped in all four tables. The bound is exclusive here but inclusive in the
    // three loops below: kEggFrameRows is one past the last row, while the other constants are the
    // last frame numbers themselves.
    for (std::uint32_t row = 1; row < kabloomo::kEggFrameRows; ++row) {
      const kabloomo::EggFrame f = kabloomo::EggFrameInfo(row);
      check("egg row", row, f.blobId, f.width, f.height);
    }
    for (std::uint32_t frame = 1; frame <= kabloomo::kSpriteFrames; ++frame) {
      const kabloomo::FrameInfo f = kabloomo::SpriteFrameInfo(frame);
      check("sprite frame", frame, f.blobId, f.width, f.height);
    }
    for (std::uint32_t frame = 1; frame <= kabloomo::kBannerFrames; ++frame) {
      const kabloomo::FrameInfo f = kabloomo::BannerFrameInfo(frame);
      check("banner frame", frame, f.blobId, f.width, f.height);
    }
    for (std::uint32_t frame = 1; frame <= kabloomo::kParticleFrames; ++frame) {
      const kabloomo::FrameInfo f = kabloomo::ParticleFrameInfo(frame);
      check("particle frame", frame, f.blobId, f.width, f.height);
    }
    ZQStopGraphicsLayer();
    graphics_ = false;
  }
}

// The ids of every text, with the texts that forms and menus draw (in the
// bitmap fonts, so only with glyphs of the glyph order) and the screens'
// texts drawn with a number after them.
std::vector<int> TextIds() {
  // The text test walks this list, so an id that is put in one of the sets below but not here gets
  // no check at all.
  std::vector<int> ids = {1503, 1504, 1505, 1535, 1540, 1541, 1542, 1543, 1544, 1546, 1548, 1600, 1601, 1617,
                          1618, 1620, 1622, 1624, 1626, 1628, 1631, 1632, 1633, 1648, 1649, 1675, 1676, 1677,
                          1686, 1688, 1708};
  for (int id = 1510; id <= 1529; ++id) ids.push_back(id);
  for (int id = 1550; id <= 1557; ++id) ids.push_back(id);
  for (int id = 1711; id <= 1716; ++id) ids.push_back(id);
  for (int id = 1800; id <= 1813; ++id) ids.push_back(id);
  for (int id = 1820; id <= 1831; ++id) ids.push_back(id);
  for (int id = 1840; id <= 1853; ++id) ids.push_back(id);
  for (int id = 1900; id <= 1922; ++id) ids.push_back(id);
  return ids;
}
// Membership decides two things in the text test: the limit of 99 characters in place of 50 or 30,
// and whether each character must have a glyph.
std::set<int> DrawnByForms() {
  std::set<int> ids = {1535, 1617, 1618, 1620, 1622, 1624, 1626, 1628, 1631, 1632, 1633, 1648,
                       1649, 1675, 1676, 1677, 1686, 1688, 1711, 1712, 1713, 1714, 1715, 1716};
  for (int id = 1900; id <= 1922; ++id) ids.insert(id);
  return ids;
}
const std::set<int> kDrawnByForms = DrawnByForms();
// The about form's copyright line, whose placeholder becomes the year.
constexpr int kCopyrightLine = 1902;
const std::set<int> kWithNumber = {1540, 1542, 1543, 1544, 1546, 1548, 1708};
// The instruction pages' last lines, left blank where a language says all in
// fewer lines so that the page fits the square screen.
const std::set<int> kMayBeBlank = {1812, 1813, 1853};

std::u16string Text(int id) {
  char16_t text[256] = {};
  // A text that can't be read comes back as a visible marker, so a comparison fails with a clear
  // message. Its nine characters also clash with a reported length of zero.
  return ZQGetResourceString(static_cast<std::uint16_t>(id), text, 256) ? std::u16string(text) : u"<missing>";
}

bool HasGlyph(char16_t c) {
  // The space is accepted without looking it up in the glyph order.
  if (c == u' ') return true;
  for (int p = 0; p < ZQGLYPH_COUNT; ++p)
    if (ZQGlyphOrder[p] == c) return true;
  return false;
}

// English comes first in the language list because its texts are stored on the way and compared
// when Dutch, the last, is reached. With Dutch earlier, the map would hand back empty texts.
TEST_F(KabloomoResources, EachLanguageFindsItsOwnTextsAndOthersFindEnglish) {
  const std::vector<int> ids = TextIds();
  std::map<int, std::u16string> english;
  for (int language : {1033, 1031, 1034, 1036, 1040, 1046, kDutch}) {
    ZQSetUILanguage(static_cast<std::uint16_t>(language));
    // Each language has a block of 2000 ids. Italian is slot 5, so its base is 10000 + 2000 x 4 =
    // 18000 and text 1626 is resource 19626; Dutch shares slot 1 and gets 11626. Text ids must
    // stay below 2000 for the blocks not to overlap.
    const int base = 10000 + 2000 * (LanguageSlot(language) - 1);
    for (int id : ids) {
      SCOPED_TRACE("text " + std::to_string(id) + ", language " + std::to_string(language));
      EXPECT_EQ(ZQMappedResource::getMappedID(Tag("kSTR"), static_cast<std::uint16_t>(id), 0xFFFF, 0xFFFF), base + id);
      // Every byte is a Windows-1252 character the device can show.
      const std::uint32_t length = ZQGetResourceStringLength(static_cast<std::uint16_t>(id));
      if (!kMayBeBlank.count(id)) {
        ASSERT_GT(length, 0u);
      }
      const std::u16string text = Text(id);
      // Text stops at the first zero and reads into 256 characters, so a zero inside the text or a
      // text too long for the buffer shows up as a difference here.
      ASSERT_EQ(text.size(), length);
      for (char16_t c : text) {
        std::uint8_t byte = 0;
        EXPECT_TRUE(c >= 0x20 && vuv::shell::UnicodeToCp1252(c, &byte)) << "character " << int(c);
      }
      // Forms and menus take texts of up to 99 characters, the screens' shadow
      // texts 50, or 30 when a number follows.
      EXPECT_LE(text.size(), kDrawnByForms.count(id) ? 99u : kWithNumber.count(id) ? 30u : 50u);
      if (kDrawnByForms.count(id)) {
        // Works on a copy, so the length limit above and the comparison with English see the
        // stored text. The glyph check needs the line as it is drawn, with the placeholder gone.
        std::u16string shown = text;
        if (id == kCopyrightLine) {
          const std::size_t at = shown.find(u"%CURRENTYEAR%");
          ASSERT_NE(at, std::u16string::npos);
          // 13 is the length of the placeholder with both percent signs. Four digits take its
          // place, so the digits are checked for glyphs too and the drawn line is nine characters
          // shorter than the stored one.
          shown.replace(at, 13, u"2007");
        }
        for (char16_t c : shown) {
          EXPECT_TRUE(HasGlyph(c)) << "no glyph for " << int(c);
        }
      }
      if (language == 1033) english[id] = text;
      if (language == kDutch) {
        // Compares the words as well as the id: a language without a slot must read exactly what
        // English reads.
        EXPECT_EQ(text, english[id]);
      }
    }
  }
}

TEST_F(KabloomoResources, TheQuotedTextsStandAsQuoted) {
  const std::vector<std::pair<int, std::u16string>> english = {
      {1503, u"Easy Level"},      {1504, u"Normal Level"},   {1505, u"Hard Level"},   {1510, u"Petrified"},
      {1518, u"Raptor"},          {1528, u"Tyrannosaurus Rex"}, {1529, u"Lord of the Lizards"},
      {1540, u"Game Time"},       {1541, u"Best Combo"},     {1542, u"Babies Hatched"}, {1543, u"Whirleys Whacked"},
      {1544, u"Final Score"},     {1546, u":"},              {1548, u"Rounds Cleared"}, {1550, u"None"},
      {1551, u"Combo"},           {1556, u"Cretaceous"},     {1557, u"Kabloomo"},     {1600, u"Fire Your First"},
      {1601, u"Egg To Begin"},    {1617, u"Abandon Game"},   {1631, u"None"},         {1632, u"Subtle"},
      {1633, u"Full"},            {1648, u"Do you want to abandon the current game?"},
      {1649, u"Abandon"},         {1675, u"Reset High Scores"},
      {1676, u"Do you want to reset all of the current high scores?"},
      {1677, u"The High Score tables have been reset."}, {1686, u"New"}, {1708, u"Round"}};
  ZQSetUILanguage(1033);
  for (const auto& [id, text] : english) EXPECT_EQ(Text(id), text) << "text " << id;
  // Language names read the same in every language; Portuguese writes its
  // options item in the bytes the device expects.
  const std::vector<std::pair<int, std::u16string>> names = {{1711, u"English"},  {1712, u"Français"},
                                                             {1713, u"Italiano"}, {1714, u"Deutsch"},
                                                             {1715, u"Español"},  {1716, u"Português"}};
  // Here each of the six languages is set in turn, so a name translated by mistake in one of them
  // is caught.
  for (int language : kLanguages) {
    ZQSetUILanguage(static_cast<std::uint16_t>(language));
    for (const auto& [id, text] : names) EXPECT_EQ(Text(id), text) << "text " << id << " in " << language;
  }
  ZQSetUILanguage(1046);
  ZQMappedResource resource;
  // Read raw and not through Text, which would give converted characters and so couldn't show how
  // they are stored. The size has to include the closing zero byte.
  const auto* bytes = static_cast<const std::uint8_t*>(resource.loadMapped(Tag("kSTR"), 1626));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + resource.size()),
            (std::vector<std::uint8_t>{0x4F, 0x70, 0xE7, 0xF5, 0x65, 0x73, 0x00}));
}

std::u16string String(unsigned id) {
  // The buffer starts zeroed and the result of LoadString isn't looked at, so a string that
  // doesn't exist comes back empty. The checks for non-empty strings rest on that.
  char16_t text[1024] = {};
  ce::LoadString(nullptr, id, text, 1024);
  return text;
}

TEST_F(KabloomoResources, StringsAndAlerts) {
  EXPECT_EQ(String(7420), u"Kabloomo");
  EXPECT_EQ(String(7421), u"Kabloomo");
  EXPECT_EQ(String(7422), u"Software\\Quorvelle\\Kabloomo");
  EXPECT_EQ(String(7423), u"SOFTWARE\\Apps\\Quorvelle Kabloomo");
  EXPECT_EQ(String(50), u"5\nSteggy,2500,3\nTank,2000,3\nWhirley,1500,2\nInchy,1000,2\nKroney,500,1\n");
  for (unsigned id = 51; id <= 55; ++id) {
    const std::u16string table = String(id);
    EXPECT_EQ(table.substr(0, 2), u"5\n") << id;
    // Six line ends: one after the count and one after each of the five rows, the last row
    // included.
    EXPECT_EQ(std::count(table.begin(), table.end(), u'\n'), 6) << id;
  }
  EXPECT_EQ(String(53), String(50));
  for (unsigned id : {6430u, 6431u, 6432u}) EXPECT_FALSE(String(id).empty()) << id;
  // Every alert has its four fields; the start-up alerts end with Exit.
  for (unsigned id : {1003u, 1007u, 1010u, 1012u, 4005u, 4006u, 4007u, 4008u, 4009u, 4010u, 4021u}) {
    vuv::shell::AlertFields fields;
    EXPECT_TRUE(vuv::shell::SplitAlert(String(id), &fields)) << id;
    // 4021 is in the list above but outside this range, so its button text is left open.
    if (id >= 4005 && id <= 4010) {
      EXPECT_EQ(fields.buttons, u"Exit") << id;
    }
  }
  EXPECT_EQ(String(1003), u"CONFIRMATION|Start New Game|Starting a new game will abandon the current one.|OKCancel");
  EXPECT_EQ(String(1007), u"INFORMATION|High Scores|You can not view the high scores during a game.|OK");
  EXPECT_EQ(String(1010), u"INFORMATION|Game Music|Sorry, music Settings are not currently supported on this device.|OK");
}

TEST_F(KabloomoResources, FourteenEffectsOfMono8BitAt8000Hz) {
  for (unsigned id = 4000; id < 4032; ++id) {
    ZQSample sample;
    const bool shipped = id == 4000 || id == 4001 || (id >= 4003 && id <= 4014);
    // Ids without an effect must fail with -1, so the test also catches an extra one: 4002 and
    // 4015 to 4031 are expected to be absent. The shipped ones are 4000, 4001 and the twelve from
    // 4003 to 4014.
    ASSERT_EQ(ZQLoadSample(sample, nullptr, id), shipped ? 0 : -1) << id;
    if (!shipped) continue;
    EXPECT_EQ(sample.rate, 8000) << id;
    EXPECT_GT(sample.pcmSize, 400u) << id;
    const auto* riff = static_cast<const std::uint8_t*>(sample.data);
    // In a RIFF WAVE file whose format chunk comes first, the channel count is the little-endian
    // pair at byte 22 and the bits per sample the pair at byte 34.
    EXPECT_EQ(riff[22] | riff[23] << 8, 1) << id << ": mono";
    EXPECT_EQ(riff[34] | riff[35] << 8, 8) << id << ": 8 bits";
    // The checks after the load are EXPECTs, which don't leave the loop, so a loaded sample is
    // freed even when one of them fails.
    ZQFreeSample(sample);
  }
}

// A soft key of a kind-0 menu: its label text, its command or menu, its type.
std::array<unsigned, 3> SoftKey(const std::uint8_t* menu, int button) {
  // Keys follow a 4-byte head and take 11 bytes each, so button 1 starts at byte 15. The pairs are
  // stored high byte first. Type 1 goes with a command and type 2 with the menu to open.
  const std::uint8_t* b = menu + 4 + 11 * button;
  return {static_cast<unsigned>(b[0] << 8 | b[1]), static_cast<unsigned>(b[2] << 8 | b[3]), b[4]};
}

// The items of a pop-up: {flags' low byte, id}, a separator's blob in place
// of the id.
std::vector<std::pair<unsigned, unsigned>> Items(const std::uint8_t* menu) {
  std::vector<std::pair<unsigned, unsigned>> items;
  // The count is a high-byte-first pair at byte 41, and the items follow from byte 43, ten bytes
  // each, so the second starts at byte 53.
  const unsigned count = menu[41] << 8 | menu[42];
  for (unsigned i = 0; i < count; ++i) {
    const std::uint8_t* item = menu + 43 + 10 * i;
    // The kind has to be read first because it decides where the number lies: a separator (2) has
    // its blob at bytes 2 and 3, the other kinds their id at bytes 0 and 1.
    const std::uint8_t* id = item[5] == 2 ? item + 2 : item;
    items.push_back({item[5], static_cast<unsigned>(id[0] << 8 | id[1])});
  }
  return items;
}

TEST_F(KabloomoResources, MenusInEveryModeAndLanguage) {
  using Items_ = std::vector<std::pair<unsigned, unsigned>>;
  // Four commands and then a separator drawn with blob 470, the last id the blob test checks. Both
  // pop-ups contain this run, so a change to it here changes what is expected of each.
  const Items_ common = {{1, 1412}, {1, 1404}, {1, 1410}, {1, 1419}, {2, 470}};
  for (int mode : kModes) {
    // Set directly, with no graphics layer: the menus are read as bytes and nothing is drawn.
    vuv::SetCurrentGraphicsMode(static_cast<std::uint16_t>(mode));
    for (int language : {1033, 1031, 1034, 1036, 1040, 1046, kDutch}) {
      ZQSetUILanguage(static_cast<std::uint16_t>(language));
      // The four menus are compared after all of them are loaded, so each has its own resource
      // object. The fifth serves both options menus in turn, as one is checked before the next is
      // loaded.
      ZQMappedResource bar, playing, outside, inside, options;
      const auto* m300 = static_cast<const std::uint8_t*>(bar.loadMapped(Tag("kMNU"), 300));
      const auto* m1418 = static_cast<const std::uint8_t*>(playing.loadMapped(Tag("kMNU"), 1418));
      const auto* m302 = static_cast<const std::uint8_t*>(outside.loadMapped(Tag("kMNU"), 302));
      const auto* m303 = static_cast<const std::uint8_t*>(inside.loadMapped(Tag("kMNU"), 303));
      ASSERT_TRUE(m300 && m1418 && m302 && m303);
      EXPECT_EQ(SoftKey(m300, 0), (std::array<unsigned, 3>{1686, 1400, 1}));
      EXPECT_EQ(SoftKey(m300, 1), (std::array<unsigned, 3>{1688, 302, 2}));
      EXPECT_EQ(SoftKey(m1418, 0), (std::array<unsigned, 3>{1649, 1402, 1}));
      EXPECT_EQ(SoftKey(m1418, 1), (std::array<unsigned, 3>{1688, 303, 2}));
      Items_ expected = common;
      // Kind 4 names a further menu in place of a command; 304 and 305 are loaded below to check
      // what is in them.
      expected.push_back({4, 304});
      EXPECT_EQ(Items(m302), expected);
      expected = common;
      // The pop-up reached from bar 1418 starts with command 1400, because that bar's first key is
      // 1402 where bar 300 has 1400.
      expected.insert(expected.begin(), {1, 1400});
      expected.push_back({4, 305});
      EXPECT_EQ(Items(m303), expected);
      for (std::uint16_t id : {304, 305}) {
        const auto* sub = static_cast<const std::uint8_t*>(options.loadMapped(Tag("kMNU"), id));
        ASSERT_NE(sub, nullptr);
        // The two options menus are separate resources but must offer the same two commands.
        EXPECT_EQ(Items(sub), (Items_{{1, 1405}, {1, 1417}}));
      }
    }
  }
}

TEST_F(KabloomoResources, AcceleratorsDialogsAndInstalledFiles) {
  // ICON 10, the window class's icon: the 32-pixel picture of the two.
  const auto icon = reinterpret_cast<ce::HRSRC>(ce::LoadIcon(nullptr, ce::MAKEINTRESOURCE(10)));
  ASSERT_NE(icon, nullptr);
  const auto* picture = static_cast<const std::uint8_t*>(ce::LockResource(ce::LoadResource(nullptr, icon)));
  // An icon's image opens with a BITMAPINFOHEADER: width at byte 4, height at byte 8, both
  // little-endian, so the low bytes are enough for 32 and 64.
  EXPECT_EQ(picture[4], 32);
  EXPECT_EQ(picture[8], 64);  // colours and mask
  // ACCELERATOR 11 carries the commands no menu does.
  const ce::HRSRC keys = ce::FindResource(nullptr, ce::MAKEINTRESOURCE(11), ce::RT_ACCELERATOR());
  ASSERT_NE(keys, nullptr);
  const auto* entries = static_cast<const std::uint8_t*>(ce::LockResource(ce::LoadResource(nullptr, keys)));
  std::set<unsigned> commands;
  // Each accelerator entry is 8 bytes with its command in the low-byte-first pair at byte 4. The
  // bound leaves out a partial entry at the end. Being a set, it counts a command once however
  // many keys lead to it.
  for (unsigned at = 0; at + 8 <= ce::SizeofResource(nullptr, keys); at += 8) commands.insert(entries[at + 4] | entries[at + 5] << 8);
  EXPECT_EQ(commands, (std::set<unsigned>{1401, 1407, 1409, 1422, 1424, 1425}));
  // The start-up dialog, the engine's controls dialogs and the Done bar.
  for (unsigned id : {110u, 6400u, 6450u}) {
    // 5 is the standard resource type number for dialogs. Their presence is checked, not their
    // contents.
    EXPECT_NE(ce::FindResource(nullptr, ce::MAKEINTRESOURCE(id), ce::MAKEINTRESOURCE(5)), nullptr) << "dialog " << id;
  }
  // The music and the help page go beside the program.
  const ce::HRSRC list = ce::FindResource(nullptr, ce::MAKEINTRESOURCE(1), u"VUVINST");
  ASSERT_NE(list, nullptr);
  const auto* text = static_cast<const char*>(ce::LockResource(ce::LoadResource(nullptr, list)));
  // The resource needn't end in a zero, so the length comes from its size.
  const std::string install(text, ce::SizeofResource(nullptr, list));
  // The line end in each searched text makes it match up to the end of a line, and the leading
  // space of the two file names below keeps a longer name with the same ending from passing. The
  // key is the one held in string 7423.
  EXPECT_NE(install.find("key SOFTWARE\\Apps\\Quorvelle Kabloomo\n"), std::string::npos) << install;
  EXPECT_NE(install.find(" kabloomo-music.s3m\n"), std::string::npos) << install;
  EXPECT_NE(install.find(" kabloomo.htm\n"), std::string::npos) << install;
}

}  // namespace
