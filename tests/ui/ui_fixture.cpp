/*
 * Builds the world the UI tests run in and records what the code under test does in it. SetUp
 * packs one-colour sprites into a blob set in memory, loads it, installs the layout table and
 * swaps in a control factory that makes TestControl. From then on the App hooks append to Calls()
 * and the test controls append to Log(), answering from Answers(). These three and gDraw are
 * globals that SetUp resets, so a test must fill or switch them after it. FormHeader,
 * ControlHeader and ImageRecord write records field by field through Bytes, and UseStrings
 * replaces the resources until TearDown.
 */
#include "ui_fixture.h"

#include <algorithm>

#include "ce/testing_resources.h"
#include "pack.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/text.h"

namespace uifixture {
namespace {

// Read by AppDrawBlob alone; calls are recorded whether it is set or not.
bool gDraw = false;

// One opaque colour per sprite with the id added in, so id 100 gives 0xFF00FF64. The cast comes
// before the multiplication so that the product is formed as a size_t.
vuvpack::Sprite Box(int id, int w, int h) {
  return vuvpack::Sprite{id, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF00FF00u + id)};
}

}  // namespace

// From position 36 on the widths cycle through 4, 5 and 6, so that a wrong glyph tends to show as
// a wrong width. 'i' must be tested before that rule, which would give it 4.
int GlyphWidth(int p) {
  if (p < 26) return 5 + (p == 22 ? 2 : 0);  // capitals 5, 'W' 7
  if (p < 36) return 4;                      // digits
  if (p == 60) return 2;                     // 'i'
  return 4 + p % 3;
}

std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

void DrawIntoPlane(bool draw) { gDraw = draw; }

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Keyed by control id, not by type, so two controls of one type can answer differently.
std::map<std::uint16_t, FormsResult>& Answers() {
  static std::map<std::uint16_t, FormsResult> answers;
  return answers;
}

namespace {

class TestControl : public CFormsControl {
 public:
  // The field and isFocusable() disagree for types 3 and 8, which lets a test tell which of the
  // two the code consulted.
  TestControl(std::uint32_t type, CFormsForm* form) : CFormsControl(form), type_(type) {
    focusable_ = type == 1 || type == 8 ? 1 : 0;
  }
  // The default size is set before the image fields, which replace a side only when it is given.
  // layout() comes last because it places the control with the final w_.
  ZQStatus init(const FormsControlDesc* d) override {
    initShared(d, true);
    w_ = 20;
    h_ = 10;
    if (d->type == FORMS_CONTROL_IMAGE) {
      if (d->image.width.given) w_ = d->image.width.value;
      if (d->image.height.given) h_ = d->image.height.value;
    }
    if (d->type == FORMS_CONTROL_CHECK_BOX) groupId_ = d->checkBox.group;
    if (d->text) setText(d->text);
    layout();
    return 0;
  }
  // Logged before the answer is looked up, so a key that is not handled still leaves an entry such
  // as "key 5 13v".
  FormsResult handleKey(std::uint16_t key, std::uint8_t isVirtual) override {
    Log().push_back("key " + std::to_string(id_) + " " + std::to_string(key) + (isVirtual ? "v" : "c"));
    auto it = Answers().find(id_);
    return it == Answers().end() ? FORMS_NOT_HANDLED : it->second;
  }
  FormsResult handlePen(std::uint32_t state, std::int16_t x, std::int16_t y) override {
    Log().push_back("pen " + std::to_string(id_) + " " + std::to_string(state) + " " + std::to_string(x) + "," +
                    std::to_string(y));
    auto it = Answers().find(id_);
    return it == Answers().end() ? FORMS_NOT_HANDLED : it->second;
  }
  void update() override { Log().push_back("update " + std::to_string(id_)); }
  void layout() override {
    CFormsControl::layout();
    place(w_);
  }
  std::uint8_t isFocusable() override { return type_ == 8 ? 0 : 1; }
  // Fills only when a redraw is due, so a missing fill in Calls() means the control was passed
  // over.
  void draw(const ZQRect* r, std::uint8_t) override {
    if (needsRedraw()) AppFillRect(r->x, r->y, r->width, r->height, 0x1234, 255);
  }

