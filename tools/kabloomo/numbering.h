// Which blob set holds each blob, and the resource numbers of the sets and
// planes; games/kabloomo/resources/resources.ril maps the game's logical ids
// to the same numbers.
#pragma once

namespace kabloomo {

struct SetSpec {
  int id;
  bool words;  // one set per language
};
// In the order the game loads them.
constexpr SetSpec kSets[] = {{0, false},  {1, false}, {2, false},  {3, false},  {4, false},
                             {5, false},  {6, false}, {7, true},   {8, true},   {9, true},
                             {10, true},  {14, false}, {15, false}, {11, true}};

// The set of a blob id, -1 for ids no set holds.
constexpr int SetOf(int blob) {
  if (blob <= 35) return 0;                                        // eggs
  if (blob <= 57) return 1;                                        // particles and sprites
  if (blob >= 61 && blob <= 67) return 7;                          // combo words
  if (blob == 72 || blob == 74) return 8;                          // warning, round cleared
  if (blob == 75 || blob == 76) return 9;                          // statistics title, paused
  if (blob <= 86) return 2;                                        // picture banners, digits
  if (blob == 88 || blob == 89 || (blob >= 93 && blob <= 95)) return 10;     // game types
  if (blob >= 96 && blob <= 99) return 11;                         // difficulties, back
  if (blob <= 131) return blob >= 106 && blob <= 127 ? -1 : 3;     // screen pictures
  if (blob <= 274) return 4;                                       // light font
  if (blob <= 417) return 5;                                       // dark font
  if (blob <= 437) return 6;                                       // form frames, title bars, buttons
  if (blob <= 457) return 14;                                      // controls
  if (blob <= 470) return 15;                                      // menus
  if (blob <= 485) return 14;                                      // the name grid's signed keys
  return -1;
}

// Mode-wide sets are 100 x mode + set; the sets of words 20000 + 1000 per
// mode after 67 + 100 per language (English 1, German 2, Spanish 3, French
// 4, Italian 5, Portuguese 6) + set.
constexpr int LanguageSlot(int language) {
  switch (language) {
    case 1033: return 1;
    case 1031: return 2;
    case 1034: return 3;
    case 1036: return 4;
    case 1040: return 5;
    case 1046: return 6;
    default: return 0;
  }
}
constexpr int SetResource(int mode, int set, int language) {
  return language == 0 ? 100 * mode + set : 20000 + 1000 * (mode - 67) + 100 * LanguageSlot(language) + set;
}
constexpr int PlaneResource(int mode, int plane) { return 100 * mode + 50 + plane; }

}  // namespace kabloomo
