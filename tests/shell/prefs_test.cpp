// Guarded records and the engine's own records.
#include <string>
#include <vector>

#include "byte_order.h"
#include "engine_records.h"
#include "settings_fixture.h"
#include "vuv/prefs.h"

namespace {

using namespace settings_test;

// Exercises two layers over the settings store: records guarded by a checksum in their first four
// bytes, and the engine's own pair, a 196-byte saved settings record and a 12-byte unsaved runtime
// record. The engine tests fill the shared runtime state and EngineSettings(), save or plant
// records, and then load or decode to see which values come back. Those structures are global, so
// a test sets or clears them before a load; otherwise leftovers could pass for loaded values.
constexpr ZQPrefsId kGame = vuv::PrefsId('g', 'a');

using GuardedRecord = SettingsTest;

// Size 4 is a checksum with no data behind it, 5 the least data, and 64 an ordinary record.
TEST_F(GuardedRecord, ReadsBackAndRefusesAnyChangedByteLeavingTheDestinationAlone) {
  for (std::uint32_t size : {4u, 5u, 64u}) {
    SCOPED_TRACE("size " + std::to_string(size));
    Bytes record(size);
    for (std::uint32_t i = 0; i < size; ++i) record[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_EQ(ZQWritePreferencesChecked(kGame, vuv::kSaved, record.data(), size, 1), 0);
    // The checked write stores the sum in the caller's own buffer, which is why record can be
    // compared with back afterwards. The equality needs a sum that leaves out its own four bytes.
    EXPECT_EQ(vuv::shell::ReadU32LE(record.data()), ZQPrefsChecksum(record.data(), size));
    Bytes back(size);
    ASSERT_EQ(ZQReadPreferencesChecked(kGame, vuv::kSaved, back.data(), size, 1), 0);
    EXPECT_EQ(back, record);

    for (std::uint32_t at = 0; at < size; ++at) {
      Bytes tampered = record;
      // Below offset 4 this damages the stored sum, from there on the data; either must be
      // noticed.
      tampered[at] ^= 0x10;
      // Written without the guard, since a checked write would compute a new sum and hide the
      // change.
      ASSERT_EQ(ZQWritePreferences(kGame, vuv::kSaved, tampered.data(), size), 0);
      Bytes dest(size, 0xEE);
      EXPECT_EQ(ZQReadPreferencesChecked(kGame, vuv::kSaved, dest.data(), size, 1), -1) << "byte " << at;
      EXPECT_EQ(dest, Bytes(size, 0xEE));
      // Unguarded, the same bytes read as they are.
      EXPECT_EQ(ZQReadPreferencesChecked(kGame, vuv::kSaved, dest.data(), size, 0), 0);
    }
  }
}

TEST_F(GuardedRecord, TheChecksumCoversEveryPositionAndRecordsTooShortForItAreRefused) {
  // A byte swap changes the sum, since each byte is weighed by its position.
  Bytes a{0, 0, 0, 0, 1, 2, 3, 4};
  // Swapping 1 and 2 leaves a plain total of 10 in both arrays, so only weighing by position tells
  // them apart.
  Bytes b{0, 0, 0, 0, 2, 1, 3, 4};
  EXPECT_NE(ZQPrefsChecksum(a.data(), 8), ZQPrefsChecksum(b.data(), 8));
  EXPECT_EQ(ZQPrefsChecksum(a.data(), 4), ZQPrefsChecksum(b.data(), 3));  // the fixed value
  Bytes small{1, 2, 3};
  // Three bytes cannot hold the four-byte sum. The refusal comes before the buffer or the store is
  // touched.
  EXPECT_EQ(ZQWritePreferencesChecked(kGame, vuv::kSaved, small.data(), 3, 1), -1);
  EXPECT_EQ(small, (Bytes{1, 2, 3}));
  EXPECT_EQ(ZQGetPreferencesSize(kGame, vuv::kSaved), 0u);
}

using EngineRecords = SettingsTest;

TEST_F(EngineRecords, MissingOrWronglySizedRecordsGiveTheDefaults) {
  Bytes wrong(13, 0xFF);
  // One byte more than the 12 of the runtime record, so the exact-size read refuses it. The saved
  // settings record is not written at all, which covers the missing case.
  ASSERT_EQ(ZQWritePreferences(vuv::kEnginePrefsId, vuv::kUnsaved, wrong.data(), 13), 0);
  vuv::shell::State().runtime.framePeriod = 25;
  vuv::EngineSettings().firstRunDone = 1;
  ASSERT_EQ(ZQLoadEngineSettings(), 0);
  const ZQEngineRuntime& rt = vuv::shell::State().runtime;
  EXPECT_EQ(rt.timerWord, 10);
  EXPECT_EQ(rt.framePeriod, -1);
  EXPECT_EQ(rt.currentState, 512u);
  EXPECT_EQ(rt.requestedState, 512u);
  auto stored = vuv::shell::EncodeEngineSettings(vuv::EngineSettings());
  Bytes expected(196, 0);
  // Only the sound state at 152 has a default other than zero. The default language stays 0 here,
  // although a stored 0 decodes to 1033.
  expected[152] = 3;
  EXPECT_EQ(Bytes(stored.begin(), stored.end()), expected);
}

TEST_F(EngineRecords, RoundTripThroughTheStoreAtTheirOffsets) {
  ZQEngineRuntime& rt = vuv::shell::State().runtime;
  // A negative period and states with the top bit set would show a lost sign or a narrowed field.
  rt = {7, -3, 0x80000010u, 0xFFFFFFFFu};
  ZQEngineSettings& s = vuv::EngineSettings();
  s = {1, 1, 1, 300, 512, 1, 1046};
  ASSERT_EQ(ZQSaveEngineSettings(), 0);
  Bytes record(196);
  ASSERT_EQ(ZQReadPreferences(vuv::kEnginePrefsId, vuv::kSaved, record.data(), 196), 0);
  EXPECT_EQ(vuv::shell::ReadU32LE(&record[152]), 1u);
  EXPECT_EQ(record[172], 1);
  EXPECT_EQ(record[176], 1);
  // 300 is 0x012C, stored as 2C 01, so the volume needs both bytes.
  EXPECT_EQ(vuv::shell::ReadU16LE(&record[178]), 300);
  EXPECT_EQ(vuv::shell::ReadU16LE(&record[180]), 512);
  EXPECT_EQ(record[182], 1);
  EXPECT_EQ(vuv::shell::ReadU16LE(&record[194]), 1046);

  // Cleared so that the values checked below can only come from the stored records.
  rt = {};
  s = {};
  ASSERT_EQ(ZQLoadEngineSettings(), 0);
  EXPECT_EQ(rt.timerWord, 7);
  EXPECT_EQ(rt.framePeriod, -3);
  EXPECT_EQ(rt.currentState, 0x80000010u);
  EXPECT_EQ(rt.requestedState, 0xFFFFFFFFu);
  EXPECT_EQ(s.soundState, 1u);
  EXPECT_EQ(s.musicVolume, 300);
  EXPECT_EQ(s.effectVolume, 512);
  EXPECT_EQ(s.uiLanguage, 1046);
  EXPECT_EQ(s.firstRunDone, 1);
}

TEST_F(EngineRecords, StoredValuesOutOfRangeAreBroughtBack) {
  struct Case {
    std::uint32_t sound;
    std::uint16_t music, effects, language;
    std::uint32_t wantSound;
    std::uint16_t wantMusic, wantEffects, wantLanguage;
  };
  // Sound states 0, 2 and 0xFFFFFFFF become 3, while the round trip above keeps 1. Volumes stop at
  // 512, so 513 and 65535 both give 512, and a language that is not offered becomes 1033.
  const Case cases[] = {
      {3, 512, 0, 1031, 3, 512, 0, 1031},        // all in range
      {0, 513, 65535, 1043, 3, 512, 512, 1033},  // Dutch is not offered: English
      {2, 256, 256, 0, 3, 256, 256, 1033},
      {0xFFFFFFFF, 0, 0, 1036, 3, 0, 0, 1036},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("sound " + std::to_string(c.sound) + ", language " + std::to_string(c.language));
    Bytes record(196, 0);
    vuv::shell::WriteU32LE(&record[152], c.sound);
    vuv::shell::WriteU16LE(&record[178], c.music);
    vuv::shell::WriteU16LE(&record[180], c.effects);
    vuv::shell::WriteU16LE(&record[194], c.language);
    ZQEngineSettings s = vuv::shell::DecodeEngineSettings(record.data());
    EXPECT_EQ(s.soundState, c.wantSound);
    EXPECT_EQ(s.musicVolume, c.wantMusic);
    EXPECT_EQ(s.effectVolume, c.wantEffects);
    EXPECT_EQ(s.uiLanguage, c.wantLanguage);
  }
}

// The hooks below capture nothing, so they leave their trace in this global.
std::vector<std::string> gHookCalls;

TEST_F(EngineRecords, TheControlsRecordsFollowTheEngineRecords) {
  gHookCalls.clear();
  // Returns the hooks that were installed before, which must be put back at the end of the test.
  const vuv::shell::ControlsRecords engines = vuv::shell::SetControlsRecords({
      [] {
        gHookCalls.push_back("load after " + std::to_string(vuv::shell::State().runtime.timerWord));
        return ZQStatus{-1};
      },
      [] {
        // A size of 196 shows that the settings record was already in the store when the controls'
        // turn came.
        gHookCalls.push_back("save after " + std::to_string(ZQGetPreferencesSize(vuv::kEnginePrefsId, 1)));
        return ZQStatus{0};
      },
  });
  vuv::shell::State().runtime.timerWord = 4;
  EXPECT_EQ(ZQSaveEngineSettings(), 0);
  EXPECT_EQ(ZQLoadEngineSettings(), 0);  // the controls' failure stays theirs
  vuv::shell::SetControlsRecords(engines);  // the tests after this one run with the controls' own
  EXPECT_EQ(gHookCalls, (std::vector<std::string>{"save after 196", "load after 4"}));
}

}  // namespace
