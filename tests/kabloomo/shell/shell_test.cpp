// The shell's data and rules: the layout tables, the hit areas of both modes,
// the settings record, and the preferences through the real settings
// database.
#include "shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "ce/files.h"
#include "engine.h"
#include "game_record.h"
#include "layer_fixture.h"
#include "layout_table.h"
#include "forms/forms.h"
#include "phases.h"
#include "settings_db/settings_db.h"
#include "vuv/highscore.h"
#include "vuv/prefs.h"
#include "vuv/ui/forms.h"

namespace {

using namespace kabloomo;

// Comparing whole sets catches both kinds of slip: an entry that differs without being listed, and
// a listed entry that has become equal in the two tables.
TEST(Layout, ModeSixtyEightDiffersExactlyWhereTheTallScreenNeedsIt) {
  // Ties the literal 408 used by the loop to the table's real size, so a table that grows or
  // shrinks stops the build instead of leaving entries uncompared.
  static_assert(sizeof(LayoutTable::values) / sizeof(std::int16_t) == 408);
  const std::set<int> expected = {31,  33,  34,  35,  36,  37,  38,  72,  73,  95,  96,  244, 245, 246, 247,
                                  250, 251, 252, 253, 254, 255, 256, 257, 301, 305, 322, 325, 329, 386, 406};
  std::set<int> differing;
  for (int i = 0; i < 408; ++i)
    if (kLayoutMode67.values[i] != kLayoutMode68.values[i]) differing.insert(i);
  EXPECT_EQ(differing, expected);
  EXPECT_EQ(kLayoutMode68.values[406], 320);
  // The strict test below depends on this width: with the left edge at 170, the right edge is 170
  // + 65 = 235, so x 171 to 234 is inside and 235 is not.
  EXPECT_EQ(kLayoutMode67.values[367], 65);  // the back button's width as the table has it
}

// Cases sit on either side of an edge, so a comparison changed from strict to inclusive, or the
// reverse, fails at a single pixel.
TEST(HitAreas, EdgesInBothModes) {
  enum Area { kStomped, kBack, kNext, kExit };
  struct Case {
    const LayoutTable* layout;
    Area area;
    std::int16_t x, y;
    bool inside;
  } cases[] = {
      // Strict inside.
      {&kLayoutMode67, kStomped, 40, 66, false},
      {&kLayoutMode67, kStomped, 41, 65, false},
      {&kLayoutMode67, kStomped, 41, 66, true},
      {&kLayoutMode67, kStomped, 204, 109, true},
      {&kLayoutMode67, kStomped, 205, 100, false},
      {&kLayoutMode68, kStomped, 120, 110, false},
      {&kLayoutMode67, kBack, 171, 206, true},
      {&kLayoutMode67, kBack, 234, 227, true},
      {&kLayoutMode67, kBack, 235, 220, false},
      // Half-open in x; the tall screen has the instruction buttons at y 220.
      {&kLayoutMode67, kNext, 195, 207, true},
      {&kLayoutMode67, kNext, 236, 207, true},
      {&kLayoutMode67, kNext, 237, 207, false},
      {&kLayoutMode67, kNext, 200, 206, false},
      {&kLayoutMode68, kNext, 195, 221, true},
      {&kLayoutMode68, kNext, 195, 207, false},
      // Inclusive on all sides.
      {&kLayoutMode67, kExit, 224, 0, true},
      {&kLayoutMode68, kExit, 240, 16, true},
      {&kLayoutMode67, kExit, 223, 0, false},
      {&kLayoutMode68, kExit, 240, 17, false},
  };
  for (const Case& c : cases) {
    // The area checks take table indexes rather than coordinates, so the layout must be current
    // before they run. The same call then gives different answers in the two modes.
    SetCurrentLayout(c.layout);
    bool inside = false;
    switch (c.area) {
      case kStomped:
        inside = InLayoutRect(365, 364, 363, 362, c.x, c.y);
        break;
      case kBack:
        inside = InLayoutRect(373, 372, 367, 366, c.x, c.y);
        break;
      case kNext:
        // Of these four entries only 301 differs between the tables. It moves the button down, so
        // y 207 hits in mode 67 but misses in mode 68.
        inside = InLayoutRectHalfOpen(302, 301, 300, 299, c.x, c.y);
        break;
      case kExit:
        inside = InExitArea(c.x, c.y);
        break;
    }
    EXPECT_EQ(inside, c.inside) << "area " << c.area << " at " << c.x << "," << c.y << " in mode "
                                << (c.layout == &kLayoutMode67 ? 67 : 68);
  }
}

TEST(SettingsRecord, FieldsOutOfRangeTakeTheirDefaults) {
  const SettingsRecord defaults = DefaultSettings(1033);
  std::uint8_t bytes[kSettingsRecordSize];
  WriteSettingsRecord(defaults, bytes);
  // Starting from another language shows that the bytes are really read: the stored 1033 must
  // replace 1031. The last argument of the read is only a fallback for a stored language that is
  // refused.
  SettingsRecord back = DefaultSettings(1031);
  ReadSettingsRecord(bytes, &back, 1031);
  EXPECT_EQ(std::memcmp(&back, &defaults, sizeof back), 0);

  struct Case {
    int offset, size;
    std::uint32_t value;
    std::uint32_t SettingsRecord::*field;
  } wide[] = {{0, 4, 2, &SettingsRecord::gameType},
              {4, 4, 3, &SettingsRecord::difficulty},
              {16, 4, 0xFFFFFFFF, &SettingsRecord::stars},
              {20, 4, 7, &SettingsRecord::aimPointer}};
  for (const Case& c : wide) {
    // Each pass starts again from a valid record, so the one field overwritten below is the only
    // bad value and a failure points to its offset.
    WriteSettingsRecord(defaults, bytes);
    std::memcpy(bytes + c.offset, &c.value, 4);  // the tests run little-endian
    SettingsRecord s = DefaultSettings(1033);
    ReadSettingsRecord(bytes, &s, 1033);
    EXPECT_EQ(s.*(c.field), defaults.*(c.field)) << "offset " << c.offset;
  }
  // A flag of any non-zero value is set; a music order the module lacks and a
  // language that is not the game's take the defaults (the engine's language).
  WriteSettingsRecord(defaults, bytes);
  // A flag is normalised, not copied: 0x80 in the record must come back as exactly 1.
  bytes[24] = 0x80;
  bytes[28] = 9;
  bytes[30] = 0xFF;
  bytes[31] = 0x7F;
  // The low byte comes first: 0x13 + 0x04 * 256 = 19 + 1024 = 1043.
  bytes[32] = 0x13;  // 1043, Dutch
  bytes[33] = 0x04;
  SettingsRecord s = DefaultSettings(1033);
  // Three different languages are in play, so the result tells where it came from: 1043 is stored,
  // 1033 was in the record before the read, and 1040 is the fallback expected below.
  ReadSettingsRecord(bytes, &s, 1040);
  EXPECT_EQ(s.showForest, 1);
  EXPECT_EQ(s.stylusFireOff, 1);
  EXPECT_EQ(s.musicOrder, 1);
  EXPECT_EQ(s.language, 1040);
}

// Gives each test an open, empty settings database and a cleared shell, so whatever a load finds
// was written by that same test.
class Preferences : public layerfixture::LayerTest {
 protected:
  void SetUp() override {
    Start();
    vuv::settings::testing::Reset();
    std::u16string(u"Kabloomo").copy(vuv::shell::State().engine.windowTitle, 8);
    ce::CreateDirectory(u"\\Program Files", nullptr);
    ce::CreateDirectory(u"\\Program Files\\layertest", nullptr);
    ASSERT_EQ(ZQOpenSettings(), 0);
    // Clearing the shell also clears prefsLoaded, so a test that saves must load first or set the
    // flag itself.
    Shell() = ShellState{};
  }
  // The base teardown comes last, after the score tables are freed and the database is emptied, so
  // no stored record reaches the next test.
  void TearDown() override {
    FreeHighscoreTables();
    vuv::settings::testing::Reset();
    LayerTest::TearDown();
  }
  std::vector<std::uint8_t> StoredGame() {
    std::vector<std::uint8_t> bytes(kGameRecordSize);
    if (ZQReadPreferences(kGameId, vuv::kUnsaved, bytes.data(), kGameRecordSize) != 0) return {};
    return bytes;
  }
};

// Until a load has succeeded the shell holds only blank values, and saving them would overwrite
// the player's stored game and settings. A size of 0 means that no record exists.
TEST_F(Preferences, NothingIsSavedBeforeTheLoad) {
  AppSavePreferences(true);
  EXPECT_EQ(ZQGetPreferencesSize(kGameId, vuv::kUnsaved), 0u);
  EXPECT_EQ(ZQGetPreferencesSize(kSettingsId, vuv::kSaved), 0u);
}

TEST_F(Preferences, AGameWithABadChecksumIsNoGameAtAll) {
  ZQSetState(ZQAPPSTATE_GAMEPAUSED);
  Game() = GameRecord{};
  Game().phase = kPhaseAiming;
  Game().gameType = kEndless;
  std::vector<std::uint8_t> bytes(kGameRecordSize);
  WriteGameRecord(Game(), bytes.data());
  ASSERT_EQ(ZQWritePreferencesChecked(kGameId, vuv::kUnsaved, bytes.data(), kGameRecordSize, 1), 0);
  // Flipping a bit changes the byte whatever it held, which assigning a fixed value would not
  // guarantee.
  bytes[100] ^= 1;  // one byte changed after the checksum
  // The plain write stores the bytes as they are. The checked write would compute a fresh checksum
  // and hide the damage.
  ASSERT_EQ(ZQWritePreferences(kGameId, vuv::kUnsaved, bytes.data(), kGameRecordSize), 0);

  // A damaged game is not a load error: the status is still 0, the paused state gives way to the
  // title, and the aiming phase left in memory is cleared. The preferences count as loaded, so
  // later saves work.
  ASSERT_EQ(AppLoadPreferences(), 0);
  EXPECT_EQ(ZQGetState(), ZQAPPSTATE_TITLE);
  EXPECT_EQ(Game().phase, 0u);
  EXPECT_EQ(ScoreGet(), 0u);
  EXPECT_EQ(Shell().prefsLoaded, 1);
}

TEST_F(Preferences, AGoodGameAndItsSettingsComeBack) {
  ZQSetState(ZQAPPSTATE_GAMEPAUSED);
  Game() = GameRecord{};
  Game().phase = kPhasePlaying;
  Game().gameType = kEndless;
  Game().difficulty = 2;
  // No load has run in this test, and without this flag the save below would write nothing.
  Shell().prefsLoaded = 1;
  Shell().settings = DefaultSettings(1033);
  // Both values differ from the defaults, 1 for the music order and 2 for the stars, so getting
  // them back proves that they were stored.
  Shell().settings.musicOrder = 7;
  Shell().settings.stars = 0;
  AppSavePreferences(true);

  // Wiping both records leaves the database as the only source for the values checked after the
  // load.
  Game() = GameRecord{};
  Shell() = ShellState{};
  ASSERT_EQ(AppLoadPreferences(), 0);
  EXPECT_EQ(ZQGetState(), ZQAPPSTATE_GAMEPAUSED);
  EXPECT_EQ(Game().phase, static_cast<std::uint32_t>(kPhasePlaying));
  EXPECT_EQ(Game().difficulty, 2u);
  EXPECT_EQ(Shell().settings.musicOrder, 7);
  EXPECT_EQ(Shell().settings.stars, 0u);

  // A settings record of the wrong size leaves the defaults.
  std::uint8_t shorter[35] = {};
  ASSERT_EQ(ZQWritePreferences(kSettingsId, vuv::kSaved, shorter, sizeof shorter), 0);
  // Memory still holds 7 and 0 from the previous load, so this also shows that a refused record
  // resets the settings instead of leaving the old ones in place.
  ASSERT_EQ(AppLoadPreferences(), 0);
  EXPECT_EQ(Shell().settings.musicOrder, 1);
  EXPECT_EQ(Shell().settings.stars, 2u);
}

}  // namespace

