// Modal dialogs' internal face: message boxes are dialogs built in code, and
// the shell sizes dialogs and gives them a done button.
#pragma once

#include <string>

#include "ce/user.h"
#include "dialog_template.h"

namespace ce::detail {

// Runs `t` modally over `owner` (see DialogBoxParam). `what` names it if the
// headless run leaves it unanswered; the answer is then `failure`.
int RunDialog(const dialog::Template& t, HWND owner, DLGPROC proc, LPARAM param, DWORD exStyle,
              const std::string& what, int failure);

bool IsDialog(HWND window);
// An "ok" box at the right of the dialog's title that sends IDOK.
void ShowDoneButton(HWND dialog);

}  // namespace ce::detail
