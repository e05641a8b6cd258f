// The keys: the controls object's key map (the slingshot's buttons), the
// global controls' masks with their default keys, and the three controls the
// player can reassign in the controls dialog.
#include "vuv/controls.h"

#include "calls.h"
#include "shell.h"
#include "vuv/system.h"

namespace kabloomo {
namespace {

constexpr std::uint16_t kSlotMasks[9] = {1, 2, 16, 32, 64, 128, 15, 4, 8};

constexpr std::uint8_t kVkReturn = 13, kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr std::uint8_t kVkF8 = 0x77, kVkF9 = 0x78;
constexpr std::uint8_t Digit(int d) { return static_cast<std::uint8_t>(0x30 + d); }

// The dialog's controls: fire, turn left, turn right, each also a button of
// the slingshot.
struct DialogControl {
  ZQButtonMask mask;
  std::uint16_t label;
  std::uint8_t button;
};
constexpr DialogControl kDialogControls[] = {{16, 6430, 0}, {4, 6431, 2}, {8, 6432, 3}};

}  // namespace

ZQStatus ResetControls(ZQControlsBase* controls) {
  struct Assignment {
    std::uint8_t key, button;
  };
  static constexpr Assignment kCommon[] = {{kVkUp, 0}, {kVkDown, 1}, {kVkLeft, 2}, {kVkRight, 3}, {193, 4},
                                           {194, 5},   {195, 6},     {196, 7},     {kVkReturn, 5}};
  static constexpr Assignment kSmartphone[] = {{Digit(3), 5}, {Digit(5), 5}, {Digit(7), 5}, {kVkF9, 5},
                                               {Digit(1), 4}, {Digit(9), 4}, {kVkF8, 4},    {Digit(0), 7},
                                               {Digit(2), 0}, {Digit(8), 1}, {Digit(4), 2}, {Digit(6), 3}};
  for (const Assignment& a : kCommon) controls->setKeyButton(a.key, a.button);
  if (controls->buttonCount() == 5) {
    for (const Assignment& a : kSmartphone) controls->setKeyButton(a.key, a.button);
  }
  return 0;
}

void RegisterDialogControls() {
  for (int i = 0; i < 3; ++i) {
    const DialogControl& c = kDialogControls[i];
    ZQSetControl(i, c.mask, c.label, vuv::controls::SlotKey(vuv::controls::SlotForMask(c.mask)));
  }
}

void MapGlobalKeysToSlingshot() {
  ZQControls* controls = Shell().controls;
  if (!controls) return;
  // The keys mapped last time, so that a key the player moved away is unmapped.
  static std::uint32_t mapped[3] = {};
  for (int i = 0; i < 3; ++i) {
    const DialogControl& c = kDialogControls[i];
    std::uint32_t key = vuv::controls::SlotKey(vuv::controls::SlotForMask(c.mask));
    if (mapped[i] != key && mapped[i] != 0 && controls->keyMap(static_cast<int>(mapped[i])) == c.button)
      controls->setKeyButton(static_cast<std::uint8_t>(mapped[i]), vuv::controls::kNoButton);
    mapped[i] = 0;
    if (key == 0 || key > 255) continue;
    controls->setKeyButton(static_cast<std::uint8_t>(key), c.button);
    mapped[i] = key;
  }
}

}  // namespace kabloomo

ZQStatus AppButtonMap(std::uint16_t* masks) {
  ZQControls defaults;
  for (int slot = 0; slot < 9; ++slot) {
    masks[slot] = kabloomo::kSlotMasks[slot];
    vuv::controls::SetSlotKey(slot, defaults.defaultKeyForSlot(slot));
  }
  return 0;
}
