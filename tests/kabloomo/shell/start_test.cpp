// The program's start failing part way, each time followed by the stop the
// engine runs after a failed start: nothing may be left behind.
#include <gtest/gtest.h>

#include "ce/testing.h"
#include "ce/testing_gdi.h"
#include "game_record.h"
#include "layer_fixture.h"
#include "screens.h"
#include "shell.h"
#include "vuv/app.h"
#include "vuv/status.h"

namespace {

using namespace kabloomo;

class FailedStart : public layerfixture::LayerTest {
 protected:
  void SetUp() override {
    Start();
    Shell() = ShellState{};
    Game() = GameRecord{};
  }
  // The stop frees what the start made; the fixture then checks that every
  // GDI object is gone.
  void TearDown() override {
    EXPECT_EQ(AppStopApplication(), 0);
    EXPECT_EQ(Shell().controls, nullptr);
    EXPECT_EQ(Shell().ui, nullptr);
    EXPECT_EQ(GameQueue(), nullptr);
    LayerTest::TearDown();
  }
};

TEST_F(FailedStart, NoScreenModeOfSixteenBits) {
  ce::testing::SetDisplayDepth(8);
  EXPECT_EQ(AppStartApplication(), vuv::status::kNoScreenMode);
  // The engine then shows its alert for the status.
  EXPECT_EQ(AppGetErrorReportMode(vuv::status::kNoScreenMode), 2);
  ce::testing::SetDisplayDepth(16);
}

TEST_F(FailedStart, MissingArt) {
  // The device holds no art at all: the title's planes are missing.
  EXPECT_EQ(AppStartApplication(), -1);
  EXPECT_NE(Shell().controls, nullptr);  // made before the art
  EXPECT_EQ(Shell().ui, nullptr);        // never reached
}

}  // namespace
