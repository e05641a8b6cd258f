// The device profile from the command line: options and their values, the
// errors a mistyped line gets, and the window's zoom on a display.
#include "profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Profile, OptionsAndTheirErrors) {
  const struct {
    std::vector<std::string> args;
    std::string error;  // "" when the line is fine
  } cases[] = {
      {{"--screen", "480x640", "--scale=3", "game-argument"}, ""},
      {{"--headless", "--wav", "out.wav", "--run-ms", "500"}, ""},
      // An option nobody knows is named as such, wherever it stands.
      {{"--zoom"}, "unknown option --zoom"},
      {{"--zoom", "2"}, "unknown option --zoom"},
      {{"--zoom=2"}, "unknown option --zoom"},
      {{"--screen"}, "option --screen needs a value"},
      {{"--screen", "100x100"}, "unsupported screen size '100x100' (240x320, 240x240, 320x240 or 480x640)"},
      {{"--scale", "9"}, "bad scale '9' (1 to 8)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ce::ProfileParse parsed = ce::ParseProfile(c.args);
    EXPECT_EQ(parsed.error, c.error);
  }
  ce::ProfileParse parsed = ce::ParseProfile({"--screen", "480x640", "--scale=3", "game-argument"});
  EXPECT_EQ(parsed.profile.screenHeight, 640);
  EXPECT_EQ(parsed.profile.scale, 3);
  EXPECT_EQ(parsed.rest, std::vector<std::string>{"game-argument"});
  EXPECT_EQ(ce::ParseProfile({}).profile.scale, 0);  // chosen by the window from the display
}

TEST(Profile, TheWindowTakesTheLargestZoomThatFits) {
  const struct {
    int width, height, areaWidth, areaHeight, scale;
  } cases[] = {
      {480, 640, 1920, 1040, 1},  // a full-HD display less its panel: 960 x 1280 would not fit
      {480, 640, 2560, 1400, 2},  {240, 320, 1920, 1040, 3}, {240, 320, 800, 800, 2},
      {240, 320, 7680, 4320, 8},  // at most 8
      {480, 640, 400, 300, 1},    // smaller than the screen: 1 all the same
      {240, 320, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " + std::to_string(c.areaWidth) +
                 "x" + std::to_string(c.areaHeight));
    EXPECT_EQ(ce::FittingScale(c.width, c.height, c.areaWidth, c.areaHeight), c.scale);
  }
}

}  // namespace
