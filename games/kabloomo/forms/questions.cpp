// The yes-or-no question: abandoning the game in progress, or resetting
// every high-score table to its defaults.
#include "form_texts.h"
#include "forms.h"
#include "phases.h"
#include "shell_calls.h"
#include "vuv/ui/forms.h"

namespace kabloomo {

namespace {

constexpr std::uint16_t kAbandonTitle = 1617, kAbandonQuestion = 1648;
// STRING resources of the six tables' defaults, in table order.
constexpr std::uint16_t kDefaultTables = 50;
constexpr int kTableCount = 6;
constexpr std::uint16_t kTitleState = 1;

}  // namespace

FormsResult OnAbandonForm(const FormsEvent* event) {
  CFormsForm* form = event->form;
  if (event->type == FORMS_EVENT_INIT) {
    form->setTitle(kAbandonTitle);
    SetControlResourceText(form, control::kQuestionText, kAbandonQuestion);
    return FORMS_NOT_HANDLED;
  }
  if (event->type != FORMS_EVENT_BUTTON) return FORMS_NOT_HANDLED;
  if (event->button.id == control::kDone) {
    ScoreSet(0);
    AppRequestNewState(kTitleState, false);
    form->close();
    return FORMS_HANDLED;
  }
  if (event->button.id == control::kCancel) {
    form->close();
    return FORMS_HANDLED;
  }
  return FORMS_NOT_HANDLED;
}

FormsResult OnResetScoresForm(const FormsEvent* event) {
  if (event->type != FORMS_EVENT_BUTTON) return FORMS_NOT_HANDLED;
  CFormsForm* form = event->form;
  if (event->button.id == control::kDone) {
    // Every table, not only the one of the current game; the shell writes
    // them when the program stops.
    for (int i = 0; i < kTableCount; ++i) {
      if (ZQHighscoreTable* table = HighscoreTable(i)) {
        ZQResetHighscoreTable(table, static_cast<std::uint16_t>(kDefaultTables + i));
      }
    }
    form->close();
    form->owner()->openForm(form::kScoresReset, OnDoneButton, 0);
    return FORMS_HANDLED;
  }
  if (event->button.id == control::kCancel) {
    form->close();
    return FORMS_HANDLED;
  }
  return FORMS_NOT_HANDLED;
}

}  // namespace kabloomo
