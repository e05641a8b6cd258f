// The nearest palette colour, the UI language and the graphics-mode pick.
#include "ce/gdi.h"
#include "ce/kernel.h"
#include "services.h"
#include "vuv/graphics/colour.h"
#include "vuv/prefs.h"
#include "vuv/system.h"

namespace {

// primary is the low ten bits of a language id and language the full id answered for it: 1031 &
// 0x3FF is 7.
struct LanguageRow {
  std::uint16_t primary;
  std::uint16_t language;
};
constexpr LanguageRow kLanguages[] = {{7, 1031}, {9, 1033}, {10, 1034}, {12, 1036}, {16, 1040}, {22, 1046}};
constexpr std::uint16_t kEnglish = 1033;

}  // namespace

std::uint8_t ZQNearestPaletteIndex(std::uint32_t colour) {
  int red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
  const auto& table = vuv::graphics::ColourTable();
  int best = 0;
  // -1 means that no entry has been measured yet, so entry 0 is taken whatever its distance.
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    long dr = ce::GetRValue(table[i]) - red, dg = ce::GetGValue(table[i]) - green, db = ce::GetBValue(table[i]) - blue;
    long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::uint16_t ZQGetDefaultUILanguage() {
  // Dropping the bits above the low ten removes the regional variant: Austrian German, 3079, gives
  // 7 and so 1031.
  std::uint16_t primary = ce::GetUserDefaultLangID() & 0x3FF;
  for (const LanguageRow& row : kLanguages) {
    if (row.primary == primary) return row.language;
  }
  return kEnglish;
}

// Overwrites the language held in the engine settings, so a choice made with ZQSetUILanguage lasts
// only when it comes after this call.
std::uint16_t ZQInitUILanguage() {
  std::uint16_t language = ZQGetDefaultUILanguage();
  vuv::EngineSettings().uiLanguage = language;
  return language;
}

void ZQSetUILanguage(std::uint16_t language) { vuv::EngineSettings().uiLanguage = language; }
std::uint16_t ZQGetUILanguage() { return vuv::EngineSettings().uiLanguage; }

ZQStatus ZQPickGraphicsMode(std::int16_t count, const ZQModeDescriptor* candidates, std::int16_t* chosenIndex) {
  return ZQChooseGraphicsMode(count, candidates, nullptr, chosenIndex, nullptr, nullptr);
}
