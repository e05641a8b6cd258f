// The modal loops of dialogs, message boxes and pop-up menus: messages keep
// flowing (the owner's timers and paints included) until the loop is done.
#pragma once

#include <functional>
#include <string>

#include "ce/user.h"

namespace ce::detail {

enum class ModalEnd {
  Done,        // `done` said so
  Quit,        // WM_QUIT came; it is posted again for the loop outside
  Unanswered,  // headless: nobody answered; WM_QUIT with 1 is posted
};

// Runs until `done()`. `take` sees each message first and answers whether it
// consumed it; the rest are translated and dispatched. On the headless host,
// the run's close request reaching the loop, or ten virtual minutes in it,
// mean that the script will not answer: `what` (e.g. message box "Title") is
// named on stderr and the run fails.
ModalEnd RunModalLoop(const std::function<bool()>& done, const std::function<bool(MSG&)>& take,
                      const std::string& what);

}  // namespace ce::detail
