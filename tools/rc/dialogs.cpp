// DIALOG templates: `*.dlg` files of blocks
//
//   DIALOG ID "Title"
//   SIZE WIDTH HEIGHT
//   POSITION X Y                       (optional; from the owner's top-left)
//   KIND ID "text" X Y WIDTH HEIGHT [FLAGS...]
//   END
//
// KIND is STATIC, BUTTON, CHECKBOX, RADIO, EDIT or SLIDER; ID a number, or
// -1 for none. FLAGS: DEFAULT (a button), CENTER and RIGHT (a static or an
// edit), ICON (a static), NUMBER and PASSWORD (an edit), VERTICAL (a slider),
// GROUP, DISABLED, HIDDEN (shown later by the dialog's procedure), and NOTAB (every kind but a static takes the focus from
// Tab unless NOTAB). Sizes and positions in pixels.
#include <string>

#include "ce/user.h"
#include "dialog_template.h"
#include "format.h"
#include "source_text.h"

namespace vuvrc {
namespace {

// A flag names a style of the kinds in `kinds` (bits 1 << kind code; 0:
// any kind), since kinds give the same bits different meanings.
struct Flag {
  std::string_view name;
  std::uint32_t style;
  unsigned kinds;
};
constexpr unsigned Of(std::uint16_t kind) { return 1u << kind; }
constexpr Flag kFlags[] = {
    {"DEFAULT", ce::BS_DEFPUSHBUTTON, Of(ce::dialog::kButton)},
    {"CENTER", ce::SS_CENTER, Of(ce::dialog::kStatic) | Of(ce::dialog::kEdit)},
    {"RIGHT", ce::SS_RIGHT, Of(ce::dialog::kStatic) | Of(ce::dialog::kEdit)},
    {"ICON", 0x0003, Of(ce::dialog::kStatic)},
    {"NUMBER", ce::ES_NUMBER, Of(ce::dialog::kEdit)},
    {"PASSWORD", ce::ES_PASSWORD, Of(ce::dialog::kEdit)},
    {"VERTICAL", ce::TBS_VERT, Of(ce::dialog::kSlider)},
    {"GROUP", ce::WS_GROUP, 0},
    {"DISABLED", ce::WS_DISABLED, 0},
    {"HIDDEN", ce::dialog::kHidden, 0},
};

bool ParseInt(std::string_view word, int low, int high, int& value) {
  bool negative = !word.empty() && word[0] == '-';
  unsigned magnitude = 0;
  if (!ParseU16(negative ? word.substr(1) : word, magnitude)) return false;
  value = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
  return value >= low && value <= high;
}

bool Numbers(Cursor& cursor, int* out, int count, int low, int high) {
  for (int i = 0; i < count; ++i) {
    if (!ParseInt(cursor.Token(), low, high, out[i])) return false;
  }
  return true;
}

const ce::dialog::ControlKind* KindNamed(std::string_view word) {
  for (std::size_t i = 0; i < ce::dialog::kControlKindCount; ++i) {
    if (word == ce::dialog::kControlKinds[i].keyword) return &ce::dialog::kControlKinds[i];
  }
  return nullptr;
}

std::optional<std::string> ParseControl(const ce::dialog::ControlKind& kind, Cursor& cursor, ce::dialog::Control& c) {
  c.kind = kind.code;
  int id = 0;
  if (!ParseInt(cursor.Token(), -1, 0xFFFE, id)) return "bad control id (a number, or -1 for none)";
  c.id = id < 0 ? ce::dialog::kNoId : static_cast<std::uint16_t>(id);
  if (auto reason = cursor.Quoted(c.text)) return *reason;
  int box[4];
  if (!Numbers(cursor, box, 2, ce::dialog::kMinPosition, ce::dialog::kMaxPosition) ||
      !Numbers(cursor, box + 2, 2, 0, ce::dialog::kMaxSize)) {
    return "expected X Y WIDTH HEIGHT after the text";
  }
  c.x = box[0];
  c.y = box[1];
  c.width = box[2];
  c.height = box[3];
  bool tabStop = kind.allowedStyles & ce::WS_TABSTOP;
  for (std::string_view word = cursor.Token(); !word.empty(); word = cursor.Token()) {
    if (word == "NOTAB" && tabStop) {
      tabStop = false;
      continue;
    }
    const Flag* flag = nullptr;
    for (const Flag& f : kFlags) {
      if (f.name == word) flag = &f;
    }
    if (!flag || (flag->style & ~kind.allowedStyles) || (flag->kinds && !(flag->kinds & Of(kind.code)))) {
      return "flag " + std::string(word) + " does not apply to a " + kind.keyword;
    }
    c.style |= flag->style;
  }
  if (tabStop) c.style |= ce::WS_TABSTOP;
  return std::nullopt;
}

// The template as the device reads it: refused here for what it would refuse.
std::optional<std::string> Finish(const ce::dialog::Template& t, Resource& resource) {
  resource.data = ce::dialog::Write(t);
  ce::dialog::Template check;
  ce::dialog::Status status = ce::dialog::Parse(resource.data.data(), resource.data.size(), check);
  if (status != ce::dialog::Status::Ok) return std::string("the dialog is refused: ") + ce::dialog::StatusText(status);
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> CompileDialogs(const SourceFile& source, Build& build) {
  bool open = false, sized = false;
  int openedAt = 0;
  ce::dialog::Template t;
  Resource resource;
  for (std::size_t i = 0; i < source.lines.size(); ++i) {
    int line = static_cast<int>(i + 1);
    if (IsBlankOrComment(source.lines[i])) continue;
    Cursor cursor(source.lines[i]);
    std::string_view word = cursor.Token();
    if (!open) {
      if (word != "DIALOG") return Refusal{line, "expected DIALOG ID \"Title\""};
      unsigned id = 0;
      if (!ParseU16(cursor.Token(), id)) return Refusal{line, "bad dialog id (0..65535)"};
      t = ce::dialog::Template{};
      if (auto reason = cursor.Quoted(t.title)) return Refusal{line, *reason};
      resource = Resource{};
      resource.type = Key{5, {}};
      resource.name = Key{static_cast<std::uint16_t>(id), {}};
      resource.where = {source.name, line};
      open = true;
      sized = false;
      openedAt = line;
    } else if (word == "SIZE") {
      int size[2];
      if (!Numbers(cursor, size, 2, 1, ce::dialog::kMaxSize)) return Refusal{line, "expected SIZE WIDTH HEIGHT (1..2048)"};
      t.width = size[0];
      t.height = size[1];
      sized = true;
    } else if (word == "POSITION") {
      int at[2];
      if (!Numbers(cursor, at, 2, ce::dialog::kMinPosition, ce::dialog::kMaxPosition))
        return Refusal{line, "expected POSITION X Y (-2048..2048)"};
      t.x = at[0];
      t.y = at[1];
    } else if (word == "END") {
      if (!sized) return Refusal{openedAt, "the dialog has no SIZE"};
      if (auto reason = Finish(t, resource)) return Refusal{openedAt, *reason};
      build.resources.push_back(std::move(resource));
      open = false;
    } else if (const ce::dialog::ControlKind* kind = KindNamed(word)) {
      if (t.controls.size() == ce::dialog::kMaxControls) return Refusal{line, "more than 128 controls"};
      ce::dialog::Control c;
      if (auto reason = ParseControl(*kind, cursor, c)) return Refusal{line, *reason};
      t.controls.push_back(std::move(c));
    } else {
      return Refusal{line, "unknown line \"" + std::string(word) + "\" (SIZE, POSITION, END or a control)"};
    }
    if (!cursor.AtEnd()) return Refusal{line, "unexpected text at the end of the line"};
  }
  if (open) return Refusal{openedAt, "the dialog has no END"};
  return std::nullopt;
}

}  // namespace vuvrc
