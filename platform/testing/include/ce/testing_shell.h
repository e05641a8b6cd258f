// What the shell shows, for tests: full screen, the input panel, the menu
// bars and the message boxes.
#pragma once

#include <string>
#include <vector>

#include "ce/types.h"

namespace ce::testing {

struct ShellView {
  bool taskBarShown = true;
  bool inputButtonShown = true;
  bool startIconShown = true;
  bool inputPanelUp = false;
  std::vector<unsigned> fullScreenRequests;  // SHFullScreen's flags, in order
};
ShellView Shell();

// As the player's tap on the input-panel button would.
void SetInputPanel(bool up);

struct MenuBarItemView {
  enum class Kind { Text, Popup, Image, Separator };
  Kind kind = Kind::Text;
  int command = 0;
  std::u16string text;
  std::vector<std::u16string> entries;  // a pop-up's items; "-" for a separator
  int image = -1;
  unsigned state = 0;
};

struct MenuBarView {
  HWND bar = nullptr;
  HWND parent = nullptr;
  bool visible = false;
  std::vector<MenuBarItemView> items;
  int images = 0;
  std::vector<std::u16string> tips;
};
std::vector<MenuBarView> MenuBars();  // in the order the bars were made

struct MessageBoxView {
  HWND owner = nullptr;
  std::u16string caption;
  std::u16string text;
  unsigned type = 0;
  int answer = 0;
};
std::vector<MessageBoxView> MessageBoxes();  // every box shown, answered or not

}  // namespace ce::testing
