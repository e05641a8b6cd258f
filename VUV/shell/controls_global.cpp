// The global controls: twelve slots of {key, mask} polled into 16-bit
// masks, with keys held across a freeze ignored until released, stored with
// the engine's records as 'Co', 'C2' and 'C3'.
#include <algorithm>
#include <iterator>

#include "byte_order.h"
#include "ce/gx.h"
#include "ce/user.h"
#include "controls_internal.h"
#include "engine_records.h"
#include "vuv/prefs.h"

namespace vuv::controls {
namespace {

using shell::ReadU32LE;
using shell::WriteU32LE;

// Each poll combines the masks of the slots whose keys are down and keeps the result before it, so
// that presses and releases can be told apart. All of it lives in one Globals record, which the
// controls dialogs change too. A load resets that record and then lays the three stored ones over
// it. ZQUpdateControlStatus belongs once in a frame: each call moves the current buttons to the
// previous ones, so a second call would lose the new presses.
constexpr ZQPrefsId kMasksId = vuv::PrefsId('C', 'o');
constexpr ZQPrefsId kDialogId = vuv::PrefsId('C', '2');
constexpr ZQPrefsId kKeysId = vuv::PrefsId('C', '3');
// Slots 0-8 as listed in controls.h; the free slots 9-11 share the top bit.
constexpr ZQButtonMask kDefaultMasks[kSlotCount] = {1, 2, 16, 32, 64, 128, 256, 4, 8, 32768, 32768, 32768};
constexpr int kFreeSlot = 9;

// The 'C2' record's fields, by offset.
constexpr std::size_t kCount = 0;
constexpr std::size_t kSelected = 4;
constexpr std::size_t kCaptured = 8;
constexpr std::size_t kEntries = 12;
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kAssigned = 108;
static_assert(kEntries + kDialogEntries * kEntrySize == kAssigned);

bool KeyDown(std::uint32_t key) {
  // Key 0 marks an empty slot, and codes from 256 up are not virtual keys, so neither is asked
  // about. The top bit means the key is down now.
  return key > 0 && key < 256 && (ce::GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

void EncodeDialog(const DialogState& d, std::uint8_t* r) {
  // Zeros go in first, so the bytes no field covers are the same in every save.
  std::fill(r, r + kDialogRecordSize, 0);
  WriteU32LE(r + kCount, d.count);
  WriteU32LE(r + kSelected, d.selected);
  WriteU32LE(r + kCaptured, d.capturedKey);
  for (int i = 0; i < kDialogEntries; ++i) {
    // Entry 1 starts at 24, with its mask at 28 and its label at 32.
    WriteU32LE(r + kEntries + i * kEntrySize + 4, d.entries[i].mask);
    WriteU32LE(r + kEntries + i * kEntrySize + 8, d.entries[i].label);
  }
  r[kAssigned] = d.capturedWasAssigned;
}

// Stored values out of range come back in range: at most 8 controls shown,
// the selected one among them.
DialogState DecodeDialog(const std::uint8_t* r) {
  DialogState d;
  d.count = std::min<std::uint32_t>(ReadU32LE(r + kCount), kDialogEntries);
  d.selected = ReadU32LE(r + kSelected);
  // The limit is the eight entries, not count: a stored 9 becomes 0, while 7 stays even when count
  // is 3.
  if (d.selected >= kDialogEntries) d.selected = 0;
  d.capturedKey = ReadU32LE(r + kCaptured);
  for (int i = 0; i < kDialogEntries; ++i) {
    d.entries[i].mask = ReadU32LE(r + kEntries + i * kEntrySize + 4);
    d.entries[i].label = ReadU32LE(r + kEntries + i * kEntrySize + 8);
  }
  d.capturedWasAssigned = r[kAssigned];
  return d;
}

// The engine's records load and save these with their own.
const bool kHooked = (vuv::shell::SetControlsRecords({ZQLoadControls, ZQSaveControls}), true);

}  // namespace

// Built on the first call, so it is ready even for code that runs during static initialization.
Globals& State() {
  static Globals globals;
  return globals;
}

// Searches from the top, so a mask held by several slots gives the highest: 32768 gives 11 with
// the default masks. A mask that no slot holds gives the free slot 9.
int SlotForMask(ZQButtonMask mask) {
  const Globals& g = State();
  for (int s = kSlotCount - 1; s >= 0; --s) {
    if (g.masks[s] == mask) return s;
  }
  return kFreeSlot;
}

void SetSlotKey(int slot, std::uint32_t key) {
  if (slot >= 0 && slot < kSlotCount) State().keys[slot] = key;
}

// An index outside 0 to 11 reads as 0, the same as a slot with no key.
std::uint32_t SlotKey(int slot) { return slot >= 0 && slot < kSlotCount ? State().keys[slot] : 0; }
ZQButtonMask SlotMask(int slot) { return slot >= 0 && slot < kSlotCount ? State().masks[slot] : 0; }

}  // namespace vuv::controls

using vuv::controls::State;

// The records are hooked up during static initialization, not here, because ZQStartApplication
// loads the engine settings before it starts this service.
ZQStatus ZQStartControls() {
  (void)vuv::controls::kHooked;
  return vuv::status::kOk;
}

// Leaves the masks and keys alone: ZQStopApplication saves the engine settings after the services
// have stopped.
ZQStatus ZQStopControls() {
  ce::GXCloseInput();
  return vuv::status::kOk;
}

ZQStatus ZQResetControls() {
  using namespace vuv::controls;
  Globals& g = State();
  g.dialog = DialogState{};
  // Any answer but 2 keeps the masks as AppButtonMap left them, and the keys too. The dialog state
  // is cleared before the call, so entries set during it survive.
  if (AppButtonMap(g.masks) != 2) return vuv::status::kOk;
  for (auto& key : g.keys) key = 0;
  std::copy(std::begin(kDefaultMasks), std::end(kDefaultMasks), g.masks);
  return vuv::status::kOk;
}

ZQStatus ZQLoadControls() {
  using namespace vuv::controls;
  // Defaults go in first, so a missing record leaves its part, and those read after it, at the
  // defaults; parts read before it stay loaded.
  ZQResetControls();
  Globals& g = State();
  std::uint8_t masks[kSlotCount * 2];
  if (ZQReadPreferences(kMasksId, vuv::kSaved, masks, sizeof masks) != 0) return vuv::status::kFailed;
  for (int s = 0; s < kSlotCount; ++s) g.masks[s] = vuv::shell::ReadU16LE(masks + 2 * s);
  std::uint8_t dialog[kDialogRecordSize];
  if (ZQReadPreferences(kDialogId, vuv::kSaved, dialog, sizeof dialog) != 0) return vuv::status::kFailed;
  g.dialog = DecodeDialog(dialog);
  std::uint8_t keys[kSlotCount * 4];
  if (ZQReadPreferences(kKeysId, vuv::kSaved, keys, sizeof keys) != 0) return vuv::status::kFailed;
  for (int s = 0; s < kSlotCount; ++s) g.keys[s] = vuv::shell::ReadU32LE(keys + 4 * s);
  return vuv::status::kOk;
}

ZQStatus ZQSaveControls() {
  using namespace vuv::controls;
  const Globals& g = State();
  std::uint8_t masks[kSlotCount * 2];
  for (int s = 0; s < kSlotCount; ++s) vuv::shell::WriteU16LE(masks + 2 * s, g.masks[s]);
  std::uint8_t dialog[kDialogRecordSize];
  EncodeDialog(g.dialog, dialog);
  std::uint8_t keys[kSlotCount * 4];
  for (int s = 0; s < kSlotCount; ++s) vuv::shell::WriteU32LE(keys + 4 * s, g.keys[s]);
  bool ok = ZQWritePreferences(kMasksId, vuv::kSaved, masks, sizeof masks) == 0;
  // The write stands before ok in the expression, so a failed record does not keep the later ones
  // from being written.
  ok = ZQWritePreferences(kDialogId, vuv::kSaved, dialog, sizeof dialog) == 0 && ok;
  ok = ZQWritePreferences(kKeysId, vuv::kSaved, keys, sizeof keys) == 0 && ok;
  return ok ? vuv::status::kOk : vuv::status::kFailed;
}

ZQStatus ZQUpdateControlStatus() {
  using namespace vuv::controls;
  Globals& g = State();
  g.previous = g.current;
  ZQButtonMask down = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    if (KeyDown(g.keys[s])) down = static_cast<ZQButtonMask>(down | g.masks[s]);
  }
  // A held bit lasts until no key with that mask is down. With 2 and 16 down and 16 held, only 2
  // is reported; once 16 is released, its next press counts.
  g.held = static_cast<ZQButtonMask>(g.held & down);
  g.current = static_cast<ZQButtonMask>(down & ~g.held);
  return vuv::status::kOk;
}

// Polls first, so that keys pressed since the last frame are held too. Clearing both masks keeps
// the freeze from showing up as releases.
ZQStatus ZQFreezeControls() {
  ZQUpdateControlStatus();
  auto& g = State();
  g.held = static_cast<ZQButtonMask>(g.held | g.current);
  g.current = g.previous = 0;
  return vuv::status::kOk;
}

ZQButtonMask ZQGetButtons() { return State().current; }
// Going from 1 to 3 gives 2 as new; going from 3 to 2 gives 1 as released.
ZQButtonMask ZQGetNewButtons() { return static_cast<ZQButtonMask>(State().current & ~State().previous); }
ZQButtonMask ZQGetReleasedButtons() { return static_cast<ZQButtonMask>(State().previous & ~State().current); }

void ZQSetButtons(ZQButtonMask mask) {
  State().previous = State().current;
  State().current = mask;
}

// The key goes to the slot that has the mask, not to slot index, which only picks the dialog row.
// A bad index changes nothing.
ZQStatus ZQSetControl(int index, ZQButtonMask mask, std::uint16_t labelStringId, std::uint32_t key) {
  using namespace vuv::controls;
  if (index < 0 || index >= kDialogEntries) return vuv::status::kFailed;
  State().keys[SlotForMask(mask)] = key;
  State().dialog.entries[index] = DialogEntry{mask, labelStringId};
  return vuv::status::kOk;
}
