// Input controls: the hardware keys turned into button bits for the game, in
// two independent ways. The controls object maps each virtual key to a button
// 0-31 and polls the keys into 32-bit masks; the global controls poll twelve
// slots of {key, 16-bit mask}, whose keys the player can reassign in the
// controls dialogs (6400 and 6450, alert 4021).
#pragma once

#include <cstdint>
#include <string>

#include "ce/types.h"
#include "vuv/status.h"

struct ZQAppDescription;
class ZQControlsBase;

// The game's defaults hook of a controls object: fills the key map (with
// setKeyButton); answers 2 when the engine's defaults shall be used.
using ZQControlsHook = ZQStatus (*)(ZQControlsBase* controls);

class ZQControlsBase {
 public:
  virtual ~ZQControlsBase() = default;
  // Stores the hook, then initPlatform.
  virtual ZQStatus start(const ZQAppDescription* description, ZQControlsHook hook);
  virtual ZQStatus stop();           // nothing; 0
  virtual ZQStatus resetDefaults();  // calls the hook; 0
  virtual ZQStatus load() = 0;
  virtual ZQStatus save() = 0;
  virtual ZQStatus updateControlStatus() = 0;
  virtual void setButtons(std::uint32_t mask);  // previous := current, current := mask
  virtual int capabilityA() = 0;
  virtual int capabilityB() = 0;
  virtual std::uint8_t defaultKeyForSlot(int slot) = 0;
  virtual void setKeyButton(std::uint8_t key, std::uint8_t button) = 0;
  virtual ZQStatus assignKey(std::uint8_t button, std::uint8_t key, std::uint8_t exclusive) = 0;
  virtual std::uint16_t keyForButton(std::uint8_t button) = 0;
  virtual int keysForButton(std::uint8_t button, int max, std::uint16_t* keys) = 0;
  virtual std::uint8_t keyState(int key) = 0;
  virtual ZQStatus initPlatform() = 0;

  std::uint32_t current() const { return current_; }    // button bits of this poll (bit n = button n)
  std::uint32_t previous() const { return previous_; }  // of the poll before
  std::uint32_t buttonCount() const { return buttonCount_; }

 protected:
  std::uint32_t current_ = 0;
  std::uint32_t previous_ = 0;
  std::uint32_t buttonCount_ = 4;
  ZQControlsHook hook_ = nullptr;
};

namespace vuv::controls {
// Key states of the controls object.
constexpr std::uint8_t kUp = 0;
constexpr std::uint8_t kSeen = 2;  // a key-down message came and was not yet polled
constexpr std::uint8_t kDown = 3;
constexpr std::uint8_t kHeld = 4;  // down since the start: ignored until released
constexpr std::uint8_t kNoButton = 255;
constexpr int kKeyCount = 256;
}  // namespace vuv::controls

class ZQControls : public ZQControlsBase {
 public:
  // Button count (5 on a Smartphone, else 4), key map all 255, every key
  // state cleared and every key down now (5-255 but 33) marked held, both
  // masks 0, then load. 0.
  ZQStatus start(const ZQAppDescription* description, ZQControlsHook hook) override;
  ZQStatus stop() override;  // GXCloseInput, then save; 0
  // Key map all 255; unless the hook answers 2 (or there is none) that is all; else the engine's
  // defaults: arrows to buttons 0-3, VK_RETURN to 8, and the application keys
  // 193-196 to 4-7 on a Pocket PC, or the digits on a Smartphone.
  ZQStatus resetDefaults() override;
  ZQStatus load() override;  // resetDefaults, then the stored 'CM' map: 0, or -1 (defaults kept)
  ZQStatus save() override;  // the map as 'CM': 0 or -1
  // Every frame: the keys' states from the device, then current from the keys
  // seen or down whose button is below 32. A held key stays ignored until it
  // is released; VK_RETURN stands for itself and the action key 134.
  ZQStatus updateControlStatus() override;
  int capabilityA() override { return 1; }
  int capabilityB() override { return 0; }
  // The engine's key of a global control slot (0 up, 1 down, 2-5 the
  // application keys, 6 VK_RETURN, 7 left, 8 right); 255 for others.
  std::uint8_t defaultKeyForSlot(int slot) override;
  void setKeyButton(std::uint8_t key, std::uint8_t button) override;
  // With `exclusive`, first unmaps every key of the button. 0.
  ZQStatus assignKey(std::uint8_t button, std::uint8_t key, std::uint8_t exclusive) override;
  // The lowest key mapped to the button; 0 for none (no real key is 0).
  std::uint16_t keyForButton(std::uint8_t button) override;
  // Up to `max` keys of the button, ascending; the count.
  int keysForButton(std::uint8_t button, int max, std::uint16_t* keys) override;
  std::uint8_t keyState(int key) override;  // 0 outside 0-255
  ZQStatus initPlatform() override;

