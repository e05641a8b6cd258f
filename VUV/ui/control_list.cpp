// A form's controls in record order, with the focus and the arrow-key walk.
#include <algorithm>
#include <new>

#include "vuv/ui/controls.h"

namespace {

constexpr std::uint16_t kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyEnter = 13;

// Returns -1 for a key that is not an arrow; handleKey relies on the direction codes being zero or
// more.
int DirectionOf(std::uint16_t key) {
  switch (key) {
    case kKeyUp:
      return FORMS_UP;
    case kKeyRight:
      return FORMS_RIGHT;
    case kKeyDown:
      return FORMS_DOWN;
    case kKeyLeft:
      return FORMS_LEFT;
    default:
      return -1;
  }
}

}  // namespace

// Marks a walk over the list for as long as it lives. Walks can nest: if a key handler causes a
// draw, busy_ goes from 1 to 2, and slots removed meanwhile are deleted only when the outer walk
// brings it back to 0.
class CFormsControlList::Busy {
 public:
  explicit Busy(CFormsControlList* list) : list_(list) { ++list_->busy_; }
  ~Busy() {
    if (--list_->busy_ == 0) list_->deleteRemoved();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  CFormsControlList* list_;
};

CFormsControlList::~CFormsControlList() {
  clear();
  busy_ = 0;
  deleteRemoved();
}

// Takes over a slot that the caller is dropping from the chain. It is deleted at once when no walk
// is running, otherwise it waits in removed_.
void CFormsControlList::discard(CFormsControlSlot* slot) {
  if (busy_ == 0) {
    delete slot;
    return;
  }
  // An unlinked slot keeps its links, so a walk standing on it goes on.
  slot->removed_ = true;
  removed_.push_back(slot);
}

void CFormsControlList::deleteRemoved() {
  std::vector<CFormsControlSlot*> removed;
  // The member is emptied before the first delete, so nothing that a slot's destructor calls can
  // change the vector being walked.
  removed.swap(removed_);
  for (CFormsControlSlot* slot : removed) delete slot;
}

// Appends a control. A slot whose create fails is deleted before it is linked, so the chain, the
// focus and the count stay as they were.
ZQStatus CFormsControlList::add(CFormsForm* form, const FormsControlDesc* desc) {
  auto* slot = new (std::nothrow) CFormsControlSlot;
  if (!slot) return -1;
  const ZQStatus status = slot->create(form, desc);
  if (status < 0) {
    delete slot;
    return status;
  }
  slot->prev_ = last_;
  if (last_) {
    last_->next_ = slot;
  } else {
    first_ = slot;
  }
  last_ = slot;
  // The first control able to take the focus gets it; later ones leave it where it is.
  if (!focused_ && slot->focusable()) {
    focused_ = slot;
    slot->setFocused(1);
  }
  ++count_;
  return status;
}

// Leaves focused_ alone when no control qualifies, and does not tell an earlier holder that it
// lost the focus, so remove clears the pointer first.
void CFormsControlList::focusFirstFocusable() {
  for (CFormsControlSlot* s = first_; s; s = s->next_) {
    if (s->focusable()) {
      focused_ = s;
      s->setFocused(1);
      return;
    }
  }
}

void CFormsControlList::remove(std::uint16_t id) {
  CFormsControlSlot* slot = find(id);
  if (!slot) return;
  (slot->prev_ ? slot->prev_->next_ : first_) = slot->next_;
  (slot->next_ ? slot->next_->prev_ : last_) = slot->prev_;
  // This follows the unlinking, so the search for a new focus cannot find the slot that is
  // leaving.
  if (focused_ == slot) {
    focused_ = nullptr;
    focusFirstFocusable();
  }
  if (CFormsControl* gone = slot->control()) {
    // The remaining controls are handed the neighbours and anchors of the one that goes, so those
    // tied to its id can be tied elsewhere. This reads from the control, so the slot may be
    // discarded only afterwards.
    std::uint16_t neighbours[4];
    for (int d = 0; d < 4; ++d) neighbours[d] = gone->getNeighbour(d);
    for (CFormsControlSlot* s = first_; s; s = s->next_) {
      if (s->control()) s->control()->reanchor(id, neighbours, gone->xAnchor(), gone->yAnchor());
    }
    gone->invalidate();  // what it covered is drawn again
  }
  discard(slot);
  --count_;
}

void CFormsControlList::clear() {
  while (first_) {
    // The link is read first, because discard may delete the slot.
    CFormsControlSlot* next = first_->next_;
    discard(first_);
    first_ = next;
  }
  last_ = nullptr;
  focused_ = nullptr;
  count_ = 0;
}

// Arrows and Enter sent as virtual keys go to the focused control alone, and an arrow it leaves
// unhandled moves the focus. Other keys are offered to the controls in turn until one handles
// them.
FormsResult CFormsControlList::handleKey(std::uint16_t key, std::uint8_t isVirtual) {
  const int direction = DirectionOf(key);
  Busy busy(this);
  if (isVirtual && (direction >= 0 || key == kKeyEnter)) {
    if (!focused_) return FORMS_NOT_HANDLED;
    const FormsResult answer = focused_->handleKey(key, isVirtual);
    // The control may have lost the focus, or its place, on the way.
    if (FormsWasHandled(answer) || key == kKeyEnter || !focused_) return answer;
    // Follow the neighbours past controls that cannot take the focus; a
    // chain that comes back to itself ends after as many steps as controls.
    const CFormsControlSlot* at = focused_;
    // If the focused control names 2 as its right neighbour, 2 cannot take the focus and 2 names
    // 3, the first step moves on to 2 and the second focuses 3. Without the step limit, two such
    // controls naming each other would loop for good.
    for (std::uint16_t steps = 0; steps < count_; ++steps) {
      const std::uint16_t next = at->neighbour(direction);
      if (next == FORMS_NO_ID) return answer;
      CFormsControlSlot* slot = find(next);
      if (!slot) return answer;
      if (slot->isFocusable()) {
        setFocus(next);
        return FORMS_HANDLED;
      }
      at = slot;
    }
    return answer;
  }
  for (CFormsControlSlot* s = last_; s; s = s->prev_) {
    // The kept links of an unlinked slot can lead to another slot removed after it, so each one is
    // checked before use.
    if (s->removed_) continue;
    const FormsResult answer = s->handleKey(key, isVirtual);
    if (FormsWasHandled(answer)) return answer;
  }
  return FORMS_NOT_HANDLED;
}

// Goes from last to first, the reverse of the drawing order, so where controls overlap the one
// painted on top is asked first.
FormsResult CFormsControlList::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  Busy busy(this);
  for (CFormsControlSlot* s = last_; s; s = s->prev_) {
    if (s->removed_) continue;
    const FormsResult answer = s->handlePen(state, x, y);
    if (FormsWasHandled(answer)) return answer;
  }
  return FORMS_NOT_HANDLED;
}

