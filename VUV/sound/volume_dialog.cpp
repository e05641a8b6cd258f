// The sound-and-music volume dialog: a music and an effects slider (the
// position is the negated volume, so the top is loudest), an off and an on
// radio button for each, and a button that restores the defaults.
#include "ce/shell.h"
#include "ce/user.h"
#include "vuv/app.h"
#include "vuv/sound/audio.h"
#include "vuv/system.h"

namespace {

constexpr int kMusicSlider = 101;
constexpr int kEffectsSlider = 102;
constexpr int kDefaults = 106;
constexpr int kMusicOff = 108;
constexpr int kMusicOn = 109;
constexpr int kEffectsOff = 110;
constexpr int kEffectsOn = 111;
constexpr std::int16_t kDialogMenuBar = 7832;
constexpr int kLoudest = -512;
constexpr std::int16_t kPreviewPriority = 20;
constexpr int kDefaultVolume = 256;

// Set once the dialog has ended: the activation it hands back afterwards
// must not stop the sound.
bool gEnded = false;

void End(ce::HWND dialog, int result) {
  gEnded = true;
  ce::EndDialog(dialog, result);
}

int Position(ce::HWND dialog, int slider) {
  return static_cast<int>(ce::SendDlgItemMessage(dialog, slider, ce::TBM_GETPOS, 0, 0));
}

void SetPosition(ce::HWND dialog, int slider, int position) {
  ce::SendDlgItemMessage(dialog, slider, ce::TBM_SETPOS, 1, position);
}

// Checks one radio button of a pair and unchecks the other.
void Check(ce::HWND dialog, int checked, int other) {
  ce::CheckDlgButton(dialog, checked, ce::BST_CHECKED);
  ce::CheckDlgButton(dialog, other, ce::BST_UNCHECKED);
}

// A slider at the reported volume, and the radio button that says whether
// it is non-zero.
void Show(ce::HWND dialog, int slider, int volume, int on, int off) {
  SetPosition(dialog, slider, -volume);
  if (volume) {
    Check(dialog, on, off);
  } else {
    Check(dialog, off, on);
  }
}

void Initialise(ce::HWND dialog) {
  gEnded = false;
  ce::SHINITDLGINFO info{ce::SHIDIM_FLAGS, dialog, ce::SHIDIF_DONEBUTTON | ce::SHIDIF_SIZEDLGFULLSCREEN};
  ce::SHInitDialog(&info);
  for (int slider : {kMusicSlider, kEffectsSlider}) {
    ce::SendDlgItemMessage(dialog, slider, ce::TBM_SETRANGE, 1,
                           ce::MAKELPARAM(static_cast<unsigned>(kLoudest), 0));
  }
  Show(dialog, kMusicSlider, ZQGetMusicVolume(), kMusicOn, kMusicOff);
  Show(dialog, kEffectsSlider, ZQGetSoundVolume(), kEffectsOn, kEffectsOff);
  if (ce::HWND main = ZQGetMainWindow()) ce::SHFullScreen(main, ce::SHFS_SHOWTASKBAR);
  ZQCreateMenuBar(dialog, kDialogMenuBar);
}

void MusicMoved(ce::HWND dialog) {
  int position = Position(dialog, kMusicSlider);
  if (ZQIsMusicMuted() && position == 0) return;
  ZQSetMusicVolume(-position, 0);
  if (position != 0) {
    ZQSetMusicMute(0);
    Check(dialog, kMusicOn, kMusicOff);
  } else {
    ZQSetMusicMute(1);
    Check(dialog, kMusicOff, kMusicOn);
  }
}

void EffectsMoved(ce::HWND dialog) {
  int position = Position(dialog, kEffectsSlider);
  if (ZQGetAudioType() == ZQAUDIO_EFFECTS_OFF && position == 0) return;
  ZQSetSoundVolume(-position, 0);
  if (position != 0) {
    ZQSetAudioType(ZQAUDIO_EFFECTS_ON);
    Check(dialog, kEffectsOn, kEffectsOff);
  } else {
    ZQSetAudioType(ZQAUDIO_EFFECTS_OFF);
    Check(dialog, kEffectsOff, kEffectsOn);
  }
}

void Scrolled(ce::HWND dialog, ce::WPARAM wParam, ce::LPARAM lParam) {
  int slider = ce::GetDlgCtrlID(reinterpret_cast<ce::HWND>(lParam));
  bool ended = ce::LOWORD(wParam) == ce::TB_ENDTRACK;
  if (slider == kMusicSlider && !ended) MusicMoved(dialog);
  if (slider == kEffectsSlider && !ended) EffectsMoved(dialog);
  std::uint32_t preview = vuv::sound::Audio().previewSound;
  if (slider == kEffectsSlider && ended && preview) ZQAddSound({preview, kPreviewPriority});
}

// Answers whether the command was one of the dialog's.
bool Command(ce::HWND dialog, int command) {
  switch (command) {
    case kMusicOff:
    case kMusicOn:
      ZQSetMusicMute(command == kMusicOff);
      Check(dialog, command, command == kMusicOff ? kMusicOn : kMusicOff);
      SetPosition(dialog, kMusicSlider, -ZQGetMusicVolume());
      return true;
    case kEffectsOff:
    case kEffectsOn:
      ZQSetAudioType(command == kEffectsOff ? ZQAUDIO_EFFECTS_OFF : ZQAUDIO_EFFECTS_ON);
      Check(dialog, command, command == kEffectsOff ? kEffectsOn : kEffectsOff);
      SetPosition(dialog, kEffectsSlider, -ZQGetSoundVolume());
      return true;
    case kDefaults:
      ZQSetMusicMute(0);
      ZQSetAudioType(ZQAUDIO_EFFECTS_ON);
      ZQSetMusicVolume(kDefaultVolume, 0);
      ZQSetSoundVolume(kDefaultVolume, 0);
      SetPosition(dialog, kMusicSlider, -ZQGetMusicVolume());
      SetPosition(dialog, kEffectsSlider, -ZQGetSoundVolume());
      Check(dialog, kMusicOn, kMusicOff);
      Check(dialog, kEffectsOn, kEffectsOff);
      return true;
    case ce::IDOK:
      End(dialog, 1);
      if (!ZQIsMusicMuted()) ZQSetMusicVolume(-Position(dialog, kMusicSlider), 0);
      if (ZQGetAudioType() != ZQAUDIO_EFFECTS_OFF) ZQSetSoundVolume(-Position(dialog, kEffectsSlider), 0);
      return true;
    default:
      return false;
  }
}

}  // namespace

ce::BOOL ZQVolumeDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
  switch (message) {
    case ce::WM_INITDIALOG:
      Initialise(dialog);
      return 1;
    case ce::WM_VSCROLL:
      Scrolled(dialog, wParam, lParam);
      return 1;
    case ce::WM_COMMAND:
      return Command(dialog, ce::LOWORD(wParam)) ? 1 : 0;
    case ce::WM_ACTIVATE:
      // Another program took over: the sound stops with the dialog, and
      // comes back through the main window's activation.
      if (ce::LOWORD(wParam) == ce::WA_INACTIVE && !gEnded) {
        ZQPauseAudio(0);
        End(dialog, 0);
      }
      return 0;
    default:
      return 0;
  }
}

int ZQVolumeDialog(std::uint32_t previewSound) {
  vuv::sound::Audio().previewSound = previewSound;
  ce::HWND main = ZQGetMainWindow();
  int result = vuv::RunDialogWithOwnBar(vuv::sound::kVolumeDialog, main, ZQVolumeDialogProc, 0);
  // After losing the activation to another program the game stays behind it.
  if (result != 0 && main) ce::SetActiveWindow(main);
  return result;
}
