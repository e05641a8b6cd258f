// The kFRM form record and the control record header, big-endian with
// fields at odd offsets, read bytewise with every read checked against the
// record's size. Colours are stored as 8-bit red, green, blue and converted
// once, when read.
//
// Form header (49 bytes):
//    0  8 x u16  frame blobs: top-left, top, top-right, right, bottom-right,
//                bottom, bottom-left, left (top-left 0xFFFF: no frame)
//   16  u8       frame alpha
//   17  3 x u16  title-bar blobs: left cap, middle, right cap (left 0xFFFF: none)
//   23  u8       title-bar alpha
//   24  u16      title font
//   26  u8       title text alpha
//   27  u16      title string id (0xFFFF: no title)
//   29  u8       body alpha     30  3 x u8  body colour
//   33  u8       control alpha  34  3 x u8  control colour
//   37  u16      content width: layout-table index
//   39  u16      content height: layout-table index (0xFFFF: fit the controls)
//   41  u16      not read
//   43  u16      control margin: layout-table index (0xFFFF: 0)
//   45  u16      first-focus control id (0xFFFF: the first focusable)
//   47  u16      control record count; the records follow back to back.
// Control header (22 bytes): 0 u16 id, 2 u8 type, 3 u8 x mode, 4 u16 x
// reference, 6 u16 x value, 8 u8 y mode, 9 u16 y reference, 11 u16 y value,
// 13 u8 alignment, 14 4 x u16 neighbours (up, right, down, left). Mode bit 7
// set: relative to the reference, anchor in the low four bits, the value a
// layout-table index of the offset. Clear: a value below 0xFFF0 is a
// layout-table index; 0xFFF1 half the content size, 0xFFF2 all of it, the
// other values of 0xFFF0..0xFFFF 0.
#pragma once

#include <cstdint>

#include "vuv/ui/controls.h"

constexpr std::uint32_t FORMS_HEADER_SIZE = 49;
constexpr std::uint32_t FORMS_CONTROL_HEADER_SIZE = 22;
constexpr std::uint32_t FORMS_KEY_SIZE = 13;

struct FormsRecordHeader {
  std::uint16_t frame[8];
  std::uint8_t frameAlpha;
  std::uint16_t titleBar[3];
  std::uint8_t titleBarAlpha;
  std::uint16_t titleFont;
  std::uint8_t titleAlpha;
  std::uint16_t titleStringId;
  std::uint8_t bodyAlpha;
  std::uint8_t bodyRgb[3];
  std::uint8_t controlAlpha;
  std::uint8_t controlRgb[3];
  std::uint16_t contentWidthIndex;
  std::uint16_t contentHeightIndex;
  std::uint16_t marginIndex;
  std::uint16_t firstFocusId;
  std::uint16_t controlCount;
};

// false when the record is shorter than the header.
bool FormsReadHeader(const std::uint8_t* record, std::uint32_t size, FormsRecordHeader* header);

// A record colour as the screen takes it: RGB565 at 16 bits per pixel, the
// nearest colour id at any other depth.
std::uint16_t FormsColourAtDepth(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint16_t depth);
std::uint16_t FormsRecordColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);  // at the screen's depth

// The size of the control record of this type whose bytes start at
// `record` (`available` of them): 0 for an unknown type or when the record
// does not fit.
std::uint32_t FormsControlRecordSize(const std::uint8_t* record, std::uint32_t available);

// What the form gives every control: its content size at reading time, its
// control margin, colour, alpha and callback.
struct FormsReadContext {
  std::int16_t contentWidth;
  std::int16_t contentHeight;
  std::int16_t margin;
  std::uint16_t colour;
  std::uint8_t alpha;
  FormsCallback callback;
};

// The texts of one control record, loaded by string id for the descriptor.
struct FormsRecordTexts {
  char16_t text[1024];
  char16_t second[1024];  // the web link's address, the timer label's placeholder
  char16_t third[1024];   // the web link's alternative, the timer label's template
  FormsKey keys[255];
};

enum FormsReadResult {
  FORMS_READ_OK = 0,
  FORMS_READ_SKIP = 1,  // a bad control: left out, reading goes on
  FORMS_READ_END = 2,   // an unknown type or a record that does not fit: no more controls
};

// Reads the control record at `record` (`available` bytes to the record's
// end) into `desc`, its texts into `texts`; `*size` becomes the record's
// size. A layout-table index outside the table or id 0xFFFF gives SKIP.
FormsReadResult FormsReadControl(const std::uint8_t* record, std::uint32_t available, const FormsReadContext& context,
                                 FormsControlDesc* desc, FormsRecordTexts* texts, std::uint32_t* size);
