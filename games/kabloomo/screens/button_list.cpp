// The on-screen button list of the title, choice and instruction screens:
// one highlighted entry that the arrow keys move and the select key or Enter
// fires as a tap.
#include "calls.h"
#include "ce/kernel.h"
#include "screens.h"
#include "shell.h"
#include "vuv/controls.h"
#include "vuv/graphics/blob.h"
#include "vuv/ui/ui_manager.h"

namespace kabloomo {
namespace {

constexpr std::uint32_t kMoveGap = 10;  // centiseconds between two moves of a held key

std::uint32_t NowCentiseconds() { return ce::GetTickCount() / 10; }

bool SelectionValid() {
  const ButtonList& b = Buttons();
  return b.selected >= 0 && b.selected < b.count;
}

void Move(int by) {
  ButtonList& b = Buttons();
  std::uint32_t now = NowCentiseconds();
  // A held key asks for a move on each update, and this gap sets its pace. A difference of exactly
  // 10 is still refused.
  if (now - b.lastMove <= kMoveGap) return;
  AppStampStateTime();
  // The count is added to keep the remainder from going negative: with three entries, one step up
  // from entry 0 gives (0 - 1 + 3) % 3 = 2, the last.
  b.selected = static_cast<std::int8_t>((b.selected + by + b.count) % b.count);
  b.lastMove = now;
}

}  // namespace

ButtonList& Buttons() {
  static ButtonList list{{}, 0, -1, 0};
  return list;
}

void ButtonListClear() { Buttons() = ButtonList{{}, 0, -1, 0}; }

void ButtonListReset() {
  ButtonListClear();
  if (ZQControlsBase* controls = GameControls()) controls->setButtons(0);
  // Starts the gap anew, so a key still held from the screen before does not move the highlight at
  // once.
  Buttons().lastMove = NowCentiseconds();
}

void ButtonListAdd(std::uint16_t blob, std::int16_t x, std::int16_t y) {
  ButtonList& b = Buttons();
  if (b.count >= 5) return;
  b.entries[b.count++] = ButtonEntry{x, y, blob};
}

// The index is stored unchecked; drawing and updating do nothing while it lies outside the list.
void ButtonListSelect(int index) { Buttons().selected = static_cast<std::int8_t>(index); }

void ButtonListDraw() {
  if (!SelectionValid()) return;
  const ButtonEntry& e = Buttons().entries[Buttons().selected];
  QueueBlob(e.blob, e.x, e.y, false);
}

void ButtonListUpdate(bool fire) {
  if (!SelectionValid()) return;
  ZQControlsBase* controls = GameControls();
  if (controls) controls->updateControlStatus();
  const ButtonEntry& e = Buttons().entries[Buttons().selected];
  // Marked before any move, so the place the highlight is about to leave gets redrawn.
  if (const ZQBlob* blob = ZQGetBlob(e.blob)) DirtyMarkRect(e.x, e.y, blob->width, blob->height);
  if (UiActive()) return;
  ZQUpdateControlStatus();
  ZQGetNewButtons();
  std::uint32_t current = controls ? controls->current() : 0, previous = controls ? controls->previous() : 0;
  // Bits that were down and are now up: previous 0x101 with current 0x001 gives 0x100, which
  // fires.
  std::uint32_t released = previous & ~current;
  if (fire || (released & 0x100)) {
    // The tap lands one pixel inside the entry's corner, so a key press takes the same path as the
    // stylus.
    AppOnPen(vuv::pen::kDown, static_cast<std::int16_t>(e.x + 1), static_cast<std::int16_t>(e.y + 1));
  } else if ((released & 0x1) || (current & 0x4)) {
    Move(-1);
  } else if ((released & 0x2) || (current & 0x8)) {
    Move(1);
  }
}

}  // namespace kabloomo
