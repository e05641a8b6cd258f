// The three kinds of menu: soft-key buttons, the pop-up's placement, side,
// keys, rows and frame rounding, the menu bar's shown items and pen, item
// flags set by the program, and what drawing gives the hooks.
#include "vuv/ui/menu_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/glyph_order.h"
#include "vuv/ui/menu_hooks.h"

// Rectangles compared and printed whole (found by their type's namespace).
static bool operator==(const ZQRect& a, const ZQRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
static std::ostream& operator<<(std::ostream& out, const ZQRect& r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

using menufixture::Button;
using menufixture::Feedback;
using menufixture::kFrame8;
using menufixture::ListRecord;
using menufixture::SoftKeys;
using menufixture::UseMenus;
using uifixture::Call;
using uifixture::Calls;
using uifixture::Log;

constexpr std::uint16_t kEnter = 13, kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kSoftLeft = 112, kSoftRight = 113;
constexpr std::uint16_t kCommand = MENU_ITEM_COMMAND, kSubmenu = MENU_ITEM_SUBMENU;

class MenuKinds : public menufixture::MenuTest {
 protected:
  // Menu 6 is a pop-up of one command "EF": 20 x 12 without a frame.
  void Use(std::map<std::uint16_t, uifixture::Bytes> menus) {
    menus.emplace(6, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{2, 12, kCommand}}}));
    UseMenus(menus, {{10, u"AB"}, {11, u"CD"}, {12, u"EF"}, {13, u"AAAAAAAA0"}, {14, std::u16string(50, u'W')}});
  }
  const CMenuPopup& TopPopup() const { return *static_cast<const CMenuPopup*>(stack_.top()->menu()); }
  void Show(std::uint16_t id) {
    ASSERT_EQ(stack_.openMenu(id), 0);
    stack_.toggleRootMenu();
  }

  CMenuStack stack_{nullptr, menufixture::Callback};
};

