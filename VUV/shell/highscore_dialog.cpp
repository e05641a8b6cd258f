// The name-entry dialog and drawing a table as text.
#include <string>

#include "ce/shell.h"
#include "ce/user.h"
#include "highscore_draw.h"
#include "vuv/graphics/fonts.h"
#include "vuv/app.h"
#include "vuv/highscore.h"
#include "vuv/system.h"

namespace vuv::highscore {
namespace {

constexpr int kNameEdit = 101;
constexpr ce::UINT kEditStartMessage = ce::WM_USER + 1;
constexpr std::int16_t kDialogMenuBar = 7832;
constexpr std::size_t kOwnerNameCapacity = 64;

// Null means the engine's own text drawing.
TextDrawer gDrawer = nullptr;

void DrawRowText(const std::u16string& text, std::int16_t x, std::int16_t y, std::uint8_t alignment,
                 std::uint8_t colour) {
  if (gDrawer) {
    gDrawer(text.c_str(), x, y, alignment, colour);
  } else {
    ZQDrawText(text.c_str(), x, y, alignment, colour);
  }
}

// The digits are plain ASCII, so widening them one by one gives the same text in UTF-16.
std::u16string Decimal(std::uint32_t v) {
  std::string digits = std::to_string(v);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void SetTextDrawer(TextDrawer drawer) { gDrawer = drawer; }

}  // namespace vuv::highscore

ZQStatus ZQDrawHighscoreTable(const ZQHighscoreTable* table, std::int16_t placeX, std::int16_t nameX,
                              std::int16_t scoreX, std::int16_t topY, std::int16_t rowHeight, std::uint8_t colour) {
  using vuv::highscore::Decimal;
  using vuv::highscore::DrawRowText;
  if (!table) return vuv::status::kOk;
  for (std::size_t i = 0; i < table->entries.size(); ++i) {
    const ZQHighscoreEntry& entry = table->entries[i];
    // A zero score marks the end of the used rows: drawing stops there, even if a later entry has
    // a score.
    if (entry.score == 0) break;
    // With topY 40 and rowHeight 12 the third row (i = 2) is drawn at 64. The sum is made as an
    // int and then narrowed.
    auto y = static_cast<std::int16_t>(topY + static_cast<int>(i) * rowHeight);
    // A negative placeX leaves out the place column. Places are shown from 1, entries are counted
    // from 0.
    if (placeX >= 0) DrawRowText(Decimal(static_cast<std::uint32_t>(i + 1)), placeX, y, ZQTEXT_CENTRE, colour);
    DrawRowText(std::u16string(entry.name, std::char_traits<char16_t>::length(entry.name)), nameX, y, ZQTEXT_LEFT,
                colour);
    DrawRowText(Decimal(entry.score), scoreX, y, ZQTEXT_RIGHT, colour);
  }
  return vuv::status::kOk;
}

ce::BOOL ZQHighscoreNameDialogProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
  using namespace vuv::highscore;
  // Until WM_INITDIALOG has stored the pointer, the window's user value is 0 and `request` is
  // null; that is why the IDOK branch tests it.
  auto* request = reinterpret_cast<ZQHighscoreRequest*>(ce::GetWindowLong(dialog, ce::DWL_USER));
  switch (message) {
    case ce::WM_INITDIALOG: {
      ce::SHSipPreference(dialog, ce::SIP_UP);
      vuv::CentreDialog(dialog);
      ce::SetWindowLong(dialog, ce::DWL_USER, lParam);
      char16_t owner[kOwnerNameCapacity];
      ce::SetDlgItemText(dialog, kNameEdit, ZQGetOwnerName(owner, kOwnerNameCapacity));
      ce::SendDlgItemMessage(dialog, kNameEdit, kEditStartMessage, 0, 0);
      ce::SHFullScreen(dialog, ce::SHFS_SHOWTASKBAR);
      ZQCreateMenuBar(dialog, kDialogMenuBar);
      ce::SetFocus(dialog);
      // A non-zero result lets the dialog manager set the default keyboard focus itself.
      return 1;
    }
    case ce::WM_COMMAND: {
      int id = ce::LOWORD(wParam);
      // Notifications from the edit field arrive as WM_COMMAND too, with its id 101, and are left
      // to the default handling.
      if (id != ce::IDOK && id != ce::IDCANCEL) return 0;
      // EndDialog only marks the dialog as finished. Its controls live on until this procedure
      // returns, so the name can still be read below.
      ce::EndDialog(dialog, id);
      if (id == ce::IDOK && request) {
        // The count passed includes the terminator, hence the + 1; a longer text is cut to fit.
        ce::GetDlgItemText(dialog, kNameEdit, request->name, static_cast<int>(kEnteredNameLength + 1));
      }
      ce::SHSipPreference(dialog, ce::SIP_DOWN);
      return 1;
    }
    default:
      return 0;
  }
}

ZQStatus ZQEnterHighscore(ZQHighscoreTable* table, std::uint32_t score, std::uint16_t dialogId,
                          std::uint8_t acceptEmpty, std::uint8_t nameSlot, std::uint32_t extra) {
  // A score that does not rank opens no dialog. A null table also gives -1, so the code below may
  // use the pointer.
  if (ZQGetHighscorePosition(table, score) < 0) return vuv::status::kOk;
  ZQHighscoreRequest request{score, {}};
  // The earlier state is put back afterwards, so a screen that was already suspended stays
  // suspended.
  std::uint8_t suspended = ZQIsScreenSuspended();
  ZQSuspendScreen(1);
  // This registers the shell's extra control classes, which must exist before a dialog that uses
  // them is created.
  ce::SHInitExtraControls();
  int result = vuv::RunDialogWithOwnBar(dialogId, ZQGetMainWindow(), ZQHighscoreNameDialogProc,
                                               reinterpret_cast<ce::LPARAM>(&request));
  ZQSuspendScreen(suspended);
  // Any other result, including that of a dialog that could not be opened, leaves the table
  // untouched.
  if (result != ce::IDOK) return vuv::status::kOk;
  if (request.name[0] == 0 && !acceptEmpty) return vuv::status::kOk;
  table->lastPosition = ZQInsertHighscore(table, score, request.name, extra);
  // Slots 0 and 1 remember the name; any higher number skips this. The second loop zeroes the rest
  // of the slot, including the terminator, so nothing of a longer earlier name remains.
  if (nameSlot < 2) {
    std::size_t i = 0;
    for (; i < vuv::highscore::kSlotNameLength && request.name[i]; ++i) table->nameSlots[nameSlot][i] = request.name[i];
    for (; i <= vuv::highscore::kSlotNameLength; ++i) table->nameSlots[nameSlot][i] = 0;
  }
  return vuv::status::kOk;
}
