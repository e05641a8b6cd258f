// List box: a scrolling list of rows, each a control of another type, kept
// in an embedded form whose content origin is moved onto each row in turn.
#include <algorithm>

#include "control_parts.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

using namespace vuv::ui;

namespace {

constexpr std::uint8_t kScrollBar = 2;

}  // namespace

// Methods that send events copy alive_ first. The destructor sets the shared flag to false, so
// after the callback they can tell whether the box still exists without touching its members.
CFormsListBox::CFormsListBox(CFormsForm* form) : CFormsControl(form), alive_(std::make_shared<bool>(true)) {
  focusable_ = 1;
}

// The embedded form goes first, reporting its DESTROY while its rows exist.
CFormsListBox::~CFormsListBox() {
  *alive_ = false;
  rows_.reset();
}

ZQStatus CFormsListBox::init(const FormsControlDesc* desc) {
  initShared(desc, true);
  const FormsListBoxFields& f = desc->listBox;
  // The record's size is kept apart from w_ and h_ because each layout sets those two from it
  // again.
  recordWidth_ = f.width;
  recordHeight_ = f.height;
  w_ = f.width;
  h_ = f.height;
  // Row height is used as a divisor, so it is at least 1 from the start.
  rowHeight_ = static_cast<std::uint16_t>(std::max<int>(h_, 1));
  borderColour_ = f.borderColour;
  borderAlpha_ = f.borderAlpha;
  backgroundColour_ = f.backgroundColour;
  backgroundAlpha_ = f.backgroundAlpha;
  chosenColour_ = f.chosenColour;
  chosenAlpha_ = f.chosenAlpha;
  flags_ = f.flags;
  minimumRowHeight_ = f.minimumRowHeight;
  std::copy_n(f.arrows, 4, arrows_);
  arrowAlpha_ = f.arrowAlpha;
  barColour_ = f.barColour;
  barAlpha_ = f.barAlpha;
  thumbColour_ = f.thumbColour;
  thumbAlpha_ = f.thumbAlpha;
  // If this allocation fails, rows_ stays null and the box acts as one without rows: rowCount
  // gives 0 and addRow gives -1.
  rows_.reset(new (std::nothrow) CFormsForm());
  if (rows_) rows_->setCallback(callback_);
  layout();
  return 0;
}

std::uint16_t CFormsListBox::rowCount() const { return rows_ && rows_->controls() ? rows_->controls()->count() : 0; }

// Works out the shared row height, the visible rows, the bar's geometry and the scroll position.
// Whatever changes a row, the selection or firstShown_ calls this afterwards, so the drawing and
// pen code can use the stored numbers.
void CFormsListBox::layout() {
  CFormsControl::layout();
  w_ = recordWidth_;
  h_ = recordHeight_;
  place(w_);
  int rowHeight = h_;
  // Rows are all anchored at y 0 of the embedded form and so lie over one another; the height of
  // their common bounds serves as the height of every row.
  if (rowCount() > 0) {
    ZQRect box{};
    rows_->controls()->bounds(&box);
    rowHeight = box.height;
  }
  if (minimumRowHeight_.given) rowHeight = std::max<int>(rowHeight, minimumRowHeight_.value);
  // A row of no height counts as one pixel, and a row taller than the box
  // still makes one visible row, so there is always a row to scroll to.
  rowHeight_ = static_cast<std::uint16_t>(std::max(rowHeight, 1));
  // Only whole rows count: a box 100 high with rows of 30 shows 3, and the last 10 pixels stay
  // empty.
  visibleRows_ = static_cast<std::uint16_t>(std::max(h_ / rowHeight_, 1));
  rowXOffset_ = 2;
  rowWidth_ = static_cast<std::uint16_t>(std::max(w_ - 4, 0));
  if (flags_ & kScrollBar) {
    barWidth_ = static_cast<std::uint16_t>(BlobWidth(arrows_[0]));
    barX_ = static_cast<std::int16_t>(w_ - barWidth_);
    rowWidth_ = static_cast<std::uint16_t>(std::max<int>(barX_, 0));
    upArrowHeight_ = BlobHeight(arrows_[0]);
    downArrowY_ = static_cast<std::int16_t>(h_ - BlobHeight(arrows_[2]));
    // With a box 100 high and arrows of 16, the track runs from 16 to 84 and is 68 long. Arrows
    // too tall for the box make it zero or negative, so its users test for that before dividing.
    trackHeight_ = static_cast<std::int16_t>(downArrowY_ - upArrowHeight_);
  }
  if (rows_) {
    // Only the size is set here; the origin belongs to placeRow, which moves it for one row at a
    // time.
    ZQRect content = rows_->contentRect();
    content.width = static_cast<std::int16_t>(rowWidth_);
    content.height = h_;
    rows_->setContentRect(content);
  }
  // Scrolls just far enough to show the selection: with 3 visible rows from 0, selecting row 5
  // makes row 3 the first. Code that scrolls on its own must therefore bring the selection along,
  // or this would undo the scroll.
  if (selected_ != FORMS_NO_ID) {
    if (selected_ < firstShown_) {
      firstShown_ = selected_;
    } else if (selected_ >= firstShown_ + visibleRows_) {
      firstShown_ = static_cast<std::uint16_t>(selected_ - visibleRows_ + 1);
    }
  }
  // The rows lie inside the list box: its mark covers them.
  invalidate();
}