TEST_F(MenuKinds, SoftKeyBarWithoutItsRightButton) {
  Use({{7, SoftKeys(2, Button{10, 3, 1}, Button{0xFFFF, 4, 1})}});
  ASSERT_EQ(stack_.openMenu(7), 0);
  auto* bar = static_cast<CSoftKeyBar*>(stack_.root()->menu());
  EXPECT_TRUE(bar->left().active);
  EXPECT_FALSE(bar->right().active);
  EXPECT_EQ(bar->left().x, 0);
  EXPECT_EQ(bar->left().y, 300);
  EXPECT_EQ(bar->area(), (ZQRect{0, 300, 240, 20}));
  EXPECT_EQ(bar->handleKey(kSoftRight, 1), FORMS_NOT_HANDLED);
  EXPECT_EQ(bar->handleKey(kKeyMenu, 0), FORMS_NOT_HANDLED);
  EXPECT_TRUE(Log().size() == 1 && Feedback().empty());

  // Down on the button, off it and up there: nothing fires.
  Log().clear();
  EXPECT_EQ(bar->handlePen(vuv::pen::kDown, 10, 310), MENU_PEN_HIT);
  EXPECT_EQ(bar->left().pressed, 50);
  EXPECT_EQ(bar->handlePen(vuv::pen::kMove, 100, 200), MENU_PEN_HIT);
  EXPECT_EQ(bar->left().pressed, 50);
  bar->handlePen(vuv::pen::kUp, 100, 200);
  EXPECT_EQ(bar->left().pressed, 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(Feedback().empty());
  // Down and up on it (its edges count): the command.
  EXPECT_EQ(bar->handlePen(vuv::pen::kDown, 40, 300), MENU_PEN_HIT);
  EXPECT_EQ(bar->handlePen(vuv::pen::kUp, 40, 320), MENU_PEN_HIT);
  EXPECT_EQ(Log(), (std::vector<std::string>{"command 3"}));
  EXPECT_EQ(Feedback(), (std::vector<std::uint32_t>{MENU_FEEDBACK_SOFT_KEY, MENU_FEEDBACK_COMMAND}));
  // The left soft key fires it too.
  EXPECT_EQ(bar->handleKey(kSoftLeft, 1), FORMS_HANDLED);
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(MenuKinds, SoftKeysOpenTheirMenusWhollyOnTheScreen) {
  const struct {
    std::uint8_t flags;
    std::uint16_t key;
    ZQRect expected;
  } cases[] = {
      {2, kSoftLeft, {0, 288, 20, 12}},
      {2, kSoftRight, {220, 288, 20, 12}},
      {1, kSoftLeft, {0, 20, 20, 12}},
      {1, kSoftRight, {220, 20, 20, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(c.key));
    Use({{7, SoftKeys(c.flags, Button{10, 6, 2}, Button{11, 6, 2})}});
    ASSERT_EQ(stack_.openMenu(7), 0);
    EXPECT_EQ(stack_.dispatchKey(c.key, 0, 1), FORMS_HANDLED);
    ASSERT_EQ(stack_.depth(), 2);
    EXPECT_EQ(stack_.top()->menu()->area(), c.expected);
    EXPECT_TRUE(stack_.top()->isVisible());
  }
}

TEST_F(MenuKinds, PopupPlacement) {
  uifixture::Bytes tall = ListRecord({MENU_KIND_POPUP, 5, nullptr, {}});
  std::vector<menufixture::Item> rows(30, menufixture::Item{2, 12, kCommand});
  Use({{8, ListRecord({MENU_KIND_POPUP, 0, nullptr, {{2, 14, kCommand}}})},
       {9, ListRecord({MENU_KIND_POPUP, 0, nullptr, rows})},
       {10, ListRecord({MENU_KIND_POPUP, 0, nullptr, {{2, 12, kCommand}}})}});
  // A record naming no edge is placed as one naming the top left.
  ASSERT_EQ(stack_.openMenu(10), 0);
  EXPECT_EQ(stack_.root()->menu()->area(), (ZQRect{0, 0, 20, 12}));

  const struct {
    std::int16_t x, y;
    std::uint8_t flags;
    ZQRect expected;
  } cases[] = {
      {100, 100, 5, {100, 100, 20, 12}},  // left and top edges at the anchor
      {235, 100, 5, {220, 100, 20, 12}},  // moved left to fit
      {10, 100, 9, {0, 100, 20, 12}},     // right edge at the anchor, never left of 0
      {100, 315, 5, {100, 308, 20, 12}},  // moved up to fit
      {100, 5, 6, {100, 0, 20, 12}},      // bottom edge at the anchor, never above 0
      {100, 100, 0, {90, 94, 20, 12}},    // centred
      {100, 100, 10, {80, 88, 20, 12}},   // right and bottom edges at the anchor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " flags " + std::to_string(c.flags));
    CMenuStack stack(nullptr, menufixture::Callback);
    ASSERT_EQ(stack.openSubmenu(6, c.x, c.y, c.flags), 0);
    EXPECT_EQ(stack.top()->menu()->area(), c.expected);
  }

  // Too wide even at 0: cut at the right edge, the text column with it.
  ASSERT_EQ(stack_.openSubmenu(8, 0, 0, 5), 0);
  EXPECT_EQ(TopPopup().area(), (ZQRect{0, 0, 240, 12}));
  EXPECT_EQ(TopPopup().textColumnWidth(), 406 - 168);
  // Too tall: cut at the bottom, and only whole rows are drawn.
  ASSERT_EQ(stack_.openSubmenu(9, 0, 0, 5), 0);
  EXPECT_EQ(TopPopup().area(), (ZQRect{0, 0, 20, 320}));
  Full();
  Calls().clear();
  stack_.top()->menu()->draw(0, MENU_KIND_POPUP);
  std::set<int> lines;
  for (const Call& call : Calls())
    if (call.kind == 'B' && call.id >= uifixture::kFont && call.id < uifixture::kFont + ZQGLYPH_COUNT)
      lines.insert(call.y);
  EXPECT_EQ(lines.size(), 320u / 12);
}

TEST_F(MenuKinds, SubmenusOpenTowardTheRoomierSide) {
  // A submenu "AB" and a command "CD": the arrow raises the rows to 14.
  Use({{10, ListRecord({MENU_KIND_POPUP, 0, nullptr, {{6, 10, kSubmenu}, {1, 11, kCommand}}})}});
  const struct {
    std::int16_t x;
    std::uint8_t side;
    std::uint16_t opens, closes, arrow;
    ZQRect submenu;
  } cases[] = {
      {200, 0, kLeft, kRight, menufixture::kArrowLeft, {180, 100, 20, 12}},
      {0, 1, kRight, kLeft, menufixture::kArrowRight, {32, 100, 20, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    CMenuStack stack(nullptr, menufixture::Callback);
    ASSERT_EQ(stack.openSubmenu(10, c.x, 100, 5), 0);
    const auto& popup = *static_cast<const CMenuPopup*>(stack.top()->menu());
    EXPECT_EQ(popup.area(), (ZQRect{c.x, 100, 32, 28}));
    EXPECT_EQ(popup.side(), c.side);
    EXPECT_EQ(popup.arrowColumnX() < popup.textColumnX(), c.side == 0);
    Full();
    Calls().clear();
    stack.top()->menu()->draw(0, MENU_KIND_POPUP);
    int arrows = 0;
    for (const Call& call : Calls()) arrows += call.kind == 'B' && call.id == c.arrow && call.y == 100;
    EXPECT_EQ(arrows, 1);
    EXPECT_EQ(stack.dispatchKey(kDown, 0, 1), FORMS_HANDLED);
    EXPECT_EQ(stack.dispatchKey(c.opens, 0, 1), FORMS_HANDLED);
    ASSERT_EQ(stack.depth(), 2);
    EXPECT_EQ(stack.top()->menu()->area(), c.submenu);
    EXPECT_EQ(stack.dispatchKey(c.closes, 0, 1), FORMS_HANDLED);
    EXPECT_TRUE(stack.top()->isClosing());
  }
}

TEST_F(MenuKinds, UpAndDownPassOverWhatCannotBeChosen) {
  Use({{11, ListRecord({MENU_KIND_POPUP,
                        5,
                        nullptr,
                        {{0xFFFF, menufixture::kSeparator, MENU_ITEM_SEPARATOR}, {1, 10, kCommand}}})},
       {12, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{1, 10, kCommand}, {2, 11, kCommand}, {3, 12, kCommand}}})}});
  Show(11);
  stack_.setItemFlags(1, MENU_ITEM_DISABLED);
  Feedback().clear();
  for (std::uint16_t key : {kDown, kUp, kDown, kEnter}) EXPECT_EQ(stack_.dispatchKey(key, 0, 1), FORMS_HANDLED);
  EXPECT_EQ(TopPopup().selected(), -1);
  EXPECT_TRUE(Feedback().empty());

  // From no selection down goes to the first row, up to the last; both wrap.
  const struct {
    std::vector<std::uint16_t> keys;
    int selected;
  } cases[] = {{{kDown}, 0}, {{kUp}, 2}, {{kUp, kUp}, 1}, {{kDown, kDown, kDown, kDown}, 0}};
  for (const auto& c : cases) {
    Show(12);
    for (std::uint16_t key : c.keys) stack_.dispatchKey(key, 0, 1);
    EXPECT_EQ(TopPopup().selected(), c.selected);
  }
}

TEST_F(MenuKinds, ItemFlagsKeepTheRecordsByte) {
  Use({{12, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{1, 10, kCommand}, {2, 11, kCommand}, {3, 12, kCommand}}})}});
  Show(12);
  stack_.dispatchKey(kDown, 0, 1);
  stack_.dispatchKey(kDown, 0, 1);
  ASSERT_EQ(TopPopup().selected(), 1);
  stack_.setItemFlags(2, 0x1FF);
  EXPECT_EQ(TopPopup().look().items[1].flags, MENU_ITEM_DISABLED | kCommand);
  EXPECT_EQ(TopPopup().selected(), -1);
  // A disabled row is passed over and cannot be chosen by the pen.
  stack_.dispatchKey(kDown, 0, 1);
  stack_.dispatchKey(kDown, 0, 1);
  EXPECT_EQ(TopPopup().selected(), 2);
  Log().clear();
  std::int16_t row1 = static_cast<std::int16_t>(TopPopup().innerRect().y + 12 + 5);
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 5, row1), FORMS_HANDLED);
  EXPECT_TRUE(Log().empty());
  // A hidden item is no row.
  stack_.setItemFlags(2, MENU_ITEM_HIDDEN);
  EXPECT_EQ(TopPopup().look().items[1].flags, MENU_ITEM_HIDDEN | kCommand);
  EXPECT_EQ(TopPopup().rowCount(), 2);
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 5, row1), FORMS_HANDLED);
  EXPECT_EQ(Log(), (std::vector<std::string>{"command 3"}));
}

