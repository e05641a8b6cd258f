// The controls dialogs: the list of controls with their keys (6400) and the
// key catcher (6450) that reassigns one, asking first (alert 4021) when the
// key belongs to another control already.
#include <string>

#include "ce/shell.h"
#include "ce/user.h"
#include "controls_internal.h"
#include "vuv/app.h"
#include "vuv/system.h"

namespace vuv::controls {
namespace {

// ZQShowControlsDialog runs the list as a modal dialog. A row's button opens the key catcher over
// it, and the catcher writes the key straight into the global key slots. The two share
// State().dialog: the list stores the selected row there before it opens the catcher, which reads
// it back. The catcher's result is not looked at; the list redraws its key names when it becomes
// active again. A row finds its key through its mask, by way of SlotForMask.
constexpr std::uint16_t kListDialog = 6400;
constexpr std::uint16_t kKeyDialog = 6450;
constexpr std::uint16_t kReassignAlert = 4021;
// Row i has button 6410 + i and key label 6420 + i; with at most 8 rows the ids end at 6417 and
// 6427.
constexpr int kFirstButton = 6410;
constexpr int kFirstLabel = 6420;
constexpr std::int16_t kDialogMenuBar = 7832;
constexpr ce::WPARAM kRefusedKeys[] = {ce::VK_LWIN, 131};

struct Named {
  std::uint32_t key;
  const char16_t* name;
};
constexpr Named kNames[] = {
    {0, u"(Not Assigned)"},   {13, u"<Select>"},        {37, u"<Left>"},        {38, u"<Up>"},
    {39, u"<Right>"},         {40, u"<Down>"},          {114, u"<Answer Call>"}, {115, u"<End Call>"},
    {117, u"<Volume Up>"},    {118, u"<Volume Down>"},  {193, u"<Button A>"},   {194, u"<Button B>"},
    {195, u"<Button C>"},     {196, u"<Button D>"},     {197, u"<Record>"},     {207, u"<Jornada Rec>"},
    {209, u"<Jornada C>"},    {210, u"<Jornada D>"},    {211, u"<Jornada B>"},  {213, u"<Jornada A>"},
};

std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

void ShowNames(ce::HWND dialog) {
  for (std::uint32_t i = 0; i < State().dialog.count; ++i) {
    ZQGetKeyName(dialog, kFirstLabel + static_cast<int>(i), static_cast<int>(i));
  }
}

// The key, unless refused, becomes the selected control's; a key another
// control has is taken from it only when the player says Yes.
void Capture(ce::HWND dialog, ce::WPARAM key) {
  Globals& g = State();
  g.dialog.capturedKey = static_cast<std::uint32_t>(key);
  bool assigned = false;
  for (std::uint32_t k : g.keys) assigned |= k == key;
  g.dialog.capturedWasAssigned = assigned ? 1 : 0;
  // The alert takes the activation, which ends this dialog with 0; the
  // answer below still decides, and its end replaces that one.
  if (assigned && ZQAlertBox(kReassignAlert) != 0) {
    ce::EndDialog(dialog, 0);
    return;
  }
  // The key is cleared wherever it stands before it is stored; in the opposite order this loop
  // would wipe the new assignment too.
  for (std::uint32_t& k : g.keys) {
    if (k == key) k = 0;
  }
  // The remainder keeps the index below 8. With the default masks, a row whose mask is 16 leads to
  // slot 2.
  g.keys[SlotForMask(static_cast<ZQButtonMask>(g.dialog.entries[g.dialog.selected % kDialogEntries].mask))] =
      static_cast<std::uint32_t>(key);
  ce::EndDialog(dialog, static_cast<int>(key));
}

ce::BOOL KeyDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM) {
  switch (message) {
    case ce::WM_INITDIALOG:
      return 1;
    case ce::WM_GETDLGCODE:
      // A dialog procedure hands back this message's answer through DWL_MSGRESULT. Asking for all
      // keys keeps dialog navigation from using up the arrows and Enter, so they arrive as
      // WM_KEYDOWN.
      ce::SetWindowLong(dialog, ce::DWL_MSGRESULT, ce::DLGC_WANTALLKEYS);
      return 1;
    case ce::WM_KEYDOWN:
      for (ce::WPARAM refused : kRefusedKeys) {
        // A refused key is swallowed, and the dialog stays open for another.
        if (wParam == refused) return 1;
      }
      Capture(dialog, wParam);
      return 1;
    case ce::WM_ACTIVATE:
      if (ce::LOWORD(wParam) == ce::WA_INACTIVE) ce::EndDialog(dialog, 0);
      return 0;
    default:
      return 0;
  }
}

void InitList(ce::HWND dialog) {
  ce::SHINITDLGINFO info{ce::SHIDIM_FLAGS, dialog, ce::SHIDIF_DONEBUTTON | ce::SHIDIF_SIZEDLGFULLSCREEN};
  ce::SHInitDialog(&info);
  ce::SHFullScreen(ZQGetMainWindow(), ce::SHFS_SHOWTASKBAR);
  ZQCreateMenuBar(dialog, kDialogMenuBar);
  const DialogState& d = State().dialog;
  for (std::uint32_t i = 0; i < d.count; ++i) {
    int button = kFirstButton + static_cast<int>(i);
    ce::ShowWindow(ce::GetDlgItem(dialog, button), ce::SW_SHOW);
    ce::ShowWindow(ce::GetDlgItem(dialog, kFirstLabel + static_cast<int>(i)), ce::SW_SHOW);
    char16_t label[1024];
    ZQLoadString(label, static_cast<std::uint16_t>(d.entries[i].label));
    ce::SetWindowText(ce::GetDlgItem(dialog, button), label);
  }
  ShowNames(dialog);
}

ce::BOOL ListDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM) {
  switch (message) {
    case ce::WM_INITDIALOG:
      InitList(dialog);
      return 1;
    case ce::WM_ACTIVATE:
      // Activation returns here when the key catcher closes, so a new key, or one taken from
      // another row, shows at once.
      ShowNames(dialog);
      return 0;
    case ce::WM_COMMAND: {
      int id = ce::LOWORD(wParam);
      if (id == ce::IDOK) {
        ce::EndDialog(dialog, 1);
        return 1;
      }
      // Id 6412 gives row 2; ids outside the rows shown are left unhandled.
      int i = id - kFirstButton;
      if (i < 0 || i >= static_cast<int>(State().dialog.count)) return 0;
      State().dialog.selected = static_cast<std::uint32_t>(i);
      vuv::RunDialogWithOwnBar(kKeyDialog, dialog, KeyDialogProc, 0);
      ce::SetFocus(dialog);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

// The table goes first because some of its codes are also printable characters: 37 is <Left>, not
// <%>. Other codes from 32 to 126 show as their character, 65 as <A>, and the rest as a number,
// 200 as <Key 200>.
std::u16string KeyName(std::uint32_t key) {
  for (const Named& n : kNames) {
    if (n.key == key) return n.name;
  }
  if (key >= 32 && key <= 126) return u"<" + std::u16string(1, static_cast<char16_t>(key)) + u">";
  return u"<Key " + Ascii(std::to_string(key)) + u">";
}

}  // namespace vuv::controls

// The rows' masks and labels must be in place already, from ZQSetControl or the loaded record;
// count only says how many to show. A count outside 0 to 8 fails before any state changes.
ZQStatus ZQShowControlsDialog(int count) {
  using namespace vuv::controls;
  if (count < 0 || count > kDialogEntries) return vuv::status::kFailed;
  State().dialog.count = static_cast<std::uint32_t>(count);
  int result = vuv::RunDialogWithOwnBar(kListDialog, ZQGetMainWindow(), ListDialogProc, 0);
  return result == -1 ? vuv::status::kFailed : vuv::status::kOk;
}

// Writes the name into a dialog item rather than returning it. An index outside 0 to 7 leaves the
// item's text as it was.
void ZQGetKeyName(ce::HWND dialog, int item, int control) {
  using namespace vuv::controls;
  if (control < 0 || control >= kDialogEntries) return;
  auto mask = static_cast<ZQButtonMask>(State().dialog.entries[control].mask);
  ce::SetDlgItemText(dialog, item, KeyName(State().keys[SlotForMask(mask)]).c_str());
}
