// The menu tests' world, on the forms fixture: blobs of the menus' own (soft
// keys, a frame whose top edge is 8 wide, arrows, icons, a separator), kMNU
// records built in the tests and found by id, texts by id, a recording menu
// callback and the recording menu hooks.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "vuv/ui/menus.h"

namespace menufixture {

constexpr std::int16_t kRowPadding = 2;   // a row: line height 10 + 2
constexpr std::int16_t kItemPadding = 6;  // beside a text, icon or arrow

// Soft-key buttons 40 x 20, pressed look 40 x 20.
constexpr std::uint16_t kButton = 500, kButtonPressed = 501;
// A frame: corners 3 x 4, top and bottom edges 8 x 4, left and right 4 x 6.
constexpr std::uint16_t kFrame8[8] = {520, 521, 522, 523, 524, 525, 526, 527};
// Arrows 6 x 14 (the row grows to 14), icons 10 x 12, a separator 30 x 3.
constexpr std::uint16_t kArrowLeft = 530, kArrowRight = 531, kIcon = 540, kIconAlt = 541, kSeparator = 550;

// Every call of AppMenuFeedback, in order.
std::vector<std::uint32_t>& Feedback();

// The callback given to the stacks: logs "opened N" and "command N", and
// what `onCommand` says for each command.
FormsResult Callback(const FormsEvent* event);
extern void (*onCommand)(std::uint16_t command);

struct Item {
  std::uint16_t id;
  std::uint16_t text;
  std::uint16_t flags;
  std::uint16_t icon = 0xFFFF;
  std::uint16_t alternate = 0xFFFF;
};

struct Button {
  std::uint16_t label = 0xFFFF;
  std::uint16_t id = 0xFFFF;
  std::uint8_t type = 1;
  std::uint16_t pressed = kButtonPressed;
  std::uint16_t normal = kButton;
};
uifixture::Bytes SoftKeys(std::uint8_t flags, const Button& left, const Button& right);

// A menu bar or pop-up: background alpha 200, selection 255, overlay 128,
// the fixture's font at 255, disabled items in the same font at 100.
struct List {
  std::uint8_t kind = MENU_KIND_POPUP;
  std::uint8_t flags = 0;
  const std::uint16_t* frame = nullptr;  // eight blobs, or none
  std::vector<Item> items;
};
uifixture::Bytes ListRecord(const List& list);

// The program's resources: each menu by its id, each text as the kSTR of
// its id.
void UseMenus(const std::map<std::uint16_t, uifixture::Bytes>& menus,
              const std::map<std::uint16_t, std::u16string>& texts = {});

class MenuTest : public uifixture::UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // `centiseconds` pass, then one frame of the stack.
  void Frame(CMenuStack& stack, int centiseconds);

  ZQBlobSet menuBlobs_;
};

}  // namespace menufixture
