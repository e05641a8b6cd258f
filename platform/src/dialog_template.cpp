/*
 * Converts dialog templates to and from a compact binary form and holds the table of control
 * kinds. Parse and Write must keep the same field order: a header with the control count, the
 * title, then each control's fields and text. Parse checks limits, styles and ids as it reads and
 * stops at the first error, while Write checks nothing.
 */
#include "dialog_template.h"

#include <set>

#include "bundle.h"
#include "byte_reader.h"
#include "ce/user.h"

namespace ce::dialog {
namespace {

constexpr std::uint32_t kCommon = WS_TABSTOP | WS_GROUP | WS_DISABLED | kHidden;

bool SizeOk(int v, int low) { return v >= low && v <= kMaxSize; }
bool PositionOk(int v) { return v >= kMinPosition && v <= kMaxPosition; }

// Negative positions are stored as two's complement: -5 becomes 0xFFFB, which Parse reads back
// with i16.
void Put16(std::vector<std::uint8_t>& out, int v) { bundle::AppendU16LE(out, static_cast<std::uint16_t>(v)); }
void PutText(std::vector<std::uint8_t>& out, const std::u16string& text) {
  Put16(out, static_cast<int>(text.size()));
  for (char16_t c : text) Put16(out, c);
}

}  // namespace

// Push button, check box and radio button share the window class BUTTON and differ by the type
// style in the fourth column. The last column lists the style bits a template may set itself.
const ControlKind kControlKinds[] = {
    {kStatic, "STATIC", u"STATIC", SS_LEFT, SS_CENTER | SS_RIGHT | WS_GROUP | WS_DISABLED | kHidden},
    {kButton, "BUTTON", u"BUTTON", BS_PUSHBUTTON, BS_DEFPUSHBUTTON | kCommon},
    {kCheckBox, "CHECKBOX", u"BUTTON", BS_AUTOCHECKBOX, kCommon},
    {kEdit, "EDIT", u"EDIT", ES_LEFT, ES_CENTER | ES_RIGHT | ES_PASSWORD | ES_NUMBER | kCommon},
    {kRadio, "RADIO", u"BUTTON", BS_RADIOBUTTON, kCommon},
    {kSlider, "SLIDER", TRACKBAR_CLASS, TBS_HORZ, TBS_VERT | kCommon},
};
const std::size_t kControlKindCount = sizeof(kControlKinds) / sizeof(kControlKinds[0]);

const ControlKind* FindKind(std::uint16_t code) {
  for (const ControlKind& k : kControlKinds) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

const char* StatusText(Status status) {
  switch (status) {
    case Status::Ok: return "ok";
    case Status::Truncated: return "truncated";
    case Status::BadVersion: return "unknown version";
    case Status::BadReserved: return "reserved field not zero";
    case Status::BadSize: return "size or position out of range";
    case Status::TooMany: return "too many controls or too long a text";
    case Status::UnknownKind: return "unknown control kind";
    case Status::BadStyle: return "style not allowed for the control";
    case Status::DuplicateId: return "control id used twice";
    case Status::TrailingBytes: return "bytes after the last control";
  }
  return "?";
}

Status Parse(const std::uint8_t* data, std::size_t size, Template& out) {
  detail::ByteReader in(data, size);
  Template t;
  std::uint16_t version = in.u16();
  std::uint16_t reserved = in.u16();
  t.x = in.i16();
  t.y = in.i16();
  t.width = in.u16();
  t.height = in.u16();
  t.style = in.u32();
  std::size_t count = in.u16();
  std::size_t titleLength = in.u16();
  // One test covers all the reads above, so no header value may be used before it.
  if (in.shortRead()) return Status::Truncated;
  if (version != kVersion) return Status::BadVersion;
  if (reserved != 0 || t.style != 0) return Status::BadReserved;
  if (!PositionOk(t.x) || !PositionOk(t.y) || !SizeOk(t.width, 1) || !SizeOk(t.height, 1)) return Status::BadSize;
  // Checked before the title and controls are read, so a huge count or length costs no work.
  if (count > kMaxControls || titleLength > kMaxText) return Status::TooMany;
  if (!in.text(titleLength, t.title)) return Status::Truncated;
  std::set<std::uint16_t> ids;
  for (std::size_t i = 0; i < count; ++i) {
    Control c;
    c.kind = in.u16();
    c.id = in.u16();
    c.x = in.i16();
    c.y = in.i16();
    c.width = in.u16();
    c.height = in.u16();
    c.style = in.u32();
    std::size_t length = in.u16();
    if (in.shortRead()) return Status::Truncated;
    const ControlKind* kind = FindKind(c.kind);
    if (!kind) return Status::UnknownKind;
    // Any bit outside the kind's mask refuses the whole template; it is not silently dropped.
    if (c.style & ~kind->allowedStyles) return Status::BadStyle;
    // A control may have zero width or height, unlike the dialog itself, which needs at least 1.
    if (!PositionOk(c.x) || !PositionOk(c.y) || !SizeOk(c.width, 0) || !SizeOk(c.height, 0)) return Status::BadSize;
    if (length > kMaxText) return Status::TooMany;
    // Ids must be unique so that a lookup by id finds one control; kNoId is exempt and may repeat.
    if (c.id != kNoId && !ids.insert(c.id).second) return Status::DuplicateId;
    if (!in.text(length, c.text)) return Status::Truncated;
    t.controls.push_back(std::move(c));
  }
  if (!in.atEnd()) return Status::TrailingBytes;
  // Assigned only on success, so after an error the caller's template is unchanged.
  out = std::move(t);
  return Status::Ok;
}

std::vector<std::uint8_t> Write(const Template& t) {
  std::vector<std::uint8_t> out;
  Put16(out, kVersion);
  Put16(out, 0);
  Put16(out, t.x);
  Put16(out, t.y);
  Put16(out, t.width);
  Put16(out, t.height);
  bundle::AppendU32LE(out, t.style);
  // The count goes before the title's length, as Parse reads both before the title's characters.
  Put16(out, static_cast<int>(t.controls.size()));
  PutText(out, t.title);
  for (const Control& c : t.controls) {
    Put16(out, c.kind);
    Put16(out, c.id);
    Put16(out, c.x);
    Put16(out, c.y);
    Put16(out, c.width);
    Put16(out, c.height);
    bundle::AppendU32LE(out, c.style);
    PutText(out, c.text);
  }
  return out;
}

}  // namespace ce::dialog
