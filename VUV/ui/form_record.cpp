// Reading kFRM form records and their control records. Every read is
// checked against the record's size and every layout-table index against
// the table, so that a bad record never reads outside its bytes.
#include "vuv/ui/form_record.h"

#include "byte_order.h"
#include "vuv/app.h"
#include "vuv/graphics/colour.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/text.h"

using vuv::shell::ReadU16BE;
using vuv::shell::ReadU32BE;

namespace {

constexpr std::uint16_t kNone = 0xFFFF;

// Record sizes by type, header included; the key grid adds 13 per key.
constexpr std::uint32_t kRecordSizes[11] = {0, 49, 31, 30, 44, 47, 31, 29, 41, 58, 37};

// The fields of one control record; `ok` turns false at the first
// layout-table index outside the table.
struct Fields {
  // Start of the record. The readers below do no bounds check of their own; they rely on
  // FormsReadControl having accepted the record's full size first.
  const std::uint8_t* p;
  bool ok = true;

  std::uint8_t u8(int at) const { return p[at]; }
  std::uint16_t u16(int at) const { return ReadU16BE(p + at); }
  std::uint32_t u32(int at) const { return ReadU32BE(p + at); }
  // A bad index doesn't stop the reading: it clears `ok`, and FormsReadControl drops the whole
  // record once all its fields are read.
  std::int16_t entry(std::uint16_t index) {
    std::int16_t v = 0;
    if (!ZQLayoutEntry(index, &v)) {
      ZQTrace(6, "CFormsForm: layout index %u outside the table", index);
      ok = false;
    }
    return v;
  }
  // A size whose 0xFFFF means "not given".
  FormsSize size(int at) {
    const std::uint16_t index = u16(at);
    if (index == kNone) return FormsSize{0, 0};
    // The 1 marks the size as given, so a table entry of 0 stays distinct from "not given".
    return FormsSize{entry(index), 1};
  }
  FormsTileBlobs tiles(int at) const { return FormsTileBlobs{u16(at), u16(at + 2), u16(at + 4)}; }
  std::uint16_t colour(int at) const { return FormsRecordColour(p[at], p[at + 1], p[at + 2]); }
  // Five bytes: a mode, a reference id and a value. With the mode's high bit set, the position is
  // an offset from an anchor (the low four bits) of the reference. Otherwise a value below 0xFFF0
  // is a table index, and from there up the low four bits choose a point: for a content size of
  // 240, 0xFFF1 gives 120, 0xFFF2 gives 240, and the others leave 0.
  FormsAnchor anchor(int at, std::int16_t content) {
    const std::uint8_t mode = p[at];
    const std::uint16_t reference = u16(at + 1), value = u16(at + 3);
    FormsAnchor a{};
    if (mode & 0x80) {
      a.relative = 1;
      a.reference = reference;
      a.anchor = mode & 0x0F;
      a.offset = entry(value);
    } else if (value < 0xFFF0) {
      a.point = entry(value);
    } else if ((value & 0x0F) == 1) {
      a.point = static_cast<std::int16_t>(content / 2);
    } else if ((value & 0x0F) == 2) {
      a.point = content;
    }
    return a;
  }
};

// The text of a string id, or none for 0xFFFF or an empty text.
const char16_t* Text(std::uint16_t id, char16_t* buffer, int capacity) {
  // Emptied first, so the buffer holds a valid empty string even when no text is returned. A
  // returned pointer is the buffer itself and is good only as long as the buffer keeps its
  // contents.
  buffer[0] = 0;
  if (id == kNone) return nullptr;
  return ZQGetString(id, buffer, capacity) > 0 ? buffer : nullptr;
}

}  // namespace

// On failure `h` is left untouched. The last field takes bytes 47 and 48, so FORMS_HEADER_SIZE
// must be at least 49 for the reads to stay inside the record.
bool FormsReadHeader(const std::uint8_t* r, std::uint32_t size, FormsRecordHeader* h) {
  if (!r || size < FORMS_HEADER_SIZE) return false;
  for (int i = 0; i < 8; ++i) h->frame[i] = ReadU16BE(r + 2 * i);
  h->frameAlpha = r[16];
  for (int i = 0; i < 3; ++i) h->titleBar[i] = ReadU16BE(r + 17 + 2 * i);
  h->titleBarAlpha = r[23];
  h->titleFont = ReadU16BE(r + 24);
  h->titleAlpha = r[26];
  h->titleStringId = ReadU16BE(r + 27);
  h->bodyAlpha = r[29];
  for (int i = 0; i < 3; ++i) h->bodyRgb[i] = r[30 + i];
  h->controlAlpha = r[33];
  for (int i = 0; i < 3; ++i) h->controlRgb[i] = r[34 + i];
  h->contentWidthIndex = ReadU16BE(r + 37);
  h->contentHeightIndex = ReadU16BE(r + 39);
  h->marginIndex = ReadU16BE(r + 43);
  h->firstFocusId = ReadU16BE(r + 45);
  h->controlCount = ReadU16BE(r + 47);
  return true;
}

