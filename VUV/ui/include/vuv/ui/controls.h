// Form controls: the descriptor a form's record reader fills for one
// control, the control base class with its thirteen virtual operations, and
// the control list of slots a form keeps its controls in, in record order
// (later controls lie over earlier ones for the stylus and for keys).
#pragma once

#include <cstdint>
#include <vector>

#include "vuv/rect.h"
#include "vuv/status.h"
#include "vuv/ui/events.h"

class CFormsForm;

enum FormsControlType : std::uint32_t {
  FORMS_CONTROL_BUTTON = 1,
  FORMS_CONTROL_SLIDER = 2,
  FORMS_CONTROL_LABEL = 3,
  FORMS_CONTROL_CHECK_BOX = 4,
  FORMS_CONTROL_TEXT_EDIT = 5,
  FORMS_CONTROL_KEY_GRID = 6,
  FORMS_CONTROL_IMAGE = 7,
  FORMS_CONTROL_WEB_LINK = 8,
  FORMS_CONTROL_LIST_BOX = 9,
  FORMS_CONTROL_TIMER_LABEL = 10,
};

constexpr std::uint16_t FORMS_NO_ID = 0xFFFF;  // no control, group or neighbour
constexpr std::uint16_t FORMS_NO_BLOB = 0xFFFF;
constexpr std::uint16_t FORMS_NO_STRING = 0xFFFF;

// Arrow-key directions of the neighbour ids.
enum FormsDirection : int { FORMS_UP = 0, FORMS_RIGHT = 1, FORMS_DOWN = 2, FORMS_LEFT = 3 };

// Where a control's x or y comes from. Absolute: `point`. Relative: the
// reference control's rectangle at the anchor (x: 0 left, 1 middle, 2 right
// edge; y: 0 top, 1 middle, 4 bottom edge) plus `offset`.
struct FormsAnchor {
  std::int16_t point;
  std::uint8_t relative;
  std::uint16_t reference;
  std::uint8_t anchor;
  std::int16_t offset;
};

// A size from the layout table, or none where the record said 0xFFFF (each
// type says what that means: fit the content, the room, or 0).
struct FormsSize {
  std::int16_t value;
  std::uint8_t given;
};

// Three tiled blobs: left cap, middle tile, right cap (left FORMS_NO_BLOB:
// none).
struct FormsTileBlobs {
  std::uint16_t left, middle, right;
};