// Moves the embedded form's origin to the k-th visible row, counted from firstShown_. All rows
// share that one origin, so this has to be called before a row is updated, painted or given input.
void CFormsListBox::placeRow(int k, CFormsControl* control, bool centred) {
  const ZQRect& owner = form_->contentRect();
  ZQRect content;
  ZQSetRect(&content, owner.x + x_ + rowXOffset_, owner.y + y_ + rowYOffset_ + k * rowHeight_, rowWidth_, h_);
  if (centred && control) {
    ZQRect own{};
    control->getRect(&own);
    // A control 20 high in a row of 30 moves down by 5, and the content height shrinks by 10 to
    // keep the margins equal.
    int centring = (rowHeight_ - own.height) / 2;
    content.y = static_cast<std::int16_t>(content.y + centring);
    content.height = static_cast<std::int16_t>(content.height - 2 * centring);
  }
  rows_->setContentRect(content);
}

// Goes past the embedded list's own focus pointer and clears the mark on each slot directly.
void CFormsListBox::clearRowFocus() {
  for (CFormsControlSlot* slot = rows_->controls()->first(); slot; slot = slot->next()) {
    if (slot->focused()) slot->setFocused(0);
  }
}

// Adds a row of any type. The caller fills in the id, type and type fields; position, margin,
// focus colour, neighbours and callback are overwritten here.
ZQStatus CFormsListBox::addRow(FormsControlDesc* desc, std::uint32_t alignment) {
  if (!rows_ || !rows_->controls()) return -1;
  // The anchor is the left edge, the middle or the right edge of the row: with a row width of 96,
  // alignment 1 gives 48, 2 gives 96 and anything else 0.
  std::int16_t point = alignment == 1   ? static_cast<std::int16_t>(rowWidth_ / 2)
                       : alignment == 2 ? static_cast<std::int16_t>(rowWidth_)
                                        : 0;
  desc->x = FormsAnchor{point, 0, FORMS_NO_ID, 0, 0};
  desc->y = FormsAnchor{0, 0, FORMS_NO_ID, 0, 0};
  desc->alignment = alignment;
  desc->margin = margin_;
  desc->colour = focusColour_;
  desc->alpha = focusAlpha_;
  // Rows have no neighbours, so the embedded list cannot move a focus between them; the arrow keys
  // are handled by the list box itself.
  std::fill_n(desc->neighbours, 4, FORMS_NO_ID);
  desc->callback = callback_;
  ZQStatus status = rows_->addControl(desc);
  // A failed add leaves the selection and the layout as they were.
  if (status < 0) return status;
  // The list box shows its own selection: no row keeps a focus of its own.
  clearRowFocus();
  // The first row is selected as soon as it is added, because handleKey turns down every key while
  // nothing is selected.
  if (selected_ == FORMS_NO_ID) selected_ = 0;
  layout();
  return status;
}

