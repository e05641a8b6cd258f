// The ten control types of the forms. Each replaces some of the base's
// thirteen operations (controls.h) and keeps its own fields after the
// base's. A control's stylus test includes its edges: x <= px <= x + w and
// y <= py <= y + h, content-relative.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vuv/ui/controls.h"

class CFormsForm;

namespace vuv::ui {

// The buffer one wrapped line is copied into before it is drawn; sized when
// the control is laid out, so drawing allocates nothing.
class LineBuffer {
 public:
  // Frees the old buffer and takes one of `capacity` characters; false (and
  // no buffer) when it cannot be had.
  bool allocate(std::size_t capacity);
  void release();
  bool present() const { return data_ != nullptr; }

  // Draws `text` wrapped at `wrapWidth` in word mode, one line per line
  // height from `lineY`, each in the box (x, line y, boxWidth) with the
  // alignment, until a line's top passes `bottom`. One space or line feed
  // after each line is skipped.
  void drawLines(const char16_t* text, int x, int lineY, int bottom, int boxWidth, int wrapWidth,
                 std::uint32_t alignment, std::uint16_t font, std::uint8_t alpha);

 private:
  std::unique_ptr<char16_t[]> data_;
  std::size_t capacity_ = 0;
};

}  // namespace vuv::ui

// Push button (type 1): three blob sets (normal, pressed, focused) and a
// centred text. Enter and a tap (down and up inside) send
// FORMS_EVENT_BUTTON; leaving the button cancels a press. Its value is a
// string id whose text (up to 100 characters) becomes its text.
class CFormsButton : public CFormsControl {
 public:
  explicit CFormsButton(CFormsForm* form);
  ZQStatus init(const FormsControlDesc* desc) override;
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;  // always 2
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) override;
  void update() override {}
  void layout() override;
  void setValue(std::uint32_t value) override;
  void setText(const char16_t* text) override;
  void replaceInText(const char16_t* placeholder, const char16_t* replacement) override;
  void draw(const ZQRect* screen, std::uint8_t opacity) override;
  void drawFocus(const ZQRect* screen, std::uint8_t opacity) override;

  std::uint8_t pressed() const { return pressed_; }

 private:
  void fire();

  std::uint8_t pressed_ = 0;
  FormsTileBlobs normal_{FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB};
  FormsTileBlobs pressedBlobs_{FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB};
  FormsTileBlobs focusedBlobs_{FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB};
  std::uint8_t normalAlpha_ = 255;
  std::uint8_t pressedAlpha_ = 255;
  std::uint8_t focusedAlpha_ = 255;
  std::uint16_t font_ = FORMS_NO_BLOB;
};

// Slider (type 2): a track with a thumb; the value runs 0..100. Left and
// right step it, a tap or drag sets it; each sends FORMS_EVENT_SLIDER.
class CFormsSlider : public CFormsControl {
 public:
  explicit CFormsSlider(CFormsForm* form);
  ZQStatus init(const FormsControlDesc* desc) override;
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) override;
  void update() override {}
  void layout() override;
  void setValue(std::uint32_t value) override;  // kept within 0..100
  void setText(const char16_t*) override {}
  void replaceInText(const char16_t*, const char16_t*) override {}
  void draw(const ZQRect* screen, std::uint8_t opacity) override;
  void drawFocus(const ZQRect* screen, std::uint8_t opacity) override;

 private:
  void changeTo(int value);

  std::uint16_t track_ = FORMS_NO_BLOB;
  std::uint16_t focusedTrack_ = FORMS_NO_BLOB;
  std::uint16_t thumb_ = FORMS_NO_BLOB;
  std::uint8_t trackAlpha_ = 255;
  std::uint8_t focusedTrackAlpha_ = 255;
  std::uint8_t step_ = 25;
};

// Label (type 3): a word-wrapped text. It never takes the first focus and
// copies neither margin, focus colour nor neighbours. Its value is a string
// id whose text (up to 1024 characters) becomes its text.
class CFormsLabel : public CFormsControl {
 public:
  explicit CFormsLabel(CFormsForm* form);
  ZQStatus init(const FormsControlDesc* desc) override;
  void update() override {}
  void layout() override;
  void setValue(std::uint32_t value) override;
  void setText(const char16_t* text) override;
  void replaceInText(const char16_t* placeholder, const char16_t* replacement) override;
  void draw(const ZQRect* screen, std::uint8_t opacity) override;

