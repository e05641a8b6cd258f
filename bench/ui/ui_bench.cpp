// Bitmap-font text and a form frame on the headless device (240 x 320, a
// font of 143 glyphs 4 to 8 pixels wide, frame and title pieces):
// - ZQTextWidth and ZQMeasureWrappedText on 1,024 mixed-accent characters;
// - the glyph lookup (a search of the glyph order from a cached start)
//   beside a plain 256-entry table, checked equal for every code unit;
// - a full-redraw frame of a framed form whose callback draws 20 lines of
//   text, through the real blitter: the aim is under a twentieth of the
//   10 ms frame (2000 frames/s), with no allocation ("allocs" per frame);
// - the same for a form of a 1,024-character label above a key grid of 40
//   keys, each key a blob and a caption.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "ce/testing.h"
#include "graphics_state.h"
#include "pack.h"
#include "vuv/app.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/text.h"

namespace {

std::atomic<long> gAllocations{0};

constexpr std::uint16_t kFont = 100;
constexpr std::uint16_t kKeyBlob = 430;
const std::int16_t kLayout[] = {200, 240, 4};

vuvpack::Sprite Box(int id, int w, int h, std::uint32_t argb) {
  vuvpack::Sprite s{id, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, argb)};
  // Glyph-like: a transparent column on the right and a hole.
  for (int y = 0; y < h; ++y) s.pixels[static_cast<std::size_t>(y) * w + w - 1] = 0;
  return s;
}

void StartOnce() {
  static const bool started = [] {
    ce::testing::StartDevice({}, "uibench");
    vuv::graphics::ResetState();
    vuv::AppDescription().blobMapSize = 2048;
    if (ZQStartGraphicsLayer() != 0) return false;
    vuv::graphics::State().windowPlane.image = nullptr;
    ZQSetLogicalScreen(16, 240, 320);
    ZQCreateBackBuffer(240, 320);
    std::vector<vuvpack::Sprite> sprites;
    for (int p = 0; p < ZQGLYPH_COUNT; ++p) sprites.push_back(Box(kFont + p, 4 + p % 5, 12, 0xFFFFFFFFu));
    for (int i = 0; i < 8; ++i)
      sprites.push_back(Box(410 + i, i % 2 ? 16 : 8, i % 2 && (i == 3 || i == 7) ? 16 : 8, 0xFF4060A0u));
    for (int i = 0; i < 3; ++i) sprites.push_back(Box(420 + i, 10, 16, 0xFFA06040u));
    sprites.push_back(Box(kKeyBlob, 18, 18, 0xFF60A040u));
    std::string error;
    auto set = vuvpack::WriteBlobSet(sprites, {}, &error);
    static ZQBlobSet blobs;
    if (!set || blobs.loadFromMemory(set->data(), static_cast<std::uint32_t>(set->size()), 0) != 0) return false;
    ZQSetLayoutTable(kLayout, 3);
    ZQBuildFontIndex();
    CGLStartIncremental();
    return true;
  }();
  if (!started) std::abort();
}

// 1,024 characters: words of capitals, small letters and accented letters.
std::u16string MixedText() {
  const std::u16string pieces[] = {u"Caf\u00E9 ", u"na\u00EFve ",  u"\u00C5ngstr\u00F6m ", u"Se\u00F1or ",
                                   u"\u00DCber ", u"gar\u00E7on ", u"SCORE 12345 ",        u"fa\u00E7ade! "};
  std::u16string text;
  for (int i = 0; text.size() < 1024; ++i) text += pieces[i % 8];
  text.resize(1024);
  return text;
}

void BM_TextWidth(benchmark::State& state) {
  StartOnce();
  const std::u16string text = MixedText();
  for (auto _ : state) benchmark::DoNotOptimize(ZQTextWidth(text.c_str(), kFont, 0xFFFF));
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_TextWidth);