// The fields of each type, as its record holds them, with layout-table
// indices read as the table's entries and colours converted as the form's.
struct FormsButtonFields {
  std::uint16_t textId;
  FormsTileBlobs normal;
  std::uint8_t normalAlpha;
  FormsTileBlobs pressed;
  std::uint8_t pressedAlpha;
  FormsTileBlobs focused;
  std::uint8_t focusedAlpha;
  std::uint16_t font;
};
struct FormsSliderFields {
  std::uint16_t track;
  std::uint8_t trackAlpha;
  std::uint16_t focusedTrack;
  std::uint8_t focusedTrackAlpha;
  std::uint16_t thumb;
  std::uint8_t step;
};
struct FormsLabelFields {
  std::uint16_t textId;
  FormsSize width;   // none: as wide as the room up to the content edge
  FormsSize height;  // none: as tall as its text
  std::uint16_t font;
};
struct FormsCheckBoxFields {
  std::uint16_t textId;
  std::uint16_t group;  // FORMS_NO_ID: stand-alone; otherwise a radio button of the group
  std::uint16_t box, boxChecked;
  std::uint8_t alpha;
  std::uint16_t focusedBox, focusedBoxChecked;
  std::uint8_t focusedAlpha;
  FormsSize gap;        // none: 0
  FormsSize textWidth;  // none: the room up to the content edge
  FormsSize height;     // none: fit
  std::uint16_t font;
};
struct FormsTextEditFields {
  std::uint16_t textId;
  std::uint16_t maxLength;
  std::int16_t width;
  FormsTileBlobs frame;
  std::uint8_t frameAlpha;
  FormsTileBlobs focusedFrame;
  std::uint8_t focusedFrameAlpha;
  std::uint16_t caret;
  std::uint8_t inputFlags;  // 1 letters and space, 2 digits, 4 any glyph, 8 keep the case
  std::uint16_t font;
};
struct FormsKey {
  std::uint8_t column, row;
  std::uint8_t character, shifted;  // shifted 0: the same as the character
  std::uint16_t normalBlob;
  std::uint8_t normalAlpha;
  std::uint16_t focusedBlob;
  std::uint8_t focusedAlpha;
  std::uint16_t pressedBlob;
  std::uint8_t pressedAlpha;
};
struct FormsKeyGridFields {
  std::uint8_t columns, rows;
  std::int16_t cellWidth, cellHeight;
  std::uint16_t font;
  std::uint8_t keyCount;
  const FormsKey* keys;  // the reader's table, valid during init: the grid copies it
};
struct FormsImageFields {
  std::uint16_t blob;
  std::uint8_t alpha;
  FormsSize width;   // none: the blob's
  FormsSize height;  // none: the blob's
};
struct FormsWebLinkFields {
  FormsSize width;  // none: fit
  std::uint16_t font;
  std::uint16_t normalColour, focusedColour, pressedColour;  // colour ids at any depth
  const char16_t* address;                                   // none when the record has none
  const char16_t* alternative;                               // none when the record has none
};
struct FormsListBoxFields {
  std::int16_t width, height;
  std::uint8_t borderAlpha;
  std::uint16_t borderColour;
  std::uint8_t backgroundAlpha;
  std::uint16_t backgroundColour;
  std::uint8_t chosenAlpha;
  std::uint16_t chosenColour;
  std::uint8_t flags;          // 2: a scroll bar
  FormsSize minimumRowHeight;  // none: no minimum
  std::uint16_t arrows[4];     // up, up pressed, down, down pressed
  std::uint8_t arrowAlpha;
  std::uint8_t barAlpha;
  std::uint16_t barColour;
  std::uint8_t thumbAlpha;
  std::uint16_t thumbColour;
};
struct FormsTimerLabelFields {
  FormsSize width;   // none: fit, as for a label
  FormsSize height;  // none: fit
  std::uint16_t font;
  std::uint32_t start;           // centiseconds
  std::uint8_t flags;            // 1: counts up
  const char16_t* placeholder;   // none: "#TIMER#"
  const char16_t* templateText;  // none: "#TIMER#"
};

// What one control is made from. Texts point into the reader's buffers and
// are valid only while init runs.
struct FormsControlDesc {
  std::uint16_t id;
  std::uint32_t type;  // FormsControlType
  FormsAnchor x, y;
  std::uint32_t alignment;  // 0 start, 1 centre, 2 end
  std::int16_t margin;      // the form's control margin, colour and alpha
  std::uint16_t colour;
  std::uint8_t alpha;
  std::uint16_t neighbours[4];  // up, right, down, left
  FormsCallback callback;
  const char16_t* text;  // the initial text where the type has one; none when empty
  FormsButtonFields button;
  FormsSliderFields slider;
  FormsLabelFields label;
  FormsCheckBoxFields checkBox;
  FormsTextEditFields textEdit;
  FormsKeyGridFields keyGrid;
  FormsImageFields image;
  FormsWebLinkFields webLink;
  FormsListBoxFields listBox;
  FormsTimerLabelFields timerLabel;
};

class CFormsControl {
 public:
  explicit CFormsControl(CFormsForm* form) : form_(form) {}
  virtual ~CFormsControl();
  CFormsControl(const CFormsControl&) = delete;
  CFormsControl& operator=(const CFormsControl&) = delete;