  std::int16_t textHeight() const { return textHeight_; }
  std::int16_t wrapWidth() const { return wrapWidth_; }

 protected:
  // The text the size is measured from: the label's own.
  virtual const char16_t* textToMeasure() { return text_; }

  FormsSize width_{0, 0};   // not given: the room up to the content edge
  FormsSize height_{0, 0};  // not given: as tall as the text
  std::int16_t textHeight_ = 0;
  std::int16_t wrapWidth_ = 0;  // the width the text was measured at, and is drawn at
  std::uint16_t font_ = FORMS_NO_BLOB;
  vuv::ui::LineBuffer lines_;
};

// Check box or radio button (type 4): a box blob and a wrapped text. A
// stand-alone box (group FORMS_NO_ID) toggles; a radio button selects
// itself in its group. Enter and a tap send FORMS_EVENT_CHECK.
class CFormsCheckBox : public CFormsControl {
 public:
  explicit CFormsCheckBox(CFormsForm* form);
  ZQStatus init(const FormsControlDesc* desc) override;
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) override;
  void update() override {}
  void layout() override;
  void setText(const char16_t* text) override;
  void replaceInText(const char16_t* placeholder, const char16_t* replacement) override;
  void draw(const ZQRect* screen, std::uint8_t opacity) override;
  void drawFocus(const ZQRect* screen, std::uint8_t opacity) override;

 private:
  void toggle();

  std::uint8_t pressed_ = 0;
  FormsSize textWidth_{0, 0};
  FormsSize height_{0, 0};
  std::uint16_t box_ = FORMS_NO_BLOB, boxChecked_ = FORMS_NO_BLOB;
  std::uint16_t focusedBox_ = FORMS_NO_BLOB, focusedBoxChecked_ = FORMS_NO_BLOB;
  std::uint8_t alpha_ = 255, focusedAlpha_ = 255;
  std::uint16_t font_ = FORMS_NO_BLOB;
  std::int16_t gap_ = 0;
  std::int16_t textX_ = 0, textY_ = 0;
  std::int16_t wrapWidth_ = 0;
  std::int16_t textWidthMeasured_ = 0;
  std::int16_t textHeight_ = 0;
  std::int16_t boxX_ = 0, boxY_ = 0;
  vuv::ui::LineBuffer lines_;
};

// Text edit (type 5): one line of at most its capacity in characters, a
// filter of accepted characters, a caret that blinks and a view that
// scrolls to keep it in sight. It never takes the first focus but the
// arrows can reach it. Its value is a string id (up to 100 characters).
class CFormsTextEdit : public CFormsControl {
 public:
  explicit CFormsTextEdit(CFormsForm* form);
  ZQStatus init(const FormsControlDesc* desc) override;
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) override;
  void update() override;  // the caret's blink
  void layout() override;
  void setValue(std::uint32_t value) override;
  void setText(const char16_t* text) override;
  void replaceInText(const char16_t* placeholder, const char16_t* replacement) override;
  void draw(const ZQRect* screen, std::uint8_t opacity) override;
  void drawFocus(const ZQRect* screen, std::uint8_t opacity) override;

  std::int16_t caret() const { return caret_; }
  std::int16_t firstShown() const { return firstShown_; }
  std::int16_t length() const { return length_; }
  std::uint16_t capacity() const { return capacity_; }
  std::int16_t room() const { return room_; }

 private:
  bool accepts(char16_t* c) const;
  void insert(char16_t c);
  void store(const char16_t* text);
  void scroll();

  std::uint8_t inputFlags_ = 0;
  FormsTileBlobs frame_{FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB};
  FormsTileBlobs focusedFrame_{FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB};
  std::uint8_t frameAlpha_ = 255, focusedFrameAlpha_ = 255;
  std::uint16_t font_ = FORMS_NO_BLOB;
  std::uint16_t caretBlob_ = FORMS_NO_BLOB;
  std::int16_t recordWidth_ = 0;
  std::int16_t textX_ = 0, room_ = 0;
  std::int16_t caret_ = 0, blink_ = 0;
  std::int16_t firstShown_ = 0, length_ = 0;
  std::uint16_t capacity_ = 0;
};

