// The controls object: a key map of the 256 virtual keys to buttons, polled
// every frame into button masks, stored as the saved record 'CM'.
#include "ce/gx.h"
#include "ce/user.h"
#include "vuv/controls.h"
#include "vuv/prefs.h"
#include "vuv/system.h"

using namespace vuv::controls;

namespace {

// Each of the 256 keys has a button number in map_ and a state in states_; a poll advances the
// states and turns the pressed keys into a 32-bit mask, bit n for button n. A key maps to one
// button, but a button may have several keys. Presses reported through noteKeyDown are kept for
// the next poll, so a tap between two polls is not lost. Keys already down at the start count for
// nothing until released. The map is read at start and written at stop.
constexpr ZQPrefsId kMapId = vuv::PrefsId('C', 'M');
constexpr int kActionKey = 134;
constexpr std::uint16_t kPocketPCFamily = 3;
constexpr std::uint16_t kSmartphoneFamily = 4;

bool IsDown(int key) { return (ce::GetAsyncKeyState(key) & 0x8000) != 0; }

// Keys the poll leaves alone: the mouse buttons, page up, the home key, the
// soft keys and the action key (VK_RETURN speaks for it).
bool Skipped(int key) {
  return key <= 4 || key == 33 || key == ce::VK_LWIN || key == 112 || key == 113 || key == kActionKey ||
         key == ce::VK_RETURN;
}

// A held key leaves that state only by being released. A seen key stays seen even if it is up
// again, so the poll still counts it once.
std::uint8_t NextState(std::uint8_t state, bool down) {
  if (state == kHeld) return down ? kHeld : kUp;
  if (state == kSeen) return kSeen;
  return down ? kDown : kUp;
}

// The high byte is the family: 0x403 gives 4.
std::uint16_t Family() { return ZQGetDevicePlatform() >> 8; }

}  // namespace

// --- the base -------------------------------------------------------------------------

ZQStatus ZQControlsBase::start(const ZQAppDescription*, ZQControlsHook hook) {
  // The hook is stored first because ZQControls::start goes on to load the map, and the defaults
  // set there ask the hook.
  hook_ = hook;
  return initPlatform();
}

ZQStatus ZQControlsBase::stop() { return vuv::status::kOk; }

ZQStatus ZQControlsBase::resetDefaults() {
  if (hook_) hook_(this);
  return vuv::status::kOk;
}

void ZQControlsBase::setButtons(std::uint32_t mask) {
  previous_ = current_;
  current_ = mask;
}

// --- the object ---------------------------------------------------------------------------

ZQStatus ZQControls::start(const ZQAppDescription* description, ZQControlsHook hook) {
  if (ZQStatus st = ZQControlsBase::start(description, hook); st < 0) return st;
  for (auto& m : map_) m = kNoButton;
  for (auto& s : states_) s = kUp;
  ignoreHeldKeys();
  // The result is ignored: with no stored map, the defaults that load has set stay in force.
  load();
  return vuv::status::kOk;
}

ZQStatus ZQControls::stop() {
  ce::GXCloseInput();
  save();
  return vuv::status::kOk;
}

ZQStatus ZQControls::resetDefaults() {
  for (auto& m : map_) m = kNoButton;
  // Any answer from the hook but 2 means the map is kept as the hook left it.
  if (hook_ && hook_(this) != 2) return vuv::status::kOk;  // no hook: the engine's defaults
  setKeyButton(ce::VK_UP, 0);
  setKeyButton(ce::VK_DOWN, 1);
  setKeyButton(ce::VK_LEFT, 2);
  setKeyButton(ce::VK_RIGHT, 3);
  setKeyButton(ce::VK_RETURN, 8);
  if (Family() == kPocketPCFamily) {
    for (int i = 0; i < 4; ++i) {
      setKeyButton(static_cast<std::uint8_t>(ce::VK_APP1 + i), static_cast<std::uint8_t>(4 + i));
    }
  } else if (Family() == kSmartphoneFamily) {
    // The digits lie around '5' as on a phone's keypad: '2', '4', '6' and '8' share buttons 0, 2,
    // 3 and 1 with the arrow keys, and '5' shares 8 with VK_RETURN.
    static const std::uint8_t kDigitButtons[9] = {4, 0, 5, 2, 8, 3, 6, 1, 7};  // '1'..'9'
    for (int d = 0; d < 9; ++d) setKeyButton(static_cast<std::uint8_t>('1' + d), kDigitButtons[d]);
  }
  return vuv::status::kOk;
}

