// The menu stack: opening, closing, fading, input from the top down and
// drawing from the root up.
#include <new>

#include "control_parts.h"
#include "vuv/app.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/menu_hooks.h"
#include "vuv/ui/menus.h"

// Marks the stack busy for the length of a call that runs a menu's code, so
// that slots removed meanwhile (an event handler may replace every menu) are
// deleted only once that code has returned.
class CMenuBusy {
 public:
  explicit CMenuBusy(CMenuStack* stack) : stack_(stack) { ++stack_->busy_; }
  ~CMenuBusy() {
    // Busy calls nest, as when dispatchKey() calls toggleRootMenu(), so the count lets only the
    // outermost one delete the slots.
    if (--stack_->busy_ == 0) stack_->deleteDiscarded();
  }
  CMenuBusy(const CMenuBusy&) = delete;
  CMenuBusy& operator=(const CMenuBusy&) = delete;

 private:
  CMenuStack* stack_;
};

CMenuStack::CMenuStack(CFormsForm* form, FormsCallback callback) : form_(form), callback_(callback) {}

CMenuStack::~CMenuStack() {
  destroy();
  deleteDiscarded();
}

// The slot must already be off the stack, or about to be dropped from it, since a busy stack
// reuses its older_ link to chain the waiting slots.
void CMenuStack::discard(CMenuSlot* slot) {
  if (busy_ == 0) {
    delete slot;
    return;
  }
  slot->newer_ = nullptr;
  slot->older_ = discarded_;
  discarded_ = slot;
}

void CMenuStack::deleteDiscarded() {
  while (CMenuSlot* slot = discarded_) {
    discarded_ = slot->older_;
    delete slot;
  }
}

// Counts menus that are closing too, because they stay linked until update() removes them.
int CMenuStack::depth() const {
  int n = 0;
  for (CMenuSlot* s = top_; s; s = s->older_) ++n;
  return n;
}

void CMenuStack::sendOpened(std::uint16_t id) {
  FormsEvent event{};
  event.type = FORMS_EVENT_MENU_OPENED;
  event.menuOpened.menuId = id;
  vuv::ui::SendControlEvent(callback_, form_, &event);
}

ZQStatus CMenuStack::openMenu(std::uint16_t id) {
  CMenuBusy busy(this);
  // The old menus go first, so if the new one fails to load the stack is left empty.
  destroy();
  auto* slot = new (std::nothrow) CMenuSlot;
  if (!slot) return -1;
  ZQStatus status = slot->load(this, id, form_, callback_);
  if (status < 0) {
    discard(slot);
    return status;
  }
  top_ = root_ = slot;
  slot->setVisible(0);
  slot->fade_ = fade_;
  // Sent last, when the links are complete, because the handler may itself open or close menus.
  sendOpened(id);
  return status;
}

// Puts a new menu on top and shows it at once, unlike openMenu(), which sets its menu hidden. On
// an empty stack the submenu becomes the root.
ZQStatus CMenuStack::openSubmenu(std::uint16_t id, std::int16_t x, std::int16_t y, std::uint8_t flags) {
  if (depth() >= kMenuStackDepth) {
    ZQTrace(vuv::trace::kError, "CMenuStack::openSubmenu(%hu): %d menus open already", id, kMenuStackDepth);
    return -1;
  }
  CMenuBusy busy(this);
  auto* slot = new (std::nothrow) CMenuSlot;
  if (!slot) return -1;
  ZQStatus status = slot->loadAt(this, id, form_, callback_, x, y, flags);
  slot->fade_ = fade_;
  if (status < 0) {
    discard(slot);
    return status;
  }
  slot->older_ = top_;
  if (top_) top_->newer_ = slot;
  top_ = slot;
  if (!root_) root_ = slot;
  slot->setVisible(1);
  sendOpened(id);
  AppMenuFeedback(MENU_FEEDBACK_SHOWN);
  return status;
}

// Submenus are only marked as closing here and leave the stack at the next update(). The root is
// hidden rather than closed, so it can be shown again without a load.
FormsResult CMenuStack::closeAll() {
  if (!root_) return FORMS_HANDLED;
  for (CMenuSlot* s = top_; s && s != root_; s = s->older_) s->close();
  root_->setVisible(0);
  AppMenuFeedback(MENU_FEEDBACK_CLOSED);
  return FORMS_HANDLED;
}

void CMenuStack::hideOrClose(CMenuSlot* slot) {
  if (slot == root_) {
    slot->setVisible(0);
  } else {
    slot->close();
  }
}

void CMenuStack::closeTop() {
  for (CMenuSlot* s = top_; s; s = s->older_) {
    // Skips menus already on their way out, so two closing keys before the next update() close two
    // levels.
    if (!s->isClosing()) {
      hideOrClose(s);
      return;
    }
  }
}