ZQStatus CFormsListBox::addLabelRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t font,
                                    const char16_t* text) {
  FormsControlDesc desc{};
  desc.id = id;
  desc.type = FORMS_CONTROL_LABEL;
  desc.text = text;
  // The width is marked as given, so the text wraps at the row's width. The height is not, so the
  // label becomes as high as its text and can raise the height of all rows.
  desc.label =
      FormsLabelFields{FORMS_NO_STRING, FormsSize{static_cast<std::int16_t>(rowWidth_), 1}, FormsSize{0, 0}, font};
  return addRow(&desc, alignment);
}

ZQStatus CFormsListBox::addImageRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t blob, std::uint8_t alpha) {
  FormsControlDesc desc{};
  desc.id = id;
  desc.type = FORMS_CONTROL_IMAGE;
  desc.image = FormsImageFields{blob, alpha, FormsSize{0, 0}, FormsSize{0, 0}};
  return addRow(&desc, alignment);
}

ZQStatus CFormsListBox::addButtonRow(std::uint16_t id, std::uint32_t alignment, const FormsTileBlobs& normal,
                                     std::uint8_t normalAlpha, const FormsTileBlobs& pressed, std::uint8_t pressedAlpha,
                                     std::uint16_t font, const char16_t* text) {
  FormsControlDesc desc{};
  desc.id = id;
  desc.type = FORMS_CONTROL_BUTTON;
  desc.text = text;
  desc.button = FormsButtonFields{FORMS_NO_STRING,
                                  normal,
                                  normalAlpha,
                                  pressed,
                                  pressedAlpha,
                                  FormsTileBlobs{FORMS_NO_BLOB, FORMS_NO_BLOB, FORMS_NO_BLOB},
                                  255,
                                  font};
  return addRow(&desc, alignment);
}

ZQStatus CFormsListBox::addCheckBoxRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t group,
                                       std::uint16_t box, std::uint16_t boxChecked, std::uint8_t alpha,
                                       std::int16_t gap, std::uint16_t font, const char16_t* text) {
  FormsControlDesc desc{};
  desc.id = id;
  desc.type = FORMS_CONTROL_CHECK_BOX;
  desc.text = text;
  desc.checkBox = FormsCheckBoxFields{
      FORMS_NO_STRING, group,         box, boxChecked,        alpha,
      FORMS_NO_BLOB,   FORMS_NO_BLOB, 255, FormsSize{gap, 1}, FormsSize{static_cast<std::int16_t>(rowWidth_), 1},
      FormsSize{0, 0}, font};
  return addRow(&desc, alignment);
}

ZQStatus CFormsListBox::addSliderRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t track,
                                     std::uint16_t thumb, std::uint8_t trackAlpha, std::uint8_t step) {
  FormsControlDesc desc{};
  desc.id = id;
  desc.type = FORMS_CONTROL_SLIDER;
  desc.slider = FormsSliderFields{track, trackAlpha, FORMS_NO_BLOB, 255, thumb, step};
  return addRow(&desc, alignment);
}

ZQStatus CFormsListBox::addWebLinkRow(std::uint16_t id, std::uint32_t alignment, std::uint16_t font,
                                      std::uint16_t normalColour, std::uint16_t pressedColour, const char16_t* display,
                                      const char16_t* address, const char16_t* alternative) {
  FormsControlDesc desc{};
  desc.id = id;
  desc.type = FORMS_CONTROL_WEB_LINK;
  desc.text = display;
  // No focused colour: a link row shows its focus by the focus fill.
  desc.webLink =
      FormsWebLinkFields{FormsSize{0, 0}, font, normalColour, FORMS_NO_BLOB, pressedColour, address, alternative};
  return addRow(&desc, alignment);
}