TEST_F(MenuKinds, FramesRoundToTheirEdges) {
  const std::uint16_t zeroEdges[8] = {520, uifixture::kEmptyBlob, 522, 523, 524, 525, 526, uifixture::kAbsentBlob};
  Use({{12, ListRecord({MENU_KIND_POPUP, 5, kFrame8, {{1, 13, kCommand}}})},
       {13, ListRecord({MENU_KIND_BAR, 1, kFrame8, {{6, 10, kSubmenu}}})},
       {14, ListRecord({MENU_KIND_POPUP, 5, zeroEdges, {{1, 13, kCommand}}})}});
  // Columns + 2 come to 61: the 8-wide top edge widens them to 64, the
  // height 12 is a multiple of the 6-high left edge; corners 3 x 4 around.
  ASSERT_EQ(stack_.openMenu(12), 0);
  EXPECT_EQ(stack_.root()->menu()->area(), (ZQRect{0, 0, 70, 20}));
  // The bar narrows 240 - 6 to a multiple of 8.
  ASSERT_EQ(stack_.openMenu(13), 0);
  EXPECT_EQ(stack_.root()->menu()->area(), (ZQRect{0, 0, 238, 20}));
  // Edges of no size neither round nor repeat, and drawing ends.
  ASSERT_EQ(stack_.openMenu(14), 0);
  EXPECT_EQ(stack_.root()->menu()->area(), (ZQRect{0, 0, 67, 20}));
  Full();
  Calls().clear();
  stack_.root()->menu()->draw(0, MENU_KIND_POPUP);
  std::vector<int> pieces;
  for (const Call& call : Calls())
    if (call.kind == 'B' && call.id >= 450 && call.id < 530) pieces.push_back(call.id);
  EXPECT_EQ(pieces, (std::vector<int>{520, 522, 524, 526}));
}