std::uint16_t FormsColourAtDepth(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint16_t depth) {
  // Packs 5 bits of red, 6 of green and 5 of blue, dropping the low bits: (255, 128, 64) becomes
  // 0xF800 | 0x0400 | 0x0008 = 0xFC08. Other depths take the nearest colour instead.
  if (depth == 16) return static_cast<std::uint16_t>((red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3);
  return ZQNearestColour(red, green, blue);
}

// The result depends on the screen depth at the time of reading; it is not adapted if the depth
// changes later.
std::uint16_t FormsRecordColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return FormsColourAtDepth(red, green, blue, ZQGetScreenDepth());
}

// Answers 0 for a record that is too short or of unknown type, so a non-zero size means all its
// bytes are available.
std::uint32_t FormsControlRecordSize(const std::uint8_t* record, std::uint32_t available) {
  if (available < 3) return 0;
  const std::uint8_t type = record[2];
  if (type < FORMS_CONTROL_BUTTON || type > FORMS_CONTROL_TIMER_LABEL) return 0;
  std::uint32_t size = kRecordSizes[type];
  // The key count is byte 30, so 31 bytes must be there before it can be read. A grid of 12 keys
  // takes 31 + 12 * 13 = 187 bytes.
  if (type == FORMS_CONTROL_KEY_GRID) {
    if (available < 31) return 0;
    size += FORMS_KEY_SIZE * record[30];
  }
  return size <= available ? size : 0;
}