// Mends the stored row indexes and must run once the row is gone, as it reads the new count. With
// row 1 removed, a chosen or selected row 3 becomes 2.
void CFormsListBox::afterRemoval(std::uint16_t index) {
  // The chosen and the selected row stay on the rows they named.
  if (chosen_ == index) {
    chosen_ = FORMS_NO_ID;
  } else if (chosen_ != FORMS_NO_ID && chosen_ > index) {
    --chosen_;
  }
  // When the selected row itself goes, the index stays and so names the row that moved up into its
  // place; after the last row it is pulled back to the new end below.
  if (selected_ != FORMS_NO_ID && selected_ > index) --selected_;
  std::uint16_t count = rowCount();
  if (count == 0) {
    selected_ = FORMS_NO_ID;
    firstShown_ = 0;
  } else {
    if (selected_ != FORMS_NO_ID && selected_ >= count) selected_ = static_cast<std::uint16_t>(count - 1);
    if (firstShown_ >= count) firstShown_ = static_cast<std::uint16_t>(count - 1);
  }
  // Removing a row can make the embedded list focus another one, so the marks are cleared again.
  clearRowFocus();
  layout();
}

void CFormsListBox::removeRowAt(std::uint16_t index) {
  CFormsControlSlot* slot = rows_ && rows_->controls() ? rows_->controls()->slotAt(index) : nullptr;
  if (!slot) return;
  // The slot is found by index but removed by id, so row ids must be unique for the index passed
  // on to be the right one.
  rows_->removeControl(slot->id());
  afterRemoval(index);
}

void CFormsListBox::removeRow(std::uint16_t id) {
  if (!rows_ || !rows_->controls()) return;
  std::uint16_t index = rows_->controls()->indexOf(id);
  if (index != FORMS_NO_ID) removeRowAt(index);
}

void CFormsListBox::removeAllRows() {
  if (rows_ && rows_->controls()) rows_->controls()->clear();
  // No row is left for the indexes to follow, so they are reset outright and afterRemoval is not
  // needed.
  chosen_ = FORMS_NO_ID;
  selected_ = FORMS_NO_ID;
  firstShown_ = 0;
  layout();
}

// Sets the chosen row without sending an event, unlike chooseSelected. An index out of range
// clears the choice.
void CFormsListBox::chooseRowAt(std::uint16_t index) {
  chosen_ = index < rowCount() ? index : FORMS_NO_ID;
  layout();
}

void CFormsListBox::chooseRow(std::uint16_t id) {
  // An unknown id passes FORMS_NO_ID on, so it clears the choice too.
  chooseRowAt(rows_ && rows_->controls() ? rows_->controls()->indexOf(id) : FORMS_NO_ID);
}

// Makes the selected row the chosen one and reports it. The choice is stored before the event goes
// out, so a handler that asks for the chosen row gets the new one.
void CFormsListBox::chooseSelected() {
  CFormsControl* control = getRowControlAt(selected_);
  if (!control) return;
  chosen_ = selected_;
  FormsEvent event{};
  event.type = FORMS_EVENT_LIST_SELECT;
  event.listSelect = FormsListSelectFields{chosen_, control->id(), control};
  // The handler may destroy this box, so the flag is copied to the stack before the call and read
  // from there.
  std::shared_ptr<bool> alive = alive_;
  SendControlEvent(callback_, form_, &event);
  if (*alive) layout();
}

CFormsControl* CFormsListBox::getRowControlAt(std::uint16_t index) {
  CFormsControlSlot* slot = rows_ && rows_->controls() ? rows_->controls()->slotAt(index) : nullptr;
  return slot ? slot->control() : nullptr;
}

CFormsControl* CFormsListBox::getRowControl(std::uint16_t id) { return rows_ ? rows_->getControl(id) : nullptr; }

// Returns 0, not FORMS_NO_ID, when no row is chosen.
std::uint16_t CFormsListBox::chosenRowId() {
  CFormsControl* control = chosen_ == FORMS_NO_ID ? nullptr : getRowControlAt(chosen_);
  return control ? control->id() : 0;
}

void CFormsListBox::setRowValue(std::uint16_t id, std::uint32_t value) {
  if (!rows_) return;
  rows_->setControlValue(id, value);
  // A new value can change the size of the row, and with it the height shared by all rows.
  layout();
}

void CFormsListBox::setRowText(std::uint16_t id, const char16_t* text) {
  if (!rows_) return;
  rows_->setControlText(id, text);
  layout();
}