TEST_F(MenuKinds, TheBarShowsOnlyItsTitles) {
  Use({{14, ListRecord({MENU_KIND_BAR,
                        1,
                        nullptr,
                        {{6, 10, kSubmenu},
                         {2, 11, kCommand},
                         {3, 12, 0},
                         {0xFFFF, menufixture::kSeparator, MENU_ITEM_SEPARATOR},
                         {4, 10, MENU_ITEM_ICON, menufixture::kIcon}}})}});
  Show(14);  // a bar shown by the menu key opens its first title
  ASSERT_EQ(stack_.depth(), 2);
  EXPECT_EQ(stack_.top()->menu()->area(), (ZQRect{0, 12, 20, 12}));
  const auto& bar = *static_cast<const CMenuBar*>(stack_.root()->menu());
  EXPECT_EQ(bar.shownCount(), 2);
  EXPECT_EQ(bar.itemWidth(), 18);
  EXPECT_EQ(bar.area(), (ZQRect{0, 0, 240, 12}));
  Full();
  Calls().clear();
  stack_.root()->menu()->draw(0, MENU_KIND_BAR);
  int glyphs = 0;
  for (const Call& call : Calls()) glyphs += call.kind == 'B';
  EXPECT_EQ(glyphs, 4);  // "AB" and "EF"
  Frame(stack_, 1);
  Log().clear();
  // Past the last title: inside, nothing chosen.
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 18 * 2 + 5, 5), FORMS_HANDLED);
  EXPECT_EQ(stack_.depth(), 2);
  EXPECT_TRUE(Log().empty());
  // The second title sends its command and closes everything.
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 20, 5), FORMS_HANDLED);
  EXPECT_EQ(Log(), (std::vector<std::string>{"command 3"}));
  EXPECT_FALSE(stack_.root()->isVisible());
}

TEST_F(MenuKinds, DrawingByAlphaLessTransparency) {
  Use({{12, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{1, 10, kCommand}}})}});
  Show(12);
  stack_.setItemFlags(1, MENU_ITEM_DISABLED);
  CMenu* menu = stack_.root()->menu();
  auto draw = [&](int transparency) {
    Full();
    Calls().clear();
    menu->draw(static_cast<std::int16_t>(transparency), MENU_KIND_POPUP);
    std::string kinds;
    for (const Call& call : Calls()) kinds += call.kind + std::to_string(call.alpha) + " ";
    return kinds;
  };
  // Background 200, the disabled text 100 ("AB"), its overlay 128 above it.
  EXPECT_EQ(draw(0), "F200 B100 B100 F128 ");
  EXPECT_EQ(draw(150), "F50 ");
  EXPECT_EQ(draw(255), "");
}

}  // namespace
