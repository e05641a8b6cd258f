// Stand-ins for the handlers of forms 310-317 until the forms exist: each
// closes its form on a button and leaves everything else alone.
#include "vuv/ui/forms.h"

#include "form_handlers.h"

namespace kabloomo {
namespace {

FormsResult CloseOnButton(const FormsEvent* event) {
  if (event->type != FORMS_EVENT_BUTTON) return FORMS_NOT_HANDLED;
  event->form->close();
  return FORMS_HANDLED;
}

}  // namespace

FormsResult AboutFormHandler(const FormsEvent* event) { return CloseOnButton(event); }
FormsResult OnDoneButton(const FormsEvent* event) { return CloseOnButton(event); }
FormsResult OnAbandonForm(const FormsEvent* event) { return CloseOnButton(event); }
FormsResult OnResetScoresForm(const FormsEvent* event) { return CloseOnButton(event); }
FormsResult OnOptionsForm(const FormsEvent* event) { return CloseOnButton(event); }
FormsResult OnSoundForm(const FormsEvent* event) { return CloseOnButton(event); }
FormsResult OnScoreNameForm(const FormsEvent* event) { return CloseOnButton(event); }

}  // namespace kabloomo
