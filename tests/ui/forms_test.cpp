// Forms and the forms manager: the record reader, the four rectangles, the
// title, moving, drawing by dirty parts, dragging, routing and the order of
// events, on records built in the tests.
#include "vuv/ui/forms.h"

#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"
#include "vuv/app.h"
#include "vuv/graphics/colour.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/text.h"

namespace {

using uifixture::Bytes;
using uifixture::Call;
using uifixture::Calls;
using uifixture::ControlHeader;
using uifixture::ControlSpec;
using uifixture::FormHeader;
using uifixture::FormSpec;
using uifixture::ImageRecord;
using uifixture::Log;

// Logs "form:event" and answers by form id: forms 7 take every key.
FormsResult Record(const FormsEvent* e) {
  // Indexed by the event's type, so the order of the names has to follow the numeric order of the
  // FORMS_EVENT_ values from 0. A key event on form 6 is logged as "6:key".
  static const char* names[] = {"init", "activate", "deactivate", "destroy", "drawn", "body",    "update", "pen",
                                "key",  "button",   "slider",     "check",   "menu",  "command", "list",   "timer"};
  Log().push_back(std::to_string(e->form->formId()) + ":" + names[e->type]);
  // The event is logged before the answer is chosen, so a key that form 7 keeps still shows in the
  // log. Every other form answers not handled, which lets the key go on to the controls.
  if (e->type == FORMS_EVENT_KEY && e->form->formId() == 7) return FORMS_HANDLED;
  return FORMS_NOT_HANDLED;
}

class Forms : public uifixture::UiTest {
 protected:
  // The log without the drawing events.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const std::string& s : Log()) {
      if (s.find(":drawn") == std::string::npos && s.find(":body") == std::string::npos) out.push_back(s);
    }
    // The whole log is emptied, the filtered drawing events included, so each call reports what
    // happened since the one before. Tests also call it for this effect alone, to drop the events
    // of their setup.
    Log().clear();
    return out;
  }
  // googletest builds a new fixture for each test, so no form is left over from the test before.
  CFormsManager manager_;
};

TEST_F(Forms, TheHeaderIsReadBytewiseAtItsOffsets) {
  Bytes b;
  // Both bytes of 0x0101, 0x0202 and so on are equal, so these eight show that each frame id lands
  // in its own slot. The byte order shows from 0x2122 on, where the two bytes differ.
  for (unsigned i = 0; i < 8; ++i) b.u16(0x0101 * (i + 1));
  b.u8(0x11).u16(0x2122).u16(0x2324).u16(0x2526).u8(0x27).u16(0x2829).u8(0x2A).u16(0x2B2C);
  b.u8(0x2D).u8(0xFF).u8(0x80).u8(0x0F).u8(0x31).u8(0x12).u8(0x34).u8(0x56);
  // The 0xFFFF at offset 41 lies between the content height and the margin and is compared with no
  // field below. A reader that did not step over it would take it for the margin index at 43.
  b.u16(0x3738).u16(0x393A).u16(0xFFFF).u16(0x3B3C).u16(0x3D3E).u16(0x3F40);
  // Eight frame ids are 16 bytes, the frame alpha and title fields 13, the two alphas with their
  // colours 8 and the last six values 12, which makes 49.
  ASSERT_EQ(b.size(), FORMS_HEADER_SIZE);
  FormsRecordHeader h{};
  ASSERT_TRUE(FormsReadHeader(b.data(), static_cast<std::uint32_t>(b.size()), &h));
  for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(h.frame[i], 0x0101 * (i + 1));
  EXPECT_EQ(h.frameAlpha, 0x11);
  EXPECT_EQ(h.titleBar[0], 0x2122);
  EXPECT_EQ(h.titleBar[2], 0x2526);
  EXPECT_EQ(h.titleBarAlpha, 0x27);
  EXPECT_EQ(h.titleFont, 0x2829);
  EXPECT_EQ(h.titleAlpha, 0x2A);
  EXPECT_EQ(h.titleStringId, 0x2B2C);
  EXPECT_EQ(h.bodyAlpha, 0x2D);
  EXPECT_EQ(h.bodyRgb[0], 0xFF);
  EXPECT_EQ(h.bodyRgb[2], 0x0F);
  EXPECT_EQ(h.controlAlpha, 0x31);
  EXPECT_EQ(h.controlRgb[2], 0x56);
  EXPECT_EQ(h.contentWidthIndex, 0x3738);
  EXPECT_EQ(h.contentHeightIndex, 0x393A);
  EXPECT_EQ(h.marginIndex, 0x3B3C);
  EXPECT_EQ(h.firstFocusId, 0x3D3E);
  EXPECT_EQ(h.controlCount, 0x3F40);
  EXPECT_FALSE(FormsReadHeader(b.data(), FORMS_HEADER_SIZE - 1, &h));

  // Colours: RGB565 by truncation at 16 bits, the nearest colour id otherwise.
  EXPECT_EQ(FormsColourAtDepth(0xFF, 0x80, 0x0F, 16), 0xFC01);
  // The shifts drop 3, 2 and 3 low bits: above, 0xFF, 0x80 and 0x0F become 31, 32 and 1, packed as
  // 0xFC01. Here 7, 3 and 7 are the largest values that still truncate to 0; rounding would give
  // more.
  EXPECT_EQ(FormsColourAtDepth(0x07, 0x03, 0x07, 16), 0x0000);
  EXPECT_EQ(FormsColourAtDepth(0xFF, 0xFF, 0xFF, 16), 0xFFFF);
  EXPECT_EQ(FormsColourAtDepth(0xFF, 0x80, 0x0F, 8), ZQNearestColour(0xFF, 0x80, 0x0F));
  EXPECT_EQ(FormsColourAtDepth(0, 0, 0, 4), ZQNearestColour(0, 0, 0));
}