// Key grid (type 6): an on-screen keyboard of blob keys in cells. A tapped
// key's character goes to the form as if typed (CFormsForm::handleKey);
// shift (16) lasts one key, caps (20) toggles. It answers 2 to the stylus
// always, so the pen goes on to the controls below.
class CFormsKeyGrid : public CFormsControl {
 public:
  explicit CFormsKeyGrid(CFormsForm* form);
  ~CFormsKeyGrid() override;
  ZQStatus init(const FormsControlDesc* desc) override;
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) override;
  void update() override {}
  void layout() override;
  void setValue(std::uint32_t) override {}
  void setText(const char16_t*) override {}
  void replaceInText(const char16_t*, const char16_t*) override {}
  void draw(const ZQRect* screen, std::uint8_t opacity) override;
  void drawFocus(const ZQRect* screen, std::uint8_t opacity) override;

  std::uint8_t shift() const { return shift_; }
  std::uint8_t caps() const { return caps_; }
  std::uint8_t pressed() const { return pressed_; }
  std::uint8_t selectedColumn() const { return selectedColumn_; }
  std::uint8_t selectedRow() const { return selectedRow_; }
  std::size_t keyCount() const { return keys_.size(); }

 private:
  static constexpr int kNoKey = -1;

  void addKey(FormsKey key);
  int keyAt(int column, int row) const;
  std::uint8_t shownCharacter(const FormsKey& key) const;
  void press(int column, int row);
  FormsResult move(int dc, int dr);
  ZQRect cellRect(const ZQRect* screen, int column, int row) const;

  std::uint8_t columns_ = 0, rows_ = 0;
  std::int16_t cellWidth_ = 1, cellHeight_ = 1;
  std::uint16_t font_ = FORMS_NO_BLOB;
  std::uint8_t shift_ = 0, caps_ = 0, pressed_ = 0;
  std::uint8_t selectedColumn_ = 0, selectedRow_ = 0;
  std::vector<int> cells_;  // per cell, row by row: the key covering it, or kNoKey
  std::vector<FormsKey> keys_;
  // Cleared when the grid is deleted, so a press can tell whether the
  // character it sent made its form remove the grid.
  std::shared_ptr<bool> alive_;
};

// Image (type 7): a blob centred in its rectangle; its value is the blob id.
class CFormsImage : public CFormsControl {
 public:
  explicit CFormsImage(CFormsForm* form);
  ZQStatus init(const FormsControlDesc* desc) override;
  void update() override {}
  void layout() override;
  void setValue(std::uint32_t value) override;
  void setText(const char16_t*) override {}
  void replaceInText(const char16_t*, const char16_t*) override {}
  void draw(const ZQRect* screen, std::uint8_t opacity) override;

 private:
  FormsSize width_{0, 0};
  FormsSize height_{0, 0};
  std::uint8_t alpha_ = 255;
};

// Web link (type 8): a text that starts the device's browser with
// "http://" and its address. With an address (or without a bitmap font) it
// is drawn in the system font, else wrapped in its bitmap font. Only a link
// with an address can be reached by the arrows.
class CFormsWebLink : public CFormsControl {
 public:
  explicit CFormsWebLink(CFormsForm* form);
  ZQStatus init(const FormsControlDesc* desc) override;
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;  // always 2
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) override;
  void update() override {}
  void layout() override;
  std::uint8_t isFocusable() override;
  void setValue(std::uint32_t) override {}
  void setText(const char16_t*) override {}
  void replaceInText(const char16_t*, const char16_t*) override {}
  void draw(const ZQRect* screen, std::uint8_t opacity) override;
  void drawFocus(const ZQRect* screen, std::uint8_t opacity) override;

  const std::u16string& shownText() const { return *shown_; }
  std::uint8_t hasAddress() const { return hasAddress_; }

 private:
  void setLinkText(std::u16string* field, const char16_t* text);
  bool systemFont() const;
  void open();

  std::uint8_t pressed_ = 0;
  std::uint16_t normalColour_ = FORMS_NO_BLOB, focusedColour_ = FORMS_NO_BLOB, pressedColour_ = FORMS_NO_BLOB;
  std::u16string display_, address_, alternative_;
  FormsSize width_{0, 0};
  std::uint16_t font_ = FORMS_NO_BLOB;
  std::uint8_t hasAddress_ = 0;
  const std::u16string* shown_ = &display_;
  std::int16_t textHeight_ = 0;
  std::int16_t wrapWidth_ = 0;
  vuv::ui::LineBuffer lines_;
};

