// Drawing the layer's own windows (bars, dialogs, controls, boxes, menus)
// straight onto the device screen, inside the parts of the window that show.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ce/types.h"
#include "chrome_text.h"
#include "region.h"

namespace ce::detail {

// The chrome's colours, RGB565.
namespace colour {
constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kBlack = 0x0000;
constexpr std::uint16_t kTitle = 0x0193;      // the shell's blue
constexpr std::uint16_t kBar = 0xD69A;        // menu bar and button faces
constexpr std::uint16_t kEdge = 0x7BEF;       // frames and separators
constexpr std::uint16_t kPressed = 0x9CF3;    // a pressed or checked button
constexpr std::uint16_t kHighlight = 0x0193;  // the chosen menu item
constexpr std::uint16_t kPanel = 0xBDF7;      // the input panel
constexpr std::uint16_t kGrey = 0x8410;       // disabled text
}  // namespace colour

// Sizes scale with the screen: 1 on screens up to 320 pixels high, else 2.
int ChromeScale();
int BarHeight();    // the task bar's and each menu bar's height
int TitleHeight();  // a dialog's title strip
ChromeFont& TextFont();
ChromeFont& TitleFont();

enum class Align { Left, Centre, Right };

class Canvas {
 public:
  // Coordinates are the window's client coordinates.
  explicit Canvas(HWND window);

  int width() const { return origin_.right - origin_.left; }
  int height() const { return origin_.bottom - origin_.top; }

  void fill(const RECT& r, std::uint16_t c);
  void frame(const RECT& r, std::uint16_t c, int thickness = 1);
  // Text with its top-left at (x, y), cut at `clip` (client coordinates).
  void text(int x, int y, std::u16string_view s, ChromeFont& font, std::uint16_t c, const RECT& clip);
  // One line placed in `box`, vertically centred.
  void textIn(const RECT& box, std::u16string_view s, ChromeFont& font, std::uint16_t c, Align align);
  // RGB565 pixels; `transparent`, when not negative, is left out.
  void image(int x, int y, int w, int h, const std::uint16_t* pixels, int stride, int transparent = -1);
  // A filled disc inside `box`.
  void disc(const RECT& box, std::uint16_t c);

 private:
  void blend(int x, int y, std::uint16_t c, int alpha);  // device coordinates, already clipped
  bool inside(int x, int y) const;

  RECT origin_;  // the window's rectangle on the screen
  RectList clip_;
};

std::uint16_t Blend565(std::uint16_t under, std::uint16_t over, int alpha);  // alpha 0..255

}  // namespace ce::detail