// Shows the root if it is hidden and closes everything if it is shown, but offers the menu key to
// the topmost menu first and stops if that one takes it.
void CMenuStack::toggleRootMenu() {
  if (!root_) return;
  CMenuBusy busy(this);
  std::uint32_t generation = generation_;
  if (top_->handleKey(kKeyMenu, 0) == FORMS_HANDLED || generation != generation_ || !root_) return;
  if (!root_->isVisible()) {
    root_->setVisible(1);
    AppMenuFeedback(MENU_FEEDBACK_SHOWN);
    // A menu bar opens its first item.
    if (root_->kind() == MENU_KIND_BAR) root_->handleKey(13, 1);
    // The key sent to the bar can run code that replaces the menus, so the root has to be checked
    // again before it is used below.
    if (generation != generation_ || !root_) return;
  } else {
    closeAll();
  }
  if (root_->isVisible()) sendOpened(top_->id());
}

void CMenuStack::update() {
  CMenuBusy busy(this);
  for (CMenuSlot* s = top_; s;) {
    // Read before the slot is dealt with, since discard() may delete it or overwrite its older_
    // link.
    CMenuSlot* older = s->older_;
    if (s->isClosing()) {
      if (s->newer_) s->newer_->older_ = s->older_;
      if (s->older_) s->older_->newer_ = s->newer_;
      if (top_ == s) top_ = s->older_;
      if (root_ == s) root_ = s->newer_;
      // Tells loops further up the call chain that the stack has changed under them.
      ++generation_;
      discard(s);
    } else {
      s->update(s->fade_);
    }
    s = older;
  }
}

FormsResult CMenuStack::dispatchKey(std::uint16_t key, std::uint16_t, std::uint8_t isVirtual) {
  CMenuBusy busy(this);
  std::uint32_t generation = generation_;
  // A handler may remove the slot just asked. The busy mark keeps it readable for the step to
  // older_, and the changed generation ends the loop before the next slot is touched.
  for (CMenuSlot* s = top_; s && generation == generation_; s = s->older_) {
    if (s->handleKey(key, isVirtual) == FORMS_HANDLED) return FORMS_HANDLED;
  }
  if (key == kKeyMenu || (isVirtual && key == 113)) {
    toggleRootMenu();
    return FORMS_HANDLED;
  }
  return FORMS_NOT_HANDLED;
}

// Offers the point from the top down. With two pop-ups over a soft-key bar, a pen up outside both
// closes both and then reaches the bar, and the result is FORMS_HANDLED even if the bar does not
// take it.
FormsResult CMenuStack::dispatchPen(std::uint32_t kind, std::int16_t x, std::int16_t y) {
  CMenuBusy busy(this);
  std::uint32_t generation = generation_;
  FormsResult result = FORMS_NOT_HANDLED;
  for (CMenuSlot* s = top_; s && generation == generation_; s = s->older_) {
    if (!s->isVisible()) return result;
    std::uint32_t answer = s->handlePen(kind, x, y);
    if (answer == MENU_PEN_HIT) return FORMS_HANDLED;
    if (answer != MENU_PEN_OUTSIDE) return result;
    // Outside: this menu closes and the point goes to the one below.
    if (generation != generation_) break;
    hideOrClose(s);
    result = FORMS_HANDLED;
  }
  return result;
}

void CMenuStack::draw() {
  CMenuBusy busy(this);
  // From the root up, so that submenus are painted over the menus that opened them.
  for (CMenuSlot* s = root_; s; s = s->newer_) s->draw();
}

void CMenuStack::destroy() {
  // Raised even for an empty stack, so that a loop or a command still running sees that the menus
  // were replaced.
  ++generation_;
  if (!root_) return;
  closeAll();
  // Unlinks the submenus that closeAll() marked, leaving the root as the one slot to discard.
  update();
  discard(root_);
  top_ = root_ = nullptr;
}

void CMenuStack::setItemFlags(std::uint16_t id, std::uint16_t flags) {
  if (top_ && top_->isVisible()) top_->setItemFlags(id, flags);
}

void CMenuStack::setFade(std::uint8_t on) {
  fade_ = on;
  // Submenus that are already open keep the setting they were opened with; later ones take the new
  // value.
  if (root_) root_->fade_ = on;
}

std::uint8_t CMenuStack::isShowing() const {
  if (!root_) return 0;
  for (CMenuSlot* s = top_; s && s != root_; s = s->older_) {
    if (!s->isClosing()) return 1;
  }
  // A soft-key bar on its own does not count as a showing menu, whatever its visible flag says.
  if (root_->kind() == MENU_KIND_SOFT_KEYS) return 0;
  return root_->isVisible();
}

void CMenuStack::invalidate() {
  for (CMenuSlot* s = top_; s; s = s->older_) s->markDirty();
}

std::uint8_t CMenuStack::needsRedraw() const {
  for (CMenuSlot* s = top_; s; s = s->older_) {
    if (s->isDirty()) return 1;
  }
  return 0;
}