TEST_F(Forms, ControlRecordsAreSteppedByTypeAndCheckedAgainstTheTable) {
  // A key grid of two keys (31 + 26 bytes), then an image relative to it.
  ControlSpec grid{.id = 5, .type = FORMS_CONTROL_KEY_GRID};
  Bytes record = ControlHeader(grid);
  // Nine bytes of grid fields follow the 22 bytes that every control record starts with, giving
  // the 31. Each key then takes 4 bytes for cell and characters and three pairs of a blob id and
  // its alpha, 13 in all.
  record.u8(4).u8(2).u16(9).u16(10).u16(uifixture::kFont).u8(2);
  record.u8(3).u8(1).u8('a').u8('A').u16(300).u8(200).u16(301).u8(201).u16(302).u8(202);
  record.u8(0).u8(0).u8(8).u8(0).u16(303).u8(203).u16(304).u8(204).u16(305).u8(205);
  ASSERT_EQ(record.size(), 57u);
  const FormsReadContext context{100, 60, 4, 0x1234, 99, nullptr};
  FormsControlDesc desc{};
  auto texts = std::make_unique<FormsRecordTexts>();
  std::uint32_t size = 0;
  ASSERT_EQ(FormsReadControl(record.data(), 57, context, &desc, texts.get(), &size), FORMS_READ_OK);
  EXPECT_EQ(size, 57u);
  EXPECT_EQ(desc.keyGrid.columns, 4);
  // The record holds 9 and 10, which are layout indices; the reader hands on the table's entries,
  // 12 and 5.
  EXPECT_EQ(desc.keyGrid.cellWidth, 12);
  EXPECT_EQ(desc.keyGrid.cellHeight, 5);
  ASSERT_EQ(desc.keyGrid.keyCount, 2);
  EXPECT_EQ(desc.keyGrid.keys[0].column, 3);
  EXPECT_EQ(desc.keyGrid.keys[0].shifted, 'A');
  EXPECT_EQ(desc.keyGrid.keys[0].pressedAlpha, 202);
  EXPECT_EQ(desc.keyGrid.keys[1].character, 8);
  EXPECT_EQ(desc.keyGrid.keys[1].focusedBlob, 304);
  EXPECT_EQ(desc.margin, 4);
  EXPECT_EQ(desc.colour, 0x1234);
  EXPECT_EQ(desc.alpha, 99);
  // With one byte missing from the last key the record is not read in part: the result is the end
  // of the controls.
  EXPECT_EQ(FormsReadControl(record.data(), 56, context, &desc, texts.get(), &size), FORMS_READ_END);

  // SKIP loses one control and END loses the rest. A bad index or id leaves the record's length
  // known, so the next record can be found; an unknown type gives no length to step over.
  struct Row {
    const char* what;
    ControlSpec spec;
    std::int16_t x, y;
    FormsReadResult result;
  } rows[] = {
      {"layout indices", {.id = 1, .type = 7, .xValue = 4, .yValue = 5}, 10, 20, FORMS_READ_OK},
      {"half and all of the content", {.id = 1, .type = 7, .xValue = 0xFFF1, .yValue = 0xFFF2}, 50, 60, FORMS_READ_OK},
      {"other special values are 0", {.id = 1, .type = 7, .xValue = 0xFFF0, .yValue = 0xFFFF}, 0, 0, FORMS_READ_OK},
      {"an index past the table", {.id = 1, .type = 7, .xValue = uifixture::kLayoutLength}, 0, 0, FORMS_READ_SKIP},
      {"id 0xFFFF", {.id = 0xFFFF, .type = 7}, 0, 0, FORMS_READ_SKIP},
      {"an unknown type", {.id = 1, .type = 11}, 0, 0, FORMS_READ_END},
      {"type 0", {.id = 1, .type = 0}, 0, 0, FORMS_READ_END},
  };
  for (const Row& r : rows) {
    const Bytes image = ImageRecord(r.spec, 0xFFFF, 0xFFFF);
    Bytes bytes = ControlHeader(r.spec);
    // The type's own fields start at byte 22. The tail of an image is appended for every row, so
    // the two rows with an unreadable type fail by their type and not for want of bytes.
    bytes.insert(bytes.end(), image.begin() + 22, image.end());
    EXPECT_EQ(
        FormsReadControl(bytes.data(), static_cast<std::uint32_t>(bytes.size()), context, &desc, texts.get(), &size),
        r.result)
        << r.what;
    // The zeros in the SKIP and END rows are fillers; a position is compared just for records that
    // were read.
    if (r.result != FORMS_READ_OK) continue;
    EXPECT_EQ(desc.x.point, r.x) << r.what;
    EXPECT_EQ(desc.y.point, r.y) << r.what;
  }
  // A relative anchor: reference, anchor nibble and the offset's entry.
  Bytes relative = ImageRecord(
      {.id = 2, .type = 7, .xMode = 0x82, .xRef = 5, .xValue = 12, .yMode = 0x84, .yRef = 5, .yValue = 2}, 0xFFFF, 6);
  // Mode 0x82 splits into the high bit for relative and the low nibble 2 for the anchor. The value
  // is again a layout index: entry 12 is -7 and entry 2 is 4. Size index 0xFFFF means no width is
  // given, while 6 gives a height of 50.
  ASSERT_EQ(FormsReadControl(relative.data(), 29, context, &desc, texts.get(), &size), FORMS_READ_OK);
  EXPECT_EQ(size, 29u);
  EXPECT_TRUE(desc.x.relative);
  EXPECT_EQ(desc.x.reference, 5);
  EXPECT_EQ(desc.x.anchor, 2);
  EXPECT_EQ(desc.x.offset, -7);
  EXPECT_EQ(desc.y.anchor, 4);
  EXPECT_EQ(desc.y.offset, 4);
  EXPECT_FALSE(desc.image.width.given);
  EXPECT_EQ(desc.image.height.value, 50);
}