void BM_MeasureWrappedText(benchmark::State& state) {
  StartOnce();
  const std::u16string text = MixedText();
  ZQRect rect{};
  std::uint16_t most = 0;
  for (auto _ : state) {
    ZQMeasureWrappedText(text.c_str(), kFont, 200, &rect, &most);
    benchmark::DoNotOptimize(rect);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MeasureWrappedText);

// The peer: position by a table of U+0000..U+00FF, and U+0178 apart.
struct PlainTable {
  std::array<std::uint16_t, 256> position;
  PlainTable() {
    position.fill(ZQGLYPH_NONE);
    for (int p = ZQGLYPH_COUNT - 1; p >= 0; --p) {
      if (ZQGlyphOrder[p] < 256) position[ZQGlyphOrder[p]] = static_cast<std::uint16_t>(p);
    }
  }
  std::uint16_t glyph(char16_t c, std::uint16_t font) const {
    const std::uint16_t p = c < 256 ? position[c] : c == 0x0178 ? 121 : ZQGLYPH_NONE;
    return p == ZQGLYPH_NONE ? ZQGLYPH_NONE : static_cast<std::uint16_t>(font + p);
  }
};

void BM_GlyphLookup(benchmark::State& state) {
  StartOnce();
  const std::u16string text = MixedText();
  std::uint32_t sum = 0;
  for (auto _ : state) {
    for (char16_t c : text) sum += ZQGlyphIndex(c, kFont);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_GlyphLookup);

void BM_GlyphLookupPlainTable(benchmark::State& state) {
  StartOnce();
  const PlainTable table;
  for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
    if (table.glyph(static_cast<char16_t>(c), kFont) != ZQGlyphIndex(static_cast<char16_t>(c), kFont)) {
      state.SkipWithError(("the table differs from the search at U+" + std::to_string(c)).c_str());
      return;
    }
  }
  const std::u16string text = MixedText();
  std::uint32_t sum = 0;
  for (auto _ : state) {
    for (char16_t c : text) sum += table.glyph(c, kFont);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_GlyphLookupPlainTable);

const std::u16string kLines[4] = {u"Highest score: 12345", u"Caf\u00E9 na\u00EFve \u00C5ngstr\u00F6m",
                                  u"Press any key to go on", u"Niveau \u00E9lev\u00E9 \u00DCber"};

// Draws the 20 lines into the content once the form has drawn its controls.
FormsResult DrawLines(const FormsEvent* e) {
  if (e->type != FORMS_EVENT_DRAWN) return FORMS_NOT_HANDLED;
  for (int i = 0; i < 20; ++i) {
    ZQDrawGlyphText(kLines[i % 4].c_str(), e->x, static_cast<std::int16_t>(e->y + i * 12), e->w, ZQALIGN_CENTRE, kFont,
                    255);
  }
  return FORMS_HANDLED;
}

std::vector<std::uint8_t> FramedForm() {
  std::vector<std::uint8_t> r;
  auto u8 = [&](unsigned v) { r.push_back(static_cast<std::uint8_t>(v)); };
  auto u16 = [&](unsigned v) {
    u8(v >> 8);
    u8(v);
  };
  for (unsigned id = 410; id < 418; ++id) u16(id);
  u8(255);
  for (unsigned id = 420; id < 423; ++id) u16(id);
  u8(255);
  u16(kFont);
  u8(255);
  u16(0xFFFF);  // the title is set after loading
  u8(200);
  u8(20);
  u8(40);
  u8(80);
  u8(255);
  u8(255);
  u8(255);
  u8(255);
  u16(0);
  u16(1);
  u16(0xFFFF);
  u16(2);
  u16(0xFFFF);
  u16(0);
  return r;
}

// Full-redraw frames of the manager's forms, counting the allocations per
// frame and the frames a second.
void FullRedraws(benchmark::State& state, CFormsManager& manager) {
  const long before = gAllocations.load();
  for (auto _ : state) {
    CGLSetFullRedraw();
    manager.draw();
    CGLResetDirtyGrid();
  }
  state.counters["allocs"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FormFullRedraw(benchmark::State& state) {
  StartOnce();
  const std::vector<std::uint8_t> record = FramedForm();
  CFormsManager manager;
  if (manager.openRecord(1, record.data(), static_cast<std::uint32_t>(record.size()), DrawLines, 0) != 0) {
    state.SkipWithError("the form did not open");
    return;
  }
  manager.topForm()->setTitle(u"High scores");
  FullRedraws(state, manager);
}
BENCHMARK(BM_FormFullRedraw);

FormsResult Ignore(const FormsEvent*) { return FORMS_NOT_HANDLED; }

void BM_ControlsFullRedraw(benchmark::State& state) {
  StartOnce();
  std::vector<std::uint8_t> record = FramedForm();
  std::fill(record.begin(), record.begin() + 16, 0xFF);  // no frame
  CFormsManager manager;
  if (manager.openRecord(2, record.data(), static_cast<std::uint32_t>(record.size()), Ignore, 0) != 0) {
    state.SkipWithError("the form did not open");
    return;
  }
  CFormsForm* form = manager.topForm();
  const std::u16string text = MixedText();
  FormsControlDesc label{};
  label.id = 1;
  label.type = FORMS_CONTROL_LABEL;
  label.x = label.y = FormsAnchor{0, 0, FORMS_NO_ID, 0, 0};
  label.callback = Ignore;
  label.text = text.c_str();
  label.label = FormsLabelFields{FORMS_NO_STRING, {200, 1}, {150, 1}, kFont};
  // Ten columns of four rows: the alphabet, the digits and four more.
  std::array<FormsKey, 40> keys{};
  const char16_t characters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?.-";
  for (int k = 0; k < 40; ++k) {
    FormsKey& key = keys[k];
    key.column = static_cast<std::uint8_t>(k % 10);
    key.row = static_cast<std::uint8_t>(k / 10);
    key.character = static_cast<std::uint8_t>(characters[k]);
    key.normalBlob = kKeyBlob;
    key.focusedBlob = key.pressedBlob = 0xFFFF;
    key.normalAlpha = key.focusedAlpha = key.pressedAlpha = 255;
  }
  FormsControlDesc grid = label;
  grid.id = 2;
  grid.type = FORMS_CONTROL_KEY_GRID;
  grid.y.point = 160;
  grid.text = nullptr;
  grid.keyGrid = FormsKeyGridFields{10, 4, 20, 20, kFont, 40, keys.data()};
  if (form->addControl(&label) != 0 || form->addControl(&grid) != 0) {
    state.SkipWithError("the controls were not made");
    return;
  }
  FullRedraws(state, manager);
}
BENCHMARK(BM_ControlsFullRedraw);

}  // namespace

// Counting allocations, so the frame shows it makes none. The replacements
// pair malloc with free, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// The font's metrics; the drawing hooks draw through the real blitter and
// fill.
std::int16_t AppGetFontLineHeight(std::uint16_t) { return 12; }
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return 1; }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return 4; }

BENCHMARK_MAIN();
