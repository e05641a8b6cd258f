// Forms: `*.frm` files compiled into kFRM records, one per form, each mapped
// in the resource-id list for any mode and language under its form id.
//
//   layout N                 the length of the game's layout table; before the first form
//   form ID [resource N]     ID and N 1..32767; N is ID unless given
//     frame TL T TR R BR B BL L [alpha A]   or: frame none
//     titlebar LEFT MIDDLE RIGHT [alpha A]  or: titlebar none
//     title [font F] [alpha A] [text TEXT]
//     body [alpha A] [colour R G B]
//     controls [alpha A] [colour R G B]
//     width INDEX               height INDEX | fit
//     margin INDEX | none       focus ID | none
//     TYPE ID [x POS] [y POS] [align left|centre|right] [up ID] [right ID] [down ID] [left ID] [FIELD VALUE]...
//       key COLUMN ROW CHAR [shifted CHAR] [normal BLOB ALPHA] [focused BLOB ALPHA] [pressed BLOB ALPHA]
//   end
//
// TYPE is button, slider, label, checkbox, textedit, keygrid, image, weblink,
// listbox or timer; `key` lines follow their key grid. INDEX is an index into
// the layout table. POS is an INDEX, `half` or `full` (of the content size),
// or REF:ANCHOR:INDEX, relative to an earlier control (x anchors left,
// middle, right; y anchors top, middle, bottom) with the offset at INDEX.
// TEXT is a string id, or a string id and its "text" (which then becomes
// that STRING resource and is checked against its reader); `-` is none for
// texts, blobs, fonts, ids and the sizes that may be left out. CHAR is a
// number or a quoted character. Every field left out takes its default:
// alphas 255, none for blobs, fonts, texts and optional sizes, 0 otherwise.
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "format.h"
#include "source_text.h"