  // Marks every key down now as held, and clears both masks.
  void ignoreHeldKeys();
  // From the game's key messages: a key-down (down 1) of an application key
  // or VK_RETURN is remembered until the next poll, so that a press shorter
  // than a frame still counts; a held key stays held.
  void noteKeyDown(std::uint16_t key, std::uint32_t lParam, std::uint8_t down);

  std::uint8_t keyMap(int key) const { return key >= 0 && key < 256 ? map_[key] : vuv::controls::kNoButton; }

 private:
  std::uint8_t map_[256] = {};
  std::uint8_t states_[256] = {};
};

// --- the global controls -------------------------------------------------------------
// Slots and their masks (ZQButtonMask): 0 up 1, 1 down 2, 2 button A 16,
// 3 button B 32, 4 button C 64, 5 button D 128, 6 select 256, 7 left 4,
// 8 right 8; 9-11 free (mask 32768).

using ZQButtonMask = std::uint16_t;

// Defined by the game when it wants masks of its own: fills masks[12] and
// answers anything but 2. The engine's own answers 2 (its defaults); a game's
// definition replaces it when the program links.
ZQStatus AppButtonMap(std::uint16_t* masks);

ZQStatus ZQStartControls();  // nothing; 0
ZQStatus ZQStopControls();   // GXCloseInput; 0
// Clears the dialog state, then AppButtonMap; when it answers 2, every key
// becomes 0 and the masks of all slots the defaults above. 0.
ZQStatus ZQResetControls();
// ZQResetControls, then the records 'Co' (masks), 'C2' (dialog state) and 'C3'
// (keys), stopping at a missing 'Co' or 'C2': 0 when all three were read,
// else -1. With the engine's records.
ZQStatus ZQLoadControls();
ZQStatus ZQSaveControls();  // the three records; 0, or -1 when one failed
// previous := current; current := the masks of the slots whose key is down,
// without the held bits; a held bit is forgotten once its keys are up.
ZQStatus ZQUpdateControlStatus();
// One update, then every button down joins the held mask and both masks are
// cleared (the window shell calls it when the focus or the activation moves).
ZQStatus ZQFreezeControls();
ZQButtonMask ZQGetButtons();          // current
ZQButtonMask ZQGetNewButtons();       // current and not previous
ZQButtonMask ZQGetReleasedButtons();  // previous and not current
void ZQSetButtons(ZQButtonMask mask);
// Control `index` (0-7) of the controls dialog: the key goes into the slot of
// `mask`, the mask and label STRING into the dialog's entry; -1 for another
// index.
ZQStatus ZQSetControl(int index, ZQButtonMask mask, std::uint16_t labelStringId, std::uint32_t key);
// Shows dialog 6400 for the first `count` controls, modally over the main
// window: 0, or -1 when count is above 8 or the dialog could not be shown.
ZQStatus ZQShowControlsDialog(int count);
// Puts the name of the key of control `control`'s slot into item `item`.
void ZQGetKeyName(ce::HWND dialog, int item, int control);

namespace vuv::controls {

constexpr int kSlotCount = 12;
constexpr int kDialogEntries = 8;

// The one rule from mask to slot: the last slot whose mask is `mask`, else 9.
int SlotForMask(ZQButtonMask mask);
// A game's default key for a slot (0-11), e.g. from its AppButtonMap; the
// stored keys, when read, replace it.
void SetSlotKey(int slot, std::uint32_t key);
std::uint32_t SlotKey(int slot);  // 0 for a slot outside 0-11
ZQButtonMask SlotMask(int slot);
// The display name of a key: "(Not Assigned)" for 0, "<Up>", "<A>", "<Key 250>".
std::u16string KeyName(std::uint32_t key);

}  // namespace vuv::controls
