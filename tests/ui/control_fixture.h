// The control tests' world: the forms fixture with the engine's own control
// types, blobs for buttons, sliders, boxes, keys, arrows, a caret and a
// picture, a layout table of the sizes the tests name, and one open form
// whose callback records the events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "vuv/app.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"

namespace controlfixture {

// Button caps 6 x 14 and middle 8 x 14, normal, pressed and focused.
constexpr FormsTileBlobs kButton{500, 501, 502};
constexpr FormsTileBlobs kButtonPressed{503, 504, 505};
constexpr FormsTileBlobs kButtonFocused{506, 507, 508};
constexpr FormsTileBlobs kNoTiles{FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB};
constexpr std::uint16_t kTrack = 510;                                                                // 100 x 6
constexpr std::uint16_t kThumb = 511;                                                                // 8 x 12
constexpr std::uint16_t kFocusedTrack = 512;                                                         // 100 x 6
constexpr std::uint16_t kBox = 520, kBoxChecked = 521, kFocusedBox = 522, kFocusedBoxChecked = 523;  // 12 x 12
constexpr std::uint16_t kKey = 530;      // 16 x 16: one cell of the tests' grids
constexpr std::uint16_t kWideKey = 531;  // 32 x 16: two cells
constexpr std::uint16_t kKeyFocused = 532, kKeyPressed = 533;
constexpr std::uint16_t kUpArrow = 540, kUpArrowPressed = 541, kDownArrow = 542, kDownArrowPressed = 543;  // 10 x 10
constexpr std::uint16_t kCaret = 550;                                                                      // 2 x 10
constexpr FormsTileBlobs kEditFrame{560, 561, 562};      // 4 x 14, 10 x 14, 4 x 14
constexpr std::uint16_t kPicture = 570;                  // 30 x 20
constexpr std::uint16_t kEmpty = uifixture::kEmptyBlob;  // 0 x 0

// The form's content: 180 wide, 200 tall, its top-left corner on the screen.
constexpr int kContentWidth = 180;
constexpr int kContentHeight = 200;

// One event the form's callback saw.
struct Seen {
  std::uint32_t type;
  CFormsForm* form;
  int id;                          // the control's, the list row's control, or -1
  int value;                       // the slider's or check box's value, the list's row; else -1
  int x = 0, y = 0, w = 0, h = 0;  // a button's rectangle
  bool operator==(const Seen&) const = default;
};
std::vector<Seen>& Events();
// The events of one type.
std::vector<Seen> EventsOf(std::uint32_t type);

class ControlTest : public uifixture::UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A descriptor with the shared fields: absolute at (x, y), the form's
  // margin (0), focus colour 0x0F0F and alpha 100, no neighbours, the
  // recording callback.
  static FormsControlDesc Desc(std::uint16_t id, std::uint32_t type, int x = 0, int y = 0, std::uint32_t align = 0);
  // Adds the control to the form and answers it (none when it failed).
  template <typename T>
  T* Add(const FormsControlDesc& desc) {
    if (form_->addControl(&desc) < 0) return nullptr;
    return dynamic_cast<T*>(form_->getControl(desc.id));
  }
  // Keys and pens through the form, pens at content-relative positions.
  FormsResult Key(std::uint16_t key, bool isVirtual = true);
  FormsResult Pen(std::uint32_t state, int x, int y);
  FormsResult Tap(int x, int y);  // down then up; the up's answer
  // The calls of one kind ('B', 'F' or 'L') the last draw made.
  std::vector<uifixture::Call> CallsOf(char kind) const;
  // One frame of `centiseconds`: the clock and the tick delta move on and
  // the forms are updated.
  void Frame(int centiseconds);
  // Clears the marks and the calls, marks everything dirty and draws the form.
  void Redraw();

  CFormsManager manager_;
  CFormsForm* form_ = nullptr;
  ZQBlobSet controlBlobs_;
};

}  // namespace controlfixture