namespace {

// The name form's Enter through the real shell: the score goes into the
// table of the game just played, and the first request on the high-score
// screen after it is swallowed, the second goes through.
TEST_F(Preferences, ANameEnteredKeepsTheTableOnScreenForOneRequest) {
  // The fixture cleared the shell, so the tables must be loaded before their entries can be read
  // or a score inserted.
  LoadHighscoreTables();
  Shell().settings.gameType = 0;  // Endless
  Shell().settings.difficulty = 1;
  // A copy of the top five scores of each table, taken before the entry, lets the test show that
  // no other table was touched.
  std::vector<std::uint32_t> before[kTableCount];
  for (int t = 0; t < kTableCount; ++t)
    for (int i = 0; i < 5; ++i) before[t].push_back(ZQGetHighscoreEntries(Shell().tables[t])[i].score);
  ScoreSet(2600);
  ZQSetState(ZQAPPSTATE_HIGHSCOREENTRY);
  CFormsForm form;  // a form without its entry: the name is empty
  FormsEvent enter{};
  enter.type = FORMS_EVENT_KEY;
  enter.form = &form;
  enter.key = FormsKeyFields{13, 0, 0};
  EXPECT_EQ(OnScoreNameForm(&enter), FORMS_HANDLED);
  EXPECT_TRUE(form.closing());
  EXPECT_EQ(ZQTakeStateChange(), ZQAPPSTATE_HIGHSCORES);
  // No engine frame runs here, so the test itself enters the state that the form asked for.
  ZQSetState(ZQAPPSTATE_HIGHSCORES);
  for (int t = 0; t < kTableCount; ++t) {
    const ZQHighscoreEntry* entries = ZQGetHighscoreEntries(Shell().tables[t]);
    // Endless at difficulty 1 selects table 4, and 2600 must rank first there.
    if (t == 4) {
      EXPECT_EQ(entries[0].score, 2600u);
      EXPECT_EQ(entries[0].extra, 0u);
    } else {
      for (int i = 0; i < 5; ++i) EXPECT_EQ(entries[i].score, before[t][i]) << "table " << t;
    }
  }
  // The swallowed request leaves nothing pending, so the take gives 0. It also uses up the hold,
  // which is why the identical request below succeeds.
  AppRequestNewState(ZQAPPSTATE_TITLE, false);
  EXPECT_EQ(ZQTakeStateChange(), 0u);
  AppRequestNewState(ZQAPPSTATE_TITLE, false);
  EXPECT_EQ(ZQTakeStateChange(), ZQAPPSTATE_TITLE);
}

}  // namespace