void CFormsControlList::update() {
  Busy busy(this);
  // The next link is read after the update, so a control appended during the walk is updated in
  // the same pass.
  for (CFormsControlSlot* s = first_; s; s = s->next_) {
    if (!s->removed_) s->update();
  }
}

void CFormsControlList::draw(std::uint8_t opacity) {
  Busy busy(this);
  for (CFormsControlSlot* s = first_; s; s = s->next_) {
    if (!s->removed_) s->paint(opacity);
  }
}

void CFormsControlList::invalidate() {
  for (CFormsControlSlot* s = first_; s; s = s->next_) s->invalidate();
}

std::uint8_t CFormsControlList::needsRedraw() {
  for (CFormsControlSlot* s = first_; s; s = s->next_) {
    if (s->needsRedraw()) return 1;
  }
  return 0;
}

// An unknown id leaves the focus where it was. The old holder is told before the new one, so two
// controls are not focused at once.
void CFormsControlList::setFocus(std::uint16_t id) {
  CFormsControlSlot* slot = find(id);
  if (!slot) return;
  if (focused_) focused_->setFocused(0);
  focused_ = slot;
  slot->setFocused(1);
}

std::uint16_t CFormsControlList::focusedId() const { return focused_ ? focused_->id() : FORMS_NO_ID; }

