// The key grid: shift and caps, wide keys under the arrows, the pen, cells
// that the record puts outside the grid, and a name entry with a text edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_fixture.h"

using namespace controlfixture;
using uifixture::kFont;

namespace {

constexpr std::uint8_t kShift = 16, kCaps = 20;

FormsKey KeyAt(int column, int row, char character, char shifted = 0, std::uint16_t blob = kKey) {
  return FormsKey{static_cast<std::uint8_t>(column),
                  static_cast<std::uint8_t>(row),
                  static_cast<std::uint8_t>(character),
                  static_cast<std::uint8_t>(shifted),
                  blob,
                  255,
                  kKeyFocused,
                  255,
                  kKeyPressed,
                  255};
}

class KeyGridTest : public ControlTest {
 protected:
  // A grid at (0, 100) of cells 16 x 16.
  CFormsKeyGrid* AddGrid(std::vector<FormsKey> keys, int columns = 4, int rows = 2, std::int16_t cell = 16,
                         std::int16_t margin = 0) {
    keys_ = std::move(keys);
    FormsControlDesc d = Desc(9, FORMS_CONTROL_KEY_GRID, 0, 100);
    d.margin = margin;
    d.keyGrid = FormsKeyGridFields{static_cast<std::uint8_t>(columns),
                                   static_cast<std::uint8_t>(rows),
                                   cell,
                                   cell,
                                   kFont,
                                   static_cast<std::uint8_t>(keys_.size()),
                                   keys_.data()};
    CFormsKeyGrid* grid = Add<CFormsKeyGrid>(d);
    form_->controls()->setFocus(9);
    return grid;
  }
  // The characters the form's callback saw, in order.
  std::u16string Typed() const {
    std::u16string typed;
    for (const Seen& s : EventsOf(FORMS_EVENT_KEY)) {
      if (s.value == 0) typed += static_cast<char16_t>(s.id);
    }
    return typed;
  }
  // A tap on the cell's middle.
  void TapCell(int column, int row) { Tap(column * 16 + 8, 100 + row * 16 + 8); }

