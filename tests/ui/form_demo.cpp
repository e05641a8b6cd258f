// The form demo program (form_demo.h): opens form 1 at the start, and closes
// it when the stylus touches its body. Each frame updates the forms, clears
// the dirty cells and draws the forms there.
#include "form_demo.h"

#include <cstdio>
#include <cstdlib>

#include "vuv/graphics/blob.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"
#include "vuv/ui/text.h"

namespace {

const std::int16_t kLayout[] = {formdemo::kContentWidth, formdemo::kContentHeight};
ZQBlobSet gFont, gArt;
CFormsManager* gForms = nullptr;
std::FILE* gLog = nullptr;

void Log(const char* text, const CFormsForm* form) {
  if (!gLog) return;
  const ZQRect o = form->outerRect(), t = form->titleRect();
  std::fprintf(gLog, "%s outer %d %d %d %d title %d %d %d %d\n", text, o.x, o.y, o.width, o.height, t.x, t.y, t.width,
               t.height);
  std::fflush(gLog);
}

FormsResult Callback(const FormsEvent* e) {
  static const char* names[] = {"init", "activate", "deactivate", "destroy", "drawn", "body", "update", "pen"};
  if (e->type < 8 && e->type != FORMS_EVENT_DRAWN && e->type != FORMS_EVENT_BODY_DRAWN) Log(names[e->type], e->form);
  if (e->type == FORMS_EVENT_PEN && e->pen.state == vuv::pen::kDown) {
    e->form->close();
    return FORMS_HANDLED;
  }
  return FORMS_NOT_HANDLED;
}

}  // namespace

ZQStatus AppStartApplication() {
  if (const char* path = std::getenv("VUV_FORM_LOG")) gLog = std::fopen(path, "w");
  ZQSetFullScreen(1);
  if (ZQStatus s = ZQSetLogicalScreen(16, 240, 320); s < 0) return s;
  if (ZQStatus s = ZQCreateBackBuffer(240, 320); s < 0) return s;
  if (ZQStatus s = gFont.loadFromResource(3001, 0); s < 0) return s;
  if (ZQStatus s = gArt.loadFromResource(3002, 0); s < 0) return s;
  ZQSetLayoutTable(kLayout, 2);
  ZQBuildFontIndex();
  CGLStartIncremental();
  gForms = new CFormsManager;
  if (ZQStatus s = gForms->openForm(1, Callback, 0); s < 0) return s;
  ZQSetFramePeriod(1);
  return 0;
}

ZQStatus AppOnTimer() {
  // The update first: what it changes (a form deleted, say) is redrawn in
  // this frame.
  gForms->update();
  CGLCalculateDirtyRects();
  CGLClearDirtyRects(formdemo::kBackgroundColourId);
  gForms->draw();
  AppFlushDrawing();
  CGLFlushDirtyRects();
  CGLResetDirtyGrid();
  return 0;
}

ZQStatus AppOnPen(std::uint8_t kind, std::int16_t x, std::int16_t y) { return gForms->handlePen(kind, x, y); }
ZQStatus AppOnPaint() { return ZQFlushScreen(nullptr); }
ZQStatus AppStopApplication() {
  delete gForms;
  gForms = nullptr;
  if (gLog) std::fclose(gLog);
  return 0;
}
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppOnKey(std::uint16_t) { return 2; }

// The generated font's metrics.
std::int16_t AppGetFontLineHeight(std::uint16_t) { return 14; }
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return 1; }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return 4; }