  // The thirteen operations, in slot order.
  virtual ZQStatus init(const FormsControlDesc* desc) = 0;                               // 0
  virtual FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual);              // 1: 2
  virtual FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y);    // 2: 2; content-relative
  virtual void update() = 0;                                                             // 3
  virtual void layout();                                                                 // 4: resolves the anchors
  virtual std::uint8_t isFocusable();                                                    // 5: 1
  virtual void setValue(std::uint32_t value);                                            // 6: stores, marks dirty
  virtual std::uint32_t getValue();                                                      // 7
  virtual void setText(const char16_t* text);                                            // 8: marks dirty, keeps a copy
  virtual const char16_t* getText();                                                     // 9: its own text, not a copy
  virtual void replaceInText(const char16_t* placeholder, const char16_t* replacement);  // 10
  virtual void draw(const ZQRect* screen, std::uint8_t opacity) = 0;                     // 11
  virtual void drawFocus(const ZQRect* screen, std::uint8_t opacity);                    // 12: the focus fill

  // The focus (when focused), then draw, at the screen rectangle.
  void paint(std::uint8_t opacity);
  void invalidate();                 // marks the screen rectangle dirty
  std::uint8_t needsRedraw();        // 1 when a dirty cell lies under it
  void getRect(ZQRect* rect) const;  // content-relative
  std::uint16_t getNeighbour(int direction) const;
  // Steps this control off `removedId`: neighbours that named it take its
  // neighbours, and anchors relative to it take its reference (or become
  // absolute at 0 when its own anchor was absolute).
  void reanchor(std::uint16_t removedId, const std::uint16_t removedNeighbours[4], const FormsAnchor& removedX,
                const FormsAnchor& removedY);
  // Marks the control dirty, then sets the flag. Only the list calls it.
  void setFocused(std::uint8_t focused);

  CFormsForm* form() const { return form_; }
  std::uint16_t id() const { return id_; }
  std::uint16_t groupId() const { return groupId_; }
  std::uint8_t focusable() const { return focusable_; }  // whether it may take the first focus
  std::uint8_t focused() const { return focused_; }
  const FormsAnchor& xAnchor() const { return xAnchor_; }
  const FormsAnchor& yAnchor() const { return yAnchor_; }
  std::uint32_t alignment() const { return alignment_; }
  std::int16_t margin() const { return margin_; }
  FormsCallback callback() const { return callback_; }
  // The screen rectangle: the form's content origin plus x, y; w, h.
  ZQRect screenRect() const;

 protected:
  // The shared part of every type's init: id, anchors, alignment and
  // callback; with `focusFields` also the margin, focus colour and alpha and
  // the neighbour ids (labels and timer labels keep the defaults).
  void initShared(const FormsControlDesc* desc, bool focusFields);
  // The placement rule once the width is known: x from the point by the
  // alignment, y the point.
  void place(std::int16_t width);

  CFormsForm* form_;
  std::uint16_t id_ = FORMS_NO_ID;
  std::uint16_t groupId_ = FORMS_NO_ID;
  std::uint8_t focusable_ = 0;
  FormsAnchor xAnchor_{};
  FormsAnchor yAnchor_{};
  std::int16_t x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  std::uint32_t alignment_ = 0;
  std::int16_t margin_ = 0;
  std::uint16_t focusColour_ = 0;
  std::uint8_t focusAlpha_ = 127;
  std::uint8_t focused_ = 0;
  std::uint32_t value_ = 0;
  char16_t* text_ = nullptr;  // owned; none when empty
  std::uint16_t neighbours_[4] = {FORMS_NO_ID, FORMS_NO_ID, FORMS_NO_ID, FORMS_NO_ID};
  FormsCallback callback_ = nullptr;
};

// The engine's control types by type number: none for a type it does not
// make.
CFormsControl* FormsNewControl(std::uint32_t type, CFormsForm* form);
// Replaces the maker of controls (none: FormsNewControl again) and answers
// the previous one; for programs and tests with control types of their own.
using FormsControlFactory = CFormsControl* (*)(std::uint32_t type, CFormsForm* form);
FormsControlFactory FormsSetControlFactory(FormsControlFactory factory);

class CFormsControlSlot {
 public:
  CFormsControlSlot() = default;
  ~CFormsControlSlot() { destroy(); }
  CFormsControlSlot(const CFormsControlSlot&) = delete;
  CFormsControlSlot& operator=(const CFormsControlSlot&) = delete;

  // Makes the control of the descriptor's type and initialises it: -1 for a
  // type outside 1..10 or when it cannot be made, else init's status.
  ZQStatus create(CFormsForm* form, const FormsControlDesc* desc);
  void destroy();  // deletes the control