TEST_F(Forms, LoadingKeepsTheGoodControlsAndStopsAtTheFirstThatCannotBeRead) {
  struct Row {
    const char* what;
    std::vector<Bytes> records;
    std::uint16_t count;
    std::vector<std::uint16_t> ids;
  };
  const Bytes a = ImageRecord({.id = 1, .type = 7}, 0xFFFF, 0xFFFF);
  const Bytes b = ImageRecord({.id = 2, .type = 7}, 0xFFFF, 0xFFFF);
  // Height index 200 is past the layout table, so this record is skipped although its length is
  // right.
  const Bytes bad = ImageRecord({.id = 3, .type = 7}, 0xFFFF, 200);
  Bytes unknown = a;
  // The type is the byte after the 16-bit id, so the copy keeps id 1 and gets a type the reader
  // does not know.
  unknown[2] = 12;
  const Bytes truncated(b.begin(), b.end() - 1);
  const std::vector<Row> rows = {
      {"all", {a, b}, 2, {1, 2}},
      {"the count says fewer", {a, b}, 1, {1}},
      {"the count says more", {a, b}, 5, {1, 2}},
      {"a bad index is left out", {a, bad, b}, 3, {1, 2}},
      {"a repeated id is left out", {a, a, b}, 3, {1, 2}},
      {"an unknown type ends the controls", {a, unknown, b}, 3, {1}},
      {"a truncated record ends them", {a, truncated}, 2, {1}},
  };
  for (const Row& r : rows) {
    // The count in the header is set apart from the records that follow, which lets the rows below
    // make the two disagree.
    Bytes record = FormHeader({.count = r.count});
    for (const Bytes& c : r.records) record.insert(record.end(), c.begin(), c.end());
    CFormsForm form;
    // Loading succeeds in every row, even when controls are dropped or the bytes run out before
    // the count does. A caller learns of lost controls from the list, not from the result.
    ASSERT_EQ(form.loadRecord(nullptr, 1, record.data(), static_cast<std::uint32_t>(record.size()), nullptr, 0), 0)
        << r.what;
    ASSERT_TRUE(form.controls());
    std::vector<std::uint16_t> ids;
    // The slots are walked in the order of the records, so this checks the order of the ids as
    // well as which ones survived.
    for (const CFormsControlSlot* s = form.controls()->first(); s; s = s->next()) ids.push_back(s->id());
    EXPECT_EQ(ids, r.ids) << r.what;
  }
  // A bad header: nothing loaded, no events.
  const Bytes whole = FormHeader({});
  // Index 99 is past the layout table for each of the three header fields, and the last record is
  // one byte short of a header. Unlike a bad control, any of these makes the load fail.
  for (const Bytes& bad : std::vector<Bytes>{FormHeader({.widthIndex = 99}), FormHeader({.heightIndex = 99}),
                                             FormHeader({.marginIndex = 99}), Bytes(whole.begin(), whole.end() - 1)}) {
    CFormsForm form;
    EXPECT_EQ(form.loadRecord(nullptr, 1, bad.data(), static_cast<std::uint32_t>(bad.size()), Record, 0), -1);
    // The callback was passed in but is not kept after a failed load, so the form has nobody to
    // send events to.
    EXPECT_EQ(form.callback(), nullptr);
  }
  EXPECT_EQ(manager_.openForm(77, Record, 0), -1) << "no kFRM mapped";
  EXPECT_FALSE(manager_.hasForms());
  EXPECT_TRUE(Events().empty());
}

