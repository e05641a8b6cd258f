// A form record with a control of every type: the factory makes each of the
// ten from its record. And callbacks that remove controls while their events
// run, the sending control among them.
#include <gtest/gtest.h>

#include <array>
#include <typeinfo>

#include "control_fixture.h"

using namespace controlfixture;
using uifixture::Bytes;
using uifixture::ControlSpec;
using uifixture::kFont;

namespace {

class ControlTypesTest : public ControlTest {};

// Removes the buttons on a button event and the grid on the character 'x'.
FormsResult RemoveOnEvent(const FormsEvent* e) {
  // Whichever button sent the event, both are removed, so the sender is destroyed or detached
  // while its own event is still being delivered.
  if (e->type == FORMS_EVENT_BUTTON) {
    e->form->removeControl(1);
    e->form->removeControl(2);
  }
  if (e->type == FORMS_EVENT_KEY && !e->key.isVirtual && e->key.key == 'x') e->form->removeControl(9);
  return FORMS_NOT_HANDLED;
}

// Every control at the content's top-left corner.
Bytes Header(std::uint16_t id, std::uint8_t type) {
  ControlSpec spec{id, type};
  spec.xValue = 0xFFF0;
  spec.yValue = 0xFFF0;
  return uifixture::ControlHeader(spec);
}

// Takes the bytes by value and answers the extended copy, so callers must assign the result back
// to keep it.
Bytes Tiles(Bytes b, const FormsTileBlobs& t) { return b.u16(t.left).u16(t.middle).u16(t.right); }

// Each block below appends one control's bytes to a shared buffer, with ids 1 to 10 matching the
// type numbers. The header is put in front at the end, and the form is opened from the joined
// record.
TEST_F(ControlTypesTest, EveryTypeIsMadeFromItsRecord) {
  // The strings must be in place before the record is opened, since the controls name them by id.
  uifixture::UseStrings({{30, u"OK"}, {31, u"Name"}, {32, u"example.org"}});
  Bytes controls;
  Bytes b = Header(1, 1).u16(30);
  b = Tiles(b, kButton).u8(255);
  b = Tiles(b, kNoTiles).u8(255);
  b = Tiles(b, kNoTiles).u8(255).u16(kFont).u16(0xFFFF);
  controls.insert(controls.end(), b.begin(), b.end());
  b = Header(2, 2).u16(kTrack).u8(255).u16(0xFFFF).u8(255).u16(kThumb).u8(10);
  controls.insert(controls.end(), b.begin(), b.end());
  b = Header(3, 3).u16(31).u16(0xFFFF).u16(0xFFFF).u16(kFont);
  controls.insert(controls.end(), b.begin(), b.end());
  b = Header(4, 4).u16(31).u16(0xFFFF).u16(kBox).u16(kBoxChecked).u8(255).u16(0xFFFF).u16(0xFFFF).u8(255);
  b.u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).u16(kFont);
  controls.insert(controls.end(), b.begin(), b.end());
  b = Header(5, 5).u16(31).u16(8).u16(0);  // width: layout entry 0 (180)
  b = Tiles(b, kEditFrame).u8(255);
  b = Tiles(b, kNoTiles).u8(255).u16(kCaret).u8(11).u16(kFont);
  controls.insert(controls.end(), b.begin(), b.end());
  // The 2 at the end of this line is the number of key entries, so it must match the two lines
  // that follow; keyCount() checks it below.
  b = Header(6, 6).u8(2).u8(1).u16(0).u16(0).u16(kFont).u8(2);
  b.u8(0).u8(0).u8('a').u8('A').u16(kKey).u8(255).u16(0xFFFF).u8(255).u16(0xFFFF).u8(255);
  b.u8(1).u8(0).u8('b').u8(0).u16(kKey).u8(255).u16(0xFFFF).u8(255).u16(0xFFFF).u8(255);
  controls.insert(controls.end(), b.begin(), b.end());
  b = Header(7, 7).u16(kPicture).u8(255).u16(0xFFFF).u16(0xFFFF);
  controls.insert(controls.end(), b.begin(), b.end());
  b = Header(8, 8).u16(0xFFFF).u16(0xFFFF).u8(0).u8(0).u8(255).u8(255).u8(0).u8(0).u8(0).u8(255).u8(0);
  b.u16(31).u16(32).u16(0xFFFF);
  controls.insert(controls.end(), b.begin(), b.end());
  b = Header(9, 9).u16(0).u16(1).u8(255).u8(1).u8(2).u8(3).u8(255).u8(4).u8(5).u8(6).u8(255).u8(7).u8(8).u8(9);
  b.u8(2).u16(0xFFFF).u16(kUpArrow).u16(kUpArrowPressed).u16(kDownArrow).u16(kDownArrowPressed).u8(255);
  b.u8(255).u8(1).u8(1).u8(1).u8(255).u8(2).u8(2).u8(2);
  controls.insert(controls.end(), b.begin(), b.end());
  // A start of 6000 is shown as "60", as the text check below expects.
  b = Header(10, 10).u16(0xFFFF).u16(0xFFFF).u16(kFont).u32(6000).u8(0).u16(0xFFFF).u16(0xFFFF);
  controls.insert(controls.end(), b.begin(), b.end());