void CFormsListBox::replaceInRowText(std::uint16_t id, const char16_t* placeholder, const char16_t* replacement) {
  if (!rows_) return;
  rows_->replaceInControlText(id, placeholder, replacement);
  layout();
}

void CFormsListBox::setRowValueAt(std::uint16_t index, std::uint32_t value) {
  // Going by id through setRowValue brings the layout with it; an index without a row does
  // nothing.
  if (CFormsControl* control = getRowControlAt(index)) setRowValue(control->id(), value);
}

void CFormsListBox::setRowTextAt(std::uint16_t index, const char16_t* text) {
  if (CFormsControl* control = getRowControlAt(index)) setRowText(control->id(), text);
}

void CFormsListBox::replaceInRowTextAt(std::uint16_t index, const char16_t* placeholder, const char16_t* replacement) {
  if (CFormsControl* control = getRowControlAt(index)) replaceInRowText(control->id(), placeholder, replacement);
}

std::uint32_t CFormsListBox::getRowValue(std::uint16_t id) { return rows_ ? rows_->getControlValue(id) : 0; }

std::uint32_t CFormsListBox::getRowValueAt(std::uint16_t index) {
  CFormsControl* control = getRowControlAt(index);
  return control ? control->getValue() : 0;
}

const char16_t* CFormsListBox::getRowText(std::uint16_t id) { return rows_ ? rows_->getControlText(id) : nullptr; }

const char16_t* CFormsListBox::getRowTextAt(std::uint16_t index) {
  CFormsControl* control = getRowControlAt(index);
  return control ? control->getText() : nullptr;
}

// Updates just the visible rows, each with the origin moved onto it first.
void CFormsListBox::update() {
  std::uint16_t count = rowCount();
  for (int k = 0; k < visibleRows_ && firstShown_ + k < count; ++k) {
    CFormsControlSlot* slot = rows_->controls()->slotAt(static_cast<std::uint16_t>(firstShown_ + k));
    placeRow(k, slot->control(), false);
    slot->update();
  }
}

void CFormsListBox::draw(const ZQRect* screen, std::uint8_t opacity) {
  if (CGLIsDirtyRect(screen)) drawList(screen, opacity, true);
}

// Paints from back to front: background, frame, chosen fill, scroll bar, selection fill, then the
// rows. A row both chosen and selected gets the selection fill over the chosen one. The last
// argument permits one repeat after scrolling.
void CFormsListBox::drawList(const ZQRect* screen, std::uint8_t opacity, bool again) {
  int x = screen->x, y = screen->y;
  AppFillRect(screen->x, screen->y, screen->width, screen->height, backgroundColour_, backgroundAlpha_);
  ZQDrawBevelFrame(screen->x, screen->y, screen->width, screen->height, 1, borderColour_, borderColour_,
                   static_cast<std::uint8_t>(borderAlpha_));
  std::uint16_t count = rowCount();
  auto shown = [&](std::uint16_t row) {
    return row != FORMS_NO_ID && row >= firstShown_ && row < firstShown_ + visibleRows_ && row < count;
  };
  auto rowY = [&](std::uint16_t row) { return y + rowYOffset_ + (row - firstShown_) * rowHeight_; };
  if (shown(chosen_)) AppFillRect(x + rowXOffset_, rowY(chosen_), rowWidth_, rowHeight_, chosenColour_, chosenAlpha_);
  if (flags_ & kScrollBar) {
    AppFillRect(x + barX_, y, barWidth_, screen->height, barColour_, barAlpha_);
    // Without rows or a track there is no thumb to show.
    if (count > 0 && trackHeight_ > 0) {
      // With an up arrow of 16, a track of 80, 10 rows, 4 visible and row 3 first, the thumb
      // starts at 16 + 3 * 80 / 10 = 40 and is 32 high. If 2 rows were all, 160 would be cut to
      // the track's 80.
      int thumbY = upArrowHeight_ + firstShown_ * trackHeight_ / count;
      int thumbHeight = std::min<int>(trackHeight_, visibleRows_ * trackHeight_ / count);
      AppFillRect(x + barX_, y + thumbY, barWidth_, thumbHeight, thumbColour_, thumbAlpha_);
    }
    // The arrow pictures are stored as up, up pressed, down, down pressed. Without a pressed
    // picture the normal one is used.
    std::uint16_t up = upPressed_ && arrows_[1] != FORMS_NO_BLOB ? arrows_[1] : arrows_[0];
    std::uint16_t down = downPressed_ && arrows_[3] != FORMS_NO_BLOB ? arrows_[3] : arrows_[2];
    if (up != FORMS_NO_BLOB) AppDrawBlob(up, x + barX_, y, arrowAlpha_);
    if (down != FORMS_NO_BLOB) AppDrawBlob(down, x + barX_, y + downArrowY_, arrowAlpha_);
  }
  if (focused_ && selected_ != FORMS_NO_ID) {
    if (shown(selected_)) {
      AppFillRect(x + rowXOffset_, rowY(selected_), rowWidth_, rowHeight_, focusColour_, focusAlpha_);
    } else if (again) {
      // Scroll to the selection and draw once more; the layout always
      // shows a row, so once is enough.
      layout();
      ZQRect moved = screenRect();
      drawList(&moved, opacity, false);
      return;
    }
  }
  for (int k = 0; k < visibleRows_ && firstShown_ + k < count; ++k) {
    CFormsControlSlot* slot = rows_->controls()->slotAt(static_cast<std::uint16_t>(firstShown_ + k));
    placeRow(k, slot->control(), true);
    slot->paint(opacity);
  }
}

