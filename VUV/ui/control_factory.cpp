// The control types by number.
#include <new>

#include "vuv/ui/control_types.h"
#include "vuv/ui/controls.h"

// Turns a control type number into a new control bound to the given form. The caller owns the
// result and must still call init with a descriptor, since no descriptor is read here. An unknown
// number and a failed allocation both give null, so the caller cannot tell them apart.
CFormsControl* FormsNewControl(std::uint32_t type, CFormsForm* form) {
  switch (type) {
    case FORMS_CONTROL_BUTTON:
      return new (std::nothrow) CFormsButton(form);
    case FORMS_CONTROL_SLIDER:
      return new (std::nothrow) CFormsSlider(form);
    case FORMS_CONTROL_LABEL:
      return new (std::nothrow) CFormsLabel(form);
    case FORMS_CONTROL_CHECK_BOX:
      return new (std::nothrow) CFormsCheckBox(form);
    case FORMS_CONTROL_TEXT_EDIT:
      return new (std::nothrow) CFormsTextEdit(form);
    case FORMS_CONTROL_KEY_GRID:
      return new (std::nothrow) CFormsKeyGrid(form);
    case FORMS_CONTROL_IMAGE:
      return new (std::nothrow) CFormsImage(form);
    case FORMS_CONTROL_WEB_LINK:
      return new (std::nothrow) CFormsWebLink(form);
    case FORMS_CONTROL_LIST_BOX:
      return new (std::nothrow) CFormsListBox(form);
    case FORMS_CONTROL_TIMER_LABEL:
      return new (std::nothrow) CFormsTimerLabel(form);
    default:
      return nullptr;
  }
}
