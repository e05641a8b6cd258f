// The application core: the start and stop sequences, the state word, the
// frame clock, the first run and the quit request.
#include "engine_fixture.h"

namespace {

const std::vector<std::string> kSteps = {
    "AppGetDescription", "ZQStartGraphicsLayer", "ZQStartAudio", "ZQStartControls", "ZQStartFonts", "AppOnFirstRun",
    "AppStartApplication", "AppStopApplication", "ZQStopFonts", "ZQStopControls", "ZQStopAudio", "ZQStopGraphicsLayer",
};
const std::vector<std::string> kStop = {
    "ZQStopFonts", "ZQStopControls", "ZQStopAudio", "ZQStopGraphicsLayer",
};

using Core = EngineTest;

TEST_F(Core, StartAndStopRunInTheirOrder) {
  EXPECT_EQ(RunProgram("500 close"), 0);
  EXPECT_EQ(CallsAmong(kSteps), kSteps);
  EXPECT_TRUE(ZQIsStopped());
}

TEST_F(Core, FailureAtEachStepStopsOnceAndExitsWithOne) {
  const struct {
    const char* step;
    bool gameStep;
  } cases[] = {{"ZQStartGraphicsLayer", false}, {"ZQStartAudio", false},        {"ZQStartControls", false},
               {"ZQStartFonts", false},         {"AppOnFirstRun", true},        {"AppStartApplication", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    Start();
    if (c.gameStep) {
      testgame::TheGame().answers[c.step] = -9;
    } else {
      FailService(c.step, -9);
    }
    // -9 is shown as alert 4007; Return answers it.
    EXPECT_EQ(RunProgram("100 key RETURN"), 1);
    std::vector<std::string> seen = CallsAmong(kSteps);
    auto failed = std::find(seen.begin(), seen.end(), c.step);
    ASSERT_NE(failed, seen.end());
    std::vector<std::string> after(failed + 1, seen.end());
    // AppStopApplication only once the start has reached AppStartApplication.
    std::vector<std::string> expected = kStop;
    if (std::string(c.step) == "AppStartApplication") expected.insert(expected.begin(), "AppStopApplication");
    EXPECT_EQ(after, expected);
    ASSERT_EQ(ce::testing::MessageBoxes().size(), 1u);
    EXPECT_EQ(ce::testing::MessageBoxes()[0].caption, u"Out of memory");
    EXPECT_FALSE(ce::IsWindowVisible(Main()));
    // A second stop does nothing.
    ClearCalls();
    EXPECT_EQ(ZQStopApplication(), 0);
    EXPECT_TRUE(testgame::Calls().empty());
  }
}

TEST_F(Core, StartupAlertIsChosenByTheStatus) {
  const struct {
    ZQStatus status;
    std::uint16_t mode;
    const char16_t* caption;  // null: nothing is shown
    std::uint16_t answer;
  } cases[] = {
      {-17, 2, u"No screen mode", 1},       {-10, 2, u"More memory required", 1}, {-9, 2, u"Out of memory", 1},
      {-7, 2, u"Graphics database failed", 1}, {-2, 2, u"More memory required", 1}, {-1, 2, u"Application Error", 2},
      {-3, 2, u"Application Error", 2},     {-16, 2, nullptr, 1},                  {-11, 2, nullptr, 1},
      {-9, 1, nullptr, 1},                  {-1, 0, nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " mode " << c.mode);
    Start();
    testgame::TheGame().reportMode = c.mode;
    Key(ce::VK_RETURN, u'\r', 50);
    EXPECT_EQ(ZQReportStartupError(c.status), c.answer);
    std::vector<ce::testing::MessageBoxView> shown = ce::testing::MessageBoxes();
    if (!c.caption) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, c.caption);
    EXPECT_EQ(shown[0].type & ce::MB_ICONMASK, ce::MB_ICONSTOP);
  }
}

TEST_F(Core, StateRequestsAndSets) {
  // Each row: an operation, its argument, then the current and requested state after it,
  // and what ZQTakeStateChange answered when the row takes.
  enum Op { Request, Set, Take };
  const struct {
    Op op;
    ZQAppState value;
    ZQAppState current, requested;
  } rows[] = {
      {Request, 512, 512, 512}, {Take, 0, 512, 512},     // a request equal to the current state
      {Request, 1, 512, 1},     {Take, 1, 1, 1},         {Take, 0, 1, 1},  // taken once
      {Request, 4, 1, 4},       {Set, 16, 16, 4},        {Take, 4, 4, 4},  // a set leaves the request pending
      {Request, 256, 4, 4},     {Set, 256, 4, 4},        // quit: both words unchanged
  };
  vuv::shell::ResetState();
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(testing::Message() << "row " << i);
    const auto& r = rows[i];
    if (r.op == Request) ZQRequestState(r.value);
    if (r.op == Set) ZQSetState(r.value);
    if (r.op == Take) {
      EXPECT_EQ(ZQTakeStateChange(), r.value);
    }
    EXPECT_EQ(ZQGetState(), r.current);
    EXPECT_EQ(vuv::shell::State().runtime.requestedState, r.requested);
  }
  EXPECT_TRUE(vuv::shell::State().engine.quit);

  vuv::StatePair pair;
  pair.init(2);
  EXPECT_FALSE(pair.isChanging());
  pair.setNext(8);
  EXPECT_TRUE(pair.isChanging());
  EXPECT_EQ(pair.getNext(), 8u);
  EXPECT_EQ(pair.commit(), 1);
  EXPECT_EQ(pair.commit(), 0);
  EXPECT_TRUE(pair.test(8 | 1));
  EXPECT_FALSE(pair.test(2));
}

