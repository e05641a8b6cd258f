/*
 * Builds a headless graphics world once per process and supplies the control factory and drawing
 * hooks that the forms and text code calls. StartOnce must run before anything is drawn, because
 * it creates the back buffer and loads the blobs that the hooks refer to by number. Controls from
 * MakeControl derive their size and answers from their descriptor and id, so the same input gives
 * the same behaviour.
 */
#include "ui_fuzz_device.h"

#include <cstdlib>
#include <vector>

#include "ce/testing.h"
#include "graphics_state.h"
#include "pack.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/text.h"

namespace uifuzz {
namespace {

const std::int16_t kLayout[32] = {0,   1,   2,   3,   4,   5,   8,  10,  12,   16,   20,    30,     40, 50, 60, 64,
                                  100, 120, 160, 200, 240, 320, -1, -10, -200, 1000, 32767, -32768, 7,  9,  15, 33};

vuvpack::Sprite Box(int id, int w, int h) {
  return vuvpack::Sprite{id, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF808080u)};
}

}  // namespace

void StartOnce() {
  // The static initializer runs the lambda on the first call only; later calls just test the
  // stored result.
  static const bool started = [] {
    ce::testing::StartDevice({}, "uifuzz");
    vuv::graphics::ResetState();
    vuv::AppDescription().blobMapSize = 2048;
    if (ZQStartGraphicsLayer() != 0) return false;
    vuv::graphics::State().windowPlane.image = nullptr;  // no program: the whole screen
    ZQSetLogicalScreen(16, 240, 320);
    ZQCreateBackBuffer(240, 320);
    std::vector<vuvpack::Sprite> sprites;
    for (int p = 0; p < ZQGLYPH_COUNT; ++p) {
      // Glyph p is blob 100 + p and p % 10 wide, so glyphs 0, 10 and 20 have no width. Skipping p
      // = 12 leaves blob 112 absent.
      if (p != 12) sprites.push_back(Box(kFont + p, p % 10, 9));
    }
    const int sizes[11][2] = {{8, 8}, {16, 8}, {8, 8},   {8, 16},  {8, 8},  {16, 8},
                              {8, 8}, {8, 16}, {10, 12}, {10, 12}, {10, 12}};
    // The first eight sizes become blobs 410 to 417; i = 8, 9 and 10 skip two numbers and become
    // 420, 421 and 422.
    for (int i = 0; i < 11; ++i) sprites.push_back(Box(i < 8 ? 410 + i : 412 + i, sizes[i][0], sizes[i][1]));
    sprites.push_back(vuvpack::Sprite{450, 0, 0, {}});
    std::string error;
    auto set = vuvpack::WriteBlobSet(sprites, {}, &error);
    // Static, so the set outlives this lambda.
    static ZQBlobSet blobs;
    if (!set || blobs.loadFromMemory(set->data(), static_cast<std::uint32_t>(set->size()), 0) != 0) return false;
    ZQSetLayoutTable(kLayout, 32);
    ZQBuildFontIndex();
    CGLStartIncremental();
    return true;
  }();
  if (!started) std::abort();
}

namespace {

class FuzzControl : public CFormsControl {
 public:
  FuzzControl(std::uint32_t type, CFormsForm* form) : CFormsControl(form) { focusable_ = type % 2; }
  ZQStatus init(const FormsControlDesc* d) override {
    initShared(d, d->type != FORMS_CONTROL_LABEL);
    if (d->type == FORMS_CONTROL_CHECK_BOX) groupId_ = d->checkBox.group;
    // Without a given width the id picks 20 to 59: id 45 gives 20 + 5 = 25.
    w_ = d->image.width.given ? d->image.width.value : static_cast<std::int16_t>(20 + d->id % 40);
    h_ = d->image.height.given ? d->image.height.value : 12;
    setText(d->text);
    layout();
    // Ids 6, 13, 20 and so on report failure, but only after text and layout are set.
    return d->id % 7 == 6 ? -1 : 0;  // now and then a control that fails
  }
  FormsResult handleKey(std::uint16_t key, std::uint8_t) override { return (id_ + key) % 3 ? 2 : 1; }
  FormsResult handlePen(std::uint32_t, std::int16_t x, std::int16_t y) override {
    // Both edges count as inside: x_ = 10 and w_ = 20 accept 10 through 30.
    return x >= x_ && x <= x_ + w_ && y >= y_ && y <= y_ + h_ ? 1 : 2;
  }
  void update() override {}
  void layout() override {
    CFormsControl::layout();
    place(w_);
  }
  std::uint8_t isFocusable() override { return id_ % 3 ? 1 : 0; }
  void draw(const ZQRect* r, std::uint8_t opacity) override {
    if (!needsRedraw()) return;
    AppFillRect(r->x, r->y, r->width, r->height, 0x1234, opacity);
    if (text_) ZQDrawGlyphText(text_, r->x, r->y, r->width, alignment_, kFont, opacity);
  }
};

}  // namespace

CFormsControl* MakeControl(std::uint32_t type, CFormsForm* form) { return new FuzzControl(type, form); }

}  // namespace uifuzz

std::int16_t AppGetFontLineHeight(std::uint16_t font) { return font == uifuzz::kFont ? 9 : 0; }
// Every font but kFont gets a negative spacing with zero height and space width, so text code also
// meets advances below zero.
std::int16_t AppGetFontCharSpacing(std::uint16_t font) { return font == uifuzz::kFont ? 1 : -3; }
std::int16_t AppGetFontSpaceWidth(std::uint16_t font) { return font == uifuzz::kFont ? 3 : 0; }

void AppDrawBlob(std::uint16_t blob, std::int16_t x, std::int16_t y, std::uint8_t alpha) {
  if (alpha > 0) ZQDrawBlob(blob, x, y, 0, alpha);  // clipped to the back buffer
}

// Fills leave no pixels, so a control's draw changes the back buffer only through its text.
void AppFillRect(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::uint16_t, std::uint16_t) {}
void AppFlushDrawing() {}