// `size` is set on every path. FORMS_READ_END comes with size 0: the length is unknown, so the
// next record can't be found. FORMS_READ_SKIP comes with a real size, so the caller can step over
// this record and go on. The texts and keys in `desc` point into `texts`, which must stay
// unchanged while `desc` is in use.
FormsReadResult FormsReadControl(const std::uint8_t* record, std::uint32_t available, const FormsReadContext& context,
                                 FormsControlDesc* desc, FormsRecordTexts* texts, std::uint32_t* size) {
  *size = FormsControlRecordSize(record, available);
  if (*size == 0) {
    ZQTrace(6, "CFormsForm: control record of type %u does not fit or is unknown", available >= 3 ? record[2] : 0);
    return FORMS_READ_END;
  }
  Fields f{record};
  *desc = FormsControlDesc{};
  desc->id = f.u16(0);
  desc->type = f.u8(2);
  desc->x = f.anchor(3, context.contentWidth);
  desc->y = f.anchor(8, context.contentHeight);
  const std::uint8_t align = f.u8(13);
  // Any value but 1 or 2 falls back to 0.
  desc->alignment = align == 1 || align == 2 ? align : 0;
  for (int d = 0; d < 4; ++d) desc->neighbours[d] = f.u16(14 + 2 * d);
  // Margin, colour, alpha and callback are not in the control record; they come from the context.
  desc->margin = context.margin;
  desc->colour = context.colour;
  desc->alpha = context.alpha;
  desc->callback = context.callback;

  // Bytes 0 to 21 are common to all types; the type's own fields start at 22.
  switch (desc->type) {
    case FORMS_CONTROL_BUTTON: {
      FormsButtonFields& b = desc->button;
      b.textId = f.u16(22);
      b.normal = f.tiles(24);
      b.normalAlpha = f.u8(30);
      b.pressed = f.tiles(31);
      b.pressedAlpha = f.u8(37);
      b.focused = f.tiles(38);
      b.focusedAlpha = f.u8(44);
      b.font = f.u16(45);
      desc->text = Text(b.textId, texts->text, 100);
      break;
    }
    case FORMS_CONTROL_SLIDER: {
      FormsSliderFields& s = desc->slider;
      s.track = f.u16(22);
      s.trackAlpha = f.u8(24);
      s.focusedTrack = f.u16(25);
      s.focusedTrackAlpha = f.u8(27);
      s.thumb = f.u16(28);
      s.step = f.u8(30);
      break;
    }
    case FORMS_CONTROL_LABEL: {
      FormsLabelFields& l = desc->label;
      l.textId = f.u16(22);
      l.width = f.size(24);
      l.height = f.size(26);
      l.font = f.u16(28);
      desc->text = Text(l.textId, texts->text, 1024);
      break;
    }
    case FORMS_CONTROL_CHECK_BOX: {
      FormsCheckBoxFields& c = desc->checkBox;
      c.textId = f.u16(22);
      c.group = f.u16(24);
      c.box = f.u16(26);
      c.boxChecked = f.u16(28);
      c.alpha = f.u8(30);
      c.focusedBox = f.u16(31);
      c.focusedBoxChecked = f.u16(33);
      c.focusedAlpha = f.u8(35);
      c.gap = f.size(36);
      c.textWidth = f.size(38);
      c.height = f.size(40);
      c.font = f.u16(42);
      desc->text = Text(c.textId, texts->text, 1024);
      break;
    }
    case FORMS_CONTROL_TEXT_EDIT: {
      FormsTextEditFields& t = desc->textEdit;
      t.textId = f.u16(22);
      t.maxLength = f.u16(24);
      // Here 0xFFFF doesn't mean "not given": it is looked up like any other index, and the record
      // is skipped if the table has no such entry.
      t.width = f.entry(f.u16(26));  // always an index
      t.frame = f.tiles(28);
      t.frameAlpha = f.u8(34);
      t.focusedFrame = f.tiles(35);
      t.focusedFrameAlpha = f.u8(41);
      t.caret = f.u16(42);
      t.inputFlags = f.u8(44);
      t.font = f.u16(45);
      desc->text = Text(t.textId, texts->text, 1024);
      break;
    }
    case FORMS_CONTROL_KEY_GRID: {
      FormsKeyGridFields& g = desc->keyGrid;
      g.columns = f.u8(22);
      g.rows = f.u8(23);
      g.cellWidth = f.entry(f.u16(24));
      g.cellHeight = f.entry(f.u16(26));
      g.font = f.u16(28);
      g.keyCount = f.u8(30);
      for (int k = 0; k < g.keyCount; ++k) {
        // Keys follow each other from byte 31, 13 bytes apiece: key 2 starts at 57. The count is a
        // byte, so `texts->keys` needs room for up to 255.
        const int at = 31 + 13 * k;
        texts->keys[k] = FormsKey{f.u8(at),     f.u8(at + 1),  f.u8(at + 2), f.u8(at + 3),   f.u16(at + 4),
                                  f.u8(at + 6), f.u16(at + 7), f.u8(at + 9), f.u16(at + 10), f.u8(at + 12)};
      }
      g.keys = texts->keys;
      break;
    }
    case FORMS_CONTROL_IMAGE: {
      FormsImageFields& i = desc->image;
      i.blob = f.u16(22);
      i.alpha = f.u8(24);
      i.width = f.size(25);
      i.height = f.size(27);
      break;
    }
    case FORMS_CONTROL_WEB_LINK: {
      FormsWebLinkFields& w = desc->webLink;
      w.width = f.size(22);
      w.font = f.u16(24);
      // Drawn with the system font: colour ids at any depth.
      w.normalColour = ZQNearestColour(f.u8(26), f.u8(27), f.u8(28));
      w.focusedColour = ZQNearestColour(f.u8(29), f.u8(30), f.u8(31));
      w.pressedColour = ZQNearestColour(f.u8(32), f.u8(33), f.u8(34));
      // Three texts are in use at once, so each needs its own buffer; a shared one would leave all
      // three pointers on the last text read.
      desc->text = Text(f.u16(35), texts->text, 1024);
      w.address = Text(f.u16(37), texts->second, 1024);
      w.alternative = Text(f.u16(39), texts->third, 1024);
      break;
    }
    case FORMS_CONTROL_LIST_BOX: {
      FormsListBoxFields& l = desc->listBox;
      l.width = f.entry(f.u16(22));
      l.height = f.entry(f.u16(24));
      l.borderAlpha = f.u8(26);
      // Unlike the web link's, these colours follow the screen depth through FormsRecordColour.
      l.borderColour = f.colour(27);
      l.backgroundAlpha = f.u8(30);
      l.backgroundColour = f.colour(31);
      l.chosenAlpha = f.u8(34);
      l.chosenColour = f.colour(35);
      l.flags = f.u8(38);
      l.minimumRowHeight = f.size(39);
      for (int a = 0; a < 4; ++a) l.arrows[a] = f.u16(41 + 2 * a);
      l.arrowAlpha = f.u8(49);
      l.barAlpha = f.u8(50);
      l.barColour = f.colour(51);
      l.thumbAlpha = f.u8(54);
      l.thumbColour = f.colour(55);
      break;
    }
    case FORMS_CONTROL_TIMER_LABEL: {
      FormsTimerLabelFields& t = desc->timerLabel;
      t.width = f.size(22);
      t.height = f.size(24);
      t.font = f.u16(26);
      t.start = f.u32(28);
      t.flags = f.u8(32);
      // Placeholder and template use the second and third buffers; `desc->text` is not set for
      // this type.
      t.placeholder = Text(f.u16(33), texts->second, 1024);
      t.templateText = Text(f.u16(35), texts->third, 1024);
      break;
    }
    default:
      break;
  }
  // Tested after the switch because anchors and type fields alike may have met a bad index.
  if (!f.ok) return FORMS_READ_SKIP;
  if (desc->id == FORMS_NO_ID) {
    ZQTrace(6, "CFormsForm: control id 0xFFFF left out");
    return FORMS_READ_SKIP;
  }
  return FORMS_READ_OK;
}
