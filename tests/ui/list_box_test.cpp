// The list box: scrolling by arrows and thumb, selecting and choosing rows,
// rows that take the pen, removing rows, rows taller than the box, and the
// embedded form's DESTROY.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_fixture.h"

using namespace controlfixture;
using uifixture::kFont;

namespace {

// At (10, 10), 100 x 45 with a scroll bar of arrows 10 x 10: rows 90 wide,
// a track of 25 from 20 to 45.
class ListBoxTest : public ControlTest {
 protected:
  CFormsListBox* AddList(std::uint8_t flags = 2, std::int16_t height = 45, FormsSize minimum = {0, 0}) {
    FormsControlDesc d = Desc(20, FORMS_CONTROL_LIST_BOX, 10, 10);
    d.listBox = FormsListBoxFields{100,
                                   height,
                                   255,
                                   0x1111,
                                   255,
                                   0x2222,
                                   128,
                                   0x3333,
                                   flags,
                                   minimum,
                                   {kUpArrow, kUpArrowPressed, kDownArrow, kDownArrowPressed},
                                   255,
                                   255,
                                   0x4444,
                                   255,
                                   0x5555};
    list_ = Add<CFormsListBox>(d);
    return list_;
  }
  void AddRows(int count) {
    for (int i = 0; i < count; ++i) {
      std::u16string text = u"Row " + std::u16string(1, static_cast<char16_t>(u'0' + i));
      ASSERT_EQ(list_->addLabelRow(static_cast<std::uint16_t>(100 + i), 0, kFont, text.c_str()), 0);
    }
  }

  CFormsListBox* list_ = nullptr;
};

TEST_F(ListBoxTest, ArrowAndThumbScrollTheRows) {
  AddList();
  AddRows(10);
  EXPECT_EQ(list_->rowHeight(), 10);
  EXPECT_EQ(list_->visibleRows(), 4);
  EXPECT_EQ(list_->selectedRow(), 0);
  // The down arrow acts when lifted on it.
  EXPECT_EQ(Pen(vuv::pen::kDown, 101, 50), FORMS_HANDLED);
  EXPECT_EQ(list_->firstShown(), 0);
  EXPECT_EQ(Pen(vuv::pen::kUp, 101, 50), FORMS_HANDLED);
  EXPECT_EQ(list_->firstShown(), 1);
  EXPECT_EQ(list_->selectedRow(), 1);  // kept among the shown rows
  // The thumb dragged to the bottom of the track shows the last four.
  Pen(vuv::pen::kDown, 101, 30);
  Pen(vuv::pen::kMove, 101, 44);
  EXPECT_EQ(list_->firstShown(), 6);
  EXPECT_EQ(list_->selectedRow(), 6);
  // The thumb is drawn at the bottom of the track, as long as 4 of 10 rows.
  list_->setFocused(0);
  Redraw();
  const ZQRect& c = form_->contentRect();
  std::vector<uifixture::Call> thumb;
  for (const uifixture::Call& f : CallsOf('F')) {
    if (f.id == 0x5555) thumb.push_back(f);
  }
  ASSERT_EQ(thumb.size(), 1u);
  EXPECT_EQ(thumb[0], (uifixture::Call{'F', 0x5555, c.x + 100, c.y + 10 + 10 + 15, 10, 10, 255}));
  // Up arrow back one.
  Tap(101, 12);
  EXPECT_EQ(list_->firstShown(), 5);
}

TEST_F(ListBoxTest, ATapSelectsAndTheLiftChoosesUnlessARowTookThePen) {
  AddList();
  AddRows(3);
  // The third row: 10 + 1 + 2 x 10.
  EXPECT_EQ(Pen(vuv::pen::kDown, 20, 35), FORMS_HANDLED);
  EXPECT_EQ(list_->selectedRow(), 2);
  EXPECT_TRUE(EventsOf(FORMS_EVENT_LIST_SELECT).empty());
  EXPECT_EQ(Pen(vuv::pen::kUp, 20, 35), FORMS_HANDLED);
  EXPECT_EQ(EventsOf(FORMS_EVENT_LIST_SELECT), (std::vector<Seen>{{FORMS_EVENT_LIST_SELECT, form_, 102, 2}}));
  EXPECT_EQ(list_->chosenRowId(), 102);

  // A button row takes the pen: its event comes from the rows' form, and
  // the row is not chosen.
  list_->removeAllRows();
  ASSERT_EQ(list_->addButtonRow(200, 0, kButton, 255, kButtonPressed, 255, kFont, u"Go"), 0);
  AddRows(1);
  EXPECT_EQ(list_->rowHeight(), 14);
  Events().clear();
  list_->chooseRowAt(1);
  Pen(vuv::pen::kDown, 13, 13);
  Pen(vuv::pen::kUp, 13, 13);
  std::vector<Seen> buttons = EventsOf(FORMS_EVENT_BUTTON);
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].form, list_->rows());
  EXPECT_TRUE(EventsOf(FORMS_EVENT_LIST_SELECT).empty());
  EXPECT_EQ(list_->chosenRow(), 1);
  EXPECT_EQ(list_->selectedRow(), 0);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndEnterChooses) {
  AddList();
  AddRows(6);
  form_->controls()->setFocus(20);
  EXPECT_EQ(Key(38), FORMS_NOT_HANDLED);  // already at the top
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Key(40), FORMS_HANDLED);
  EXPECT_EQ(Key(40), FORMS_NOT_HANDLED);
  EXPECT_EQ(list_->firstShown(), 2);  // scrolled to keep the selection shown
  EXPECT_EQ(Key(13), FORMS_HANDLED);
  EXPECT_EQ(EventsOf(FORMS_EVENT_LIST_SELECT), (std::vector<Seen>{{FORMS_EVENT_LIST_SELECT, form_, 105, 5}}));
}

