// The menu demo: a soft-key bar whose right key opens a framed pop-up with a
// submenu, on a full screen, through the UI manager with drawing hooks that
// really draw. It logs what its menu and form handlers see and prints the
// log when it stops; a command of the pop-up opens a form, which back
// closes.
#include <cstdio>
#include <string>
#include <vector>

#include "demo_ids.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/metrics.h"
#include "vuv/graphics/pixel.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/menu_hooks.h"
#include "vuv/ui/text.h"
#include "vuv/ui/ui_manager.h"

namespace {

constexpr std::int16_t kLayout[] = {140, 50};
constexpr std::uint16_t kFormId = 50;

CUIManager* gUi = nullptr;
ZQBlobSet gFont, gPieces;
std::vector<std::string> gLog;

// A framed form of 140 x 50 with no title and no controls.
std::vector<std::uint8_t> FormRecord() {
  std::vector<std::uint8_t> b;
  auto u16 = [&](unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
  };
  for (std::uint16_t f : menudemo::kFrame) u16(f);
  b.push_back(255);
  for (int i = 0; i < 3; ++i) u16(0xFFFF);
  b.push_back(255);
  u16(menudemo::kFont);
  b.push_back(255);
  u16(0xFFFF);
  for (std::uint8_t v : {230, 250, 240, 200, 255, 16, 24, 48}) b.push_back(v);
  for (unsigned v : {0u, 1u, 0xFFFFu, 0xFFFFu, 0xFFFFu, 0u}) u16(v);
  return b;
}

FormsResult FormEvents(const FormsEvent* e) {
  if (e->type != FORMS_EVENT_KEY) return FORMS_NOT_HANDLED;
  gLog.push_back("form key " + std::to_string(e->key.key));
  if (e->key.key == 8 && !e->key.isVirtual) e->form->close();
  return FORMS_HANDLED;
}

FormsResult MenuEvents(const FormsEvent* e) {
  if (e->type == FORMS_EVENT_MENU_OPENED) {
    gLog.push_back("opened " + std::to_string(e->menuOpened.menuId));
  } else if (e->type == FORMS_EVENT_MENU_COMMAND) {
    gLog.push_back("command " + std::to_string(e->menuCommand.command));
    if (e->menuCommand.command == menudemo::kOpenForm) {
      std::vector<std::uint8_t> form = FormRecord();
      gUi->forms()->openRecord(kFormId, form.data(), static_cast<std::uint32_t>(form.size()), FormEvents, 0);
    }
  }
  return FORMS_HANDLED;
}

}  // namespace

ZQStatus AppStartApplication() {
  ZQSetFullScreen(1);
  if (ZQStatus s = ZQSetLogicalScreen(16, 240, 320); s < 0) return s;
  if (ZQStatus s = ZQCreateBackBuffer(240, 320); s < 0) return s;
  if (ZQStatus s = gFont.loadFromResource(1, 0); s < 0) return s;
  if (ZQStatus s = gPieces.loadFromResource(2, 0); s < 0) return s;
  ZQSetLayoutTable(kLayout, 2);
  CGLStartIncremental();
  CGLStartMetrics();
  gUi = new CUIManager(MenuEvents);
  if (!gUi->ok()) return -9;
  if (ZQStatus s = gUi->openMenu(menudemo::kSoftKeys); s < 0) return s;
  ZQSetFramePeriod(10);
  return 0;
}

ZQStatus AppOnTimer() {
  CGLUpdateMetrics();
  gUi->update();
  CGLSetFullRedraw();
  ZQLLFill16BPP(0, 0, 240, 320, 0x3A6D, 0, 256);
  ZQDrawGlyphText(u"Menu demo", 0, 40, 240, ZQALIGN_CENTRE, menudemo::kFont, 255);
  gUi->draw();
  ZQFlushScreen(nullptr);
  CGLResetDirtyGrid();
  return 0;
}

ZQStatus AppStopApplication() {
  std::string line;
  for (const std::string& entry : gLog) line += (line.empty() ? "" : ", ") + entry;
  std::printf("menudemo: %s\n", line.c_str());
  delete gUi;
  gUi = nullptr;
  gPieces.unload();
  gFont.unload();
  return 0;
}

ZQStatus AppOnPaint() { return ZQFlushScreen(nullptr); }
ZQStatus AppOnWindowMessage(ZQWindowMessage* message) {
  return gUi && gUi->handleKeyMessage(message) == FORMS_HANDLED ? 1 : 2;
}
ZQStatus AppOnKey(std::uint16_t) { return 2; }
ZQStatus AppOnPen(std::uint8_t kind, std::int16_t x, std::int16_t y) {
  return gUi && gUi->handlePen(kind, x, y) == FORMS_HANDLED ? 1 : 2;
}

// The demo font's metrics and the menus' padding.
std::int16_t AppGetFontLineHeight(std::uint16_t) { return 15; }
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return 0; }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return 4; }
std::int16_t AppGetMenuRowPadding(std::uint16_t) { return 6; }
std::int16_t AppGetMenuItemPadding(std::uint16_t) { return 12; }
void AppMenuFeedback(std::uint32_t) {}
