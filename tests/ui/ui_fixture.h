// The forms and text tests' world: the graphics layer on a headless device
// with a blob map holding a font of chosen glyph widths (one glyph missing),
// a frame style, title-bar caps and a 0x0 blob; a layout table; recording
// hooks; a dirty grid the test cleans or forces; and a control type of the
// tests' own, made through the control factory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "layer_fixture.h"
#include "vuv/graphics/blob.h"
#include "vuv/ui/forms.h"

namespace uifixture {

constexpr std::uint16_t kFont = 100;  // glyph p is blob 100 + p
constexpr int kMissingGlyph = 12;     // 'M': its blob is not in the map
constexpr int kLineHeight = 10;
constexpr int kSpacing = 1;
constexpr int kSpaceWidth = 3;
// The width of the glyph at position p of the font.
int GlyphWidth(int p);

// Frame pieces 8 x 8 at the corners, edges 16 x 8 (top, bottom) and 8 x 16
// (left, right); title caps and middle 10 x 12; a blob of 0 x 0.
constexpr std::uint16_t kFrame[8] = {410, 411, 412, 413, 414, 415, 416, 417};
constexpr std::uint16_t kTitleBar[3] = {420, 421, 422};
constexpr std::uint16_t kEmptyBlob = 450;
constexpr std::uint16_t kAbsentBlob = 460;  // never loaded

// The layout table: index i holds kLayout[i].
constexpr std::int16_t kLayout[] = {100, 60, 4, 0, 10, 20, 50, 200, 30, 12, 5, 40, -7, 1000, 240};
constexpr std::uint16_t kLayoutLength = sizeof(kLayout) / sizeof(kLayout[0]);

// One call of a drawing hook.
struct Call {
  char kind;  // 'B' AppDrawBlob, 'F' AppFillRect, 'L' AppFlushDrawing
  int id;     // blob id, or the fill's colour
  int x, y, w, h;
  int alpha;
  bool operator==(const Call&) const = default;
};
std::vector<Call>& Calls();
// The recording hooks also draw blobs and fills into the drawing plane,
// clipped to it.
void DrawIntoPlane(bool draw);

// What the tests' control type, callbacks and hooks did, in order.
std::vector<std::string>& Log();

// The tests' control: type 1 is focusable (the field and isFocusable), type
// 3 only by isFocusable, type 8 only by the field; the size comes from the
// image or label sizes of the descriptor when given, else 20 x 10. Its key
// and pen answers come from Answers() (2 when not listed).
std::map<std::uint16_t, FormsResult>& Answers();
CFormsControl* MakeTestControl(std::uint32_t type, CFormsForm* form);

class UiTest : public layerfixture::LayerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Clears every mark; draw tests then mark what they want.
  void Clean();
  void Full();

  ZQBlobSet blobs_;
  FormsControlFactory previousFactory_ = nullptr;
};

// Building records: big-endian fields appended.
struct Bytes : std::vector<std::uint8_t> {
  using std::vector<std::uint8_t>::vector;
  Bytes& u8(unsigned v);
  Bytes& u16(unsigned v);
  Bytes& u32(unsigned v);
};

// A form header: the given frame (or none), title-bar blobs (or none), the
// title string id, content width and height indices, margin index,
// first-focus id and control count; alphas 255, body colour (255, 0, 0),
// control colour (0, 0, 255).
struct FormSpec {
  bool frame = true;
  bool titleBar = true;
  std::uint16_t titleId = 0xFFFF;
  std::uint16_t widthIndex = 0;
  std::uint16_t heightIndex = 1;
  std::uint16_t marginIndex = 0xFFFF;
  std::uint16_t firstFocus = 0xFFFF;
  std::uint16_t count = 0;
};
Bytes FormHeader(const FormSpec& spec);
// A control header of type `type` at absolute positions given by layout
// indices, or relative to `reference` when `relative` holds its mode byte.
struct ControlSpec {
  std::uint16_t id;
  std::uint8_t type;
  std::uint8_t xMode = 0;
  std::uint16_t xRef = 0xFFFF;
  std::uint16_t xValue = 3;  // layout 0
  std::uint8_t yMode = 0;
  std::uint16_t yRef = 0xFFFF;
  std::uint16_t yValue = 3;
  std::uint8_t align = 0;
  std::uint16_t neighbours[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};
Bytes ControlHeader(const ControlSpec& spec);
// A whole image record (type 7, 29 bytes): blob 0xFFFF, sizes from layout
// indices.
Bytes ImageRecord(ControlSpec spec, std::uint16_t widthIndex, std::uint16_t heightIndex);

// STRING resources for ZQGetString: the texts by id; with `texts`, also
// per-language texts (kSTR, Windows-1252 bytes) mapped for any mode and
// language under their logical ids.
void UseStrings(const std::map<std::uint16_t, std::u16string>& strings,
                const std::map<std::uint16_t, std::string>& texts = {});

}  // namespace uifixture