TEST_F(Forms, RectanglesOfAFramedFormWithATitle) {
  uifixture::UseStrings({{3, u"AAAAAAAW"}});  // 7 x 6 + 8 = 50 wide
  const Bytes record = FormHeader({.titleId = 3});
  CFormsForm form;
  ASSERT_EQ(form.loadRecord(nullptr, 1, record.data(), static_cast<std::uint32_t>(record.size()), nullptr, 0), 0);
  // Body: 100 up to a multiple of the 16-wide top edge, 60 up to the 16-high
  // right edge; the 12-high caps over the 8-high corner add 4 rounded up to
  // the 16-high left edge.
  EXPECT_EQ(form.bodyRect().width, 112);
  // The corners add 8 on each side: 112 + 2 x 8 = 128.
  EXPECT_EQ(form.outerRect().width, 128);
  EXPECT_EQ(form.bodyRect().height, 64 + 16);
  // The 80 of the body and the 8 of a corner above and below make 96.
  EXPECT_EQ(form.outerRect().height, 96);
  // Centred on the 240 x 320 screen.
  EXPECT_EQ(form.outerRect().x, 56);
  // (320 - 96) / 2 = 112, and across (240 - 128) / 2 = 56. It is the outer rectangle that is
  // centred; the body starts 8 further in on both axes.
  EXPECT_EQ(form.outerRect().y, 112);
  EXPECT_EQ(form.bodyRect().x, 64);
  EXPECT_EQ(form.bodyRect().y, 120);
  // The content keeps its 100 x 60 and is centred in the rounded body: 64 + (112 - 100) / 2 = 70
  // and 120 + (80 - 60) / 2 = 130.
  EXPECT_EQ(form.contentRect().x, 70);
  EXPECT_EQ(form.contentRect().y, 130);
  // Title: 5 tiles of the 10-wide cap, the right cap and the left cap again.
  EXPECT_EQ(form.titleRect().width, 70);
  EXPECT_EQ(form.titleRect().height, 12);
  // The title is centred over the content, not over the frame, which gives x = 85. Its top is the
  // top of the outer rectangle.
  EXPECT_EQ(form.titleRect().x, 70 + (100 - 70) / 2);
  EXPECT_EQ(form.titleRect().y, 112);
  // Text 50 wide fits 5 tiles of 10 exactly. One more unit needs a sixth tile, so the bar becomes
  // 6 x 10 plus the two caps, 80. The new title is laid out at once, without a reload.
  form.setTitle(u"AAAAAAAAi");  // 51
  EXPECT_EQ(form.titleRect().width, 80);
}

TEST_F(Forms, TilesOfNoWidthAreLeftOutAndAZeroWidthCapCountsOnce) {
  uifixture::UseStrings({{3, u"AB"}});
  Bytes record = FormHeader({.titleId = 3});
  // Overwrites a 16-bit field in the built header, high byte first. The offsets below are those of
  // the header record: frame ids from 0, title bar ids from 17.
  auto put16 = [&](int at, unsigned v) {
    record[at] = static_cast<std::uint8_t>(v >> 8);
    record[at + 1] = static_cast<std::uint8_t>(v);
  };
  put16(2, uifixture::kEmptyBlob);   // top edge
  put16(6, uifixture::kAbsentBlob);  // right edge
  put16(17, uifixture::kEmptyBlob);  // left cap
  put16(19, uifixture::kEmptyBlob);  // middle tile
  CFormsForm form;
  ASSERT_EQ(form.loadRecord(nullptr, 1, record.data(), static_cast<std::uint32_t>(record.size()), nullptr, 0), 0);
  // An edge without a size gives no step to round up to, so the content's 100 and 60 stay as they
  // are instead of growing to 112 and 80.
  EXPECT_EQ(form.bodyRect().width, 100);
  EXPECT_EQ(form.bodyRect().height, 60);
  EXPECT_EQ(form.titleRect().width, 10);  // 0 x 1 + right cap 10 + 0
  Full();
  form.draw();  // ends: no tiling with a zero step
  int edges = 0;
  // The top edge, the left cap and the middle tile share one blob id, so the count covers them
  // together, along with the absent right edge. Drawing any of the other three would raise it
  // above 1.
  for (const Call& c : Calls())
    edges += c.kind == 'B' && (c.id == uifixture::kEmptyBlob || c.id == uifixture::kAbsentBlob);
  EXPECT_EQ(edges, 1) << "only the empty left cap, once";
}