 private:
  std::uint32_t type_;
};

}  // namespace

CFormsControl* MakeTestControl(std::uint32_t type, CFormsForm* form) { return new TestControl(type, form); }

void UiTest::SetUp() {
  Start({}, 240, 320);
  // A map large enough for a font.
  ZQStopGraphicsBlob();
  // Set between the stop and the start, so that the restarted blob graphics get this size.
  vuv::AppDescription().blobMapSize = 2048;
  ASSERT_EQ(ZQStartGraphicsBlob(), 0);
  std::vector<vuvpack::Sprite> sprites;
  for (int p = 0; p < ZQGLYPH_COUNT; ++p) {
    if (p != kMissingGlyph) sprites.push_back(Box(kFont + p, GlyphWidth(p), kLineHeight));
  }
  // Pieces run round the frame: even indices are corners, 1 and 5 the horizontal edges, 3 and 7
  // the vertical ones.
  for (int i = 0; i < 8; ++i) {
    const bool corner = i % 2 == 0;
    const bool horizontal = i == 1 || i == 5;
    sprites.push_back(Box(kFrame[i], corner ? 8 : horizontal ? 16 : 8, corner ? 8 : horizontal ? 8 : 16));
  }
  for (std::uint16_t id : kTitleBar) sprites.push_back(Box(id, 10, 12));
  sprites.push_back(vuvpack::Sprite{kEmptyBlob, 0, 0, {}});
  std::string error;
  auto set = vuvpack::WriteBlobSet(sprites, {}, &error);
  ASSERT_TRUE(set) << error;
  ASSERT_EQ(blobs_.loadFromMemory(set->data(), static_cast<std::uint32_t>(set->size()), 0), 0);
  ZQSetLayoutTable(kLayout, kLayoutLength);
  ZQBuildFontIndex();
  CGLStartIncremental();
  // Cleared late, so nothing that the setup itself drew or logged reaches a test.
  Calls().clear();
  Log().clear();
  Answers().clear();
  gDraw = false;
  previousFactory_ = FormsSetControlFactory(MakeTestControl);
}

// Puts the previous factory back and drops the table, blobs and any strings before the base class
// takes the layer down.
void UiTest::TearDown() {
  FormsSetControlFactory(previousFactory_);
  ZQSetLayoutTable(nullptr, 0);
  blobs_.unload();
  ce::testing::UseLinkedResources();
  LayerTest::TearDown();
}

void UiTest::Clean() { CGLResetDirtyGrid(); }
void UiTest::Full() { CGLSetFullRedraw(); }

// Keeps the low 8 bits only, which is why u16 can pass its value on unmasked: 450 (0x01C2) becomes
// 01 C2.
Bytes& Bytes::u8(unsigned v) {
  push_back(static_cast<std::uint8_t>(v));
  return *this;
}
Bytes& Bytes::u16(unsigned v) { return u8(v >> 8).u8(v); }
Bytes& Bytes::u32(unsigned v) { return u16(v >> 16).u16(v & 0xFFFF); }

// A header is 49 bytes for every spec, because absent pieces are written as 0xFFFF rather than
// left out. The count is written as given; the caller has to append that many control records.
Bytes FormHeader(const FormSpec& s) {
  Bytes b;
  for (std::uint16_t id : kFrame) b.u16(s.frame ? id : 0xFFFF);
  b.u8(255);
  for (std::uint16_t id : kTitleBar) b.u16(s.titleBar ? id : 0xFFFF);
  b.u8(255).u16(kFont).u8(255).u16(s.titleId);
  b.u8(255).u8(255).u8(0).u8(0);  // body
  b.u8(255).u8(0).u8(0).u8(255);  // controls
  b.u16(s.widthIndex).u16(s.heightIndex).u16(0xFFFF).u16(s.marginIndex).u16(s.firstFocus).u16(s.count);
  return b;
}

