// The control base, slots and list: focus, the arrow-key walk, key and pen
// order, removal with re-anchoring, groups, bounds and placement, with the
// tests' own control type (type 1 focusable, type 3 reached only by arrows,
// type 8 taking only the first focus).
#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"
#include "vuv/ui/forms.h"

namespace {

using uifixture::Answers;
using uifixture::Log;

class Controls : public uifixture::UiTest {
 protected:
  // A form without a frame whose content starts at the screen's middle.
  void SetUp() override {
    UiTest::SetUp();
    const uifixture::Bytes record = uifixture::FormHeader({.frame = false});
    ASSERT_EQ(form_.loadRecord(nullptr, 1, record.data(), static_cast<std::uint32_t>(record.size()), nullptr, 0), 0);
  }
  // Adds a control at (x, y) with neighbours up, right, down, left.
  void Add(std::uint16_t id, std::uint32_t type, std::vector<std::uint16_t> neighbours = {}, FormsAnchor x = {},
           FormsAnchor y = {}) {
    FormsControlDesc d{};
    d.id = id;
    d.type = type;
    d.x = x;
    d.y = y;
    for (int i = 0; i < 4; ++i) d.neighbours[i] = i < static_cast<int>(neighbours.size()) ? neighbours[i] : 0xFFFF;
    d.checkBox.group = 0xFFFF;
    ASSERT_EQ(list().add(&form_, &d), 0);
  }
  CFormsControlList& list() { return *form_.controls(); }
  CFormsForm form_;
};

constexpr std::uint16_t N = 0xFFFF;
constexpr std::uint16_t kUp = 38, kRight = 39, kDown = 40, kEnter = 13;

TEST_F(Controls, TheFirstFocusableControlTakesTheFocus) {
  Add(1, 3);
  EXPECT_EQ(list().focusedId(), N) << "a label-like control never takes the first focus";
  Add(2, 8);
  Add(3, 1);
  EXPECT_EQ(list().focusedId(), 2);
  list().setFocus(1);  // not checked for focusability
  EXPECT_EQ(list().focusedId(), 1);
  list().setFocus(99);
  EXPECT_EQ(list().focusedId(), 1);
  EXPECT_TRUE(list().find(1)->focused());
  EXPECT_FALSE(list().find(2)->focused());
}

TEST_F(Controls, ArrowsFollowNeighboursPastControlsThatCannotTakeTheFocus) {
  // 1 -down-> 2 (web-link-like, skipped) -down-> 3 (label-like, reached).
  // 1 -right-> 4 -right-> 5 -right-> 4: a loop of controls that cannot be focused.
  // 1 -up-> 77: no such control.
  Add(1, 1, {77, 4, 2, N});
  Add(2, 8, {N, N, 3, N});
  Add(3, 3, {1, N, N, N});
  Add(4, 8, {N, 5, N, N});
  Add(5, 8, {N, 4, N, N});
  struct Row {
    std::uint16_t from;
    std::uint16_t key;
    FormsResult answer;
    std::uint16_t focus;
  } rows[] = {
      {1, kDown, FORMS_HANDLED, 3},      {3, kUp, FORMS_HANDLED, 1},
      {1, kUp, FORMS_NOT_HANDLED, 1},     // names no control
      {1, kRight, FORMS_NOT_HANDLED, 1},  // a cycle: the walk ends
      {3, kRight, FORMS_NOT_HANDLED, 3},  // no neighbour
  };
  for (const Row& r : rows) {
    list().setFocus(r.from);
    EXPECT_EQ(list().handleKey(r.key, 1), r.answer) << r.from << " " << r.key;
    EXPECT_EQ(list().focusedId(), r.focus) << r.from << " " << r.key;
  }
  // The focused control's own answer wins, and Enter never moves the focus.
  list().setFocus(1);
  Answers()[1] = FORMS_HANDLED;
  Log().clear();
  EXPECT_EQ(list().handleKey(kDown, 1), FORMS_HANDLED);
  EXPECT_EQ(list().focusedId(), 1);
  Answers().erase(1);
  EXPECT_EQ(list().handleKey(kEnter, 1), FORMS_NOT_HANDLED);
  EXPECT_EQ(list().focusedId(), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"key 1 40v", "key 1 13v"})) << "only the focused control";
  // Arrows as characters are characters.
  Log().clear();
  list().handleKey(kDown, 0);
  EXPECT_EQ(Log().size(), 5u);
}

TEST_F(Controls, CharactersAndPensGoFromTheLastControlToTheFirst) {
  Add(1, 1);
  Add(2, 3);
  Add(3, 3);
  Answers()[2] = FORMS_HANDLED;
  EXPECT_EQ(list().handleKey('a', 0), FORMS_HANDLED);
  EXPECT_EQ(list().handlePen(1, 4, 5), FORMS_HANDLED);
  EXPECT_EQ(Log(), (std::vector<std::string>{"key 3 97c", "key 2 97c", "pen 3 1 4,5", "pen 2 1 4,5"}));
  Answers().clear();
  EXPECT_EQ(list().handleKey(0x71, 1), FORMS_NOT_HANDLED);  // a virtual key other than the arrows
}