TEST_F(Forms, FitHeightFollowsTheLowestControlAndAddingControlsLaysOutAgain) {
  // Two images, 30 x 50 at y 10 and 30 x 12 at y 20: content 60 high.
  Bytes record = FormHeader({.frame = false, .heightIndex = 0xFFFF, .count = 2});
  for (const Bytes& c :
       {ImageRecord({.id = 1, .type = 7, .yValue = 4}, 8, 6), ImageRecord({.id = 2, .type = 7, .yValue = 5}, 8, 9)}) {
    record.insert(record.end(), c.begin(), c.end());
  }
  CFormsForm form;
  ASSERT_EQ(form.loadRecord(nullptr, 1, record.data(), static_cast<std::uint32_t>(record.size()), nullptr, 0), 0);
  EXPECT_TRUE(form.fitHeight());
  EXPECT_EQ(form.contentRect().height, 60);
  EXPECT_EQ(form.contentRect().y, (320 - 60) / 2);
  // A control further down: the frameless form grows and is centred again.
  FormsControlDesc desc{};
  desc.id = 9;
  desc.type = FORMS_CONTROL_IMAGE;
  desc.y.point = 100;
  // The new image starts at 100 and its bottom is at 110, so the content grows from 60 to 110 and
  // its top moves from 130 up to 105. Without a frame the outer height is the same as the
  // content's.
  ASSERT_EQ(form.addControl(&desc), 0);
  EXPECT_EQ(form.contentRect().height, 110);
  EXPECT_EQ(form.contentRect().y, (320 - 110) / 2);
  EXPECT_EQ(form.outerRect().height, 110);
}

TEST_F(Forms, MovingKeepsTheFormOnTheScreenFromTheLeftFirst) {
  // Content 240 with a frame: 256 wide, 16 more than the screen.
  const Bytes record = FormHeader({.widthIndex = 14});
  CFormsForm form;
  ASSERT_EQ(form.loadRecord(nullptr, 1, record.data(), static_cast<std::uint32_t>(record.size()), nullptr, 0), 0);
  EXPECT_EQ(form.outerRect().width, 256);
  // The rectangles must move together; this distance is compared again after two moves that were
  // cut short by the screen's edges.
  const int bodyOffset = form.bodyRect().x - form.outerRect().x;
  // The centred form starts at -8 and would go to -58. A left edge off the screen is put at 0 and
  // the right edge is then left hanging over; fitting the right edge too would give -16.
  form.moveBy(-50, 0);
  EXPECT_EQ(form.outerRect().x, 0);
  // From 0 the form would go to 50 with its right edge at 306. The left edge is on the screen, so
  // the right one is brought back to 240, which puts x at -16.
  form.moveBy(50, 0);
  EXPECT_EQ(form.outerRect().x, -16);
  EXPECT_EQ(form.bodyRect().x - form.outerRect().x, bodyOffset);
  form.moveBy(0, 5000);
  EXPECT_EQ(form.outerRect().y + form.outerRect().height, 320);
  // Drawn hanging off the left edge: the hooks clip, nothing is written
  // outside the back buffer (the sanitizer build checks).
  uifixture::DrawIntoPlane(true);
  Full();
  form.draw();
  EXPECT_GT(Calls().size(), 20u);
}

