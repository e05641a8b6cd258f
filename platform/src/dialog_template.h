// DIALOG resources: the binary template that the resource compiler writes
// from a dialog source and the layer reads when it runs the dialog.
//
// All fields little-endian; sizes and positions in device pixels.
//
//   header, 20 bytes
//     0  u16  version        1
//     2  u16  reserved       0
//     4  i16  x              position relative to the owner's top-left
//     6  i16  y
//     8  u16  width          1..kMaxSize (the whole dialog, title included)
//    10  u16  height         1..kMaxSize
//    12  u32  style          window styles (reserved for now: 0)
//    16  u16  control count  0..kMaxControls
//    18  u16  title length   in UTF-16 units, 0..kMaxText; the units follow
//   then each control:
//     0  u16  kind           a kControlKinds code
//     2  u16  id             unique among the controls, except 0xFFFF (none)
//     4  i16  x              relative to the dialog's top-left
//     6  i16  y
//     8  u16  width          0..kMaxSize
//    10  u16  height         0..kMaxSize
//    12  u32  style          the kind's own styles and WS_TABSTOP, WS_GROUP,
//                            WS_DISABLED, kHidden (kAllowedStyles)
//    16  u16  text length    0..kMaxText; the units follow
//
// Nothing may follow the last control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ce::dialog {

constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 20;
constexpr std::size_t kControlHeaderSize = 18;
constexpr int kMaxSize = 2048;
constexpr int kMinPosition = -2048;
constexpr int kMaxPosition = 2048;
constexpr std::size_t kMaxControls = 128;
constexpr std::size_t kMaxText = 1024;
constexpr std::uint16_t kNoId = 0xFFFF;
// A control's style bit in a template only: the control starts hidden, to be
// shown by the dialog's procedure.
constexpr std::uint32_t kHidden = 0x20000000;

// The kinds a template may hold; a kind is one row here and one control
// procedure. A slider's text is not shown.
constexpr std::uint16_t kStatic = 1;
constexpr std::uint16_t kButton = 2;
constexpr std::uint16_t kCheckBox = 3;
constexpr std::uint16_t kEdit = 4;
constexpr std::uint16_t kRadio = 5;
constexpr std::uint16_t kSlider = 6;
struct ControlKind {
  std::uint16_t code;
  const char* keyword;      // in dialog sources
  const char16_t* className;
  std::uint32_t baseStyle;  // styles the kind always has
  std::uint32_t allowedStyles;
};
extern const ControlKind kControlKinds[];
extern const std::size_t kControlKindCount;
const ControlKind* FindKind(std::uint16_t code);

struct Control {
  std::uint16_t kind = 0;
  std::uint16_t id = kNoId;
  int x = 0, y = 0, width = 0, height = 0;
  std::uint32_t style = 0;
  std::u16string text;
};

struct Template {
  int x = 0, y = 0, width = 0, height = 0;
  std::uint32_t style = 0;
  std::u16string title;
  std::vector<Control> controls;
};

enum class Status {
  Ok,
  Truncated,     // ends inside a header or a text
  BadVersion,
  BadReserved,   // reserved field or dialog style not zero
  BadSize,       // a size or position out of range
  TooMany,       // more controls or a longer text than allowed
  UnknownKind,
  BadStyle,      // a style bit the kind does not take
  DuplicateId,
  TrailingBytes,
};
const char* StatusText(Status status);

// Reads and checks a whole template; `out` is set only when Ok.
Status Parse(const std::uint8_t* data, std::size_t size, Template& out);

// The bytes of a template (the resource compiler's side); the caller keeps
// within the limits above.
std::vector<std::uint8_t> Write(const Template& t);

}  // namespace ce::dialog
