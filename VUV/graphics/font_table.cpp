// The font slots: start and stop, creating and deleting slot fonts, and
// selecting them into the draw DC with the stack of replaced fonts.
#include <new>

#include "font_state.h"
#include "vuv/graphics/fonts.h"
#include "vuv/graphics/screen.h"

namespace vuv::graphics {

// Keeps GDI fonts in numbered slots and switches the draw DC between them, with all state in one
// function-local static. ZQStartFonts has to run first: without the table, slots read as empty and
// creating a font fails. Setting a font pushes the handle that SelectObject returned and restoring
// pops it, so the two calls must nest, while ZQSwitchFont bypasses the stack.
FontState& Fonts() {
  static FontState state;
  return state;
}

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < kFontSlots; }

// The slot's entry while the table exists and the slot is valid, else none.
ce::HFONT* Slot(int slot) {
  FontState& f = Fonts();
  return f.table && ValidSlot(slot) ? &f.table[slot] : nullptr;
}

struct DefaultFont {
  std::int16_t height;
  std::uint8_t bold;
};
// The order matters to ZQSetFont: four slots further on is the same weight at twice the height, as
// slot 1 (14 bold) and slot 5 (28 bold).
constexpr DefaultFont kDefaults[8] = {{14, 0}, {14, 1}, {18, 0}, {18, 1}, {28, 0}, {28, 1}, {36, 0}, {36, 1}};

}  // namespace

ce::HFONT FontInSlot(std::int16_t slot) {
  ce::HFONT* s = Slot(slot);
  return s ? *s : nullptr;
}

}  // namespace vuv::graphics

using vuv::graphics::Fonts;

ZQStatus ZQStartFonts() {
  vuv::graphics::FontState& f = Fonts();
  // The trailing parentheses zero the entries, so the delete that precedes each creation finds
  // null instead of a stray handle.
  f.table.reset(new (std::nothrow) ce::HFONT[vuv::graphics::kFontSlots]());
  if (!f.table) return vuv::status::kOutOfMemory;
  f.depth = 0;
  return ZQCreateDefaultFonts();
}

ZQStatus ZQStopFonts() {
  if (Fonts().table) {
    // Freeing the table releases only the handle array, so the fonts themselves must be deleted
    // first.
    for (std::int16_t slot = 0; slot < vuv::graphics::kFontSlots; ++slot) ZQDeleteFont(slot);
  }
  Fonts().table.reset();
  return vuv::status::kOk;
}

ZQStatus ZQCreateDefaultFonts() {
  for (std::int16_t slot = 0; slot < 8; ++slot) {
    const auto& d = vuv::graphics::kDefaults[slot];
    ZQCreateFont(slot, u"Tahoma", d.height, d.bold, 0);
  }
  return vuv::status::kOk;
}

ZQStatus ZQCreateFont(std::int16_t slot, const char16_t* face, std::int16_t height, std::uint8_t bold,
                      std::uint8_t italic) {
  ce::LOGFONT font{};
  font.lfHeight = height;
  font.lfWeight = bold ? ce::FW_BOLD : 0;
  font.lfItalic = italic ? 1 : 0;
  // Stops one short of the array's end, so the zeroed structure always leaves a terminator; a null
  // face leaves the name empty.
  for (int i = 0; face && face[i] && i < ce::LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
  return ZQCreateFont(slot, &font);
}

ZQStatus ZQCreateFont(std::int16_t slot, const ce::LOGFONT* font) {
  ce::HFONT* s = vuv::graphics::Slot(slot);
  if (!s || !font) return vuv::status::kFailed;
  ZQDeleteFont(slot);
  *s = ce::CreateFontIndirect(font);
  return vuv::status::kOk;
}

ZQStatus ZQDeleteFont(std::int16_t slot) {
  if (!vuv::graphics::ValidSlot(slot)) return vuv::status::kFailed;
  ce::HFONT* s = vuv::graphics::Slot(slot);
  if (s && *s) {
    ce::DeleteObject(*s);
    *s = nullptr;
  }
  return vuv::status::kOk;
}

ZQStatus ZQSetFont(std::int16_t fontId) {
  // At width 480, id 3 becomes slot 7, while id 12 becomes 16 and is refused.
  int slot = fontId + (ZQGetScreenWidth() > 320 ? 4 : 0);
  if (!vuv::graphics::ValidSlot(slot)) return vuv::status::kFailed;
  ce::HGDIOBJ previous = ce::SelectObject(ZQGetDrawDC(), vuv::graphics::FontInSlot(static_cast<std::int16_t>(slot)));
  vuv::graphics::FontState& f = Fonts();
  if (f.depth >= vuv::graphics::kFontStackDepth) return vuv::status::kFailed;
  f.stack[static_cast<std::size_t>(f.depth++)] = previous;
  return vuv::status::kOk;
}

ZQStatus ZQSwitchFont(std::int16_t slot) {
  if (!vuv::graphics::ValidSlot(slot)) return vuv::status::kFailed;
  ce::SelectObject(ZQGetDrawDC(), vuv::graphics::FontInSlot(slot));
  return vuv::status::kOk;
}

ZQStatus ZQRestoreFont() {
  vuv::graphics::FontState& f = Fonts();
  // The depth counts entries, so it drops before indexing: at depth 1 this selects stack[0].
  if (f.depth > 0) ce::SelectObject(ZQGetDrawDC(), f.stack[static_cast<std::size_t>(--f.depth)]);
  return vuv::status::kOk;
}
