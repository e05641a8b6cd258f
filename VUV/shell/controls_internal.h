// The global controls' state, shared by their polling, records and dialogs.
#pragma once

#include <cstdint>

#include "vuv/controls.h"

namespace vuv::controls {

// The controls dialog's state: the record 'C2', 112 bytes little-endian:
//    0  u32  count of controls shown
//    4  u32  selected control
//    8  u32  captured key
//   12  8 x {u32 not read, u32 mask, u32 label STRING id}
//  108  u8   the captured key was already assigned
//  109  3 bytes not read
struct DialogEntry {
  std::uint32_t mask = 0;
  std::uint32_t label = 0;
};
struct DialogState {
  std::uint32_t count = 0;
  std::uint32_t selected = 0;
  std::uint32_t capturedKey = 0;
  DialogEntry entries[kDialogEntries];
  std::uint8_t capturedWasAssigned = 0;
};
constexpr std::uint32_t kDialogRecordSize = 112;

struct Globals {
  ZQButtonMask masks[kSlotCount] = {};
  std::uint32_t keys[kSlotCount] = {};
  ZQButtonMask current = 0;
  ZQButtonMask previous = 0;
  ZQButtonMask held = 0;
  DialogState dialog;
};
Globals& State();

}  // namespace vuv::controls