Bytes ControlHeader(const ControlSpec& s) {
  Bytes b;
  b.u16(s.id).u8(s.type).u8(s.xMode).u16(s.xRef).u16(s.xValue).u8(s.yMode).u16(s.yRef).u16(s.yValue).u8(s.align);
  for (std::uint16_t n : s.neighbours) b.u16(n);
  return b;
}

// The spec is taken by value, so forcing the type leaves the caller's copy alone. The 22 bytes of
// the control header and 7 more make the record.
Bytes ImageRecord(ControlSpec spec, std::uint16_t widthIndex, std::uint16_t heightIndex) {
  spec.type = FORMS_CONTROL_IMAGE;
  Bytes b = ControlHeader(spec);
  b.u16(0xFFFF).u8(255).u16(widthIndex).u16(heightIndex);
  return b;
}

void UseStrings(const std::map<std::uint16_t, std::u16string>& strings,
                const std::map<std::uint16_t, std::string>& texts) {
  std::map<unsigned, std::vector<std::u16string>> blocks;
  // Strings are stored in blocks of 16 numbered from 1: id 35 goes to block 3, slot 3. Slots
  // without a text stay empty but must exist, since a string is found by its place in the block.
  for (const auto& [id, text] : strings) {
    auto& block = blocks[id / 16 + 1u];
    block.resize(16);
    block[id % 16] = text;
  }
  std::vector<ce::testing::ResourceEntry> entries;
  for (const auto& [number, texts] : blocks) {
    std::vector<std::uint8_t> data;
    // This name hides the parameter: here it is the block's 16 strings. Each is a little-endian
    // length in UTF-16 units and then its units, so an empty one takes two zero bytes.
    for (const std::u16string& t : texts) {
      data.push_back(static_cast<std::uint8_t>(t.size()));
      data.push_back(static_cast<std::uint8_t>(t.size() >> 8));
      for (char16_t c : t) {
        data.push_back(static_cast<std::uint8_t>(c));
        data.push_back(static_cast<std::uint8_t>(c >> 8));
      }
    }
    entries.push_back({{6, {}}, {number, {}}, std::move(data)});
  }
  if (!texts.empty()) {
    // kRIL 1: version 2, count, record size 12; {mode, tag, language, logical id, number}.
    Bytes list;
    list.u16(2).u16(static_cast<unsigned>(texts.size())).u16(12);
    // Ties each list record to its resource: the first text is listed with 500 and stored as kSTR
    // 500, and the increment comes only after both uses.
    unsigned number = 500;
    for (const auto& [id, text] : texts) {
      list.u16(0).u8('k').u8('S').u8('T').u8('R').u16(0).u16(id).u16(number);
      std::vector<std::uint8_t> bytes(text.begin(), text.end());
      bytes.push_back(0);
      entries.push_back({{0, u"kSTR"}, {number++, {}}, std::move(bytes)});
    }
    entries.push_back({{0, u"kRIL"}, {1, {}}, std::move(list)});
  }
  ce::testing::UseResources(std::move(entries));
}

}  // namespace uifixture

// The recording hooks.
std::int16_t AppGetFontLineHeight(std::uint16_t) { return uifixture::kLineHeight; }
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return uifixture::kSpacing; }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return uifixture::kSpaceWidth; }

// A blob that is not in the map is still recorded, with size 0 x 0.
void AppDrawBlob(std::uint16_t blob, std::int16_t x, std::int16_t y, std::uint8_t alpha) {
  const ZQBlob* b = ZQGetBlob(blob);
  uifixture::Calls().push_back({'B', blob, x, y, b ? b->width : 0, b ? b->height : 0, alpha});
  // Clipped to the plane: a form may hang off the screen.
  if (uifixture::gDraw && alpha > 0) ZQDrawBlob(blob, x, y, 0, static_cast<std::uint16_t>(alpha + (alpha >> 7)));
}

void AppFillRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::uint16_t colour,
                 std::uint16_t alpha) {
  uifixture::Calls().push_back({'F', colour, x, y, w, h, alpha});
}

// An entry of its own, so tests can check what was drawn before and after a flush.
void AppFlushDrawing() { uifixture::Calls().push_back({'L', 0, 0, 0, 0, 0, 0}); }
