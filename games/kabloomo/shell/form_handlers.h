// The handlers of Kabloomo's forms 310-317, which the shell opens by id.
#pragma once

#include "vuv/ui/events.h"

namespace kabloomo {

FormsResult AboutFormHandler(const FormsEvent* event);
FormsResult OnDoneButton(const FormsEvent* event);
FormsResult OnAbandonForm(const FormsEvent* event);
FormsResult OnResetScoresForm(const FormsEvent* event);
FormsResult OnOptionsForm(const FormsEvent* event);
FormsResult OnSoundForm(const FormsEvent* event);
FormsResult OnScoreNameForm(const FormsEvent* event);

}  // namespace kabloomo
