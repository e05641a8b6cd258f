// The about form with its way to the support and credits forms, and the
// handler of every form that only closes.
#include <cstdio>

#include "ce/kernel.h"
#include "forms.h"
#include "vuv/ui/forms.h"

namespace kabloomo {

namespace {

// The date this build of the game carries.
constexpr char16_t kBuildDate[] = u"Feb 26 2007";

}  // namespace

void GetCurrentYearText(char16_t* buffer, std::size_t capacity) {
  if (capacity == 0) return;
  ce::SYSTEMTIME now{};
  ce::GetLocalTime(&now);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(now.wYear));
  std::size_t n = 0;
  for (; digits[n] && n + 1 < capacity; ++n) buffer[n] = static_cast<char16_t>(digits[n]);
  buffer[n] = 0;
}

FormsResult AboutFormHandler(const FormsEvent* event) {
  CFormsForm* form = event->form;
  if (event->type == FORMS_EVENT_INIT) {
    form->setControlText(control::kBuildDate, kBuildDate);
    char16_t year[8];
    GetCurrentYearText(year, 8);
    form->replaceInControlText(control::kCopyright, u"%CURRENTYEAR%", year);
    return FORMS_NOT_HANDLED;
  }
  if (event->type != FORMS_EVENT_BUTTON) return FORMS_NOT_HANDLED;
  switch (event->button.id) {
    case control::kDone:
      form->close();
      return FORMS_HANDLED;
    case control::kCreditsButton:
      form->owner()->openForm(form::kCredits, OnDoneButton, 0);
      return FORMS_HANDLED;
    case control::kSupportButton:
      form->owner()->openForm(form::kSupport, OnDoneButton, 0);
      return FORMS_HANDLED;
    default:
      return FORMS_NOT_HANDLED;
  }
}

FormsResult OnDoneButton(const FormsEvent* event) {
  if (event->type != FORMS_EVENT_BUTTON || event->button.id != control::kDone) return FORMS_NOT_HANDLED;
  event->form->close();
  return FORMS_HANDLED;
}

}  // namespace kabloomo