namespace vuvrc {
namespace {

// Compiles form sources line by line into big-endian byte records. Run passes the lines that are
// neither blank nor comment to Line, which opens or closes a form or hands over to HeaderLine,
// ControlLine or KeyLine. These fill the one open FormState: the header at fixed offsets, the
// controls appended in source order. Finish makes the checks that need the complete form, then
// adds a resource and its list record to the build. A layout line has to come first, since indexes
// are checked against its length. Errors travel up as an optional reason, and Run adds the line
// number.
constexpr unsigned kNone = 0xFFFF;
// The four characters packed with the first in the top byte: 0x6B46524D.
constexpr std::uint32_t kTagForm = 'k' << 24 | 'F' << 16 | 'R' << 8 | 'M';

// The kind fixes how many bytes a field takes and its default. U8 and Alpha take 1 byte, Rgb 3,
// U32 4, Tiles 6 (three blob ids), Blobs4 8 and the others 2. A new kind needs a case in both
// switches of ControlLine, or its value is not read.
enum Kind { U8, U16, U32, Blob, Tiles, Blobs4, Index, OptIndex, Font, Text, Rgb, Id, Alpha };

// The offset counts from the start of the control's record. Fields begin at byte 22, after the
// part that the types share.
struct Field {
  const char* name;
  Kind kind;
  int offset;
};

// One control type as data, from which ControlLine does its parsing. The size has to cover the
// last byte of the last field, since the record is allocated once at that size and written by
// offset.
struct TypeDef {
  const char* name;
  int type;
  int size;
  std::vector<Field> fields;
  bool focusable;  // may take the first focus
};

// Texts go into buffers of these many characters, terminator included.
constexpr std::size_t kTitleReader = 100, kButtonReader = 100, kReader = 1024;

// clang-format off
const std::vector<TypeDef>& Types() {
  // The type numbers are written into the records and also tested by value in ControlLine, so
  // changing one here means changing those tests. A key grid is 31 bytes though its last field
  // ends at byte 29: byte 30 is the key count, which KeyLine raises.
  static const std::vector<TypeDef> types = {
      {"button", 1, 49,
       {{"text", Text, 22}, {"blobs", Tiles, 24}, {"alpha", Alpha, 30}, {"pressed", Tiles, 31},
        {"pressed-alpha", Alpha, 37}, {"focused", Tiles, 38}, {"focused-alpha", Alpha, 44}, {"font", Font, 45}},
       true},
      {"slider", 2, 31,
       {{"track", Blob, 22}, {"track-alpha", Alpha, 24}, {"focused-track", Blob, 25}, {"focused-alpha", Alpha, 27},
        {"thumb", Blob, 28}, {"step", U8, 30}},
       true},
      {"label", 3, 30, {{"text", Text, 22}, {"width", OptIndex, 24}, {"height", OptIndex, 26}, {"font", Font, 28}},
       false},
      {"checkbox", 4, 44,
       {{"text", Text, 22}, {"group", Id, 24}, {"box", Blob, 26}, {"checked", Blob, 28}, {"alpha", Alpha, 30},
        {"focused-box", Blob, 31}, {"focused-checked", Blob, 33}, {"focused-alpha", Alpha, 35}, {"gap", OptIndex, 36},
        {"text-width", OptIndex, 38}, {"height", OptIndex, 40}, {"font", Font, 42}},
       true},
      {"textedit", 5, 47,
       {{"text", Text, 22}, {"max", U16, 24}, {"width", Index, 26}, {"frame", Tiles, 28}, {"frame-alpha", Alpha, 34},
        {"focused", Tiles, 35}, {"focused-alpha", Alpha, 41}, {"caret", Blob, 42}, {"input", U8, 44},
        {"font", Font, 45}},
       false},
      {"keygrid", 6, 31,
       {{"columns", U8, 22}, {"rows", U8, 23}, {"cell-width", Index, 24}, {"cell-height", Index, 26},
        {"font", Font, 28}},
       false},
      {"image", 7, 29, {{"blob", Blob, 22}, {"alpha", Alpha, 24}, {"width", OptIndex, 25}, {"height", OptIndex, 27}},
       false},
      {"weblink", 8, 41,
       {{"width", OptIndex, 22}, {"font", Font, 24}, {"colour", Rgb, 26}, {"focused-colour", Rgb, 29},
        {"pressed-colour", Rgb, 32}, {"text", Text, 35}, {"address", Text, 37}, {"alternative", Text, 39}},
       true},
      {"listbox", 9, 58,
       {{"width", Index, 22}, {"height", Index, 24}, {"border-alpha", Alpha, 26}, {"border", Rgb, 27},
        {"background-alpha", Alpha, 30}, {"background", Rgb, 31}, {"chosen-alpha", Alpha, 34}, {"chosen", Rgb, 35},
        {"flags", U8, 38}, {"min-row-height", OptIndex, 39}, {"arrows", Blobs4, 41}, {"arrow-alpha", Alpha, 49},
        {"bar-alpha", Alpha, 50}, {"bar", Rgb, 51}, {"thumb-alpha", Alpha, 54}, {"thumb", Rgb, 55}},
       true},
      {"timer", 10, 37,
       {{"width", OptIndex, 22}, {"height", OptIndex, 24}, {"font", Font, 26}, {"start", U32, 28}, {"flags", U8, 32},
        {"placeholder", Text, 33}, {"template", Text, 35}},
       false},
  };
  return types;
}
// clang-format on

void Put16(std::vector<std::uint8_t>& b, int at, unsigned v) {
  // High byte first: 0x1234 becomes 0x12, 0x34. Bits above the low 16 are dropped and the vector
  // is not grown, so callers check the range and size the buffer beforehand.
  b[at] = static_cast<std::uint8_t>(v >> 8);
  b[at + 1] = static_cast<std::uint8_t>(v);
}

// One form being read.
struct FormState {
  unsigned id = 0;
  // The resource number, equal to the form id unless the form line gives another.
  unsigned number = 0;
  int line = 0;
  // Fixed 49 bytes: frame from 0, title bar from 17, title from 24, body from 29, controls from
  // 33, width at 37, height at 39, margin at 43, focus at 45 and the control count at 47.
  std::vector<std::uint8_t> header = std::vector<std::uint8_t>(49, 0);
  // Control records back to back, with the 13-byte key records of a grid directly behind that
  // grid's own record.
  std::vector<std::uint8_t> records;
  // Serves two checks: no id is used twice, and a relative position can refer only to a control
  // that is already here.
  std::vector<unsigned> ids;           // the controls so far, in order
  std::map<unsigned, bool> noAddress;  // web links without an address
  std::vector<unsigned> focusableIds;  // controls that may take the first focus
  unsigned focus = kNone;
  int focusLine = 0;
  unsigned count = 0;
  // True when the title names a string id, whether or not its text is given inline, since both
  // need a font.
  bool hasTitle = false;
  // The key grid that `key` lines add to: its record's start and size.
  std::size_t gridAt = 0;
  unsigned gridColumns = 0, gridRows = 0;
  // Set by a key grid and cleared by the next control of another type. Header lines leave it
  // alone, as they append nothing to the records.
  bool inGrid = false;
};

class Compiler {
 public:
  // Keeps references, so the source and the build have to outlive the compiler.
  Compiler(const SourceFile& source, Build& build) : source_(source), build_(build) {}
  std::optional<Refusal> Run();

 private:
  std::optional<std::string> Line(Cursor& c);
  std::optional<std::string> HeaderLine(std::string_view word, Cursor& c);
  std::optional<std::string> ControlLine(const TypeDef& type, Cursor& c);
  std::optional<std::string> KeyLine(Cursor& c);
  std::optional<std::string> Finish();