TEST_F(Forms, DrawingTouchesOnlyDirtyParts) {
  uifixture::UseStrings({{3, u"AB"}});
  Bytes record = FormHeader({.titleId = 3, .count = 1});
  const Bytes image = ImageRecord({.id = 1, .type = 7}, 8, 8);
  record.insert(record.end(), image.begin(), image.end());
  CFormsForm form;
  ASSERT_EQ(form.loadRecord(nullptr, 1, record.data(), static_cast<std::uint32_t>(record.size()), Record, 0), 0);
  // Loading may leave parts marked dirty and has logged its own events, so the marks and both logs
  // are cleared before the draw that must do nothing.
  Clean();
  Calls().clear();
  Log().clear();
  form.draw();
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Log().empty());

  Full();
  form.draw();
  ASSERT_FALSE(Calls().empty());
  // The body fill has to be the first call, or it would cover what is drawn before it.
  const Call body = Calls()[0];
  EXPECT_EQ(body.kind, 'F');
  EXPECT_EQ(body.id, 0xF800);  // (255, 0, 0) at 16 bits
  // Log() is read directly because Events() would filter out these two events.
  EXPECT_EQ((std::vector<std::string>{"1:body", "1:drawn"}), Log());
  // Every frame piece lies on the outer rectangle's border.
  const ZQRect o = form.outerRect();
  int pieces = 0;
  for (const Call& c : Calls()) {
    // The frame's ids are taken as one run from kFrame[0] to kFrame[7]; body, title and image
    // calls are passed over.
    if (c.kind != 'B' || c.id < uifixture::kFrame[0] || c.id > uifixture::kFrame[7]) continue;
    ++pieces;
    EXPECT_TRUE(c.x == o.x || c.y == o.y || c.x + c.w == o.x + o.width || c.y + c.h == o.y + o.height) << c.id;
    EXPECT_GE(c.x, o.x);
    EXPECT_LE(c.x + c.w, o.x + o.width);
  }
  // The body of 112 x 80 takes 112 / 16 = 7 tiles along the top and bottom and 80 / 16 = 5 along
  // each side.
  EXPECT_EQ(pieces, 4 + 2 * 7 + 2 * 5);  // corners, top and bottom tiles, side tiles

  // Only the frame's bottom-right corner is dirty (a cell clear of body,
  // title and content): the frame, nothing else.
  Clean();
  Calls().clear();
  Log().clear();
  CGLMarkDirty(static_cast<std::int16_t>(o.x + o.width - 1), static_cast<std::int16_t>(o.y + o.height - 1), 1, 1);
  form.draw();
  // Checked first, since the loop below would also pass if nothing had been drawn.
  EXPECT_FALSE(Calls().empty());
  for (const Call& c : Calls()) {
    EXPECT_EQ(c.kind, 'B');
    EXPECT_TRUE(c.id >= uifixture::kFrame[0] && c.id <= uifixture::kFrame[7]) << c.id;
  }
  // With the body clean, neither the body nor the drawn event is sent, although the frame was
  // repainted.
  EXPECT_TRUE(Log().empty());
  form.close();
  Full();
  Calls().clear();
  form.draw();
  EXPECT_TRUE(Calls().empty()) << "a closing form draws nothing";
}

TEST_F(Forms, DraggingByTheTitleMovesAnOutlineAndKeepsThePenFromTheCallback) {
  uifixture::UseStrings({{3, u"AB"}});
  const Bytes record = FormHeader({.titleId = 3});
  ASSERT_EQ(manager_.openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), Record, 0), 0);
  CFormsForm* form = manager_.topForm();
  // Copies from before the drag, because the form's own rectangles change when the pen is lifted.
  const ZQRect t = form->titleRect();
  const ZQRect before = form->outerRect();
  Log().clear();
  Clean();
  // The far corner of the title rectangle counts as inside.
  EXPECT_EQ(manager_.handlePen(vuv::pen::kDown, static_cast<std::int16_t>(t.x + t.width),
                               static_cast<std::int16_t>(t.y + t.height)),
            FORMS_HANDLED);
  EXPECT_TRUE(form->dragging());
  EXPECT_TRUE(CGLIsFullRedraw());
  EXPECT_EQ(manager_.handlePen(vuv::pen::kMove, static_cast<std::int16_t>(t.x + t.width - 10),
                               static_cast<std::int16_t>(t.y + t.height + 7)),
            FORMS_HANDLED);
  // No Full() is needed before this draw: starting the drag already asked for a full redraw.
  Calls().clear();
  form->draw();
  ASSERT_EQ(Calls().size(), 4u) << "only the outline";
  // The left side of the outline is 3 wide and as high as the form, shifted by the pen's way since
  // it went down: 10 left and 7 down.
  EXPECT_EQ(Calls()[0], (Call{'F', 0xF800, before.x - 10, before.y + 7, 3, before.height, 255}));
  EXPECT_EQ(manager_.handlePen(vuv::pen::kUp, static_cast<std::int16_t>(t.x + t.width - 20),
                               static_cast<std::int16_t>(t.y + t.height + 7)),
            FORMS_HANDLED);
  EXPECT_FALSE(form->dragging());
  // The final move is measured from where the pen went down, so it is 20 and not the sum of 10 and
  // 20.
  EXPECT_EQ(form->outerRect().x, before.x - 20);
  EXPECT_EQ(form->outerRect().y, before.y + 7);
  EXPECT_EQ(form->titleRect().x, t.x - 20);
  EXPECT_TRUE(Events().empty()) << "no pen event reached the callback";

  // Outside the title the callback sees the pen, relative to the content.
  const ZQRect c = form->contentRect();
  manager_.handlePen(vuv::pen::kDown, static_cast<std::int16_t>(c.x + 3), static_cast<std::int16_t>(c.y + 4));
  EXPECT_EQ(Events(), std::vector<std::string>{"1:pen"});
  EXPECT_FALSE(form->dragging());
}