  uifixture::FormSpec spec;
  spec.frame = spec.titleBar = false;
  spec.widthIndex = 0;
  spec.heightIndex = 1;
  // Must equal the number of control blocks appended above.
  spec.count = 10;
  Bytes record = uifixture::FormHeader(spec);
  record.insert(record.end(), controls.begin(), controls.end());
  ASSERT_EQ(manager_.openRecord(9, record.data(), static_cast<std::uint32_t>(record.size()), nullptr, 0), 0);
  // The fixture's own form is still held in form_; this test works on the newly opened one on top
  // instead.
  CFormsForm* form = manager_.topForm();
  // In id order, so the control with a given id is compared with entry id - 1.
  const std::type_info* types[] = {&typeid(CFormsButton),    &typeid(CFormsSlider),   &typeid(CFormsLabel),
                                   &typeid(CFormsCheckBox),  &typeid(CFormsTextEdit), &typeid(CFormsKeyGrid),
                                   &typeid(CFormsImage),     &typeid(CFormsWebLink),  &typeid(CFormsListBox),
                                   &typeid(CFormsTimerLabel)};
  for (std::uint16_t id = 1; id <= 10; ++id) {
    SCOPED_TRACE(id);
    CFormsControl* control = form->getControl(id);
    ASSERT_NE(control, nullptr);
    // Compares the exact dynamic type; a dynamic_cast would also accept a class derived from the
    // expected one.
    EXPECT_EQ(typeid(*control), *types[id - 1]);
  }
  EXPECT_EQ(std::u16string(form->getControlText(1)), u"OK");
  EXPECT_EQ(std::u16string(form->getControlText(10)), u"60");
  EXPECT_EQ(dynamic_cast<CFormsWebLink*>(form->getControl(8))->shownText(), u"Name");
  EXPECT_EQ(dynamic_cast<CFormsKeyGrid*>(form->getControl(6))->keyCount(), 2u);
  ZQRect r{};
  form->getControlRect(5, &r);
  // Layout entry 0 asks for 180. The two caps take 8 and leave 172, which holds 17 whole middles
  // of 10, so the edit is 178 wide rather than 180.
  EXPECT_EQ(r.width, 4 + 17 * 10 + 4);
  form->getControlRect(9, &r);
  // The list box takes its size from layout entries 0 and 1, so it fills the content.
  EXPECT_EQ((std::array{r.width, r.height}), (std::array<std::int16_t, 2>{180, 200}));
  // Nothing is compared here; the draw only has to get through a form holding all ten types.
  form->draw();
}

TEST_F(ControlTypesTest, CallbacksMayRemoveControlsWhileTheirEventsRun) {
  uifixture::FormSpec spec;
  spec.frame = spec.titleBar = false;
  spec.widthIndex = 0;
  spec.heightIndex = 1;
  Bytes record = uifixture::FormHeader(spec);
  ASSERT_EQ(manager_.openRecord(9, record.data(), static_cast<std::uint32_t>(record.size()), RemoveOnEvent, 0), 0);
  // Points the fixture's helpers at the new form, so Add, Tap and Redraw act on it and not on the
  // one SetUp opened.
  form_ = manager_.topForm();
  for (std::uint16_t id : {1, 2}) {
    // The tops are at 20 and 40 and the tiles are 14 high, so the tap at y 41 hits the second
    // button and misses the first, which ends at 34.
    FormsControlDesc button = Desc(id, FORMS_CONTROL_BUTTON, 0, 20 * id);
    // Replaces the recording callback that Desc put in.
    button.callback = RemoveOnEvent;
    button.button = FormsButtonFields{FORMS_NO_STRING, kButton, 255, kNoTiles, 255, kNoTiles, 255, kFont};
    ASSERT_NE(Add<CFormsButton>(button), nullptr);
  }
  FormsKey key{0, 0, 'x', 0, kKey, 255, FORMS_NO_BLOB, 255, FORMS_NO_BLOB, 255};
  // The single 16 x 16 cell spans y 100 to 116, so the tap at (8, 108) lands in its middle.
  FormsControlDesc grid = Desc(9, FORMS_CONTROL_KEY_GRID, 0, 100);
  grid.callback = RemoveOnEvent;
  grid.keyGrid = FormsKeyGridFields{1, 1, 16, 16, kFont, 1, &key};
  ASSERT_NE(Add<CFormsKeyGrid>(grid), nullptr);
  // The second button's press removes both buttons during the pen's walk
  // over the controls.
  Tap(1, 41);
  // Button 1 was removed by another control's event, button 2 by its own; both cases must leave no
  // entry behind.
  EXPECT_EQ(form_->getControl(1), nullptr);
  EXPECT_EQ(form_->getControl(2), nullptr);
  // The grid's own character removes it while it presses the key.
  Tap(8, 108);
  EXPECT_EQ(form_->getControl(9), nullptr);
  EXPECT_EQ(form_->controls()->count(), 0);
  // One more draw and update walk the emptied form, where a pointer kept to a removed control
  // would be used.
  Redraw();
  Frame(1);
}

}  // namespace