  std::vector<FormsKey> keys_;
};

TEST_F(KeyGridTest, ShiftLastsOneKeyAndCapsInvertsIt) {
  CFormsKeyGrid* grid =
      AddGrid({KeyAt(0, 0, 'a', 'A'), KeyAt(1, 0, kShift), KeyAt(2, 0, kCaps), KeyAt(3, 0, '1', '!')});
  ASSERT_NE(grid, nullptr);
  TapCell(0, 0);  // a
  TapCell(1, 0);  // shift
  EXPECT_EQ(grid->shift(), 1);
  TapCell(0, 0);  // A
  TapCell(3, 0);  // 1: shift is gone
  TapCell(2, 0);  // caps
  TapCell(0, 0);  // A
  TapCell(1, 0);  // shift with caps
  TapCell(0, 0);  // a
  TapCell(0, 0);  // A
  EXPECT_EQ(Typed(), (std::u16string{u'a', kShift, u'A', u'1', kCaps, u'A', kShift, u'a', u'A'}));
  EXPECT_EQ(grid->caps(), 1);
  EXPECT_EQ(grid->shift(), 0);
}

TEST_F(KeyGridTest, ArrowsPassAWideKeyOnce) {
  CFormsKeyGrid* grid = AddGrid({KeyAt(0, 0, 'A'), KeyAt(1, 0, 'B', 0, kWideKey), KeyAt(3, 0, 'C'), KeyAt(0, 1, 'D')});
  std::vector<int> columns;
  for (int i = 0; i < 3; ++i) {
    Key(39);
    columns.push_back(grid->selectedColumn());
  }
  EXPECT_EQ(columns, (std::vector<int>{1, 3, 3}));
  Key(37);
  EXPECT_EQ(grid->selectedColumn(), 2);  // still 'B', from its right half
  EXPECT_EQ(Key(37), FORMS_HANDLED);
  EXPECT_EQ(grid->selectedColumn(), 0);
  // Down to 'D', then nothing below: the arrow is left to the form.
  EXPECT_EQ(Key(40), FORMS_HANDLED);
  EXPECT_EQ(Key(40), FORMS_NOT_HANDLED);
  // Enter presses the selected key and still passes on.
  EXPECT_EQ(Key(13), FORMS_NOT_HANDLED);
  EXPECT_EQ(Typed(), u"D");
}

TEST_F(KeyGridTest, PenIsAlwaysLeftToTheControlsBelow) {
  CFormsKeyGrid* grid = AddGrid({KeyAt(0, 0, 'A'), KeyAt(1, 0, 'B')});
  Redraw();
  EXPECT_EQ(grid->handlePen(vuv::pen::kDown, 24, 108), FORMS_NOT_HANDLED);
  EXPECT_EQ(grid->pressed(), 1);
  // While pressed, the selected key shows its pressed blob.
  Redraw();
  std::vector<int> drawn;
  for (const uifixture::Call& c : CallsOf('B')) {
    if (c.id >= kKey && c.id <= kKeyPressed) drawn.push_back(c.id);
  }
  EXPECT_EQ(drawn, (std::vector<int>{kKey, kKeyPressed}));
  EXPECT_EQ(grid->handlePen(vuv::pen::kMove, 200, 108), FORMS_NOT_HANDLED);
  EXPECT_EQ(grid->pressed(), 0);
  EXPECT_EQ(grid->handlePen(vuv::pen::kUp, 24, 108), FORMS_NOT_HANDLED);
  EXPECT_EQ(Typed(), u"B");
}

TEST_F(KeyGridTest, AMarginWiderThanACellTapsTheNearestCell) {
  CFormsKeyGrid* grid = AddGrid({KeyAt(0, 0, 'A'), KeyAt(1, 1, 'B')}, 2, 2, 16, 20);
  grid->handlePen(vuv::pen::kUp, 1, 101);
  EXPECT_EQ(grid->selectedColumn(), 0);
  EXPECT_EQ(grid->selectedRow(), 0);
  grid->handlePen(vuv::pen::kUp, 2 * 20 + 2 * 16, 100 + 2 * 20 + 2 * 16);  // the far corner, edges included
  EXPECT_EQ(grid->selectedColumn(), 1);
  EXPECT_EQ(grid->selectedRow(), 1);
  EXPECT_EQ(Typed(), u"AB");
}

TEST_F(KeyGridTest, KeysOutsideTheGridAreLeftOutAndSpansCut) {
  CFormsKeyGrid* grid = AddGrid({KeyAt(4, 0, 'X'), KeyAt(0, 2, 'Y'), KeyAt(3, 1, 'W', 0, kWideKey), KeyAt(0, 0, 'A')});
  EXPECT_EQ(grid->keyCount(), 2u);
  TapCell(3, 1);
  TapCell(0, 0);
  EXPECT_EQ(Typed(), u"WA");
  Redraw();
}

TEST_F(KeyGridTest, GridsWithoutCellsOrCellSizeNeitherHangNorDivide) {
  struct Case {
    int columns, rows;
    std::int16_t cell;
  } cases[] = {{0, 0, 16}, {4, 0, 16}, {2, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " cell " << c.cell);
    form_->removeControl(9);
    Events().clear();
    CFormsKeyGrid* grid = AddGrid({KeyAt(0, 0, 'A', 0, FORMS_NO_BLOB)}, c.columns, c.rows, c.cell);
    ASSERT_NE(grid, nullptr);
    grid->handlePen(vuv::pen::kUp, 0, 100);
    Key(39);
    Key(13);
    Redraw();
    EXPECT_EQ(Typed(), c.columns * c.rows != 0 ? u"AA" : u"");
  }
}

TEST_F(KeyGridTest, NameEntryTypesIntoTheEditAndEnterReachesTheCallback) {
  // The edit comes first in the record, so characters reach the grid (for
  // its shift keys) before the edit.
  FormsControlDesc edit = Desc(1, FORMS_CONTROL_TEXT_EDIT, 0, 0);
  edit.textEdit = FormsTextEditFields{FORMS_NO_STRING, 8, 100, kNoTiles, 255, kNoTiles, 255, kCaret, 11, kFont};
  ASSERT_NE(Add<CFormsTextEdit>(edit), nullptr);
  AddGrid({KeyAt(0, 0, 'a', 'A'), KeyAt(1, 0, kShift), KeyAt(2, 0, 8), KeyAt(3, 0, 13)});
  for (auto [column, row] : {std::pair{1, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {3, 0}}) TapCell(column, row);
  EXPECT_EQ(std::u16string(form_->getControlText(1)), u"Aa");
  EXPECT_EQ(Typed().back(), u'\r');
}

}  // namespace
