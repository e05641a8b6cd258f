// The engine's start and stop sequences, and the alerts for a failed start.
#include "ce/kernel.h"
#include "ce/user.h"
#include "engine.h"
#include "services.h"
#include "vuv/prefs.h"
#include "vuv/system.h"

using vuv::shell::State;

namespace {

// The Pocket PC family, newer than its oldest release.
constexpr std::uint16_t kOldestPocketPC = 0x300;
constexpr std::uint16_t kSmartphone2003 = 0x403;
constexpr std::uint16_t kPlatformAlert = 4022;

ZQStatus Step(ZQStatus status, const char* step) {
  if (status < 0) ZQTrace(vuv::trace::kError, "ZQStartApplication: %s failed", step);
  return status;
}

}  // namespace

std::array<vuv::shell::Service, 4>& vuv::shell::Services() {
  static std::array<Service, 4> services = {{
      {"ZQStartGraphicsLayer", ZQStartGraphicsLayer, "ZQStopGraphicsLayer", ZQStopGraphicsLayer},
      {"ZQStartAudio", ZQStartAudio, "ZQStopAudio", ZQStopAudio},
      {"ZQStartControls", ZQStartControls, "ZQStopControls", ZQStopControls},
      {"ZQStartFonts", ZQStartFonts, "ZQStopFonts", ZQStopFonts},
  }};
  return services;
}

ZQStatus ZQStartApplication() {
  vuv::shell::Shell& s = State();
  // Missing records mean defaults: neither result stops the start.
  ZQOpenSettings();
  ZQLoadEngineSettings();
  vuv::shell::SeedRandom(ce::GetTickCount());
  for (const vuv::shell::Service& service : vuv::shell::Services()) {
    if (ZQStatus st = Step(service.start(), service.startName); st < 0) return st;
  }
  // The first run counts as done, and fixes the UI language, only once
  // AppOnFirstRun has succeeded; a later start keeps the player's language.
  ZQEngineSettings& settings = vuv::EngineSettings();
  if (!settings.firstRunDone) {
    ZQStatus st = AppOnFirstRun();
    if (st < 0) {
      ZQTrace(vuv::trace::kError, "ZQStartApplication: AppOnFirstRun returned error status %hd", st);
      return st;
    }
    settings.firstRunDone = 1;
    ZQInitUILanguage();
  }
  s.engine.lastFrameTime = vuv::shell::Centiseconds();
  s.engine.started = 1;
  if (ZQStatus st = Step(AppStartApplication(), "AppStartApplication"); st < 0) return st;
  if (s.fullScreen.enabled && ZQGetDevicePlatform() == kSmartphone2003 && s.engine.mainWindow) {
    ce::ShowWindow(s.engine.mainWindow, ce::SW_SHOWNORMAL);
  }
  return vuv::status::kOk;
}

// Every step is harmless for a part that never started: a failed start runs
// the whole sequence.
ZQStatus ZQStopApplication() {
  vuv::shell::Shell& s = State();
  if (s.engine.stopped) return vuv::status::kOk;
  s.engine.stopped = 1;
  if (s.engine.started) AppStopApplication();
  const auto& services = vuv::shell::Services();
  for (auto it = services.rbegin(); it != services.rend(); ++it) it->stop();
  ZQSaveEngineSettings();
  ZQCloseSettings();
  return vuv::status::kOk;
}

std::uint16_t ZQReportStartupError(ZQStatus status) {
  if (AppGetErrorReportMode(status) != 2) return 1;
  std::uint16_t alert = 0;
  switch (status) {
    case vuv::status::kAnotherCopy:
    case vuv::status::kAlreadyShown: return 1;
    case vuv::status::kNoScreenMode: alert = 4010; break;
    case vuv::status::kStorageLow: alert = 4008; break;
    case vuv::status::kOutOfMemory: alert = 4007; break;
    case vuv::status::kGraphicsStore: alert = 4009; break;
    case vuv::status::kNoRoom: alert = 4005; break;
    default: alert = 4006; break;
  }
  std::uint16_t answer = ZQAlertBox(alert);
  return alert == 4006 && answer != 0xFFFF ? 2 : 1;
}

ZQStatus ZQCheckPlatform() {
  std::uint16_t platform = ZQGetDevicePlatform();
  if ((platform >> 8) == 3 && platform != kOldestPocketPC) return vuv::status::kOk;
  ZQAlertBox(kPlatformAlert);
  return vuv::status::kFailed;
}
