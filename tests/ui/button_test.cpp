// Push buttons and sliders: the press that leaving cancels, sizes, blob
// sets, Enter, and the slider's steps and taps.
#include <gtest/gtest.h>

#include <array>

#include "control_fixture.h"
#include "vuv/ui/text.h"

using namespace controlfixture;
using uifixture::kFont;

namespace {

// Puts the controls at fixed places, the button with id 1 at (20, 20) and the slider with id 2 at
// (0, 40); the pen positions in the tests are worked out from these.
class ButtonTest : public ControlTest {
 protected:
  CFormsButton* AddButton(const char16_t* text, FormsTileBlobs blobs = kButton, std::uint16_t font = kFont,
                          std::int16_t margin = 0) {
    FormsControlDesc d = Desc(1, FORMS_CONTROL_BUTTON, 20, 20);
    d.text = text;
    d.margin = margin;
    // The pressed and focused sets have alphas of their own, 150 and 120, so a recorded draw tells
    // which set was used.
    d.button = FormsButtonFields{FORMS_NO_STRING, blobs, 200, kButtonPressed, 150, kButtonFocused, 120, font};
    return Add<CFormsButton>(d);
  }
  CFormsSlider* AddSlider(std::uint16_t track = kTrack, std::uint8_t step = 10) {
    FormsControlDesc d = Desc(2, FORMS_CONTROL_SLIDER, 0, 40);
    d.slider = FormsSliderFields{track, 255, kFocusedTrack, 255, kThumb, step};
    return Add<CFormsSlider>(d);
  }
};

TEST_F(ButtonTest, FiresOnlyWhenLiftedWithoutLeaving) {
  using namespace vuv::pen;
  struct Case {
    const char* name;
    std::vector<std::array<int, 3>> pens;  // state, x, y (content-relative)
    std::size_t events;
  } cases[] = {
      {"down and up inside", {{kDown, 25, 25}, {kUp, 30, 30}}, 1},
      {"edges count as inside", {{kDown, 20, 20}, {kUp, 48, 34}}, 1},
      {"down, off, on, up", {{kDown, 25, 25}, {kMove, 100, 100}, {kMove, 25, 25}, {kUp, 25, 25}}, 0},
      {"lifted outside", {{kDown, 25, 25}, {kUp, 100, 25}}, 0},
      {"up without down", {{kUp, 25, 25}}, 0},
  };
  // One button serves all cases, so pressed() must be back at 0 after each, also when the pen
  // lifts outside. It covers x 20 to 48 and y 20 to 34, both ends included. Leaving cancels the
  // press for good: coming back before the lift fires nothing.
  CFormsButton* button = AddButton(u"OK");
  ASSERT_NE(button, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Events().clear();
    for (auto [state, x, y] : c.pens) Pen(static_cast<std::uint32_t>(state), x, y);
    EXPECT_EQ(EventsOf(FORMS_EVENT_BUTTON).size(), c.events);
    EXPECT_EQ(button->pressed(), 0);
  }
  // The last case left no button event behind, so at(0) below is the one from this tap.
  Tap(25, 25);
  // The event carries the button's content-relative rectangle.
  Seen fired = EventsOf(FORMS_EVENT_BUTTON).at(0);
  EXPECT_EQ(fired.form, form_);
  EXPECT_EQ((std::array{fired.x, fired.y, fired.w, fired.h}), (std::array{20, 20, 28, 14}));
}

TEST_F(ButtonTest, SizeFollowsTextTilesAndMargin) {
  // "OK" is 12 wide with spacing: rounded up to two middle tiles of 8, plus
  // caps of 6 each.
  struct Case {
    const char* name;
    const char16_t* text;
    FormsTileBlobs blobs;
    std::uint16_t font;
    std::int16_t margin;
    int w, h;
  } cases[] = {
      {"text in tiles", u"OK", kButton, kFont, 0, 28, 14},
      {"margin on each side", u"OK", kButton, kFont, 2, 32, 18},
      {"no text: the left cap", nullptr, kButton, kFont, 0, 6, 14},
      {"no font measures no text", u"OK", kButton, FORMS_NO_BLOB, 0, 12, 14},
      {"text alone", u"OK", kNoTiles, kFont, 0, 12, 10},
      {"a middle tile of no width rounds nothing", u"OK", FormsTileBlobs{500, kEmpty, 502}, kFont, 0, 24, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The id has to be free before the next button takes it. In the first round there is no button
    // to remove yet, and the call must cope with that.
    form_->removeControl(1);
    CFormsButton* button = AddButton(c.text, c.blobs, c.font, c.margin);
    ASSERT_NE(button, nullptr);
    ZQRect r{};
    button->getRect(&r);
    EXPECT_EQ(r.width, c.w);
    EXPECT_EQ(r.height, c.h);
    Redraw();  // and a middle tile of no width draws without tiling forever
  }
}

TEST_F(ButtonTest, DrawsThePressedThenTheFocusedSet) {
  CFormsButton* button = AddButton(nullptr);
  ASSERT_NE(button, nullptr);
  // The new button has the focus without any call for it, so the first redraw uses the focused
  // set.
  ASSERT_EQ(form_->controls()->focusedId(), 1);
  Redraw();
  // Without text only the left cap; focused blobs replace the focus fill.
  std::vector<uifixture::Call> blobs = CallsOf('B');
  ASSERT_EQ(blobs.size(), 1u);
  EXPECT_EQ(blobs[0].id, kButtonFocused.left);
  EXPECT_EQ(blobs[0].alpha, 120);
  for (const uifixture::Call& fill : CallsOf('F')) EXPECT_NE(fill.id, 0x0F0F);  // the focus colour
  // (21, 21) lies in the left cap, which is the whole 6 by 14 button when there is no text. The
  // button is now both focused and pressed, and the pressed set wins.
  Pen(vuv::pen::kDown, 21, 21);
  Redraw();
  EXPECT_EQ(CallsOf('B').at(0).id, kButtonPressed.left);
  EXPECT_EQ(CallsOf('B').at(0).alpha, 150);
}

TEST_F(ButtonTest, EnterFiresAndPassesOnWhileACheckBoxTogglesAndTakesIt) {
  AddButton(u"OK");
  EXPECT_EQ(Key(13), FORMS_NOT_HANDLED);
  EXPECT_EQ(EventsOf(FORMS_EVENT_BUTTON).size(), 1u);

  // With the button gone the check box gets the focus, and with it the next key.
  form_->removeControl(1);
  FormsControlDesc d = Desc(3, FORMS_CONTROL_CHECK_BOX, 0, 0);
  d.checkBox = FormsCheckBoxFields{FORMS_NO_STRING, FORMS_NO_ID, kBox,   kBoxChecked, 255,    FORMS_NO_BLOB,
                                   FORMS_NO_BLOB,   255,         {0, 0}, {0, 0},      {0, 0}, kFont};
  ASSERT_NE(Add<CFormsCheckBox>(d), nullptr);
  EXPECT_EQ(Key(13), FORMS_HANDLED);
  EXPECT_EQ(form_->getControlValue(3), 1u);
  EXPECT_EQ(EventsOf(FORMS_EVENT_CHECK), (std::vector<Seen>{{FORMS_EVENT_CHECK, form_, 3, 1}}));
}

TEST_F(ButtonTest, ValueIsAStringIdForItsText) {
  uifixture::UseStrings({{40, u"Play again"}});
  AddButton(u"OK");
  form_->setControlValue(1, 40);
  EXPECT_EQ(std::u16string(form_->getControlText(1)), u"Play again");
  ZQRect r{};
  form_->getControlRect(1, &r);
  // Adding 7 and dividing by 8 rounds the text up to whole middle tiles: 12 becomes 16, and 16
  // stays 16. The 12 in front is the two caps.
  EXPECT_EQ(r.width, 12 + ((ZQTextWidth(u"Play again", kFont, 0xFFFF) + 7) / 8) * 8);
}

using SliderTest = ButtonTest;

TEST_F(SliderTest, StepsAndClampsWithAnEventEachTime) {
  struct Case {
    int start;
    std::uint16_t key;
    int value;
  } cases[] = {{95, 39, 100}, {100, 39, 100}, {5, 37, 0}, {50, 37, 40}, {0, 37, 0}};
  CFormsSlider* slider = AddSlider();
  ASSERT_NE(slider, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // The value is set before the events are cleared, so just the key's own event is compared.
    slider->setValue(static_cast<std::uint32_t>(c.start));
    Events().clear();
    EXPECT_EQ(slider->handleKey(c.key, 1), FORMS_HANDLED);
    // An event comes even when the value stays, as with 100 and key 39. From 5, a step of 10 down
    // must stop at 0 and not wrap, the value being unsigned.
    EXPECT_EQ(EventsOf(FORMS_EVENT_SLIDER), (std::vector<Seen>{{FORMS_EVENT_SLIDER, form_, 2, c.value}}));
  }
  EXPECT_EQ(slider->handleKey(38, 1), FORMS_NOT_HANDLED);
  EXPECT_EQ(slider->handleKey(39, 0), FORMS_NOT_HANDLED);
}

TEST_F(SliderTest, TapsMapAlongTheTrack) {
  // Track 100 and thumb 8: the slider is 108 wide and the track starts 4 in.
  struct Case {
    int x;
    int value;
  } cases[] = {{4, 0}, {54, 50}, {104, 100}, {108, 100}, {0, 0}};
  CFormsSlider* slider = AddSlider();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Events().clear();
    // A move sets the value without a pen-down before it. The value is x - 4 held to 0..100: 54
    // gives 50, 108 gives 104 and so 100, and 0 gives -4 and so 0. One pixel further, 109 is off
    // the slider.
    EXPECT_EQ(Pen(vuv::pen::kMove, c.x, 45), FORMS_HANDLED);
    EXPECT_EQ(slider->getValue(), static_cast<std::uint32_t>(c.value));
    EXPECT_EQ(EventsOf(FORMS_EVENT_SLIDER).size(), 1u);
  }
  EXPECT_EQ(Pen(vuv::pen::kDown, 109, 45), FORMS_NOT_HANDLED);
}

TEST_F(SliderTest, WithoutATrackKeepsItsValue) {
  CFormsSlider* slider = AddSlider(kEmpty);
  slider->setValue(30);
  Events().clear();
  // Without a track width there is no scale to map x on, so the tap is taken but changes nothing
  // and sends no event.
  EXPECT_EQ(Pen(vuv::pen::kDown, 2, 45), FORMS_HANDLED);
  EXPECT_EQ(slider->getValue(), 30u);
  EXPECT_TRUE(Events().empty());
  Redraw();
}

}  // namespace
