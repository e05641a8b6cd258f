// The menu hooks of the ui fuzz targets: margins, and feedback codes that
// must stay in their range.
#include <cstdlib>

#include "vuv/ui/menu_hooks.h"

std::int16_t AppGetMenuRowPadding(std::uint16_t) { return 4; }
std::int16_t AppGetMenuItemPadding(std::uint16_t) { return 6; }
void AppMenuFeedback(std::uint32_t code) {
  if (code > MENU_FEEDBACK_COMMAND) std::abort();
}
