// What the controls demo shows, shared with its test: a form of one control
// of every type on a 240 x 320 screen, its content's top-left corner at
// kOrigin, each control at a known place. The program prints what its
// controls report and what changes in them, one line each, on its output.
#pragma once

#include <cstdint>

namespace controlsdemo {

struct Point {
  int x, y;
};

// The form's content: 232 x 300, centred on the screen.
constexpr Point kOrigin{4, 10};
constexpr int kContentWidth = 232, kContentHeight = 300;

// Control ids and their content-relative places.
enum Id : std::uint16_t {
  kTitle = 1,
  kEdit,
  kTimer,
  kGrid,
  kPicture,
  kSlider,
  kEasy,
  kHard,
  kSound,
  kButton,
  kLink,
  kList
};
constexpr Point kTitleAt{116, 2};  // centred
constexpr Point kEditAt{4, 18};
constexpr Point kTimerAt{150, 20};
constexpr Point kGridAt{4, 46};
constexpr Point kPictureAt{170, 46};
constexpr Point kSliderAt{4, 96};
constexpr Point kEasyAt{4, 122};
constexpr Point kHardAt{80, 122};
constexpr Point kSoundAt{156, 122};
constexpr Point kButtonAt{4, 146};
constexpr Point kLinkAt{90, 150};
constexpr Point kListAt{4, 176};

// The key grid: six columns of two rows of 20 x 20 cells; the keys' places.
constexpr int kCell = 20;
constexpr Point kKeyB{0, 0}, kKeyO{1, 0}, kKeyShift{5, 0}, kKeyBack{4, 1}, kKeyEnter{5, 1};
// The slider's track is 120 wide and starts 5 in; the list box is 150 x 84
// with rows of 14, arrows of 12 at its right edge.
constexpr int kTrackLeft = 5, kTrackWidth = 120;
constexpr int kListWidth = 150, kListHeight = 84, kArrow = 12, kRowHeight = 14;
constexpr int kTimerStart = 300;  // centiseconds, counting down
constexpr char kAddress[] = "example.org/vuv?from=controls";

}  // namespace controlsdemo