// Gives the named control the value 1 and the rest of its group 0. An id outside the group clears
// the whole group.
void CFormsControlList::selectInGroup(std::uint16_t group, std::uint16_t id) {
  for (CFormsControlSlot* s = first_; s; s = s->next_) {
    if (s->groupId() == group) s->setValue(s->id() == id ? 1 : 0);
  }
}

std::uint16_t CFormsControlList::groupOf(std::uint16_t id) const {
  const CFormsControlSlot* s = find(id);
  return s ? s->groupId() : FORMS_NO_ID;
}

void CFormsControlList::layoutAll() {
  for (CFormsControlSlot* s = first_; s; s = s->next_) s->layout();
}

void CFormsControlList::layoutControl(std::uint16_t id) {
  if (CFormsControlSlot* s = find(id)) s->layout();
}

// An empty list leaves the rectangle untouched, so callers set it beforehand. Otherwise it
// encloses every control: x 10 with width 20 and x 5 with width 10 give left 5, right 30 and width
// 25.
void CFormsControlList::bounds(ZQRect* rect) const {
  if (!first_) return;
  int left = 32767, top = 32767, right = -32768, bottom = -32768;
  for (const CFormsControlSlot* s = first_; s; s = s->next_) {
    ZQRect r{};
    s->getRect(&r);
    left = std::min<int>(left, r.x);
    top = std::min<int>(top, r.y);
    right = std::max(right, r.x + r.width);
    bottom = std::max(bottom, r.y + r.height);
  }
  ZQSetRect(rect, left, top, right - left, bottom - top);
}

void CFormsControlList::getRect(std::uint16_t id, ZQRect* rect) const {
  if (const CFormsControlSlot* s = find(id)) s->getRect(rect);
}

void CFormsControlList::setValue(std::uint16_t id, std::uint32_t value) {
  if (CFormsControlSlot* s = find(id)) s->setValue(value);
}

// An unknown id gives 0, which looks the same as a control whose value is 0.
std::uint32_t CFormsControlList::getValue(std::uint16_t id) {
  CFormsControlSlot* s = find(id);
  return s ? s->getValue() : 0;
}

void CFormsControlList::setText(std::uint16_t id, const char16_t* text) {
  if (CFormsControlSlot* s = find(id)) s->setText(text);
}

const char16_t* CFormsControlList::getText(std::uint16_t id) {
  CFormsControlSlot* s = find(id);
  return s ? s->getText() : nullptr;
}

void CFormsControlList::replaceInText(std::uint16_t id, const char16_t* placeholder, const char16_t* replacement) {
  if (CFormsControlSlot* s = find(id)) s->replaceInText(placeholder, replacement);
}

CFormsControl* CFormsControlList::getControl(std::uint16_t id) const {
  const CFormsControlSlot* s = find(id);
  return s ? s->control() : nullptr;
}

std::uint16_t CFormsControlList::getNeighbour(std::uint16_t id, int direction) const {
  const CFormsControlSlot* s = find(id);
  return s ? s->neighbour(direction) : FORMS_NO_ID;
}

// The first match in record order wins, so a later control with the same id cannot be reached by
// id.
CFormsControlSlot* CFormsControlList::find(std::uint16_t id) const {
  for (CFormsControlSlot* s = first_; s; s = s->next_) {
    if (s->id() == id) return s;
  }
  return nullptr;
}

// An index past the end gives null, since the walk stops where the chain does.
CFormsControlSlot* CFormsControlList::slotAt(std::uint16_t index) const {
  CFormsControlSlot* s = first_;
  for (std::uint16_t i = 0; s && i < index; ++i) s = s->next_;
  return s;
}

std::uint16_t CFormsControlList::indexOf(std::uint16_t id) const {
  std::uint16_t i = 0;
  for (const CFormsControlSlot* s = first_; s; s = s->next_, ++i) {
    if (s->id() == id) return i;
  }
  return FORMS_NO_ID;
}