TEST_F(Controls, RemovingAControlReanchorsTheOthers) {
  // A at (10, 20); B below A, offset 5; C below B, offset 7 and right of B;
  // D right of A's right edge.
  const FormsAnchor at10{10, 0, 0, 0, 0}, at20{20, 0, 0, 0, 0};
  Add(1, 3, {}, at10, at20);
  Add(2, 3, {1, N, 3, N}, FormsAnchor{0, 0, 0, 0, 0}, FormsAnchor{0, 1, 1, 4, 5});
  Add(3, 1, {2, N, N, N}, FormsAnchor{0, 1, 2, 2, 0}, FormsAnchor{0, 1, 2, 4, 7});
  list().layoutAll();
  ZQRect c{};
  list().getRect(3, &c);
  EXPECT_EQ(c.y, 20 + 10 + 5 + 10 + 7);
  EXPECT_EQ(c.x, 20);  // B sits at 0 with width 20
  ASSERT_EQ(list().focusedId(), 3);
  list().remove(2);
  EXPECT_EQ(list().count(), 2);
  list().layoutAll();
  list().getRect(3, &c);
  EXPECT_EQ(c.y, 20 + 10 + 7) << "below A with its own offset";
  EXPECT_EQ(c.x, 0) << "B's x was absolute: C's becomes absolute at 0";
  EXPECT_EQ(list().getNeighbour(3, FORMS_UP), 1) << "B's neighbour in the same direction";
  EXPECT_EQ(list().indexOf(3), 1);
  EXPECT_EQ(list().slotAt(1)->id(), 3);
  EXPECT_EQ(list().slotAt(2), nullptr);

  // Removing the focused control focuses the first focusable one, or none.
  list().remove(3);
  EXPECT_EQ(list().focusedId(), N);
  EXPECT_EQ(list().handleKey(kDown, 1), FORMS_NOT_HANDLED);
  list().remove(42);
  EXPECT_EQ(list().count(), 1);
}

TEST_F(Controls, GroupsBoundsAndPlacement) {
  for (std::uint16_t id : {1, 2, 3}) {
    FormsControlDesc d{};
    d.id = id;
    d.type = FORMS_CONTROL_CHECK_BOX;
    d.checkBox.group = 9;
    d.x.point = static_cast<std::int16_t>(id * 30);
    d.y.point = static_cast<std::int16_t>(-id);
    ASSERT_EQ(list().add(&form_, &d), 0);
  }
  list().setValue(1, 1);
  list().selectInGroup(9, 3);
  EXPECT_EQ(list().getValue(1), 0u);
  EXPECT_EQ(list().getValue(2), 0u);
  EXPECT_EQ(list().getValue(3), 1u);
  EXPECT_EQ(list().groupOf(2), 9);
  EXPECT_EQ(list().groupOf(7), N);
  ZQRect box{};
  list().bounds(&box);
  EXPECT_EQ(box.x, 30);
  EXPECT_EQ(box.y, -3);
  EXPECT_EQ(box.width, 90 + 20 - 30);
  EXPECT_EQ(box.height, -1 + 10 + 3);
  CFormsControlList empty;
  ZQRect kept{1, 2, 3, 4};
  empty.bounds(&kept);
  EXPECT_EQ(kept.width, 3);

  struct Row {
    std::uint32_t alignment;
    std::int16_t width;
    std::int16_t x;
  } rows[] = {{2, 50, 150}, {1, 51, 175}, {0, 50, 200}, {7, 50, 200}};
  for (const Row& r : rows) {
    FormsControlDesc d{};
    d.id = 20;
    d.type = FORMS_CONTROL_IMAGE;
    d.alignment = r.alignment;
    d.x.point = 200;
    d.image.width = FormsSize{r.width, 1};
    ASSERT_EQ(list().add(&form_, &d), 0);
    list().getRect(20, &box);
    EXPECT_EQ(box.x, r.x) << r.alignment;
    list().remove(20);
  }
}

TEST_F(Controls, SlotsAnswerSafelyWithoutAControl) {
  FormsControlDesc d{};
  d.id = 4;
  for (std::uint32_t type : {0u, 11u, 0xFFFFFFFFu}) {
    d.type = type;
    EXPECT_EQ(list().add(&form_, &d), -1) << type;
  }
  // The engine's factory: a type it does not build yet is left out.
  FormsSetControlFactory(nullptr);
  CFormsControl* made = FormsNewControl(FORMS_CONTROL_BUTTON, &form_);
  const bool built = made != nullptr;
  delete made;
  d.type = FORMS_CONTROL_BUTTON;
  EXPECT_EQ(list().add(&form_, &d) >= 0, built);
  EXPECT_EQ(list().count(), built ? 1 : 0);
  CFormsControlSlot slot;
  EXPECT_EQ(slot.handleKey(1, 1), FORMS_NOT_HANDLED);
  EXPECT_EQ(slot.handlePen(1, 0, 0), FORMS_NOT_HANDLED);
  EXPECT_EQ(slot.getValue(), 0u);
  EXPECT_EQ(slot.getText(), nullptr);
  EXPECT_EQ(slot.isFocusable(), 0);
  EXPECT_EQ(slot.neighbour(0), N);
  slot.update();
  slot.paint(255);
  EXPECT_EQ(form_.getControl(55), nullptr);
  EXPECT_EQ(form_.getControlValue(55), 0u);
  EXPECT_EQ(form_.getControlNeighbour(55, 1), N);
}

TEST_F(Controls, TextsAreCopiedAndReplacedInPlace) {
  Add(1, 1);
  form_.setControlText(1, u"Time #T# left");
  EXPECT_EQ(std::u16string(form_.getControlText(1)), u"Time #T# left");
  form_.replaceInControlText(1, u"#T#", u"12345");
  EXPECT_EQ(std::u16string(form_.getControlText(1)), u"Time 12345 left");
  form_.replaceInControlText(1, u"#T#", u"9");
  EXPECT_EQ(std::u16string(form_.getControlText(1)), u"Time 12345 left");
  form_.setControlText(1, u"");
  EXPECT_EQ(form_.getControlText(1), nullptr);
  form_.replaceInControlText(1, u"a", u"b");
  EXPECT_EQ(form_.getControlText(1), nullptr);
}

}  // namespace
