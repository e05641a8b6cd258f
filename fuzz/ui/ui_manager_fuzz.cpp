// The UI manager on random key messages (WM_KEYDOWN, WM_KEYUP, WM_CHAR) and
// pens at any coordinates, over a soft-key bar whose right key opens a
// pop-up with a submenu that opens the pop-up again, and a form. The
// callbacks open and close forms and menus while the manager dispatches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ce/user.h"
#include "menu_fuzz_world.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/menus.h"
#include "vuv/ui/ui_manager.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void U16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}

Bytes SoftKeys() {
  Bytes b = {0, 2};
  U16(b, menufuzz::kFont);
  for (unsigned i = 0; i < 2; ++i) {
    U16(b, 1);           // label
    U16(b, i ? 2 : 77);  // the right button opens menu 2, the left sends 77
    b.push_back(i ? 2 : 1);
    U16(b, 0xFFFF);
    b.push_back(0);
    U16(b, menufuzz::kButton);
    b.push_back(255);
  }
  return b;
}

Bytes Popup(unsigned submenu) {
  Bytes b = {2, 0, 200, 10, 20, 30, 255, 200, 0, 0, 128, 50, 50, 50};
  U16(b, menufuzz::kFont);
  b.push_back(255);
  U16(b, 0xFFFF);
  b.push_back(128);
  for (std::uint16_t f : menufuzz::kFrame) U16(b, f);
  b.push_back(255);
  U16(b, menufuzz::kArrows[0]);
  U16(b, menufuzz::kArrows[1]);
  const unsigned items[][3] = {{30, 1, 1}, {0xFFFF, menufuzz::kEmptyBlob, 2}, {submenu, 2, 4}, {31, 3, 1 | 8}};
  U16(b, 4);
  for (const auto& item : items) {
    U16(b, item[0]);
    U16(b, item[1]);
    U16(b, item[2]);
    U16(b, menufuzz::kArrows[0]);
    U16(b, menufuzz::kArrows[1]);
  }
  return b;
}

// A form with a frame and no controls, sized by the world's layout table.
Bytes Form() {
  Bytes b;
  for (std::uint16_t f : menufuzz::kFrame) U16(b, f);
  b.push_back(255);
  for (int i = 0; i < 3; ++i) U16(b, 0xFFFF);
  b.push_back(255);
  U16(b, menufuzz::kFont);
  b.push_back(255);
  U16(b, 0xFFFF);
  for (std::uint8_t v : {255, 255, 0, 0, 255, 0, 0, 255}) b.push_back(v);
  for (unsigned v : {18u, 13u, 0xFFFFu, 0xFFFFu, 0xFFFFu, 0u}) U16(b, v);  // 160 x 50
  return b;
}

CUIManager* gUi = nullptr;
menufuzz::Input* gIn = nullptr;

// What a handler does to the UI while it runs.
void Meddle() {
  switch (gIn->u8() % 8) {
    case 0:
      gUi->openForm(1, nullptr, 0);
      break;
    case 1:
      gUi->closeForm(gUi->topFormId());
      break;
    case 2:
      gUi->openMenu(gIn->u8() % 4);
      break;
    case 3:
      gUi->destroyMenus();
      break;
    case 4:
      gUi->closeAllMenus();
      break;
    default:
      break;
  }
}

FormsResult MenuCallback(const FormsEvent*) {
  Meddle();
  return FORMS_HANDLED;
}

FormsResult FormCallback(const FormsEvent* event) {
  if (event->type == FORMS_EVENT_KEY || event->type == FORMS_EVENT_PEN) Meddle();
  return gIn->u8() & 1 ? FORMS_HANDLED : FORMS_NOT_HANDLED;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  uifuzz::StartOnce();
  static const bool resources = [] {
    menufuzz::UseResources({{{0, u"kMNU"}, {1, {}}, SoftKeys()},
                            {{0, u"kMNU"}, {2, {}}, Popup(3)},
                            {{0, u"kMNU"}, {3, {}}, Popup(2)},
                            {{0, u"kFRM"}, {1, {}}, Form()}},
                           {{"kMNU", 1, 1}, {"kMNU", 2, 2}, {"kMNU", 3, 3}, {"kFRM", 1, 1}});
    return true;
  }();
  (void)resources;
  menufuzz::Input in(data, size);
  gIn = &in;
  {
    CUIManager ui(MenuCallback);
    if (!ui.ok()) std::abort();
    gUi = &ui;
    ui.openMenu(1);
    while (!in.empty()) {
      std::uint8_t op = in.u8();
      ZQWindowMessage message{nullptr, 0, in.u16(), 0};
      switch (op % 9) {
        case 0:
          message.message = ce::WM_KEYDOWN;
          ui.handleKeyMessage(&message);
          break;
        case 1:
          message.message = ce::WM_KEYUP;
          ui.handleKeyMessage(&message);
          break;
        case 2:
          message.message = ce::WM_CHAR;
          ui.handleKeyMessage(&message);
          break;
        case 3: {
          std::uint32_t kind = in.u8() % 3;
          std::int16_t x = in.coordinate();
          ui.handlePen(kind, x, in.coordinate());
          break;
        }
        case 4:
          ui.update();
          break;
        case 5:
          ui.invalidate();
          ui.draw();
          break;
        case 6:
          ui.toggleMenu();
          break;
        case 7:
          ui.openForm(1, FormCallback, 0);
          break;
        default:
          ui.dispatchKey(kKeyMenu, 0, in.u8() & 1);
          break;
      }
    }
    gUi = nullptr;
  }
  gIn = nullptr;
  return 0;
}
