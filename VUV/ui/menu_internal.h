// What the three menu kinds share: bounded big-endian reads of the kMNU
// record, blob sizes, the alpha rule of their drawing and the frame.
#pragma once

#include <cstdint>

#include "byte_order.h"
#include "vuv/rect.h"
#include "vuv/status.h"
#include "vuv/ui/menu_kinds.h"

namespace vuv::ui {

constexpr std::uint16_t kNoBlob = 0xFFFF;
constexpr std::uint32_t kSoftKeyRecordSize = 26;
constexpr std::uint32_t kListRecordHeader = 43;
constexpr std::uint32_t kItemRecordSize = 10;
// Characters of a menu text; longer texts are cut.
constexpr int kMenuTextCapacity = 128;

// The caller has checked that at + 2 <= the record's size.
inline std::uint16_t ReadU16(const std::uint8_t* record, std::uint32_t at) {
  return vuv::shell::ReadU16BE(record + at);
}

struct BlobSize {
  std::int16_t width = 0;
  std::int16_t height = 0;
};
// A missing blob measures 0 by 0.
BlobSize SizeOfBlob(std::uint16_t blob);

// The alpha a part is drawn with: its own less the menu's transparency; 0
// (not drawn) unless that lies in 1-256.
std::uint8_t PartAlpha(int alpha, int transparency);

// The look of a menu bar or pop-up from its record: 0, or -1 when the
// record is shorter than its header and items or the items cannot be
// allocated (then nothing is allocated).
ZQStatus ReadMenuLook(const std::uint8_t* record, std::uint32_t size, CMenuLook* look);
void FreeMenuLook(CMenuLook* look);

// The frame's corner sizes around the inner rectangle; all 0 without a frame.
CMenuFrame FrameOf(const CMenuLook& look);
bool HasFrame(const CMenuLook& look);
// The frame pieces around `outer` at `alpha` (already less the transparency;
// nothing unless it lies in 1-256). An edge of no width or height is not
// repeated.
void DrawMenuFrame(const CMenuLook& look, const ZQRect& outer, int alpha);

// The rectangle inside the frame of a menu whose frame takes in `area`.
ZQRect InnerRect(const ZQRect& area, const CMenuFrame& frame);

// Sets the high byte of the flags of every item with that id; the low byte
// stays the record's.
void SetItemFlags(CMenuLook* look, std::uint16_t id, std::uint16_t flags);

// The item array index of the n-th item (from 0) with none of the `skipped`
// flags; -1 for a negative n or past the last such item.
int NthItemIndex(const CMenuLook& look, int n, std::uint16_t skipped);

// The item's text (a text id) into `text`, kMenuTextCapacity characters.
void MenuText(std::uint16_t textId, char16_t* text);

// The font of an item's text and its alpha: the disabled ones for a disabled
// item.
std::uint16_t ItemFont(const CMenuLook& look, const CMenuItem& item);
std::uint8_t ItemAlpha(const CMenuLook& look, const CMenuItem& item);

}  // namespace vuv::ui
