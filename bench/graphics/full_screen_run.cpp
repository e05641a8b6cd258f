/*
 * Runs one function inside a full-screen engine program. RunFullScreen starts the device, supplies
 * the window's strings and stores the function in gFrame before it enters WinMain, since the timer
 * callback takes no argument that could carry it. The first AppOnTimer call runs the function,
 * clears it and requests the quit state.
 */
#include "full_screen_run.h"

#include <cstdint>
#include <vector>

#include "ce/kernel.h"
#include "ce/program.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "ce/user.h"
#include "vuv/shell.h"

namespace {

std::function<void()> gFrame;

// The STRING block that holds the window's title (7420) and class (7421).
std::vector<std::uint8_t> TitleBlock() {
  std::vector<std::uint8_t> block;
  for (unsigned i = 0; i < 16; ++i) {
    // String ids fall into blocks of 16: 7420 = 463 * 16 + 12, so the two ids are entries 12 and
    // 13. The other entries still need their zero length, as position alone identifies a string.
    std::u16string text = i == 12 || i == 13 ? u"Bench" : u"";
    block.push_back(static_cast<std::uint8_t>(text.size()));
    block.push_back(0);
    for (char16_t c : text) block.push_back(static_cast<std::uint8_t>(c)), block.push_back(0);
  }
  return block;
}

}  // namespace

void RunFullScreen(const std::string& screen, const std::string& program, std::function<void()> frame) {
  ce::testing::StartDevice({"--screen", screen}, program);
  // Type 6 is RT_STRING, and its blocks are numbered from 1, hence 464.
  ce::testing::UseResources({{{6, u""}, {7420 / 16 + 1, u""}, TitleBlock()}});
  gFrame = std::move(frame);
  char16_t commandLine[] = u"";
  WinMain(ce::GetModuleHandle(nullptr), nullptr, commandLine, ce::SW_SHOW);
}

ZQStatus AppGetDescription(ZQAppDescription* d) {
  d->windowClassStringId = 7421;
  d->windowTitleStringId = 7420;
  d->blobMapSize = 256;  // room for the frame benchmark's 200 pieces
  return 0;
}
ZQStatus AppOnFirstRun() { return 0; }
ZQStatus AppStartApplication() {
  ZQSetFullScreen(1);
  ZQSetFramePeriod(1);
  return 0;
}
ZQStatus AppOnTimer() {
  if (gFrame) gFrame();
  gFrame = nullptr;
  ZQRequestState(ZQAPPSTATE_QUIT);
  return 0;
}
ZQStatus AppStopApplication() { return 0; }
ZQStatus AppOnWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppAfterWindowMessage(ZQWindowMessage*) { return 2; }
ZQStatus AppOnActivate(std::uint8_t) { return 0; }
ZQStatus AppOnPaint() { return 0; }
std::uint16_t AppGetErrorReportMode(ZQStatus) { return 1; }
ZQStatus AppOnKey(std::uint16_t) { return 2; }
ZQStatus MenuEvent(std::uint16_t) { return 0; }
ZQStatus AppOnPen(std::uint8_t, std::int16_t, std::int16_t) { return 2; }
