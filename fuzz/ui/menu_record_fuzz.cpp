// A kMNU record of arbitrary bytes as the root menu (and as every submenu it
// names, so that chains of submenus reach the stack's depth limit), then
// keys, pens at any coordinates, frames of fading and drawing. The command
// handler sometimes replaces the menus while a menu's code is running.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "menu_fuzz_world.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/menus.h"

namespace {

CMenuStack* gStack = nullptr;
bool gReplaceOnCommand = false;

FormsResult Callback(const FormsEvent* event) {
  if (event->type != FORMS_EVENT_MENU_OPENED && event->type != FORMS_EVENT_MENU_COMMAND) std::abort();
  if (event->type == FORMS_EVENT_MENU_COMMAND && gReplaceOnCommand) gStack->openMenu(1);
  return FORMS_HANDLED;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  uifuzz::StartOnce();
  menufuzz::Input in(data, size);
  std::vector<std::uint8_t> record = in.bytes(in.u16() % 2048);
  std::vector<ce::testing::ResourceEntry> entries = {{{0, u"kMNU"}, {1, {}}, record}};
  std::vector<menufuzz::Mapping> mappings;
  // Whatever id an item or button names opens the same record.
  for (std::uint16_t id = 0; id < 8; ++id) mappings.push_back({"kMNU", id, 1});
  for (std::uint16_t id : {0xFFFE, 0xFFFF}) mappings.push_back({"kMNU", id, 1});
  menufuzz::UseResources(std::move(entries), mappings);

  CMenuStack stack(nullptr, Callback);
  gStack = &stack;
  gReplaceOnCommand = in.u8() & 1;
  stack.setFade(in.u8() & 1);
  if (stack.openMenu(1) < 0 && stack.root()) std::abort();
  while (!in.empty()) {
    switch (in.u8() % 8) {
      case 0:
        stack.dispatchKey(in.u16() % 512, 0, in.u8() & 1);
        break;
      case 1: {
        std::uint32_t kind = in.u8() % 3;
        std::int16_t x = in.coordinate();
        stack.dispatchPen(kind, x, in.coordinate());
        break;
      }
      case 2:
        stack.update();
        break;
      case 3:
        CGLSetFullRedraw();
        stack.draw();
        CGLResetDirtyGrid();
        break;
      case 4: {
        std::uint16_t id = in.u16();
        stack.setItemFlags(id, in.u16());
        break;
      }
      case 5:
        stack.toggleRootMenu();
        break;
      case 6:
        stack.closeTop();
        break;
      default:
        stack.closeAll();
        break;
    }
    if (stack.depth() > kMenuStackDepth) std::abort();
  }
  stack.destroy();
  if (stack.root() || stack.top()) std::abort();
  gStack = nullptr;
  return 0;
}