TEST_F(Forms, AFormWithoutATitleDragsFromItsCorner) {
  const Bytes record = FormHeader({});
  CFormsForm form;
  ASSERT_EQ(form.loadRecord(nullptr, 1, record.data(), static_cast<std::uint32_t>(record.size()), nullptr, 0), 0);
  EXPECT_EQ(form.titleRect().width, 0);
  EXPECT_EQ(form.titleRect().x, form.outerRect().x);
  Full();
  form.draw();
  for (const Call& c : Calls())
    EXPECT_FALSE(c.kind == 'B' && c.id >= uifixture::kTitleBar[0] && c.id <= uifixture::kTitleBar[2]);
  // The title rectangle has width 0, but its far edge counts as inside, so a pen exactly on the
  // corner still hits it and starts a drag.
  EXPECT_EQ(form.handlePen(vuv::pen::kDown, form.outerRect().x, form.outerRect().y), FORMS_HANDLED);
  EXPECT_TRUE(form.dragging());
}

TEST_F(Forms, KeysGoToTheCallbackBeforeTheControls) {
  Bytes record = FormHeader({.count = 1});
  const Bytes image = ImageRecord({.id = 1, .type = 7}, 0xFFFF, 0xFFFF);
  record.insert(record.end(), image.begin(), image.end());
  // Form 7 opens on top of form 6, so its log also shows that a key does not reach the form
  // underneath. In "key 1 120c", 1 is the control's id and 120 the code of 'x'.
  for (std::uint16_t id : {6, 7}) {
    ASSERT_EQ(manager_.openRecord(id, record.data(), static_cast<std::uint32_t>(record.size()), Record, 0), 0);
    Log().clear();
    manager_.handleKey('x', 0, 0);
    if (id == 7) {
      EXPECT_EQ(Log(), std::vector<std::string>{"7:key"}) << "handled by the callback";
    } else {
      EXPECT_EQ(Log(), (std::vector<std::string>{"6:key", "key 1 120c"}));
    }
  }
  manager_.closeAll();
  EXPECT_EQ(manager_.handleKey('x', 0, 0), FORMS_NOT_HANDLED);
  EXPECT_EQ(manager_.topFormId(), 0xFFFF);
}

TEST_F(Forms, TheManagerSendsEventsInStackOrder) {
  const Bytes record = FormHeader({});
  // An ASSERT inside a lambda leaves just the lambda, so after a failed open the test would carry
  // on.
  auto open = [&](std::uint16_t id) {
    ASSERT_EQ(manager_.openRecord(id, record.data(), static_cast<std::uint32_t>(record.size()), Record, 0), 0);
  };
  open(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"1:init", "1:activate"}));
  open(2);
  // The new form is initialised while the old one is still active; the old one is deactivated just
  // before the new one is activated.
  EXPECT_EQ(Events(), (std::vector<std::string>{"2:init", "1:deactivate", "2:activate"}));
  open(3);
  Events();
  manager_.update();
  EXPECT_EQ(Events(), (std::vector<std::string>{"3:update", "2:update", "1:update"}));

  // Closing the top of three: the next update updates nothing.
  manager_.topForm()->close();
  // close() merely marks the form. Until an update removes it, it stays on top and takes no keys,
  // and they are not passed to form 2 either.
  EXPECT_EQ(manager_.handleKey('x', 0, 0), FORMS_NOT_HANDLED);
  manager_.update();
  EXPECT_EQ(Events(), (std::vector<std::string>{"3:deactivate", "2:activate", "3:destroy"}));
  EXPECT_EQ(manager_.topFormId(), 2);

  // Two closings in one frame take two updates.
  open(3);
  Events();
  manager_.findForm(3)->close();
  manager_.findForm(1)->close();
  manager_.update();
  // The first update removes the closing top form and stops there, so the mark on form 1 waits.
  EXPECT_EQ(Events(), (std::vector<std::string>{"3:deactivate", "2:activate", "3:destroy"}));
  manager_.update();
  // Form 2 is updated on the way down the stack before form 1 is reached. Form 1 gets no
  // deactivate, since it was not the active form.
  EXPECT_EQ(Events(), (std::vector<std::string>{"2:update", "1:destroy"}));
  EXPECT_EQ(manager_.bottomForm(), manager_.topForm());

  // Closing by id outside a callback deletes at once; close all, top first.
  open(4);
  Events();
  manager_.closeForm(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"2:destroy"}));
  open(5);
  Events();
  manager_.closeAll();
  // Form 4 is not activated when form 5 goes, yet it still gets a deactivate before its destroy.
  EXPECT_EQ(Events(), (std::vector<std::string>{"5:deactivate", "5:destroy", "4:deactivate", "4:destroy"}));
  EXPECT_FALSE(manager_.hasForms());
  EXPECT_EQ(manager_.bottomForm(), nullptr);
}

