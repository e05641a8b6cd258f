// A program that shows one of Kabloomo's forms, with its handler, over a
// plain screen until the device closes it: VUV_KABLOOMO_FORM names it
// (about, support, credits, reset, abandon, reset-done, options, sound,
// name; about when unset). The screen size picks mode 67 (240 x 240) or 68
// (240 x 320), the device's language the texts. The handlers' calls into
// the shell go to the stand-ins, so the options form's language button
// switches the texts.
#include <cstdlib>
#include <cstring>

#include "form_hooks.h"
#include "forms.h"
#include "stand_in_log.h"
#include "vuv/graphics/blob.h"
#include "vuv/graphics/colour.h"
#include "vuv/graphics/modes.h"
#include "vuv/graphics/redraw.h"
#include "vuv/graphics/screen.h"
#include "vuv/shell.h"
#include "vuv/system.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/text.h"

namespace {

struct Shown {
  const char* name;
  std::uint16_t form;
  FormsCallback handler;
};
const Shown kForms[] = {{"about", kabloomo::form::kAbout, kabloomo::AboutFormHandler},
                        {"support", kabloomo::form::kSupport, kabloomo::OnDoneButton},
                        {"credits", kabloomo::form::kCredits, kabloomo::OnDoneButton},
                        {"reset", kabloomo::form::kQuestion, kabloomo::OnResetScoresForm},
                        {"abandon", kabloomo::form::kQuestion, kabloomo::OnAbandonForm},
                        {"reset-done", kabloomo::form::kScoresReset, kabloomo::OnDoneButton},
                        {"options", kabloomo::form::kGameSettings, kabloomo::OnOptionsForm},
                        {"sound", kabloomo::form::kSoundSettings, kabloomo::OnSoundForm},
                        {"name", kabloomo::form::kScoreName, kabloomo::OnScoreNameForm}};

// The sets of the fonts and of the forms' pieces.
constexpr std::int16_t kSets[] = {4, 5, 6, 14, 15};

CFormsManager* gForms = nullptr;
std::uint8_t gBackground = 0;

const Shown& Chosen() {
  const char* name = std::getenv("VUV_KABLOOMO_FORM");
  for (const Shown& shown : kForms)
    if (name && std::strcmp(name, shown.name) == 0) return shown;
  return kForms[0];
}

}  // namespace

ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowClassStringId = 7421;
  d->windowTitleStringId = 7420;
  d->blobMapSize = 550;
  d->blobSetSlots = 16;
  d->planeTableSize = 10;
  return 0;
}

ZQStatus AppOnFirstRun() { return 0; }

ZQStatus AppStartApplication() {
  ZQSetFullScreen(1);
  ZQModeDescriptor modes[2] = {{67, 16, 240, 240, 0, {}}, {68, 16, 240, 320, 0, {}}};
  std::int16_t mode = 99;
  if (ZQStatus s = ZQChooseGraphicsMode(2, modes, &mode, nullptr, nullptr, nullptr); s < 0) return s;
  ZQSetGraphicsMode(mode);
  const std::int16_t height = mode == 68 ? 320 : 240;
  if (ZQStatus s = ZQSetLogicalScreen(16, 240, height); s < 0) return s;
  if (ZQStatus s = ZQCreateBackBuffer(240, height); s < 0) return s;
  for (std::int16_t set : kSets)
    if (ZQStatus s = ZQLoadBlobSet(set, 0); s < 0) return s;
  kabloomo::testing::UseLayoutOfMode(mode);
  kabloomo::stand_in::Control().language = ZQInitUILanguage();
  ZQBuildFontIndex();
  CGLStartIncremental();
  gBackground = ZQNearestColour(90, 120, 150);
  gForms = new CFormsManager;
  const Shown& shown = Chosen();
  if (ZQStatus s = gForms->openForm(shown.form, shown.handler, 0); s < 0) return s;
  ZQSetFramePeriod(1);
  return 0;
}

ZQStatus AppOnTimer() {
  gForms->update();
  CGLCalculateDirtyRects();
  CGLClearDirtyRects(gBackground);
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
  return 0;
}
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 2; }
ZQStatus AppOnKey(std::uint16_t key) { return gForms->handleKey(key, 0, 1); }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
