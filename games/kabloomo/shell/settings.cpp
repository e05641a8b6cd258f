// The settings record, the saved game and the six high-score tables, in the
// settings database: read once at the start, the game written at every state
// change, everything at the stop.
#include <algorithm>

#include "calls.h"
#include "game_record.h"
#include "phases.h"
#include "record_bytes.h"
#include "shell.h"
#include "vuv/highscore.h"
#include "vuv/system.h"

namespace kabloomo {
namespace {

// Moves the settings, the running game and the score tables between memory and the settings
// database. AppLoadPreferences has to finish first, because saving does nothing until prefsLoaded
// is set. AppSavePreferences(false) writes just the game and is cheap enough to follow each state
// request; with true it also writes the tables and settings and then frees the tables, so it
// belongs at the stop. Records are packed field by field at fixed offsets, independent of how the
// compiler lays out the struct.
constexpr std::uint16_t kLanguages[] = {1031, 1033, 1034, 1036, 1040, 1046};

// The one list of the record's fields, for both directions.
template <class Io, class Settings>
void SettingsFields(Io& io, Settings& s) {
  // The offsets are the stored format: moving one makes existing records read wrongly. The fields
  // fill the 36 bytes without gaps: six of 4 bytes up to 24, six single bytes up to 30, then three
  // of 2 bytes.
  io.field(0, s.gameType);
  io.field(4, s.difficulty);
  io.field(8, s.reserved8);
  io.field(12, s.reserved12);
  io.field(16, s.stars);
  io.field(20, s.aimPointer);
  io.field(24, s.showForest);
  io.field(25, s.showFoot);
  io.field(26, s.showDecorations);
  io.field(27, s.reserved27);
  io.field(28, s.stylusFireOff);
  io.field(29, s.reserved29);
  io.field(30, s.musicOrder);
  io.field(32, s.language);
  io.field(34, s.reserved34);
}

// The music module's orders run 0-29.
constexpr std::int16_t kLastMusicOrder = 29;

}  // namespace

// The whole identifier must match, so 1033, US English, is accepted but 2057, British English, is
// not.
bool IsGameLanguage(std::uint16_t language) {
  return std::find(std::begin(kLanguages), std::end(kLanguages), language) != std::end(kLanguages);
}

SettingsRecord DefaultSettings(std::uint16_t language) {
  // Fields not named below start at zero, so stylusFireOff is 0 and lifting the stylus fires.
  SettingsRecord s{};
  s.gameType = kStomped;
  s.difficulty = 1;
  s.reserved12 = 2;
  s.stars = 2;
  s.aimPointer = 2;
  s.showForest = 1;
  s.showFoot = 1;
  s.showDecorations = 1;
  s.musicOrder = 1;
  s.language = language;
  return s;
}

void WriteSettingsRecord(const SettingsRecord& settings, std::uint8_t* out) {
  detail::LittleEndianWriter writer(out);
  SettingsFields(writer, settings);
}

void ReadSettingsRecord(const std::uint8_t* in, SettingsRecord* settings, std::uint16_t engineLanguage) {
  // Decoded into a local copy first, so a bad value can be dropped on its own: a stored difficulty
  // of 7 leaves the 1 from DefaultSettings. The caller must therefore have filled the settings
  // before.
  SettingsRecord stored{};
  detail::LittleEndianReader reader(in);
  SettingsFields(reader, stored);
  SettingsRecord& s = *settings;
  // A field out of its range keeps its default; flags count as set when not 0.
  if (stored.gameType <= 1) s.gameType = stored.gameType;
  if (stored.difficulty <= 2) s.difficulty = stored.difficulty;
  s.reserved8 = stored.reserved8;
  s.reserved12 = stored.reserved12;
  if (stored.stars <= 2) s.stars = stored.stars;
  if (stored.aimPointer <= 2) s.aimPointer = stored.aimPointer;
  s.showForest = stored.showForest != 0;
  s.showFoot = stored.showFoot != 0;
  s.showDecorations = stored.showDecorations != 0;
  s.reserved27 = stored.reserved27;
  s.stylusFireOff = stored.stylusFireOff != 0;
  s.reserved29 = stored.reserved29;
  if (stored.musicOrder >= 0 && stored.musicOrder <= kLastMusicOrder) s.musicOrder = stored.musicOrder;
  s.language = IsGameLanguage(stored.language) ? stored.language : engineLanguage;
  s.reserved34 = stored.reserved34;
}

// --- what the play code reads -------------------------------------------------------

std::uint16_t SettingsUiLanguage() { return Shell().settings.language; }
bool SettingsShowEggDecorations() { return Shell().settings.showDecorations != 0; }
std::uint8_t SettingsAimPointer() { return static_cast<std::uint8_t>(Shell().settings.aimPointer); }
std::uint8_t SettingsStars() { return static_cast<std::uint8_t>(Shell().settings.stars); }
bool SettingsShowFoot() { return Shell().settings.showFoot != 0; }

// --- the preferences ------------------------------------------------------------------

void AppSetDefaultPrefs() { Shell().settings = DefaultSettings(ZQGetDefaultUILanguage()); }

ZQStatus AppLoadPreferences() {
  ShellState& shell = Shell();
  // Blocks saving while the game and settings are only partly loaded.
  shell.prefsLoaded = 0;
  static std::uint8_t bytes[kGameRecordSize];
  bool read = ZQReadPreferences(kGameId, vuv::kUnsaved, bytes, kGameRecordSize) == 0;
  if (!read) AppSetNewState(ZQAPPSTATE_STARTUP, false);
  // A record that fails its checksum or its field checks is no game at all:
  // nothing of it is kept.
  GameRecord record{};
  // The order matters: the checksum and the fields are looked at only after ReadGameRecord has
  // filled the record.
  bool good = read && ReadGameRecord(bytes, kGameRecordSize, &record) &&
              record.checksum == ZQPrefsChecksum(bytes, kGameRecordSize) && GameRecordFieldsValid(record);
  // A good record leaves the application state as it is. Otherwise the game is blank, the score is
  // zero and the title follows.
  if (good) {
    Game() = record;
  } else {
    Game() = GameRecord{};
    ScoreSet(0);
    AppSetNewState(ZQAPPSTATE_TITLE, false);
  }
  // Must come before the read, which keeps existing values for fields out of range; with no stored
  // record the defaults stand whole.
  AppSetDefaultPrefs();
  std::uint8_t settings[kSettingsRecordSize];
  if (ZQReadPreferences(kSettingsId, vuv::kSaved, settings, kSettingsRecordSize) == 0)
    ReadSettingsRecord(settings, &shell.settings, ZQGetDefaultUILanguage());
  LoadHighscoreTables();
  shell.prefsLoaded = 1;
  return 0;
}

void AppSavePreferences(bool all) {
  ShellState& shell = Shell();
  // State requests save as well, so without this test one made before loading would overwrite the
  // stored game with an empty one.
  if (!shell.prefsLoaded) return;
  static std::uint8_t bytes[kGameRecordSize];
  WriteGameRecord(Game(), bytes);
  ZQWritePreferencesChecked(kGameId, vuv::kUnsaved, bytes, kGameRecordSize, 1);
  // Keeps the checksum in memory in step with the bytes just written.
  Game().checksum = ZQPrefsChecksum(bytes, kGameRecordSize);
  if (!all) return;
  // This also frees the tables, so HighscoreTable and CurrentTable give null until
  // LoadHighscoreTables runs again.
  SaveHighscoreTables();
  std::uint8_t settings[kSettingsRecordSize];
  WriteSettingsRecord(shell.settings, settings);
  ZQWritePreferences(kSettingsId, vuv::kSaved, settings, kSettingsRecordSize);
  ZQSaveEngineSettings();
}

void LoadHighscoreTables() {
  ShellState& shell = Shell();
  for (int n = 0; n < kTableCount; ++n) {
    // A table already there is reused, so loading twice creates no second set. If one cannot be
    // created, loading stops and that slot stays null.
    if (!shell.tables[n]) shell.tables[n] = ZQCreateHighscoreTable(5, 0);
    if (!shell.tables[n]) return;
    // A table that cannot be read starts afresh from its own string: table 3 uses string 53.
    if (ZQReadHighscoreTable(shell.tables[n], static_cast<ZQPrefsId>(kFirstTableId + n)) != 0)
      ZQResetHighscoreTable(shell.tables[n], static_cast<std::uint16_t>(kFirstTableString + n));
  }
}

void SaveHighscoreTables() {
  ShellState& shell = Shell();
  for (int n = 0; n < kTableCount; ++n) {
    if (shell.tables[n]) ZQWriteHighscoreTable(shell.tables[n], static_cast<ZQPrefsId>(kFirstTableId + n));
  }
  FreeHighscoreTables();
}

void FreeHighscoreTables() {
  // Taken by reference so that the slot itself becomes null, which makes a second call harmless.
  for (ZQHighscoreTable*& table : Shell().tables) {
    if (table) ZQFreeHighscoreTable(table);
    table = nullptr;
  }
}

ZQHighscoreTable* CurrentTable() {
  const SettingsRecord& s = Shell().settings;
  // Tables 0 to 2 belong to Stomped and 3 to 5 to Endless, so Endless at difficulty 1 is table 4.
  // The limit of 2 keeps the index inside the array.
  std::uint32_t index = (s.gameType == kStomped ? 0 : 3) + std::min<std::uint32_t>(s.difficulty, 2);
  return Shell().tables[index];
}

}  // namespace kabloomo