TEST_F(Core, QuitIsActedOnAfterTheMessageThatAskedForIt) {
  testgame::Game& g = testgame::TheGame();
  g.onFrame = [&] {
    if (g.frames == 20) {
      ZQRequestState(ZQAPPSTATE_QUIT);
      ce::PostMessage(Main(), ce::WM_CLOSE, 0, 0);  // a close on top stops only once
    }
    return ZQStatus{0};
  };
  EXPECT_EQ(RunProgram(""), 0);
  EXPECT_EQ(g.frames, 20);
  EXPECT_EQ(Count("AppStopApplication"), 1);
  EXPECT_FALSE(ce::IsWindow(Main()));
}

TEST_F(Core, FramesComeOncePerPeriodWithNoCatchingUp) {
  for (std::int16_t period : {1, 5, 25}) {
    SCOPED_TRACE(testing::Message() << "period " << period);
    Start();
    testgame::Game& g = testgame::TheGame();
    g.framePeriod = period;
    // One frame stalls for 300 ms; the missed frames are not made up.
    g.onFrame = [&] {
      if (g.frames == 5) ce::Sleep(300);
      return ZQStatus{0};
    };
    ASSERT_EQ(StartEngine(), 0);
    Run(3000);
    ASSERT_GT(g.frameTimes.size(), 8u);
    const std::uint32_t step = std::max<std::uint32_t>(10, 10u * static_cast<std::uint32_t>(period));
    for (std::size_t i = 1; i < g.frameTimes.size(); ++i) {
      std::uint32_t gap = g.frameTimes[i] - g.frameTimes[i - 1];
      if (i == 5) {
        EXPECT_GE(gap, 300u) << "after the stall";
      } else {
        EXPECT_EQ(gap, step) << "frame " << i;
      }
    }
  }
}

TEST_F(Core, AFailedFrameIsTriedAgainOnTheNextTick) {
  testgame::Game& g = testgame::TheGame();
  g.framePeriod = 5;
  g.onFrame = [&] { return ZQStatus(g.frames == 3 ? -1 : 0); };
  ASSERT_EQ(StartEngine(), 0);
  Run(500);
  ASSERT_GT(g.frameTimes.size(), 5u);
  EXPECT_EQ(g.frameTimes[3] - g.frameTimes[2], 10u);  // the clock stayed: the next tick runs it again
  EXPECT_EQ(g.frameTimes[4] - g.frameTimes[3], 50u);
}

TEST_F(Core, FramesKeepComingAcrossTheTickWrap) {
  Start({"--clock-start", "4294966000"});  // 1.3 s before the millisecond count wraps
  testgame::Game& g = testgame::TheGame();
  g.framePeriod = 5;
  ASSERT_EQ(StartEngine(), 0);
  Run(4000);
  EXPECT_GE(g.frames, 75);
  ASSERT_GT(g.frameTimes.size(), 2u);
  EXPECT_LT(g.frameTimes.back(), 4000u);  // frames after the wrap
}

TEST_F(Core, FirstRunFixesTheLanguageOnce) {
  Start({"--language", "0x0C07"});  // Austrian German: primary language 7
  testgame::TheGame().answers["AppOnFirstRun"] = -1;
  EXPECT_EQ(RunProgram("100 key RETURN"), 1);
  EXPECT_EQ(Count("AppOnFirstRun"), 1);
  EXPECT_EQ(vuv::EngineSettings().firstRunDone, 0);

  Start({"--language", "0x0C07"}, true);  // the failed first run is tried again
  testgame::TheGame().onStart = [] { ZQSetUILanguage(1036); };  // the player picks French
  EXPECT_EQ(RunProgram("200 close"), 0);
  EXPECT_EQ(Count("AppOnFirstRun"), 1);
  EXPECT_EQ(vuv::EngineSettings().firstRunDone, 1);

  Start({"--language", "0x0409"}, true);
  testgame::TheGame().onStart = [] { ZQClearFirstRun(); };  // the next start runs the first run again
  EXPECT_EQ(RunProgram("200 close"), 0);
  EXPECT_EQ(Count("AppOnFirstRun"), 0);
  EXPECT_EQ(ZQGetUILanguage(), 1036);

  Start({}, true);
  EXPECT_EQ(RunProgram("200 close"), 0);
  EXPECT_EQ(Count("AppOnFirstRun"), 1);
  EXPECT_EQ(ZQGetUILanguage(), 1033);
}

TEST_F(Core, TheNextStartSeesTheLastRunsState) {
  EXPECT_EQ(RunProgram("200 close"), 0);
  EXPECT_EQ(testgame::TheGame().stateAtStart, ZQAPPSTATE_STARTUP);
  Start({}, true);
  EXPECT_EQ(RunProgram("200 close"), 0);
  EXPECT_EQ(testgame::TheGame().stateAtStart, ZQAPPSTATE_TITLE);  // asked for by the first run's start
  EXPECT_EQ(vuv::shell::State().runtime.framePeriod, 1);
}

// The test game has no install manifest: its folder comes with the device's
// first start, so the settings of its first run are written at the stop.
TEST_F(Core, AProgramWithoutAnInstallManifestWritesItsSettings) {
  EXPECT_EQ(ce::GetFileAttributes(u"\\Program Files\\testgame"), ce::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(RunProgram("200 close"), 0);
  EXPECT_EQ(ce::GetFileAttributes(u"\\Program Files\\testgame\\VUV Test Game-Settings.pdb"), ce::FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
