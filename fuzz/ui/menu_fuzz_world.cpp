#include "menu_fuzz_world.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ce/testing.h"
#include "graphics_state.h"
#include "pack.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/menu_hooks.h"
#include "vuv/ui/text.h"

namespace menufuzz {
namespace {

vuvpack::Sprite Box(int id, int w, int h) {
  return vuvpack::Sprite{id, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF102030u + id)};
}

ZQBlobSet& Blobs() {
  static ZQBlobSet set;
  return set;
}

}  // namespace

void StartOnce() {
  static const bool started = [] {
    ce::testing::StartDevice({}, "menufuzz");
    vuv::graphics::ResetState();
    vuv::AppDescription().planeTableSize = 4;
    vuv::AppDescription().blobMapSize = 2048;
    if (ZQStartGraphicsLayer() < 0) return false;
    vuv::graphics::State().windowPlane.image = nullptr;  // no program: the whole screen
    if (ZQSetLogicalScreen(16, 240, 320) < 0 || ZQCreateBackBuffer(240, 320) < 0) return false;
    std::vector<vuvpack::Sprite> sprites;
    for (int p = 0; p < ZQGLYPH_COUNT; ++p) sprites.push_back(Box(kFont + p, 3 + p % 4, 9));
    for (int i = 0; i < 8; ++i) sprites.push_back(Box(kFrame[i], i % 2 ? 6 : 4, i % 2 ? 4 : 5));
    for (std::uint16_t id : kArrows) sprites.push_back(Box(id, 5, 7));
    for (std::uint16_t id : kButtons) sprites.push_back(Box(id, 60, 20));
    sprites.push_back(vuvpack::Sprite{kEmptyBlob, 0, 0, {}});
    std::string error;
    auto set = vuvpack::WriteBlobSet(sprites, {}, &error);
    if (!set || Blobs().loadFromMemory(set->data(), static_cast<std::uint32_t>(set->size()), 0) != 0) return false;
    ZQBuildFontIndex();
    CGLStartIncremental();
    return true;
  }();
  if (!started) std::abort();
}

void UseResources(std::vector<ce::testing::ResourceEntry> entries, const std::vector<Mapping>& mappings) {
  std::vector<std::uint8_t> list = {0, 2, static_cast<std::uint8_t>(mappings.size() >> 8),
                                    static_cast<std::uint8_t>(mappings.size()), 0, 12};
  for (const Mapping& m : mappings) {
    std::uint8_t row[12] = {0, 0, static_cast<std::uint8_t>(m.tag[0]), static_cast<std::uint8_t>(m.tag[1]),
                            static_cast<std::uint8_t>(m.tag[2]), static_cast<std::uint8_t>(m.tag[3]), 0, 0,
                            static_cast<std::uint8_t>(m.logicalId >> 8), static_cast<std::uint8_t>(m.logicalId),
                            static_cast<std::uint8_t>(m.number >> 8), static_cast<std::uint8_t>(m.number)};
    list.insert(list.end(), row, row + 12);
  }
  entries.push_back({{0, u"kRIL"}, {1, {}}, std::move(list)});
  ce::testing::UseResources(std::move(entries));
}

std::int16_t Input::coordinate() {
  std::uint8_t how = u8();
  std::uint16_t value = u16();
  if (how < 200) return static_cast<std::int16_t>(value % 400 - 60);
  return static_cast<std::int16_t>(value);
}

std::vector<std::uint8_t> Input::bytes(std::size_t n) {
  n = std::min(n, size_ - std::min(at_, size_));
  std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
  at_ += n;
  return out;
}

}  // namespace menufuzz

// The game's hooks: real drawing, clipped to the back buffer.
std::int16_t AppGetFontLineHeight(std::uint16_t) { return 9; }
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return 1; }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return 3; }
std::int16_t AppGetMenuRowPadding(std::uint16_t) { return 4; }
std::int16_t AppGetMenuItemPadding(std::uint16_t) { return 6; }
void AppMenuFeedback(std::uint32_t code) {
  if (code > MENU_FEEDBACK_COMMAND) std::abort();
}
void AppDrawBlob(std::uint16_t blob, std::int16_t x, std::int16_t y, std::uint8_t alpha) {
  if (alpha) ZQDrawBlob(blob, x, y, 0, static_cast<std::uint16_t>(alpha + (alpha >> 7)));
}
void AppFillRect(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h, std::uint16_t colour,
                 std::uint16_t alpha) {
  int x2 = std::clamp(x + w, -32768, 32767), y2 = std::clamp(y + h, -32768, 32767);
  ZQLLFill16BPP(x, y, static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), colour, 0,
                static_cast<std::uint16_t>(alpha + (alpha >> 7)));
}
void AppFlushDrawing() {}
