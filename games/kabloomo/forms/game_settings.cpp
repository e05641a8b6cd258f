// The game settings: the stars and the aim pointer, each stepping through
// none, subtle and full; the language, stepping through the six the game
// speaks and rebuilding the form in each; and the three show flags.
#include "form_texts.h"
#include "forms.h"
#include "shell_calls.h"
#include "vuv/ui/forms.h"

namespace kabloomo {

namespace {

struct Language {
  std::uint16_t id;
  std::uint16_t nameText;  // the language's own name for itself
};
// In the order the language button steps through them.
constexpr Language kLanguages[] = {{1031, 1714}, {1033, 1711}, {1034, 1715}, {1036, 1712}, {1040, 1713}, {1046, 1716}};
constexpr int kLanguageCount = 6;

// "None", "Subtle", "Full".
constexpr std::uint16_t kLevelTexts = 1631;
constexpr std::int32_t kLevelCount = 3;

int LanguageIndex(std::uint16_t id) {
  for (int i = 0; i < kLanguageCount; ++i)
    if (kLanguages[i].id == id) return i;
  return -1;
}

// The value's text in the label; a value outside 0-2 leaves it.
void ShowLevel(CFormsForm* form, std::uint16_t label, std::int32_t value) {
  if (value >= 0 && value < kLevelCount) {
    SetControlResourceText(form, label, static_cast<std::uint16_t>(kLevelTexts + value));
  }
}

// 0, 1, 2 and round again; a value outside them stays.
void StepLevel(CFormsForm* form, Setting setting, std::uint16_t label) {
  const std::int32_t value = GetSetting(setting);
  if (value < 0 || value >= kLevelCount) return;
  const std::int32_t next = (value + 1) % kLevelCount;
  PutSetting(setting, next);
  ShowLevel(form, label, next);
}

void ShowLanguage(CFormsForm* form, std::uint16_t id) {
  const int i = LanguageIndex(id);
  if (i >= 0) SetControlResourceText(form, control::kLanguageValue, kLanguages[i].nameText);
}

struct ShowFlag {
  std::uint16_t box;
  Setting setting;
};
constexpr ShowFlag kShowFlags[] = {{control::kShowForest, Setting::kShowForest},
                                   {control::kShowFoot, Setting::kShowFoot},
                                   {control::kShowDecorations, Setting::kShowDecorations}};

}  // namespace

void ReopenOptionsForm(CFormsForm* form) {
  CFormsManager* forms = form->owner();
  // Inside the form's own event the manager only marks it closing, so the
  // caller's form stays whole until the event is over.
  forms->closeForm(form::kGameSettings);
  forms->openForm(form::kGameSettings, OnOptionsForm, 0);
}

FormsResult OnOptionsForm(const FormsEvent* event) {
  CFormsForm* form = event->form;
  switch (event->type) {
    case FORMS_EVENT_INIT:
      ShowLevel(form, control::kStarsValue, GetSetting(Setting::kStars));
      ShowLevel(form, control::kPointerValue, GetSetting(Setting::kAimPointer));
      ShowLanguage(form, GetLanguage());
      for (const ShowFlag& flag : kShowFlags) {
        form->setControlValue(flag.box, GetSetting(flag.setting) != 0 ? 1 : 0);
      }
      return FORMS_NOT_HANDLED;
    case FORMS_EVENT_BUTTON:
      switch (event->button.id) {
        case control::kStarsButton:
          StepLevel(form, Setting::kStars, control::kStarsValue);
          return FORMS_HANDLED;
        case control::kPointerButton:
          StepLevel(form, Setting::kAimPointer, control::kPointerValue);
          return FORMS_HANDLED;
        case control::kLanguageButton: {
          // An unknown language steps to the first.
          const int i = LanguageIndex(GetLanguage());
          const std::uint16_t next = kLanguages[(i + 1) % kLanguageCount].id;
          SetLanguage(next);
          ShowLanguage(form, next);
          ReopenOptionsForm(form);
          return FORMS_NOT_HANDLED;
        }
        case control::kDone:
          form->close();
          return FORMS_HANDLED;
        default:
          return FORMS_NOT_HANDLED;
      }
    case FORMS_EVENT_CHECK:
      for (const ShowFlag& flag : kShowFlags) {
        if (flag.box == event->check.id) PutSetting(flag.setting, event->check.value ? 1 : 0);
      }
      return FORMS_NOT_HANDLED;
    default:
      return FORMS_NOT_HANDLED;
  }
}

}  // namespace kabloomo