// A callback that closes its own form through the manager while handling a key.
CFormsManager* gManager = nullptr;
FormsResult CloseOnKey(const FormsEvent* e) {
  Record(e);
  if (e->type == FORMS_EVENT_KEY) {
    // During a callback closeForm may just mark the form; the next line still reads it through the
    // event, which would be a use after free if it had been deleted here.
    gManager->closeForm(e->form->formId());
    Log().push_back(e->form->closing() ? "still here" : "gone");
    return FORMS_HANDLED;
  }
  if (e->type == FORMS_EVENT_UPDATE && e->form->formId() == 1) gManager->closeAll();
  return FORMS_NOT_HANDLED;
}

TEST_F(Forms, ACallbackClosingItsOwnFormIsNotDeletedUnderIt) {
  // The callbacks reach the manager through this global, so it has to be set before a form is
  // opened with them. Each test has its own manager and sets it again.
  gManager = &manager_;
  const Bytes record = FormHeader({});
  ASSERT_EQ(manager_.openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), CloseOnKey, 0), 0);
  ASSERT_EQ(manager_.openRecord(2, record.data(), static_cast<std::uint32_t>(record.size()), CloseOnKey, 0), 0);
  Events();
  EXPECT_EQ(manager_.handleKey('q', 0, 0), FORMS_HANDLED);
  EXPECT_EQ(Events(), (std::vector<std::string>{"2:key", "still here"}));
  manager_.update();
  EXPECT_EQ(Events(), (std::vector<std::string>{"2:deactivate", "1:activate", "2:destroy"}));
  // Closing every form from an update: marked, then one per update.
  manager_.update();
  // The callback of form 1 asks for every form to be closed during this update, so the form is
  // marked and outlives it; the next update sends the deactivate and the destroy.
  EXPECT_EQ(Events(), std::vector<std::string>{"1:update"});
  EXPECT_TRUE(manager_.hasForms());
  manager_.update();
  EXPECT_EQ(Events(), (std::vector<std::string>{"1:deactivate", "1:destroy"}));
  EXPECT_FALSE(manager_.hasForms());
}

// Opens form 9 over whatever form is being deactivated.
FormsResult OpenOnDeactivate(const FormsEvent* e) {
  Record(e);
  // The check on the id keeps this to one opening: form 2 is deactivated once, while its closing
  // is under way.
  if (e->type == FORMS_EVENT_DEACTIVATE && e->form->formId() == 2) {
    const uifixture::Bytes record = FormHeader({});
    gManager->openRecord(9, record.data(), static_cast<std::uint32_t>(record.size()), Record, 0);
  }
  return FORMS_NOT_HANDLED;
}

TEST_F(Forms, AFormOpenedWhileTheTopOneCloses) {
  gManager = &manager_;
  const Bytes record = FormHeader({});
  ASSERT_EQ(manager_.openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), Record, 0), 0);
  ASSERT_EQ(manager_.openRecord(2, record.data(), static_cast<std::uint32_t>(record.size()), OpenOnDeactivate, 0), 0);
  Events();
  manager_.closeForm(2);
  // The opening runs inside the deactivate of form 2. Form 1 is by then the form below, so it gets
  // a deactivate without having been activated, and form 2 is destroyed last, after its callback
  // has returned.
  EXPECT_EQ(Events(), (std::vector<std::string>{"2:deactivate", "9:init", "1:deactivate", "9:activate", "2:destroy"}));
  EXPECT_EQ(manager_.topFormId(), 9);
  // Form 2 has to be unlinked from between the other two, leaving form 9 directly over form 1.
  EXPECT_EQ(manager_.topForm()->below(), manager_.bottomForm());
  EXPECT_EQ(manager_.bottomForm()->formId(), 1);
  manager_.closeAll();
  EXPECT_EQ(Events(), (std::vector<std::string>{"9:deactivate", "9:destroy", "1:deactivate", "1:destroy"}));
}

}  // namespace
