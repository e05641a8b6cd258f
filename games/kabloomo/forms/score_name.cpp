// The new high score's name: the entry starts with the device owner's name,
// and Enter (typed, or the key grid's) enters the score under the name.
#include "forms.h"
#include "phases.h"
#include "shell_calls.h"
#include "vuv/highscore.h"
#include "vuv/ui/forms.h"

namespace kabloomo {

namespace {

constexpr std::uint16_t kEnter = 13;
constexpr std::uint16_t kHighScoreState = 4;

}  // namespace

FormsResult OnScoreNameForm(const FormsEvent* event) {
  CFormsForm* form = event->form;
  if (event->type == FORMS_EVENT_INIT) {
    // Cut to what a high-score entry holds, which the entry holds too.
    char16_t owner[vuv::highscore::kEntryNameLength + 1] = {};
    ZQGetOwnerName(owner, vuv::highscore::kEntryNameLength + 1);
    form->setControlText(control::kNameEntry, owner);
    return FORMS_NOT_HANDLED;
  }
  if (event->type != FORMS_EVENT_KEY || event->key.isVirtual || event->key.key != kEnter) return FORMS_NOT_HANDLED;
  AppRequestNewState(kHighScoreState, false);
  if (ZQHighscoreTable* table = CurrentHighscoreTable()) {
    const char16_t* name = form->getControlText(control::kNameEntry);
    ZQInsertHighscore(table, ScoreGet(), name ? name : u"", 0);
  }
  form->close();
  SetScoreEntered();
  return FORMS_HANDLED;
}

}  // namespace kabloomo
