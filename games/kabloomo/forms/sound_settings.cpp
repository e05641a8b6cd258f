// The sound settings: the effects' and the music's volume on two sliders,
// sound off and music muted in two check boxes. A device without effects
// keeps only the sound-off box.
#include "forms.h"
#include "vuv/sound/audio.h"
#include "vuv/sound/globals.h"
#include "vuv/ui/forms.h"

namespace kabloomo {

namespace {

// Audio types of the engine's settings.
constexpr std::uint32_t kSoundOff = 1, kSoundOn = 3;

void ShowEffectsVolume(CFormsForm* form) {
  form->setControlValue(control::kEffectsSlider, VolumeToSlider(ZQGetSoundVolume()));
}
void ShowMusicVolume(CFormsForm* form) {
  form->setControlValue(control::kMusicSlider, VolumeToSlider(ZQGetMusicVolume()));
}

}  // namespace

FormsResult OnSoundForm(const FormsEvent* event) {
  CFormsForm* form = event->form;
  const bool effects = ZQSupportsSoundEffects() != 0;
  switch (event->type) {
    case FORMS_EVENT_INIT:
      if (!effects) {
        for (std::uint16_t id :
             {control::kEffectsSlider, control::kMusicSlider, control::kMusicLabel, control::kMusicMute}) {
          form->removeControl(id);
        }
      } else {
        ShowEffectsVolume(form);
      }
      // Without effects the music slider is gone and this changes nothing.
      ShowMusicVolume(form);
      form->setControlValue(control::kEffectsOff, ZQGetAudioType() == kSoundOff ? 1 : 0);
      form->setControlValue(control::kMusicMute, ZQIsMusicMuted() ? 1 : 0);
      return FORMS_NOT_HANDLED;
    case FORMS_EVENT_BUTTON:
      if (event->button.id != control::kDone) return FORMS_NOT_HANDLED;
      form->close();
      return FORMS_HANDLED;
    case FORMS_EVENT_SLIDER: {
      const std::uint16_t volume = SliderToVolume(event->slider.value);
      if (event->slider.id == control::kEffectsSlider && effects) {
        if (volume != ZQGetSoundVolume()) ZQSetSoundVolume(volume, 0);
      } else if (event->slider.id == control::kMusicSlider && ZQIsMusicPlaying()) {
        if (volume != ZQGetMusicVolume()) ZQSetMusicVolume(volume, 0);
      }
      return FORMS_NOT_HANDLED;
    }
    case FORMS_EVENT_CHECK:
      if (event->check.id == control::kEffectsOff) {
        ZQSetAudioType(event->check.value ? kSoundOff : kSoundOn);
        if (effects) ShowEffectsVolume(form);
      } else if (event->check.id == control::kMusicMute) {
        ZQSetMusicMute(event->check.value ? 1 : 0);
        if (effects) ShowMusicVolume(form);
      }
      return FORMS_NOT_HANDLED;
    default:
      return FORMS_NOT_HANDLED;
  }
}

}  // namespace kabloomo
