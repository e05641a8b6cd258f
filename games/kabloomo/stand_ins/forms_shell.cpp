// Stand-in for what the forms call in the shell: the language and the
// settings live in the stand-ins' controls, the tables are the controls'
// own, and the calls that change something are recorded (state requests by
// the shell's stand-in).
#include "shell_calls.h"
#include "stand_in_log.h"
#include "vuv/system.h"

namespace kabloomo {

std::uint16_t GetLanguage() { return stand_in::Control().language; }

void SetLanguage(std::uint16_t language) {
  stand_in::Record("SetLanguage", {language});
  stand_in::Control().language = language;
  ZQSetUILanguage(language);
}

std::int32_t GetSetting(Setting setting) {
  const stand_in::Controls& c = stand_in::Control();
  switch (setting) {
    case Setting::kStars:
      return c.stars;
    case Setting::kAimPointer:
      return c.aimPointer;
    case Setting::kShowForest:
      return c.showForest;
    case Setting::kShowFoot:
      return c.showFoot;
    case Setting::kShowDecorations:
      return c.eggDecorations;
  }
  return 0;
}

void PutSetting(Setting setting, std::int32_t value) {
  stand_in::Record("PutSetting", {static_cast<std::int32_t>(setting), value});
  stand_in::Controls& c = stand_in::Control();
  switch (setting) {
    case Setting::kStars:
      c.stars = static_cast<std::uint8_t>(value);
      break;
    case Setting::kAimPointer:
      c.aimPointer = static_cast<std::uint8_t>(value);
      break;
    case Setting::kShowForest:
      c.showForest = value != 0;
      break;
    case Setting::kShowFoot:
      c.showFoot = value != 0;
      break;
    case Setting::kShowDecorations:
      c.eggDecorations = value != 0;
      break;
  }
}

ZQHighscoreTable* HighscoreTable(int index) {
  return index >= 0 && index < 6 ? stand_in::Control().tables[index] : nullptr;
}

ZQHighscoreTable* CurrentHighscoreTable() { return HighscoreTable(stand_in::Control().currentTable); }

void SetScoreEntered() {
  stand_in::Record("SetScoreEntered", {});
  stand_in::Control().scoreEntered = true;
}

}  // namespace kabloomo