  // Forwards: nothing, 2 for keys and pens, 0 or none for the queries, when
  // the slot has no control.
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual);
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y);
  void update();
  void paint(std::uint8_t opacity);
  void setValue(std::uint32_t value);
  std::uint32_t getValue();
  void setText(const char16_t* text);
  const char16_t* getText();
  void replaceInText(const char16_t* placeholder, const char16_t* replacement);
  void layout();
  std::uint8_t isFocusable();

  std::int32_t type() const { return type_; }
  std::uint16_t id() const { return id_; }
  CFormsControl* control() const { return control_; }
  std::uint16_t groupId() const;
  std::uint8_t focusable() const;
  std::uint8_t focused() const;
  void setFocused(std::uint8_t focused);
  std::uint16_t neighbour(int direction) const;
  void getRect(ZQRect* rect) const;
  void invalidate();
  std::uint8_t needsRedraw();

  CFormsControlSlot* prev() const { return prev_; }
  CFormsControlSlot* next() const { return next_; }

 private:
  friend class CFormsControlList;
  bool usable() const { return control_ && type_ >= 1 && type_ <= 10; }

  std::int32_t type_ = 0;
  std::uint16_t id_ = FORMS_NO_ID;
  CFormsControl* control_ = nullptr;
  CFormsControlSlot* prev_ = nullptr;
  CFormsControlSlot* next_ = nullptr;
  bool removed_ = false;  // unlinked while the list was busy; deleted later
};

class CFormsControlList {
 public:
  CFormsControlList() = default;
  ~CFormsControlList();
  CFormsControlList(const CFormsControlList&) = delete;
  CFormsControlList& operator=(const CFormsControlList&) = delete;

  // Appends the control; the first focusable one added takes the focus when
  // no control has it. -1 when it cannot be made, else its init's status
  // (a negative one leaves it out).
  ZQStatus add(CFormsForm* form, const FormsControlDesc* desc);
  void remove(std::uint16_t id);
  void clear();

  // Arrows and Enter to the focused control, then arrows move the focus;
  // other keys from the last control to the first.
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual);
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y);  // last to first
  void update();
  void draw(std::uint8_t opacity);  // paints first to last
  void invalidate();
  std::uint8_t needsRedraw();

  void setFocus(std::uint16_t id);
  std::uint16_t focusedId() const;
  void selectInGroup(std::uint16_t group, std::uint16_t id);
  std::uint16_t groupOf(std::uint16_t id) const;
  void layoutAll();
  void layoutControl(std::uint16_t id);
  // The union of the controls' content-relative rectangles; untouched when
  // there are none.
  void bounds(ZQRect* rect) const;

  // By id; nothing, 0, none or FORMS_NO_ID when no control has it.
  void getRect(std::uint16_t id, ZQRect* rect) const;
  void setValue(std::uint16_t id, std::uint32_t value);
  std::uint32_t getValue(std::uint16_t id);
  void setText(std::uint16_t id, const char16_t* text);
  const char16_t* getText(std::uint16_t id);
  void replaceInText(std::uint16_t id, const char16_t* placeholder, const char16_t* replacement);
  CFormsControl* getControl(std::uint16_t id) const;
  std::uint16_t getNeighbour(std::uint16_t id, int direction) const;

  CFormsControlSlot* find(std::uint16_t id) const;
  CFormsControlSlot* slotAt(std::uint16_t index) const;
  std::uint16_t indexOf(std::uint16_t id) const;
  std::uint16_t count() const { return count_; }
  CFormsControlSlot* first() const { return first_; }
  CFormsControlSlot* last() const { return last_; }
  CFormsControlSlot* focusedSlot() const { return focused_; }

 private:
  // While keys, pens, updates or drawing run through the controls, a control
  // removed (by a callback, say, even the one whose event it handles) is
  // unlinked at once but deleted only when the outermost run ends.
  class Busy;
  void focusFirstFocusable();
  void discard(CFormsControlSlot* slot);
  void deleteRemoved();

  CFormsControlSlot* first_ = nullptr;
  CFormsControlSlot* last_ = nullptr;
  CFormsControlSlot* focused_ = nullptr;
  std::uint16_t count_ = 0;
  int busy_ = 0;
  std::vector<CFormsControlSlot*> removed_;
};
