// Labels, check boxes and radio buttons, and images: the room a text may
// take, drawing with the breaks measured, groups, and blobs by value.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "control_fixture.h"
#include "vuv/ui/text.h"

using namespace controlfixture;
using uifixture::kFont;

namespace {

class LabelTest : public ControlTest {
 protected:
  CFormsLabel* AddLabel(const char16_t* text, int x, std::uint32_t align, FormsSize width = {0, 0},
                        FormsSize height = {0, 0}) {
    FormsControlDesc d = Desc(1, FORMS_CONTROL_LABEL, x, 10, align);
    d.text = text;
    d.label = FormsLabelFields{FORMS_NO_STRING, width, height, kFont};
    return Add<CFormsLabel>(d);
  }
  CFormsCheckBox* AddCheckBox(std::uint16_t id, std::uint16_t group, const char16_t* text = nullptr,
                              FormsSize textWidth = {0, 0}, std::int16_t gap = 0) {
    FormsControlDesc d = Desc(id, FORMS_CONTROL_CHECK_BOX, 0, 20 * id);
    d.text = text;
    d.checkBox = FormsCheckBoxFields{FORMS_NO_STRING, group, kBox,     kBoxChecked, 255,    FORMS_NO_BLOB,
                                     FORMS_NO_BLOB,   255,   {gap, 1}, textWidth,   {0, 0}, kFont};
    return Add<CFormsCheckBox>(d);
  }
  // The x of every glyph drawn, by the line's y.
  std::map<int, std::vector<int>> GlyphsByLine() const {
    std::map<int, std::vector<int>> lines;
    for (const uifixture::Call& c : CallsOf('B')) {
      if (c.id >= kFont && c.id < kFont + ZQGLYPH_COUNT) lines[c.y].push_back(c.id - kFont);
    }
    return lines;
  }
};

TEST_F(LabelTest, RoomUpToTheContentEdgeByAlignment) {
  // The content is 180 wide; a centred label may reach as far to either side.
  struct Case {
    int x;
    std::uint32_t align;
    int room;
  } cases[] = {{40, 1, 80}, {120, 1, 120}, {30, 0, 150}, {50, 2, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " align " << c.align);
    form_->removeControl(1);
    CFormsLabel* label = AddLabel(u"AB", c.x, c.align);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->wrapWidth(), c.room);
  }
}

TEST_F(LabelTest, DrawsTheLinesWhoseTopLiesInside) {
  // Three lines of 10 in a label 15 tall: the second starts inside it.
  CFormsLabel* label = AddLabel(u"AAA BBB CCC", 0, 0, {20, 1}, {15, 1});
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textHeight(), 15);
  Redraw();
  std::map<int, std::vector<int>> lines = GlyphsByLine();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines.begin()->second, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(lines.rbegin()->second, (std::vector<int>{1, 1, 1}));
}

TEST_F(LabelTest, ACutWordDrawsWithTheBreaksItWasMeasuredWith) {
  // Eight capitals of 6 in a room of 45 measure as six and two: the label is
  // 36 wide, and fitting again at 36 would cut after five.
  CFormsLabel* label = AddLabel(u"ABCDEFGH", 0, 0, {45, 1});
  ZQRect r{};
  label->getRect(&r);
  EXPECT_EQ(r.width, 36);
  EXPECT_EQ(r.height, 20);
  Redraw();
  std::map<int, std::vector<int>> lines = GlyphsByLine();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines.begin()->second, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(lines.rbegin()->second, (std::vector<int>{6, 7}));
  EXPECT_LT(lines.rbegin()->first, form_->contentRect().y + r.y + r.height);
}

TEST_F(LabelTest, ValueIsAStringIdForItsText) {
  uifixture::UseStrings({{41, u"Level 2"}});
  AddLabel(u"Level 1", 0, 0);
  form_->setControlValue(1, 41);
  EXPECT_EQ(std::u16string(form_->getControlText(1)), u"Level 2");
}

using CheckBoxTest = LabelTest;

TEST_F(CheckBoxTest, RadioGroupSelectsOneAndAnOnRadioStaysOn) {
  for (std::uint16_t id : {1, 2, 3}) ASSERT_NE(AddCheckBox(id, 9), nullptr);
  form_->setControlValue(1, 1);
  auto values = [&] {
    return std::vector<std::uint32_t>{form_->getControlValue(1), form_->getControlValue(2), form_->getControlValue(3)};
  };
  Tap(4, 64);
  EXPECT_EQ(values(), (std::vector<std::uint32_t>{0, 0, 1}));
  Tap(4, 64);
  EXPECT_EQ(values(), (std::vector<std::uint32_t>{0, 0, 1}));
  EXPECT_EQ(EventsOf(FORMS_EVENT_CHECK),
            (std::vector<Seen>{{FORMS_EVENT_CHECK, form_, 3, 1}, {FORMS_EVENT_CHECK, form_, 3, 1}}));
  // A stand-alone box toggles both ways.
  AddCheckBox(4, FORMS_NO_ID);
  Tap(4, 84);
  Tap(4, 84);
  EXPECT_EQ(form_->getControlValue(4), 0u);
  EXPECT_EQ(EventsOf(FORMS_EVENT_CHECK).back(), (Seen{FORMS_EVENT_CHECK, form_, 4, 0}));
}

TEST_F(CheckBoxTest, TextWrapsInsideItsWidthLessGapAndBox) {
  // 100 less a gap of 4 and the box of 12 leaves 84: a word of capitals is
  // cut after thirteen.
  CFormsCheckBox* box = AddCheckBox(1, FORMS_NO_ID, u"ABCDEFGHIJKLNOPQ", {100, 1}, 4);
  ZQRect r{};
  box->getRect(&r);
  EXPECT_EQ(r.width, 4 + 13 * 6 + 12);
  EXPECT_EQ(r.height, 20);
  Redraw();
  std::map<int, std::vector<int>> lines = GlyphsByLine();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines.rbegin()->second, (std::vector<int>{14, 15, 16}));
}

using ImageTest = LabelTest;

TEST_F(ImageTest, TakesItsBlobsSizeAndValueChangesTheBlob) {
  FormsControlDesc d = Desc(5, FORMS_CONTROL_IMAGE, 100, 0, 1);
  d.image = FormsImageFields{FORMS_NO_BLOB, 200, {0, 0}, {0, 0}};
  CFormsImage* image = Add<CFormsImage>(d);
  ZQRect r{};
  image->getRect(&r);
  EXPECT_EQ((std::array{r.x, r.y, r.width, r.height}), (std::array<std::int16_t, 4>{100, 0, 0, 0}));
  form_->setControlValue(5, kPicture);
  image->getRect(&r);
  EXPECT_EQ((std::array{r.x, r.y, r.width, r.height}), (std::array<std::int16_t, 4>{85, 0, 30, 20}));
  Redraw();
  std::vector<uifixture::Call> blobs = CallsOf('B');
  ASSERT_EQ(blobs.size(), 1u);
  EXPECT_EQ(blobs[0],
            (uifixture::Call{'B', kPicture, form_->contentRect().x + 85, form_->contentRect().y, 30, 20, 200}));
}

}  // namespace