// List box (type 9): a scrolling list of rows, each a control of another
// type, kept in an embedded form that is never opened or drawn as a form;
// its content origin is moved onto each row while the row is drawn,
// updated or given input. Rows report their events, and the embedded form
// its DESTROY, to the list box's callback with the embedded form as the
// sender. A row is chosen (FORMS_EVENT_LIST_SELECT) by Enter or a lift on it.
class CFormsListBox : public CFormsControl {
 public:
  explicit CFormsListBox(CFormsForm* form);
  ~CFormsListBox() override;
  ZQStatus init(const FormsControlDesc* desc) override;
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override;
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) override;
  void update() override;
  void layout() override;
  void setValue(std::uint32_t) override {}
  std::uint32_t getValue() override { return 0; }
  void setText(const char16_t*) override {}
  const char16_t* getText() override { return nullptr; }
  void replaceInText(const char16_t*, const char16_t*) override {}
  void draw(const ZQRect* screen, std::uint8_t opacity) override;
  void drawFocus(const ZQRect*, std::uint8_t) override {}

  // Rows, placed in the row by `alignment` (0 left, 1 centred, 2 right) at
  // its top. Each answers the add's status (-1 when it cannot be made).
  ZQStatus addLabelRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t font, const char16_t* text);
  ZQStatus addImageRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t blob, std::uint8_t alpha);
  ZQStatus addButtonRow(std::uint16_t id, std::uint32_t alignment, const FormsTileBlobs& normal,
                        std::uint8_t normalAlpha, const FormsTileBlobs& pressed, std::uint8_t pressedAlpha,
                        std::uint16_t font, const char16_t* text);
  ZQStatus addCheckBoxRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t group, std::uint16_t box,
                          std::uint16_t boxChecked, std::uint8_t alpha, std::int16_t gap, std::uint16_t font,
                          const char16_t* text);
  ZQStatus addSliderRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t track, std::uint16_t thumb,
                        std::uint8_t trackAlpha, std::uint8_t step);
  ZQStatus addWebLinkRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t font, std::uint16_t normalColour,
                         std::uint16_t pressedColour, const char16_t* display, const char16_t* address,
                         const char16_t* alternative);

  void removeAllRows();
  void removeRowAt(std::uint16_t index);
  void removeRow(std::uint16_t id);
  void chooseRowAt(std::uint16_t index);  // no event; past the end clears the choice
  void chooseRow(std::uint16_t id);
  void chooseSelected();  // with FORMS_EVENT_LIST_SELECT

  void setRowValueAt(std::uint16_t index, std::uint32_t value);
  void setRowValue(std::uint16_t id, std::uint32_t value);
  void setRowTextAt(std::uint16_t index, const char16_t* text);
  void setRowText(std::uint16_t id, const char16_t* text);
  void replaceInRowTextAt(std::uint16_t index, const char16_t* placeholder, const char16_t* replacement);
  void replaceInRowText(std::uint16_t id, const char16_t* placeholder, const char16_t* replacement);
  std::uint32_t getRowValueAt(std::uint16_t index);
  std::uint32_t getRowValue(std::uint16_t id);
  const char16_t* getRowTextAt(std::uint16_t index);
  const char16_t* getRowText(std::uint16_t id);
  CFormsControl* getRowControlAt(std::uint16_t index);
  CFormsControl* getRowControl(std::uint16_t id);
  std::uint16_t chosenRowId();  // 0 when none is chosen

  std::uint16_t rowCount() const;
  std::uint16_t firstShown() const { return firstShown_; }
  std::uint16_t selectedRow() const { return selected_; }  // FORMS_NO_ID: none
  std::uint16_t chosenRow() const { return chosen_; }      // FORMS_NO_ID: none
  std::uint16_t visibleRows() const { return visibleRows_; }
  std::uint16_t rowHeight() const { return rowHeight_; }
  CFormsForm* rows() const { return rows_.get(); }

 private:
  bool hasBar() const { return (flags_ & 2) != 0; }
  ZQStatus addRow(FormsControlDesc* desc, std::uint32_t alignment);
  void afterRemoval(std::uint16_t index);
  // Puts the embedded form's content origin on shown row `k`, moved down by
  // the row control's vertical centring when `centred`.
  void placeRow(int k, CFormsControl* control, bool centred);
  FormsResult penOnBar(std::uint32_t state, std::int16_t x, std::int16_t y);
  FormsResult penOnRows(std::uint32_t state, std::int16_t x, std::int16_t y);
  void keepSelectionShown();
  void clearRowFocus();
  void drawList(const ZQRect* screen, std::uint8_t opacity, bool again);

  std::unique_ptr<CFormsForm> rows_;
  std::uint8_t flags_ = 0;
  std::int16_t recordWidth_ = 0, recordHeight_ = 0;
  FormsSize minimumRowHeight_{0, 0};
  std::uint16_t rowHeight_ = 1;
  std::uint16_t visibleRows_ = 1;
  std::int16_t rowXOffset_ = 0;
  std::uint16_t rowWidth_ = 0;
  std::int16_t rowYOffset_ = 1;
  std::int16_t barX_ = 0;
  std::int16_t upArrowHeight_ = 0;
  std::int16_t downArrowY_ = 0;
  std::uint16_t barWidth_ = 0;
  std::int16_t trackHeight_ = 0;
  std::uint16_t firstShown_ = 0;
  std::uint16_t selected_ = FORMS_NO_ID;
  std::uint16_t chosen_ = FORMS_NO_ID;
  std::uint16_t borderColour_ = 0, backgroundColour_ = 0, chosenColour_ = 0, barColour_ = 0, thumbColour_ = 0;
  std::uint16_t borderAlpha_ = 255, backgroundAlpha_ = 255, chosenAlpha_ = 255, barAlpha_ = 255, thumbAlpha_ = 255;
  std::uint16_t arrows_[4] = {FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB};
  std::uint8_t arrowAlpha_ = 255;
  std::uint8_t upPressed_ = 0, downPressed_ = 0;
  // Cleared when the list box is deleted: a row's event or a choice may make
  // the owner's callback remove it.
  std::shared_ptr<bool> alive_;
};

// Timer label (type 10): a label whose text is its template with the
// placeholder replaced by a count in whole seconds. The count runs in
// centiseconds by the frame's ticks, up from 0 to the start value or down
// from it to 0; once it arrives, FORMS_EVENT_TIMER is sent on the first
// update while its form is active. Its value is the start.
class CFormsTimerLabel : public CFormsLabel {
 public:
  explicit CFormsTimerLabel(CFormsForm* form);
  ZQStatus init(const FormsControlDesc* desc) override;
  void update() override;
  void layout() override;                       // the label's, sized for the widest count
  void setValue(std::uint32_t value) override;  // restarts the count
  void setText(const char16_t* text) override;  // the template; shown from the next step
  void replaceInText(const char16_t* placeholder, const char16_t* replacement) override;  // in the template

  std::int32_t current() const { return current_; }
  std::uint8_t running() const { return running_; }

 protected:
  const char16_t* textToMeasure() override;

 private:
  std::u16string withCount(const std::u16string& count) const;
  void showCount();

  std::uint8_t running_ = 0;
  std::uint8_t flags_ = 0;
  std::int32_t current_ = 0;
  std::int32_t target_ = 0;
  std::u16string template_;
  std::u16string placeholder_;
  std::u16string widest_;
};