ZQStatus ZQControls::load() {
  resetDefaults();
  // Read into a buffer, so the defaults are replaced only after a successful read.
  std::uint8_t stored[kKeyCount];
  if (ZQReadPreferences(kMapId, vuv::kSaved, stored, sizeof stored) != 0) return vuv::status::kFailed;
  for (int k = 0; k < kKeyCount; ++k) map_[k] = stored[k];
  return vuv::status::kOk;
}

ZQStatus ZQControls::save() {
  return ZQWritePreferences(kMapId, vuv::kSaved, map_, sizeof map_) == 0 ? vuv::status::kOk : vuv::status::kFailed;
}

ZQStatus ZQControls::updateControlStatus() {
  for (int k = 0; k < kKeyCount; ++k) {
    if (!Skipped(k)) states_[k] = NextState(states_[k], IsDown(k));
  }
  // Both keys feed one state, so pressing the second while the first is down is no new press.
  states_[ce::VK_RETURN] = NextState(states_[ce::VK_RETURN], IsDown(ce::VK_RETURN) || IsDown(kActionKey));
  std::uint32_t buttons = 0;
  for (int k = 0; k < kKeyCount; ++k) {
    // The limit of 32 keeps the shift within the mask; a key with a higher value in the map gives
    // no button.
    if ((states_[k] == kSeen || states_[k] == kDown) && map_[k] < 32) buttons |= 1u << map_[k];
  }
  setButtons(buttons);
  // Done after the mask is built: a tapped key counts in this poll, becomes down here, and goes up
  // in the next poll if it is no longer pressed.
  for (auto& s : states_) {
    if (s == kSeen) s = kDown;
  }
  return vuv::status::kOk;
}

// The slots follow the global controls' default masks: slot 2 has mask 16, which is bit 4, and
// button 4 is VK_APP1 in the Pocket PC defaults.
std::uint8_t ZQControls::defaultKeyForSlot(int slot) {
  static const std::uint8_t kKeys[9] = {ce::VK_UP,   ce::VK_DOWN,   ce::VK_APP1, ce::VK_APP2, ce::VK_APP3,
                                        ce::VK_APP4, ce::VK_RETURN, ce::VK_LEFT, ce::VK_RIGHT};
  return slot >= 0 && slot < 9 ? kKeys[slot] : kNoButton;
}

void ZQControls::setKeyButton(std::uint8_t key, std::uint8_t button) { map_[key] = button; }

// The key loses its former button either way. With exclusive set, the button also loses its other
// keys; without it, the key is added to them.
ZQStatus ZQControls::assignKey(std::uint8_t button, std::uint8_t key, std::uint8_t exclusive) {
  if (exclusive) {
    for (auto& m : map_) {
      if (m == button) m = kNoButton;
    }
  }
  map_[key] = button;
  return vuv::status::kOk;
}

// The lowest key code wins: with both VK_UP and '2' on button 0, the answer is VK_UP. 0 means no
// key.
std::uint16_t ZQControls::keyForButton(std::uint8_t button) {
  for (int k = 0; k < kKeyCount; ++k) {
    if (map_[k] == button) return static_cast<std::uint16_t>(k);
  }
  return 0;
}

// Fills keys in rising key order and stops at max, so the array needs room for max entries; the
// result is how many were written.
int ZQControls::keysForButton(std::uint8_t button, int max, std::uint16_t* keys) {
  int n = 0;
  for (int k = 0; k < kKeyCount && n < max; ++k) {
    if (map_[k] == button) keys[n++] = static_cast<std::uint16_t>(k);
  }
  return n;
}

std::uint8_t ZQControls::keyState(int key) { return key >= 0 && key < kKeyCount ? states_[key] : 0; }

ZQStatus ZQControls::initPlatform() {
  buttonCount_ = Family() == kSmartphoneFamily ? 5 : 4;
  return vuv::status::kOk;
}

// Clearing both masks as well keeps buttons from before the call from being reported as released.
void ZQControls::ignoreHeldKeys() {
  for (int k = 5; k < kKeyCount; ++k) {
    if (k != 33 && IsDown(k)) states_[k] = kHeld;
  }
  current_ = previous_ = 0;
}

void ZQControls::noteKeyDown(std::uint16_t key, std::uint32_t, std::uint8_t down) {
  if (down != 1 || key >= kKeyCount) return;
  bool remembered = (key >= ce::VK_APP1 && key <= ce::VK_APP4) || key == ce::VK_RETURN;
  // A held key is left alone, since repeated key-down messages would otherwise turn it into a
  // press before its release.
  if (remembered && states_[key] != kHeld) states_[key] = kSeen;
}
