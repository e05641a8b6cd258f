// Kabloomo's forms: the handlers of the about, support and credits forms,
// the yes-or-no question (abandon a game, reset the high scores) and its
// notice, the game and sound settings and the new high score's name. The
// shell opens them through the UI manager; each answers FORMS_HANDLED or
// FORMS_NOT_HANDLED and keeps no state of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vuv/ui/events.h"

class CFormsForm;

namespace kabloomo {

// The forms (kFRM ids) and the controls the handlers use.
namespace form {
constexpr std::uint16_t kAbout = 310, kSupport = 311, kCredits = 312, kQuestion = 313, kScoresReset = 314,
                        kGameSettings = 315, kSoundSettings = 316, kScoreName = 317;
}  // namespace form
namespace control {
constexpr std::uint16_t kDone = 350;  // also the question's OK
constexpr std::uint16_t kSupportButton = 352, kCreditsButton = 353, kBuildDate = 355, kCopyright = 358;
constexpr std::uint16_t kCancel = 364, kQuestionText = 365;
constexpr std::uint16_t kEffectsLabel = 367, kMusicLabel = 368, kEffectsOff = 369, kMusicMute = 370;
constexpr std::uint16_t kStarsValue = 371, kPointerValue = 372;
constexpr std::uint16_t kShowForest = 380, kShowFoot = 381, kShowDecorations = 382;
constexpr std::uint16_t kEffectsSlider = 387, kMusicSlider = 388, kKeyGrid = 389, kNameEntry = 390;
constexpr std::uint16_t kStarsButton = 400, kPointerButton = 401, kLanguageButton = 405, kLanguageValue = 406;
}  // namespace control

FormsResult AboutFormHandler(const FormsEvent* event);   // 310
FormsResult OnDoneButton(const FormsEvent* event);       // 311, 312, 314
FormsResult OnAbandonForm(const FormsEvent* event);      // 313 asking to abandon the game
FormsResult OnResetScoresForm(const FormsEvent* event);  // 313 asking to reset the high scores
FormsResult OnOptionsForm(const FormsEvent* event);      // 315
FormsResult OnSoundForm(const FormsEvent* event);        // 316
FormsResult OnScoreNameForm(const FormsEvent* event);    // 317

// Closes the game settings and opens them again, built in the current
// language. `form` is not used again: its manager deletes it later.
void ReopenOptionsForm(CFormsForm* form);

// The current local year in decimal, cut to `capacity` - 1 characters.
void GetCurrentYearText(char16_t* buffer, std::size_t capacity);

// Slider positions (0-100) and volumes (0-512), each rounded toward zero.
constexpr std::uint8_t VolumeToSlider(std::uint16_t volume) { return static_cast<std::uint8_t>(volume * 100u / 512u); }
constexpr std::uint16_t SliderToVolume(std::uint8_t slider) { return static_cast<std::uint16_t>(slider * 512u / 100u); }

}  // namespace kabloomo