  std::optional<std::string> Number(Cursor& c, const char* what, unsigned max, unsigned& value,
                                    bool noneAllowed = false);
  std::optional<std::string> LayoutIndex(Cursor& c, const char* what, unsigned& value, bool noneAllowed);
  std::optional<std::string> Position(Cursor& c, bool vertical, std::vector<std::uint8_t>& r, int at);
  // A text field: the id, and its text when given inline (else none).
  std::optional<std::string> TextField(Cursor& c, unsigned& id, std::optional<std::u16string>& text);
  std::optional<std::string> Alphas(Cursor& c, std::vector<std::uint8_t>& b, int alphaAt, int rgbAt);

  const SourceFile& source_;
  Build& build_;
  int line_ = 0;
  // Still -1 until a layout line is read; Line refuses a form before that, so the index checks
  // have a real length to compare with.
  long layoutLength_ = -1;
  // Empty between forms. The functions behind Line dereference it without a test, relying on Line
  // to have refused words outside a form.
  std::optional<FormState> form_;
};

// Reads one unsigned decimal number of at most ten digits, so signs, hex and an empty word are
// refused. With noneAllowed a lone - gives kNone without a range check. Where max is 0xFFFF, a
// written 65535 gives that same value; callers that must tell the two apart pass 0xFFFE.
std::optional<std::string> Compiler::Number(Cursor& c, const char* what, unsigned max, unsigned& value,
                                            bool noneAllowed) {
  const std::string_view word = c.Token();
  if (noneAllowed && word == "-") {
    value = kNone;
    return std::nullopt;
  }
  unsigned long v = 0;
  bool ok = !word.empty() && word.size() <= 10;
  for (char ch : word) ok = ok && ch >= '0' && ch <= '9';
  if (ok) v = std::stoul(std::string(word));
  if (!ok || v > max) {
    return "bad " + std::string(what) + " \"" + std::string(word) + "\" (0.." + std::to_string(max) + ")";
  }
  value = static_cast<unsigned>(v);
  return std::nullopt;
}

std::optional<std::string> Compiler::LayoutIndex(Cursor& c, const char* what, unsigned& value, bool noneAllowed) {
  if (auto reason = Number(c, what, 0xFFFE, value, noneAllowed)) return reason;
  // The index counts from 0, so with layout 40 the last one accepted is 39. None is let through
  // unchecked because it refers to no entry.
  if (value != kNone && static_cast<long>(value) >= layoutLength_) {
    return std::string(what) + ": layout index " + std::to_string(value) + " outside the game's table of " +
           std::to_string(layoutLength_);
  }
  return std::nullopt;
}

// Writes a position as five bytes from `at`: a mode byte, a 16-bit reference id and a 16-bit
// offset. The mode is 0 for a position without a reference, and the reference then keeps the none
// that ControlLine put there.
std::optional<std::string> Compiler::Position(Cursor& c, bool vertical, std::vector<std::uint8_t>& r, int at) {
  const std::string word(c.Token());
  const char* axis = vertical ? "y" : "x";
  if (word == "half" || word == "full") {
    r[at] = 0;
    // These values sit in the place of a layout index and belong to the same reserved range as the
    // 0xFFF0 that ControlLine writes for a position left out.
    Put16(r, at + 3, word == "half" ? 0xFFF1 : 0xFFF2);
    return std::nullopt;
  }
  const std::size_t colon = word.find(':');
  if (colon == std::string::npos) {
    Cursor index(word);
    unsigned v = 0;
    if (auto reason = LayoutIndex(index, axis, v, false)) return reason;
    // From 0xFFF0 up the bytes would read as a special value instead of an index, even if the
    // layout table is long enough to hold it.
    if (v >= 0xFFF0) return std::string(axis) + ": index " + std::to_string(v) + " is a special value";
    r[at] = 0;
    Put16(r, at + 3, v);
    return std::nullopt;
  }
  const std::size_t second = word.find(':', colon + 1);
  if (second == std::string::npos) return std::string(axis) + ": expected REF:ANCHOR:INDEX";
  unsigned ref = 0, offset = 0;
  Cursor refWord(std::string_view(word).substr(0, colon));
  if (auto reason = Number(refWord, "reference id", 0xFFFE, ref)) return reason;
  // Since ids are recorded after their own line is parsed, a control cannot refer to itself, nor
  // to one further down.
  if (std::find(form_->ids.begin(), form_->ids.end(), ref) == form_->ids.end()) {
    return std::string(axis) + " is relative to " + std::to_string(ref) + ", which is no earlier control";
  }
  const std::string anchor = word.substr(colon + 1, second - colon - 1);
  int a = -1;
  if (anchor == (vertical ? "top" : "left")) a = 0;
  if (anchor == "middle") a = 1;
  // The far edge has a different code on the two axes, 2 for right and 4 for bottom, so the anchor
  // codes cannot be shared.
  if (anchor == (vertical ? "bottom" : "right")) a = vertical ? 4 : 2;
  if (a < 0) return std::string(axis) + ": unknown anchor \"" + anchor + "\"";
  Cursor offsetWord(std::string_view(word).substr(second + 1));
  if (auto reason = LayoutIndex(offsetWord, "offset", offset, false)) return reason;
  // The top bit marks a relative position. For example y 5:bottom:7 gives the bytes 0x84, 0, 5, 0,
  // 7, and x 5:right:7 starts with 0x82 instead.
  r[at] = static_cast<std::uint8_t>(0x80 | a);
  Put16(r, at + 1, ref);
  Put16(r, at + 3, offset);
  return std::nullopt;
}

// Three outcomes: - gives kNone and no text, a bare id gives the id and no text, and an id
// followed by a quoted text gives both and defines the string in the build.
std::optional<std::string> Compiler::TextField(Cursor& c, unsigned& id, std::optional<std::u16string>& text) {
  text.reset();
  if (auto reason = Number(c, "string id", 0xFFFE, id, true)) return reason;
  if (id == kNone || !c.Next('"')) return std::nullopt;
  std::u16string t;
  if (auto reason = c.Quoted(t)) return reason;
  // The string table is shared by the whole folder, so the clash may be with another file. A
  // second definition is refused even when its text is the same; a further use of the string
  // should give the id alone.
  auto [it, added] = build_.strings.try_emplace(id, StringDef{t, {source_.name, line_}});
  if (!added) {
    return "string " + std::to_string(id) + " already defined at " + it->second.where.file + ":" +
           std::to_string(it->second.where.line);
  }
  text = t;
  return std::nullopt;
}

std::optional<std::string> Compiler::Alphas(Cursor& c, std::vector<std::uint8_t>& b, int alphaAt, int rgbAt) {
  while (!c.AtEnd()) {
    const std::string_view key = c.Token();
    unsigned v = 0;
    if (key == "alpha") {
      if (auto reason = Number(c, "alpha", 255, v)) return reason;
      b[alphaAt] = static_cast<std::uint8_t>(v);
    } else if (key == "colour") {
      for (int i = 0; i < 3; ++i) {
        if (auto reason = Number(c, "colour", 255, v)) return reason;
        b[rgbAt + i] = static_cast<std::uint8_t>(v);
      }
    } else {
      return "unexpected \"" + std::string(key) + "\" (alpha A, colour R G B)";
    }
  }
  return std::nullopt;
}

std::optional<std::string> Compiler::HeaderLine(std::string_view word, Cursor& c) {
  std::vector<std::uint8_t>& h = form_->header;
  unsigned v = 0;
  if (word == "frame" || word == "titlebar") {
    const bool frame = word == "frame";
    // The blobs are two bytes apart: the fourth of a frame, its right edge, lands at byte 6, and
    // the middle of a title bar at 19. Finish reads these same offsets.
    const int count = frame ? 8 : 3, at = frame ? 0 : 17, alphaAt = frame ? 16 : 23;
    if (c.Next('n')) {
      if (c.Token() != "none") return "expected blob ids or none";
      for (int i = 0; i < count; ++i) Put16(h, at + 2 * i, kNone);
      return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
      if (auto reason = Number(c, "blob", 0xFFFF, v, true)) return reason;
      Put16(h, at + 2 * i, v);
    }
    return Alphas(c, h, alphaAt, -1);
  }
  if (word == "title") {
    while (!c.AtEnd()) {
      const std::string_view key = c.Token();
      if (key == "font") {
        if (auto reason = Number(c, "font", 0xFFFF, v, true)) return reason;
        Put16(h, 24, v);
      } else if (key == "alpha") {
        if (auto reason = Number(c, "alpha", 255, v)) return reason;
        h[26] = static_cast<std::uint8_t>(v);
      } else if (key == "text") {
        std::optional<std::u16string> text;
        if (auto reason = TextField(c, v, text)) return reason;
        Put16(h, 27, v);
        form_->hasTitle = v != kNone;
        // The size counts UTF-16 units and leaves a place for the terminator: 99 fit, 100 are
        // refused. A title given by id alone has no text here to measure.
        if (text && text->size() >= kTitleReader) return "title text longer than 99 characters";
      } else {
        return "unexpected \"" + std::string(key) + "\" (font F, alpha A, text TEXT)";
      }
    }
    return std::nullopt;
  }
  // Here the colour takes the three bytes behind the alpha: 30 to 32 for the body, 34 to 36 for
  // the controls. Alpha and colour may come in either order.
  if (word == "body") return Alphas(c, h, 29, 30);
  if (word == "controls") return Alphas(c, h, 33, 34);
  if (word == "width") {
    if (auto reason = LayoutIndex(c, "width", v, false)) return reason;
    Put16(h, 37, v);
    return c.AtEnd() ? std::nullopt : std::optional<std::string>("unexpected text after the width");
  }
  if (word == "height") {
    if (c.Next('f')) {
      if (c.Token() != "fit") return "expected a layout index or fit";
      // Fit shares the none value. It cannot be mistaken for a written index, because LayoutIndex
      // accepts at most 0xFFFE.
      v = kNone;
    } else if (auto reason = LayoutIndex(c, "height", v, false)) {
      return reason;
    }
    Put16(h, 39, v);
    return std::nullopt;
  }
  if (word == "margin" || word == "focus") {
    if (c.Next('n')) {
      if (c.Token() != "none") return "expected a number or none";
      v = kNone;
    } else if (word == "margin") {
      if (auto reason = LayoutIndex(c, "margin", v, false)) return reason;
    } else if (auto reason = Number(c, "control id", 0xFFFE, v)) {
      return reason;
    }
    Put16(h, word == "margin" ? 43 : 45, v);
    if (word == "focus") {
      // Kept for Finish, since the focus line may stand before the control it names.
      form_->focus = v;
      form_->focusLine = line_;
    }
    return std::nullopt;
  }
  return "unknown line or control type \"" + std::string(word) + "\"";
}

// Refuses a leading line feed and two in a row: "a\n\nb" is refused, while "a\nb\n" passes because
// a single line feed at the end leaves no empty line between others.
std::optional<std::string> CheckWrapped(const std::u16string& text, const char* what) {
  if (text.starts_with(u"\n") || text.find(u"\n\n") != std::u16string::npos) {
    return std::string(what) + " text starts with a line feed or holds an empty line, which ends it when wrapped";
  }
  return std::nullopt;
}

// Builds the record in a buffer of its own: the defaults first, then the settings in whatever
// order they come, then the checks that need them together. The form's id list, count and records
// change only after those checks pass.
std::optional<std::string> Compiler::ControlLine(const TypeDef& type, Cursor& c) {
  FormState& f = *form_;
  unsigned id = 0;
  if (auto reason = Number(c, "control id", 0xFFFF, id)) return reason;
  if (id == kNone) return "control id 65535 is never valid";
  if (std::find(f.ids.begin(), f.ids.end(), id) != f.ids.end())
    return "control id " + std::to_string(id) + " used twice";
  std::vector<std::uint8_t> r(type.size, 0);
  // The part shared by the types: id at 0, type at 2, x at 3 to 7, y at 8 to 12, alignment at 13
  // and four neighbours from 14 to 21.
  Put16(r, 0, id);
  r[2] = static_cast<std::uint8_t>(type.type);
  Put16(r, 4, kNone);
  Put16(r, 6, 0xFFF0);  // absolute 0 unless given
  Put16(r, 9, kNone);
  Put16(r, 11, 0xFFF0);
  // None for up, right, down and left, in the order of kDirections; the parser below computes its
  // offsets from the same order.
  for (int d = 0; d < 4; ++d) Put16(r, 14 + 2 * d, kNone);
  for (const Field& field : type.fields) {
    switch (field.kind) {
      case Alpha:
        r[field.offset] = 255;
        break;
      case Blob:
      case Font:
      case Text:
      case Id:
      case OptIndex:
        Put16(r, field.offset, kNone);
        break;
      case Tiles:
        for (int i = 0; i < 3; ++i) Put16(r, field.offset + 2 * i, kNone);
        break;
      case Blobs4:
        for (int i = 0; i < 4; ++i) Put16(r, field.offset + 2 * i, kNone);
        break;
      case Index:
        Put16(r, field.offset, kNone);
        break;  // required: checked below
      // The numeric kinds and Rgb keep the zeros the record was created with.
      default:
        break;
    }
  }
  std::map<std::string, std::u16string> texts;
  std::set<std::string> given;
  static const char* kDirections[4] = {"up", "right", "down", "left"};
  while (!c.AtEnd()) {
    const std::string key(c.Token());
    // Covers positions, align and neighbours as well as fields. The left in "align left" does not
    // count as the neighbour key, because align reads its own value.
    if (!given.insert(key).second) return "\"" + key + "\" given twice";
    if (key == "x" || key == "y") {
      if (auto reason = Position(c, key == "y", r, key == "x" ? 3 : 8)) return reason;
      continue;
    }
    if (key == "align") {
      const std::string_view a = c.Token();
      if (a != "left" && a != "centre" && a != "right") return "align takes left, centre or right";
      r[13] = a == "left" ? 0 : a == "centre" ? 1 : 2;
      continue;
    }
    const auto direction = std::find(std::begin(kDirections), std::end(kDirections), key);
    unsigned v = 0;
    if (direction != std::end(kDirections)) {
      if (auto reason = Number(c, "neighbour id", 0xFFFE, v, true)) return reason;
      // The index in kDirections picks the slot: down is 2, so its id goes to bytes 18 and 19.
      Put16(r, 14 + 2 * static_cast<int>(direction - std::begin(kDirections)), v);
      continue;
    }
    const auto field =
        std::find_if(type.fields.begin(), type.fields.end(), [&](const Field& x) { return key == x.name; });
    if (field == type.fields.end()) return "a " + std::string(type.name) + " has no field \"" + key + "\"";
    switch (field->kind) {
      case U8:
      case Alpha:
        if (auto reason = Number(c, field->name, 255, v)) return reason;
        r[field->offset] = static_cast<std::uint8_t>(v);
        break;
      case U16:
        if (auto reason = Number(c, field->name, 0xFFFF, v)) return reason;
        Put16(r, field->offset, v);
        break;
      case U32: {
        const std::string_view word = c.Token();
        bool ok = !word.empty() && word.size() <= 10;
        for (char ch : word) ok = ok && ch >= '0' && ch <= '9';
        // Ten digits fit in 64 bits with room to spare, so the conversion cannot overflow before
        // the limit is tested.
        const unsigned long long n = ok ? std::stoull(std::string(word)) : 0;
        if (!ok || n > 0x7FFFFFFF) return "bad " + std::string(field->name) + " (0..2147483647)";
        // High half first: 70000 is 0x11170 and is stored as 0x00, 0x01, 0x11, 0x70.
        Put16(r, field->offset, static_cast<unsigned>(n >> 16));
        Put16(r, field->offset + 2, static_cast<unsigned>(n & 0xFFFF));
        break;
      }
      case Blob:
      case Font:
      case Id:
        if (auto reason = Number(c, field->name, 0xFFFF, v, true)) return reason;
        Put16(r, field->offset, v);
        break;
      case Tiles:
      case Blobs4:
        for (int i = 0; i < (field->kind == Tiles ? 3 : 4); ++i) {
          if (auto reason = Number(c, field->name, 0xFFFF, v, true)) return reason;
          Put16(r, field->offset + 2 * i, v);
        }
        break;
      case Index:
      case OptIndex:
        if (auto reason = LayoutIndex(c, field->name, v, field->kind == OptIndex)) return reason;
        Put16(r, field->offset, v);
        break;
      case Rgb:
        for (int i = 0; i < 3; ++i) {
          if (auto reason = Number(c, field->name, 255, v)) return reason;
          r[field->offset + i] = static_cast<std::uint8_t>(v);
        }
        break;
      case Text: {
        std::optional<std::u16string> text;
        if (auto reason = TextField(c, v, text)) return reason;
        Put16(r, field->offset, v);
        if (text) texts[field->name] = *text;
        // A marker that the field names a string, kept apart from the text itself. `text 12 "Hi"`
        // stores both "text" and "text#id", `text 12` only the marker, and `text -` neither. No
        // field name holds a #, so the two cannot collide.
        if (v != kNone) texts.try_emplace(field->name + std::string("#id"));
        break;
      }
    }
  }
  for (const Field& field : type.fields) {
    // The none written as default for an Index field is a placeholder, so leaving the key out has
    // to be refused here.
    if (field.kind == Index && !given.count(field.name))
      return "a " + std::string(type.name) + " needs its " + field.name;
  }
  // Texts against their readers.
  const std::size_t reader = type.type == 1 ? kButtonReader : kReader;
  for (const auto& [name, text] : texts) {
    // Markers carry no text, so there is nothing to measure.
    if (name.ends_with("#id")) continue;
    if (text.size() >= reader) {
      return name + " text of " + std::to_string(text.size()) + " characters is too long for its reader (" +
             std::to_string(reader - 1) + ")";
    }
    // Labels, checkboxes and web links are held to the rule for wrapped text; for web links that
    // takes in the address and the alternative too.
    if (type.type == 3 || type.type == 4 || type.type == 8) {
      if (auto reason = CheckWrapped(text, type.name)) return reason;
    }
  }
  // A timer's placeholder does not count as a text here, and a web link is exempt from the font
  // rule below.
  const bool hasText = texts.count("text#id") || texts.count("template#id");
  const auto fontField =
      std::find_if(type.fields.begin(), type.fields.end(), [](const Field& x) { return x.kind == Font; });
  if (type.type != 8 && hasText && fontField != type.fields.end() &&
      (r[fontField->offset] << 8 | r[fontField->offset + 1]) == static_cast<int>(kNone)) {
    return "a " + std::string(type.name) + " with a text needs a font";
  }
  // Tiles divide sizes by their middle piece.
  for (const Field& field : type.fields) {
    if (field.kind != Tiles) continue;
    const unsigned left = r[field.offset] << 8 | r[field.offset + 1];
    const unsigned middle = r[field.offset + 2] << 8 | r[field.offset + 3];
    // Applies when the left tile is present: `blobs 10 - 12` is refused, while three times none,
    // the default, passes as no tiles.
    if (left != kNone && middle == kNone) return std::string(field.name) + ": a middle tile of none is a zero divisor";
  }
  if (type.type == 2 && !given.count("track")) return "a slider needs its track: its width divides the value";
  if (type.type == 6) {
    // Both counts start at 0, so a grid line that leaves out columns or rows is refused here as
    // well.
    if (r[22] == 0 || r[23] == 0) return "a key grid of no columns or no rows is a zero divisor";
    f.inGrid = true;
    // Taken before the record is appended, so it is the offset where the grid will start. An
    // offset stays right when the vector grows, which a stored pointer would not.
    f.gridAt = f.records.size();
    f.gridColumns = r[22];
    f.gridRows = r[23];
  } else {
    f.inGrid = false;
  }
  // Bytes 37 and 38 hold the string id of the address. Finish uses this for its warning about the
  // first focus.
  if (type.type == 8) f.noAddress[id] = (r[37] << 8 | r[38]) == static_cast<int>(kNone);
  if (type.focusable) f.focusableIds.push_back(id);
  f.ids.push_back(id);
  if (++f.count > 0xFFFF) return "more than 65535 controls";
  f.records.insert(f.records.end(), r.begin(), r.end());
  return std::nullopt;
}

// Appends a 13-byte key record to the grid read last: column, row, character, shifted character,
// then a blob id and an alpha for normal, focused and pressed. Other controls end the grid, so its
// keys stay contiguous.
std::optional<std::string> Compiler::KeyLine(Cursor& c) {
  FormState& f = *form_;
  if (!f.inGrid) return "a key outside a key grid";
  std::uint8_t* grid = f.records.data() + f.gridAt;
  // The count is a single byte, and a further key would wrap it to 0.
  if (grid[30] == 255) return "more than 255 keys";
  std::vector<std::uint8_t> k(13, 0);
  Put16(k, 4, kNone);
  Put16(k, 7, kNone);
  Put16(k, 10, kNone);
  k[6] = k[9] = k[12] = 255;
  unsigned column = 0, row = 0;
  if (auto reason = Number(c, "column", 255, column)) return reason;
  if (auto reason = Number(c, "row", 255, row)) return reason;
  // Columns and rows count from 0: a grid of 3 columns takes 0 to 2.
  if (column >= f.gridColumns || row >= f.gridRows) {
    return "key at column " + std::to_string(column) + ", row " + std::to_string(row) + " outside its grid of " +
           std::to_string(f.gridColumns) + " x " + std::to_string(f.gridRows);
  }
  // Accepts a number or a quoted character, so "A" and 65 store the same byte. The text has to be
  // one UTF-16 unit of at most 255, as the record has one byte for it.
  auto character = [&](std::uint8_t& out) -> std::optional<std::string> {
    if (c.Next('"')) {
      std::u16string t;
      if (auto reason = c.Quoted(t)) return reason;
      if (t.size() != 1 || t[0] > 255) return std::string("a key character is one 8-bit character");
      out = static_cast<std::uint8_t>(t[0]);
      return std::nullopt;
    }
    unsigned v = 0;
    if (auto reason = Number(c, "character", 255, v)) return reason;
    out = static_cast<std::uint8_t>(v);
    return std::nullopt;
  };
  k[0] = static_cast<std::uint8_t>(column);
  k[1] = static_cast<std::uint8_t>(row);
  if (auto reason = character(k[2])) return reason;
  while (!c.AtEnd()) {
    const std::string_view key = c.Token();
    if (key == "shifted") {
      if (auto reason = character(k[3])) return reason;
      continue;
    }
    // The start of the state's three bytes; the alpha follows the blob id, so pressed fills 10 to
    // 12.
    const int at = key == "normal" ? 4 : key == "focused" ? 7 : key == "pressed" ? 10 : -1;
    if (at < 0) return "unexpected \"" + std::string(key) + "\" (shifted, normal, focused, pressed)";
    unsigned blob = 0, alpha = 0;
    if (auto reason = Number(c, "blob", 0xFFFF, blob, true)) return reason;
    if (auto reason = Number(c, "alpha", 255, alpha)) return reason;
    Put16(k, at, blob);
    k[at + 2] = static_cast<std::uint8_t>(alpha);
  }
  // Has to come before the insert, which may move the vector's storage and leave `grid` dangling.
  // By now the key is fully parsed, so a refused line is not counted.
  ++grid[30];
  f.records.insert(f.records.end(), k.begin(), k.end());
  return std::nullopt;
}

// Runs at the end line, because header lines and controls may come in either order and these
// checks need both.
std::optional<std::string> Compiler::Finish() {
  FormState& f = *form_;
  const std::vector<std::uint8_t>& h = f.header;
  auto at16 = [&](int at) { return static_cast<unsigned>(h[at] << 8 | h[at + 1]); };
  // The width line accepts no none, so a none here means that the line was missing.
  if (at16(37) == kNone) return "form " + std::to_string(f.id) + " needs a width";
  // A top-left blob of none stands for no frame, and the edges are then not checked.
  if (at16(0) != kNone && (at16(2) == kNone || at16(6) == kNone)) {
    return "form " + std::to_string(f.id) + ": a frame without a top or right edge is a zero divisor";
  }
  if (at16(17) != kNone && at16(19) == kNone)
    return "form " + std::to_string(f.id) + ": a title bar needs a middle tile";
  if (f.hasTitle && at16(24) == kNone) return "form " + std::to_string(f.id) + " has a title but no title font";
  // Worked out for the warning alone: the header keeps what the focus line gave, or none. Without
  // a focus line the first focusable control in source order is taken.
  unsigned first = kNone;
  if (f.focus != kNone) {
    if (std::find(f.ids.begin(), f.ids.end(), f.focus) == f.ids.end()) {
      return "focus names control " + std::to_string(f.focus) + ", which the form does not have";
    }
    first = f.focus;
  } else if (!f.focusableIds.empty()) {
    first = f.focusableIds.front();
  }
  if (first != kNone && f.noAddress.count(first) && f.noAddress[first]) {
    // Printed without refusing the form, which is still compiled.
    std::fprintf(stderr,
                 "%s:%d: warning: form %u first focuses web link %u, which has no address: arrow keys "
                 "can never come back to it\n",
                 source_.name.c_str(), f.line, f.id, first);
  }
  std::vector<std::uint8_t> bytes = h;
  // Counts controls, not keys, which their grid counts itself. A form with two labels comes to 49
  // + 30 + 30 = 109 bytes with a count of 2.
  Put16(bytes, 47, f.count);
  bytes.insert(bytes.end(), f.records.begin(), f.records.end());
  Resource resource;
  resource.type = Key{0, u"kFRM"};
  resource.name = Key{static_cast<std::uint16_t>(f.number), {}};
  resource.data = std::move(bytes);
  resource.where = {source_.name, f.line};
  build_.resources.push_back(std::move(resource));
  // `form 7 resource 120` gives logical id 7 and number 120; the two zeros are the mode and the
  // language.
  build_.listRecords.push_back(ListRecord{kTagForm, f.id, f.number, 0, 0, {source_.name, f.line}});
  // Comes last because `f` and `h` refer into the form. Emptying it is what lets the next form
  // line through.
  form_.reset();
  return std::nullopt;
}

std::optional<std::string> Compiler::Line(Cursor& c) {
  const std::string word(c.Token());
  if (word == "layout") {
    if (form_) return "layout inside a form";
    unsigned v = 0;
    if (auto reason = Number(c, "layout table length", 0xFFFF, v)) return reason;
    // May be given again between forms; the new length then holds for the forms after it.
    layoutLength_ = v;
    return std::nullopt;
  }
  if (word == "form") {
    if (form_) return "form inside a form (missing end)";
    if (layoutLength_ < 0) return "layout N must come before the first form";
    FormState f;
    f.line = line_;
    if (auto reason = Number(c, "form id", 32767, f.id)) return reason;
    if (f.id == 0) return "form id 0";
    f.number = f.id;
    if (!c.AtEnd()) {
      if (c.Token() != "resource") return "expected resource N";
      if (auto reason = Number(c, "resource number", 32767, f.number)) return reason;
      if (f.number == 0) return "resource number 0 (the engine cannot load it)";
    }
    // A new form: no frame, no title bar, no title, fit height, margin 0.
    for (int i = 0; i < 8; ++i) Put16(f.header, 2 * i, kNone);
    f.header[16] = 255;
    for (int i = 0; i < 3; ++i) Put16(f.header, 17 + 2 * i, kNone);
    f.header[23] = 255;
    Put16(f.header, 24, kNone);
    f.header[26] = 255;
    Put16(f.header, 27, kNone);
    f.header[29] = 255;
    f.header[33] = 255;
    // Width and height both start as none, but Finish refuses that for the width, while for the
    // height it means fit.
    Put16(f.header, 37, kNone);
    Put16(f.header, 39, kNone);
    Put16(f.header, 41, kNone);
    Put16(f.header, 43, kNone);
    Put16(f.header, 45, kNone);
    // The form opens only once its own line has been accepted.
    form_ = std::move(f);
    return std::nullopt;
  }
  if (!form_) return "\"" + word + "\" outside a form";
  if (word == "end") return Finish();
  if (word == "key") return KeyLine(c);
  // Control types are tried before header words, so a type named like a header word would hide
  // that word.
  for (const TypeDef& type : Types()) {
    if (word == type.name) return ControlLine(type, c);
  }
  return HeaderLine(word, c);
}

std::optional<Refusal> Compiler::Run() {
  for (std::size_t i = 0; i < source_.lines.size(); ++i) {
    // Set before parsing, since the string definitions and the form's location take their line
    // from it.
    line_ = static_cast<int>(i + 1);
    if (IsBlankOrComment(source_.lines[i])) continue;
    Cursor cursor(source_.lines[i]);
    // Stops at the first refusal. Problems found by Finish are reported at the end line, and forms
    // closed earlier are already in the build.
    if (auto reason = Line(cursor)) return Refusal{line_, *reason};
  }
  // Reported at the line that opened the form, as the end of the file would not show which one it
  // is.
  if (form_) return Refusal{form_->line, "form " + std::to_string(form_->id) + " has no end"};
  return std::nullopt;
}

}  // namespace

std::optional<Refusal> CompileForms(const SourceFile& source, Build& build) { return Compiler(source, build).Run(); }

}  // namespace vuvrc
