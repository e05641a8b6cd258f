// Alerts from STRING (or DIALOG) resources, the engine's dialogs and its
// plain message boxes.
#include <algorithm>
#include <cstdarg>
#include <string>

#include "alert_string.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "ce/user.h"
#include "engine.h"
#include "vuv/app.h"
#include "vuv/system.h"
#include "wide_format.h"

using vuv::shell::State;

namespace {

// Also the answer when a dialog ends with a command other than IDOK or IDCANCEL.
constexpr std::uint16_t kNotShown = 0xFFFF;
constexpr std::int16_t kDialogMenuBar = 7832;  // a single "Done" soft key sending IDOK

std::u16string Widen(const char* text) {
  std::u16string out;
  // Going through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
  // 0x00E9, not 0xFFE9. A null text gives an empty string.
  for (; text && *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
  return out;
}

}  // namespace

// A dialog ends with its command id, IDOK or IDCANCEL; callers of an alert
// expect 0 for OK and 1 for Cancel, as from a string alert.
std::uint16_t ZQAlertBox(std::uint16_t id) {
  vuv::shell::Shell& s = State();
  if (ce::FindResource(s.engine.instance, ce::MAKEINTRESOURCE(id), ce::RT_DIALOG())) {
    int result = ZQRunDialog(id);
    // -1 means the dialog could not be created; the string resource with the same id is tried
    // instead.
    if (result != -1) return result == ce::IDOK ? 0 : result == ce::IDCANCEL ? 1 : kNotShown;
  }
  char16_t text[1000];
  if (ce::LoadString(s.engine.instance, id, text, 1000) == 0) return kNotShown;
  vuv::shell::AlertFields fields;
  if (!vuv::shell::SplitAlert(text, &fields)) return kNotShown;
  int answer = ce::MessageBox(s.engine.mainWindow, fields.text.c_str(), fields.title.c_str(),
                              vuv::shell::AlertBoxType(fields));
  // Yes counts as OK and No as Cancel, so callers need not know which buttons the string asked
  // for.
  if (answer == ce::IDOK || answer == ce::IDYES) return 0;
  if (answer == ce::IDCANCEL || answer == ce::IDNO) return 1;
  return kNotShown;
}

int vuv::RunDialogWithOwnBar(std::uint16_t id, ce::HWND owner, ce::DLGPROC proc, ce::LPARAM param) {
  vuv::shell::Shell& s = State();
  ce::HWND bar = s.engine.menuBar;
  int result = ce::DialogBoxParam(s.engine.instance, ce::MAKEINTRESOURCE(id), owner, proc, param);
  // A dialog may put its own menu bar in the engine's state, and that bar is destroyed with it. If
  // the handle no longer names a window, the bar noted before the dialog is put back.
  if (!ce::IsWindow(s.engine.menuBar)) s.engine.menuBar = bar;
  return result;
}

void vuv::CentreDialog(ce::HWND dialog) {
  ce::RECT parent{}, own{};
  ce::GetClientRect(ce::GetParent(dialog), &parent);
  ce::GetWindowRect(dialog, &own);
  // A dialog larger than its parent would get a negative position: 260 wide in 240 gives -10,
  // raised to 0 so that its top left corner stays in view.
  int x = std::max<int>(0, ((parent.right - parent.left) - (own.right - own.left)) / 2);
  int y = std::max<int>(0, ((parent.bottom - parent.top) - (own.bottom - own.top)) / 2);
  ce::SetWindowPos(dialog, nullptr, x, y, 0, 0, ce::SWP_NOSIZE | ce::SWP_NOZORDER);
}

int ZQRunDialog(std::uint16_t id) {
  return vuv::RunDialogWithOwnBar(id, State().engine.mainWindow, ZQCenteredDialogProc, 0);
}

// Returning 1 marks a message as handled; 0 leaves it to the dialog manager.
ce::BOOL ZQCenteredDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM) {
  if (message == ce::WM_INITDIALOG) {
    vuv::CentreDialog(dialog);
    if (State().engine.mainWindow) ce::SHFullScreen(State().engine.mainWindow, ce::SHFS_SHOWTASKBAR);
    ZQCreateMenuBar(dialog, kDialogMenuBar);
    return 1;
  }
  if (message == ce::WM_COMMAND) {
    int command = ce::LOWORD(wParam);
    if (command == ce::IDOK || command == ce::IDCANCEL) {
      // The command id becomes DialogBoxParam's result, and so what ZQRunDialog returns and
      // ZQAlertBox translates.
      ce::EndDialog(dialog, command);
      return 1;
    }
  }
  return 0;
}

void ZQMessageBox(const char16_t* text) {
  // Has no owner, so it works before the main window exists, and does not disable that window
  // while open.
  ce::MessageBox(nullptr, text, u"Application Message", ce::MB_SETFOREGROUND | ce::MB_TOPMOST | ce::MB_OK);
}

void ZQMessageBoxFormat(const char16_t* format, ...) {
  // The end mark needs a place too, so longer messages do not fit whole.
  char16_t text[200];
  std::va_list args;
  va_start(args, format);
  vuv::shell::FormatWide(text, 200, format, args);
  va_end(args);
  ZQMessageBox(text);
}

// __TIME__ and __DATE__ are fixed when this source is compiled, so the application has to pass in
// its own. A null argument leaves its line blank.
void ZQShowBuildDetails(const char* applicationDate, const char* applicationTime) {
  std::u16string text = u"VUV Build:\n" + Widen(__TIME__) + u"\n" + Widen(__DATE__) + u"\n\nApplication Build:\n" +
                        Widen(applicationTime) + u"\n" + Widen(applicationDate);
  ce::MessageBox(nullptr, text.c_str(), u"Build Details", ce::MB_TOPMOST | ce::MB_OK);
}

void ZQRequestClose() {
  // SendMessage returns only after WM_CLOSE has been handled, so the window may already be
  // destroyed when the caller goes on.
  if (ce::HWND main = State().engine.mainWindow) ce::SendMessage(main, ce::WM_CLOSE, 0, 0);
}
