/*
 * Builds menu records and the resources that hold them in memory, and keeps what the menus report
 * back. SoftKeys and ListRecord turn plain structs into bytes, UseMenus files those bytes and the
 * texts under their ids, and MenuTest loads the blobs the records name. Reports arrive by two
 * ways: Callback writes events to the shared log, and the feedback hook appends to Feedback.
 * Feedback and onCommand outlive a single test, so SetUp clears them.
 */
#include "menu_fixture.h"

#include "ce/testing.h"
#include "pack.h"
#include "vuv/graphics/metrics.h"
#include "vuv/ui/menu_hooks.h"

namespace menufixture {
namespace {

vuvpack::Sprite Box(int id, int w, int h) {
  return vuvpack::Sprite{id, w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF0000FFu + id)};
}

std::vector<std::uint8_t> Tag(const char* tag) {
  return {std::uint8_t(tag[0]), std::uint8_t(tag[1]), std::uint8_t(tag[2]), std::uint8_t(tag[3])};
}

}  // namespace

void (*onCommand)(std::uint16_t command) = nullptr;

std::vector<std::uint32_t>& Feedback() {
  static std::vector<std::uint32_t> codes;
  return codes;
}

FormsResult Callback(const FormsEvent* event) {
  if (event->type == FORMS_EVENT_MENU_OPENED) {
    uifixture::Log().push_back("opened " + std::to_string(event->menuOpened.menuId));
  } else if (event->type == FORMS_EVENT_MENU_COMMAND) {
    // Logged before the hook runs, so whatever `onCommand` causes, such as another menu opening,
    // comes later in the log.
    uifixture::Log().push_back("command " + std::to_string(event->menuCommand.command));
    if (onCommand) onCommand(event->menuCommand.command);
  }
  return FORMS_HANDLED;
}

uifixture::Bytes SoftKeys(std::uint8_t flags, const Button& left, const Button& right) {
  uifixture::Bytes b;
  b.u8(0).u8(flags).u16(uifixture::kFont);
  for (const Button& k : {left, right})
    b.u16(k.label).u16(k.id).u8(k.type).u16(k.pressed).u8(180).u16(k.normal).u8(255);
  return b;
}

uifixture::Bytes ListRecord(const List& list) {
  uifixture::Bytes b;
  b.u8(list.kind).u8(list.flags);
  b.u8(200).u8(255).u8(255).u8(255);  // background
  b.u8(255).u8(0).u8(0).u8(255);      // selection
  b.u8(128).u8(64).u8(64).u8(64);     // disabled overlay
  // The 0xFFFF names no second font, so disabled items use the fixture's font too, told apart by
  // alpha 100 against 255.
  b.u16(uifixture::kFont).u8(255).u16(0xFFFF).u8(100);
  for (int i = 0; i < 8; ++i) b.u16(list.frame ? list.frame[i] : 0xFFFF);
  b.u8(255).u16(kArrowLeft).u16(kArrowRight).u16(static_cast<unsigned>(list.items.size()));
  for (const Item& item : list.items) b.u16(item.id).u16(item.text).u16(item.flags).u16(item.icon).u16(item.alternate);
  return b;
}

void UseMenus(const std::map<std::uint16_t, uifixture::Bytes>& menus,
              const std::map<std::uint16_t, std::u16string>& texts) {
  std::vector<ce::testing::ResourceEntry> entries;
  uifixture::Bytes list;
  // The header gives the number of rows, one for each menu and text, and the 12 bytes that `row`
  // adds each time: 2 + 4 + 2 + 2 + 2. Two menus and five texts make 7 rows.
  list.u16(2).u16(static_cast<unsigned>(menus.size() + texts.size())).u16(12);
  auto row = [&](const char* tag, std::uint16_t id) {
    list.u16(0);
    for (std::uint8_t c : Tag(tag)) list.u8(c);
    list.u16(0).u16(id).u16(id);
  };
  for (const auto& [id, bytes] : menus) {
    row("kMNU", id);
    entries.push_back({{0, u"kMNU"}, {id, {}}, bytes});
  }
  for (const auto& [id, text] : texts) {
    row("kSTR", id);
    std::vector<std::uint8_t> data(text.begin(), text.end());  // ASCII texts
    data.push_back(0);
    entries.push_back({{0, u"kSTR"}, {id, {}}, std::move(data)});
  }
  // Added last, once both loops have put their rows in `list`.
  entries.push_back({{0, u"kRIL"}, {1, {}}, list});
  ce::testing::UseResources(std::move(entries));
}

void MenuTest::SetUp() {
  UiTest::SetUp();
  std::vector<vuvpack::Sprite> sprites = {Box(kButton, 40, 20), Box(kButtonPressed, 40, 20)};
  for (int i = 0; i < 8; ++i) {
    bool corner = i % 2 == 0;
    bool across = i == 1 || i == 5;
    sprites.push_back(Box(kFrame8[i], corner ? 3 : across ? 8 : 4, corner ? 4 : across ? 4 : 6));
  }
  for (std::uint16_t id : {kArrowLeft, kArrowRight}) sprites.push_back(Box(id, 6, 14));
  sprites.push_back(Box(kIcon, 10, 12));
  sprites.push_back(Box(kIconAlt, 10, 12));
  sprites.push_back(Box(kSeparator, 30, 3));
  std::string error;
  auto set = vuvpack::WriteBlobSet(sprites, {}, &error);
  ASSERT_TRUE(set) << error;
  ASSERT_EQ(menuBlobs_.loadFromMemory(set->data(), static_cast<std::uint32_t>(set->size()), 0), 0);
  Feedback().clear();
  onCommand = nullptr;
  CGLResetTicksMetrics();
}

void MenuTest::TearDown() {
  menuBlobs_.unload();
  UiTest::TearDown();
}

void MenuTest::Frame(CMenuStack& stack, int centiseconds) {
  // Hundredths become thousandths, 3 to 30. The clock moves first and the metrics follow it, since
  // the stack's update would otherwise work with the ticks of the frame before.
  ce::testing::AdvanceClock(static_cast<std::uint32_t>(centiseconds * 10));
  CGLUpdateTicksMetrics();
  stack.update();
}

}  // namespace menufixture

// The paddings ignore their argument, so sizes in the tests follow from constants: a line of 10
// with a row padding of 2 makes a row of 12.
std::int16_t AppGetMenuRowPadding(std::uint16_t) { return menufixture::kRowPadding; }
std::int16_t AppGetMenuItemPadding(std::uint16_t) { return menufixture::kItemPadding; }
void AppMenuFeedback(std::uint32_t code) { menufixture::Feedback().push_back(code); }