// Up and Down move the selection, Enter chooses it, and other keys go to the selected row's
// control.
FormsResult CFormsListBox::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  std::uint16_t count = rowCount();
  if (selected_ == FORMS_NO_ID || selected_ >= count) return FORMS_NOT_HANDLED;
  if (isVirtual && (key == kKeyUp || key == kKeyDown)) {
    // At either end the key is left unhandled, so the owning form's control list can move the
    // focus on to the box's neighbour.
    if (key == kKeyUp ? selected_ == 0 : selected_ + 1 >= count) return FORMS_NOT_HANDLED;
    selected_ = static_cast<std::uint16_t>(key == kKeyUp ? selected_ - 1 : selected_ + 1);
    layout();
    return FORMS_HANDLED;
  }
  CFormsControlSlot* slot = rows_->controls()->slotAt(selected_);
  // The row index becomes a place among the visible rows, so that the control gets the key with
  // the origin at its own row.
  placeRow(selected_ - firstShown_, slot->control(), false);
  if (!(isVirtual && key == kKeyEnter)) return slot->handleKey(key, isVirtual);
  // The row sees Enter first; a row that went with its event is not chosen.
  std::shared_ptr<bool> alive = alive_;
  slot->handleKey(key, isVirtual);
  if (*alive) chooseSelected();
  return FORMS_HANDLED;
}

// Pulls the selection into the visible rows after a scroll: with rows 4 to 6 showing, a selected
// row 2 becomes 4.
void CFormsListBox::keepSelectionShown() {
  if (selected_ == FORMS_NO_ID) return;
  int last = std::min<int>(firstShown_ + visibleRows_, rowCount()) - 1;
  // The inner max keeps the upper bound from falling below the lower one, for which std::clamp is
  // undefined.
  selected_ = static_cast<std::uint16_t>(std::clamp<int>(selected_, firstShown_, std::max<int>(last, firstShown_)));
}

FormsResult CFormsListBox::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  if (!PenInside(x, y, x_, y_, w_, h_)) {
    // A pen that leaves the box cancels a pressed arrow, so a later lift does not scroll.
    if (upPressed_ || downPressed_) {
      upPressed_ = downPressed_ = 0;
      invalidate();
    }
    return FORMS_NOT_HANDLED;
  }
  // While an arrow is pressed the pen stays with the bar even when it slides over the rows, so
  // penOnBar can release the arrow instead of a row being selected.
  if ((flags_ & kScrollBar) && (x >= x_ + barX_ || upPressed_ || downPressed_)) return penOnBar(state, x, y);
  return penOnRows(state, x, y);
}

