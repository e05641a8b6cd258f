// The text edit: its filter, capacity, scrolling and pen placement, a room
// narrower than a glyph, and a size that re-layouts keep.
#include <gtest/gtest.h>

#include <string>

#include "control_fixture.h"

using namespace controlfixture;
using uifixture::kFont;

namespace {

class TextEditTest : public ControlTest {
 protected:
  CFormsTextEdit* AddEdit(std::uint8_t flags, std::uint16_t maxLength, std::int16_t width,
                          FormsTileBlobs frame = kNoTiles, const char16_t* text = nullptr, std::int16_t margin = 0) {
    FormsControlDesc d = Desc(1, FORMS_CONTROL_TEXT_EDIT, 10, 10);
    d.text = text;
    d.margin = margin;
    d.textEdit =
        FormsTextEditFields{FORMS_NO_STRING, maxLength, width, frame, 255, kNoTiles, 255, kCaret, flags, kFont};
    CFormsTextEdit* edit = Add<CFormsTextEdit>(d);
    // An edit never takes the first focus by itself; the arrows reach it.
    form_->controls()->setFocus(1);
    return edit;
  }
  std::u16string Text() const { return form_->getControlText(1) ? form_->getControlText(1) : u""; }
};

TEST_F(TextEditTest, FilterFlagsDecideWhatIsTyped) {
  // Each character typed after "Q": what the edit then holds ("" is the
  // backspace), or nothing when it answers 2. '%' and ''' share their codes
  // with the left and right keys and are never typed.
  constexpr char16_t kBackspace = 8;
  const char16_t typed[] = {u'a', u'A', u'5', u' ', u'!', u'\u00e9', kBackspace, u'%', u'\''};
  struct Case {
    std::uint8_t flags;
    const char16_t* held[9];
  } cases[] = {
      {1, {u"QA", u"QA", nullptr, u"Q ", nullptr, nullptr, u"", nullptr, nullptr}},
      {2, {nullptr, nullptr, u"Q5", nullptr, nullptr, nullptr, u"", nullptr, nullptr}},
      {4, {u"Qa", u"QA", u"Q5", nullptr, u"Q!", u"Q\u00e9", u"", nullptr, nullptr}},
      {8, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, u"", nullptr, nullptr}},
      {11, {u"Qa", u"QA", u"Q5", u"Q ", nullptr, nullptr, u"", nullptr, nullptr}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 9; ++i) {
      SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << " character " << int(typed[i]));
      form_->removeControl(1);
      AddEdit(c.flags, 8, 100, kNoTiles, u"Q");
      FormsResult answer = Key(typed[i], false);
      EXPECT_EQ(answer, c.held[i] ? FORMS_HANDLED : FORMS_NOT_HANDLED);
      EXPECT_EQ(Text(), c.held[i] ? c.held[i] : u"Q");
    }
  }
}

TEST_F(TextEditTest, AFullEditRefusesSilentlyAndBackspaceAtTheStartDoesNothing) {
  CFormsTextEdit* edit = AddEdit(11, 8, 100);
  for (char16_t c : std::u16string(u"abcdefghi")) EXPECT_EQ(Key(c, false), FORMS_HANDLED);
  EXPECT_EQ(Text(), u"abcdefgh");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Key(37), FORMS_HANDLED);  // left past the start
  EXPECT_EQ(edit->caret(), 0);
  EXPECT_EQ(Key(8, false), FORMS_HANDLED);
  EXPECT_EQ(Text(), u"abcdefgh");
  EXPECT_EQ(Key(39), FORMS_HANDLED);
  EXPECT_EQ(Key(8, false), FORMS_HANDLED);
  EXPECT_EQ(Text(), u"bcdefgh");
  EXPECT_EQ(edit->caret(), 0);
}

