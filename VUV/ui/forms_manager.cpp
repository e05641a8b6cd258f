// The stack of open forms. Deleting a form whose callback or controls may be
// running is put off: while the manager is handling input, updating or
// drawing, closing marks the form and a later update deletes it.
#include <new>

#include "vuv/ui/forms.h"

namespace {

// Counts the manager busy for the length of a call into its forms.
class Busy {
 public:
  explicit Busy(int* depth) : depth_(depth) { ++*depth_; }
  ~Busy() { --*depth_; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  int* depth_;
};

}  // namespace

CFormsManager::~CFormsManager() {
  busy_ = 0;
  closeAll();
}

ZQStatus CFormsManager::openForm(std::uint16_t formId, FormsCallback callback, std::uint32_t userValue) {
  auto* form = new (std::nothrow) CFormsForm;
  if (!form) return -1;
  Busy busy(&busy_);
  const ZQStatus status = form->load(this, formId, callback, userValue);
  if (status < 0) {
    delete form;
    return status;
  }
  push(form);
  return 0;
}

ZQStatus CFormsManager::openRecord(std::uint16_t formId, const std::uint8_t* record, std::uint32_t size,
                                   FormsCallback callback, std::uint32_t userValue) {
  auto* form = new (std::nothrow) CFormsForm;
  if (!form) return -1;
  Busy busy(&busy_);
  const ZQStatus status = form->loadRecord(this, formId, record, size, callback, userValue);
  if (status < 0) {
    delete form;
    return status;
  }
  push(form);
  return 0;
}

void CFormsManager::push(CFormsForm* form) {
  CFormsForm* old = top_;
  form->below_ = old;
  if (old) old->above_ = form;
  top_ = form;
  if (!bottom_) bottom_ = form;
  if (old) old->deactivate();
  form->activate();
}

// The form leaves the stack before its events are sent, so that a callback
// opening a form meanwhile finds a sound stack.
void CFormsManager::unlinkAndDelete(CFormsForm* form) {
  if (form == top_) {
    CFormsForm* below = form->below_;
    top_ = below;
    if (below) {
      below->above_ = nullptr;
    } else {
      bottom_ = nullptr;
    }
    form->below_ = nullptr;
    form->deactivate();
    if (below && below == top_) below->activate();  // unless a form was opened over it
  } else {
    if (form->above_) form->above_->below_ = form->below_;
    if (form->below_) {
      form->below_->above_ = form->above_;
    } else {
      bottom_ = form->above_;
    }
    form->above_ = form->below_ = nullptr;
  }
  delete form;
}

void CFormsManager::closeForm(std::uint16_t formId) {
  CFormsForm* form = findForm(formId);
  if (!form) return;
  if (busy_) {
    form->close();
    return;
  }
  Busy busy(&busy_);
  unlinkAndDelete(form);
}

void CFormsManager::closeAll() {
  if (busy_) {
    for (CFormsForm* f = top_; f; f = f->below_) f->close();
    return;
  }
  Busy busy(&busy_);
  while (top_) {
    CFormsForm* form = top_;
    top_ = form->below_;
    if (top_) {
      top_->above_ = nullptr;
    } else {
      bottom_ = nullptr;
    }
    form->below_ = nullptr;
    form->deactivate();
    delete form;
  }
}

FormsResult CFormsManager::handleKey(std::uint16_t key, std::uint16_t parameter, std::uint8_t isVirtual) {
  if (!top_) return FORMS_NOT_HANDLED;
  Busy busy(&busy_);
  return top_->handleKey(key, parameter, isVirtual);
}

FormsResult CFormsManager::handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) {
  if (!top_) return FORMS_NOT_HANDLED;
  Busy busy(&busy_);
  return top_->handlePen(state, x, y);
}

std::uint16_t CFormsManager::topFormId() const { return top_ ? top_->formId() : 0xFFFF; }

CFormsForm* CFormsManager::findForm(std::uint16_t formId) const {
  for (CFormsForm* f = top_; f; f = f->below_) {
    if (f->formId() == formId) return f;
  }
  return nullptr;
}

void CFormsManager::update() {
  Busy busy(&busy_);
  for (CFormsForm* f = top_; f; f = f->below_) {
    if (f->closing()) {
      unlinkAndDelete(f);
      return;
    }
    f->update();
  }
}

void CFormsManager::draw() {
  Busy busy(&busy_);
  for (CFormsForm* f = bottom_; f; f = f->above_) f->draw();
}

void CFormsManager::invalidate() {
  for (CFormsForm* f = top_; f; f = f->below_) f->invalidate();
}

std::uint8_t CFormsManager::needsRedraw() {
  for (CFormsForm* f = top_; f; f = f->below_) {
    if (f->needsRedraw()) return 1;
  }
  return 0;
}