TEST_F(ListBoxTest, RemovingRowsKeepsTheChoiceAndSelectionOnTheirRows) {
  AddList();
  AddRows(5);
  list_->chooseRowAt(2);
  list_->removeRowAt(2);
  EXPECT_EQ(list_->chosenRow(), FORMS_NO_ID);
  EXPECT_EQ(list_->chosenRowId(), 0);
  list_->chooseRow(104);
  form_->controls()->setFocus(20);
  for (int i = 0; i < 3; ++i) Key(40);
  EXPECT_EQ(list_->selectedRow(), 3);
  list_->removeRow(100);
  EXPECT_EQ(list_->chosenRowId(), 104);
  EXPECT_EQ(list_->selectedRow(), 2);
  list_->removeRow(104);
  EXPECT_EQ(list_->selectedRow(), 1);
  EXPECT_EQ(list_->rowCount(), 2);
  EXPECT_EQ(std::u16string(list_->getRowTextAt(1)), u"Row 3");
  list_->removeAllRows();
  EXPECT_EQ(list_->selectedRow(), FORMS_NO_ID);
  // With no rows a tap and the keys do nothing.
  EXPECT_EQ(Tap(20, 20), FORMS_HANDLED);
  EXPECT_EQ(Key(40), FORMS_NOT_HANDLED);
  EXPECT_TRUE(EventsOf(FORMS_EVENT_LIST_SELECT).empty());
  Redraw();
}

TEST_F(ListBoxTest, RowsTallerThanTheBoxStillScrollAndDrawOnce) {
  AddList(2, 20, FormsSize{50, 1});
  AddRows(5);
  EXPECT_EQ(list_->visibleRows(), 1);
  form_->controls()->setFocus(20);
  for (int i = 0; i < 3; ++i) Key(40);
  EXPECT_EQ(list_->firstShown(), 3);
  Redraw();
  // Without a scroll bar, no track divides either.
  form_->removeControl(20);
  AddList(0, 45);
  Redraw();
}

TEST_F(ListBoxTest, TheOwnersCallbackTellsTheRowsFormsDestroyApart) {
  AddList();
  AddRows(2);
  CFormsForm* rows = list_->rows();
  Events().clear();
  form_->removeControl(20);
  std::vector<Seen> destroyed = EventsOf(FORMS_EVENT_DESTROY);
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0].form, rows);
  EXPECT_NE(destroyed[0].form, form_);
}

}  // namespace