TEST_F(TextEditTest, ScrollsToTheCaretAndPlacesItUnderThePen) {
  // Ten capitals of 6 in a room of 40: with the caret at the end the view
  // starts at 'E' ("EFGHIJ" and the room kept for the caret).
  struct Case {
    int x;  // content-relative; the edit starts at 10
    int caret;
  } cases[] = {
      {10, 4},   // left of the text: the first shown character
      {18, 6},   // on 'F': after it
      {47, 10},  // right of the last character
      {49, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    form_->removeControl(1);
    CFormsTextEdit* edit = AddEdit(11, 20, 40, kNoTiles, u"ABCDEFGHIJ");
    EXPECT_EQ(edit->firstShown(), 4);
    EXPECT_EQ(Pen(vuv::pen::kDown, c.x, 12), FORMS_HANDLED);
    EXPECT_EQ(edit->caret(), c.caret);
    EXPECT_LE(edit->firstShown(), edit->caret());
  }
  // Back at the start the view follows; a text that fits shows from its
  // first character.
  CFormsTextEdit* edit = dynamic_cast<CFormsTextEdit*>(form_->getControl(1));
  for (int i = 0; i < 10; ++i) Key(37);
  EXPECT_EQ(edit->firstShown(), 0);
  form_->setControlText(1, u"ABC");
  EXPECT_EQ(edit->firstShown(), 0);
  EXPECT_EQ(Pen(vuv::pen::kDown, 100, 12), FORMS_NOT_HANDLED);
}

TEST_F(TextEditTest, ARoomNarrowerThanAGlyphNeverShowsPastTheCaret) {
  for (std::int16_t width : {0, 2, 4}) {
    SCOPED_TRACE(width);
    form_->removeControl(1);
    CFormsTextEdit* edit = AddEdit(11, 8, width, kNoTiles, u"ABC");
    EXPECT_GE(edit->firstShown(), 0);
    EXPECT_LE(edit->firstShown(), edit->caret());
    Key(u'D', false);
    EXPECT_LE(edit->firstShown(), edit->caret());
    Redraw();
  }
}

TEST_F(TextEditTest, KeepsItsWidthThroughEveryLayout) {
  // 50 less caps of 4 leaves 42: four middle tiles of 10, so 48 with the
  // caps and 54 with a margin of 3 on each side.
  FormsControlDesc other = Desc(2, FORMS_CONTROL_LABEL, 0, 100);
  other.label = FormsLabelFields{FORMS_NO_STRING, {0, 0}, {0, 0}, kFont};
  ASSERT_NE(Add<CFormsLabel>(other), nullptr);
  CFormsTextEdit* edit = AddEdit(11, 8, 50, kEditFrame, nullptr, 3);
  ZQRect r{};
  for (int layout = 0; layout < 3; ++layout) {
    edit->getRect(&r);
    EXPECT_EQ(r.width, 54);
    EXPECT_EQ(r.height, 20);
    form_->setControlText(2, u"again");  // the form lays out every control
  }
  EXPECT_EQ(edit->room(), 42);
  // A middle tile of no width leaves the caps.
  form_->removeControl(1);
  edit = AddEdit(11, 8, 50, FormsTileBlobs{kEditFrame.left, kEmpty, kEditFrame.right});
  edit->getRect(&r);
  EXPECT_EQ(r.width, 8);
  Redraw();
}

TEST_F(TextEditTest, CaretBlinksByTheFrameTicks) {
  CFormsTextEdit* edit = AddEdit(11, 8, 100, kNoTiles, u"AB");
  auto caretDrawn = [&] {
    Redraw();
    for (const uifixture::Call& c : CallsOf('B')) {
      if (c.id == kCaret) return true;
    }
    return false;
  };
  EXPECT_TRUE(caretDrawn());
  // The counter runs 2, 1, 0, -1, -2, then back to 2 below -2.
  std::vector<bool> shown;
  for (int frame = 0; frame < 6; ++frame) {
    Frame(1);
    shown.push_back(caretDrawn());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, true, true}));
  (void)edit;
}

}  // namespace
