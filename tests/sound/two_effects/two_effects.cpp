// A small engine program that plays two effects at set times of the device
// clock and then quits, for checking what the sound device plays: headless
// with --wav, or through SDL's audio.
#include <cstdio>

#include "ce/kernel.h"
#include "vuv/shell.h"
#include "vuv/sound/audio.h"

namespace {

struct Effect {
  std::uint32_t soundId;
  std::uint32_t at;  // milliseconds after the start
  bool played;
};
Effect gEffects[] = {{4000, 300, false}, {4001, 700, false}};
constexpr std::uint32_t kQuitAt = 1500;
std::uint32_t gStart = 0;

}  // namespace

ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowTitleStringId = 7420;
  d->windowClassStringId = 7421;
  d->userKeyStringId = 7422;
  d->machineKeyStringId = 7423;
  return 0;
}

ZQStatus AppStartApplication() {
  gStart = ce::GetTickCount();
  ZQSetFramePeriod(1);
  return 0;
}

// The times printed are the device clock's, so that a check can find each
// effect in the recording.
ZQStatus AppOnTimer() {
  std::uint32_t now = ce::GetTickCount() - gStart;
  for (Effect& e : gEffects) {
    if (e.played || now < e.at) continue;
    e.played = true;
    ZQAddSound({e.soundId, 10});
    std::printf("effect %u at %u ms\n", static_cast<unsigned>(e.soundId), static_cast<unsigned>(now));
    std::fflush(stdout);
  }
  if (now >= kQuitAt) ZQRequestState(ZQAPPSTATE_QUIT);
  return 0;
}

ZQStatus AppOnFirstRun() { return 0; }
ZQStatus AppStopApplication() { return 0; }
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return vuv::kNotHandled; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 0; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
ZQStatus AppOnPaint() { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 2; }
ZQStatus AppOnKey(std::uint16_t) { return 0; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
ZQStatus AppOnPen(std::uint8_t, std::int16_t, std::int16_t) { return 0; }