// An arrow scrolls by one row on the lift, and only if it is still marked as pressed; sliding off
// it clears the mark. On the track between the arrows, the list follows the pen directly.
FormsResult CFormsListBox::penOnBar(std::uint32_t state, std::int16_t x, std::int16_t y) {
  invalidate();
  std::uint16_t count = rowCount();
  bool lift = state == vuv::pen::kUp;
  if (x < x_ + barX_) {
    upPressed_ = downPressed_ = 0;
  } else if (y <= y_ + upArrowHeight_) {
    downPressed_ = 0;
    if (!lift) {
      upPressed_ = 1;
    } else if (upPressed_) {
      upPressed_ = 0;
      if (firstShown_ > 0) --firstShown_;
      // This must come before the layout, which would otherwise scroll back to a selection that
      // has just left the view.
      keepSelectionShown();
      layout();
    }
  } else if (y >= y_ + downArrowY_) {
    upPressed_ = 0;
    if (!lift) {
      downPressed_ = 1;
    } else if (downPressed_) {
      downPressed_ = 0;
      if (firstShown_ + visibleRows_ < count) ++firstShown_;
      keepSelectionShown();
      layout();
    }
  } else {
    upPressed_ = downPressed_ = 0;
    // The thumb is dragged by its middle; without rows or a track it stays.
    if (count > 0 && trackHeight_ > 0) {
      int thumb = trackHeight_ * visibleRows_ / count;
      // Reverses the thumb position of drawList: with a track of 80, 10 rows, 4 visible and an
      // arrow of 16, the thumb is 32 high, and a pen 56 below the box's top gives (56 - 16 - 16) *
      // 10 / 80 = row 3.
      int first = (y - thumb / 2 - y_ - upArrowHeight_) * count / trackHeight_;
      // Stops at the last full view, row 6 for 10 rows with 4 visible, or at 0 when all rows fit.
      firstShown_ = static_cast<std::uint16_t>(std::clamp(first, 0, std::max(count - visibleRows_, 0)));
      keepSelectionShown();
      layout();
    }
  }
  return FORMS_HANDLED;
}

// Selects the row under the pen in any pen state, offers the pen to each visible row, and on a
// lift that no row handled chooses the selected one.
FormsResult CFormsListBox::penOnRows(std::uint32_t state, std::int16_t x, std::int16_t y) {
  std::uint16_t count = rowCount();
  // With no rows there is nothing to select or choose.
  if (count == 0) return FORMS_HANDLED;
  // With rows of 30 and row 2 first, a pen 65 pixels below the top of the rows gives 2 + 65 / 30 =
  // 4. The clamp makes the empty space under the last row select that row.
  int row = firstShown_ + (y - y_ - rowYOffset_) / rowHeight_;
  selected_ = static_cast<std::uint16_t>(std::clamp(row, 0, count - 1));
  bool taken = false;
  std::shared_ptr<bool> alive = alive_;
  // The count is read again on each pass because a row's handler may remove rows.
  for (int k = 0; k < visibleRows_ && firstShown_ + k < rowCount(); ++k) {
    CFormsControlSlot* slot = rows_->controls()->slotAt(static_cast<std::uint16_t>(firstShown_ + k));
    if (!slot) break;
    placeRow(k, slot->control(), true);
    const ZQRect& origin = rows_->contentRect();
    const ZQRect& owner = form_->contentRect();
    // The pen comes relative to the owning form's content and the row expects it relative to its
    // own origin. With the owner at 10, the pen at 50 and the row at 22, the row gets 10 + 50 - 22
    // = 38.
    FormsResult answer = slot->handlePen(state, static_cast<std::int16_t>(owner.x + x - origin.x),
                                         static_cast<std::int16_t>(owner.y + y - origin.y));
    // The handler may have destroyed the box, so this returns before any member is read.
    if (!*alive) return FORMS_HANDLED;
    if (answer == FORMS_HANDLED) taken = true;
  }
  if (!taken && state == vuv::pen::kUp) chooseSelected();
  // Choosing sends an event that can also end the box, so the flag is tested once more.
  if (*alive) invalidate();
  return FORMS_HANDLED;
}
