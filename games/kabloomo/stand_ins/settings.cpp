// Stand-in for the settings record: answers from the controls.
#include "calls.h"
#include "stand_in_log.h"

namespace kabloomo {

std::uint16_t SettingsUiLanguage() { return stand_in::Control().language; }
bool SettingsShowEggDecorations() { return stand_in::Control().eggDecorations; }
std::uint8_t SettingsAimPointer() { return stand_in::Control().aimPointer; }
std::uint8_t SettingsStars() { return stand_in::Control().stars; }
bool SettingsShowFoot() { return stand_in::Control().showFoot; }

}  // namespace kabloomo
