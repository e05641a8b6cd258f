// What the forms call in the shell, over the shell's own values.
#include "forms/shell_calls.h"
#include "shell.h"

namespace kabloomo {

// Gives the forms access to five of the settings and to the score tables. Setting values cross as
// signed 32-bit numbers and go directly to or from the record in Shell(), so a change is visible
// to the game at once, but it is stored only when AppSavePreferences is called with true.
std::int32_t GetSetting(Setting setting) {
  const SettingsRecord& s = Shell().settings;
  switch (setting) {
    case Setting::kStars:
      return static_cast<std::int32_t>(s.stars);
    case Setting::kAimPointer:
      return static_cast<std::int32_t>(s.aimPointer);
    case Setting::kShowForest:
      return s.showForest;
    case Setting::kShowFoot:
      return s.showFoot;
    case Setting::kShowDecorations:
      return s.showDecorations;
  }
  return 0;
}

// The three flags are reduced to 0 or 1, so 5 is kept as 1, while stars and aimPointer are kept as
// given.
void PutSetting(Setting setting, std::int32_t value) {
  SettingsRecord& s = Shell().settings;
  switch (setting) {
    case Setting::kStars:
      s.stars = static_cast<std::uint32_t>(value);
      break;
    case Setting::kAimPointer:
      s.aimPointer = static_cast<std::uint32_t>(value);
      break;
    case Setting::kShowForest:
      s.showForest = value != 0;
      break;
    case Setting::kShowFoot:
      s.showFoot = value != 0;
      break;
    case Setting::kShowDecorations:
      s.showDecorations = value != 0;
      break;
  }
}

// Null for an index outside 0 to 5, and also for a table not yet created or already freed.
ZQHighscoreTable* HighscoreTable(int index) {
  return index >= 0 && index < kTableCount ? Shell().tables[index] : nullptr;
}

ZQHighscoreTable* CurrentHighscoreTable() { return CurrentTable(); }

void SetScoreEntered() { Shell().scoreEntered = 1; }

}  // namespace kabloomo
