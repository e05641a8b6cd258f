// The menu stack and its slots: fading by elapsed time, opening and
// replacing menus, the key and pen cascades, closing, the depth limit, a
// handler that replaces the menus while one runs, and a form's attached menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "vuv/app.h"
#include "vuv/graphics/redraw.h"
#include "vuv/ui/forms.h"
#include "vuv/ui/menu_kinds.h"

namespace {

using menufixture::Button;
using menufixture::Feedback;
using menufixture::Item;
using menufixture::List;
using menufixture::ListRecord;
using menufixture::SoftKeys;
using menufixture::UseMenus;
using uifixture::Calls;
using uifixture::Log;

constexpr std::uint16_t kEnter = 13, kRight = 39, kDown = 40, kSoftRight = 113;

// Pop-up 5 at the top left: a command and a submenu opening pop-up 6, which
// holds one command. Soft-key bar 7: its right key opens pop-up 6.
void UseStandardMenus() {
  UseMenus({{5, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{1, 10, MENU_ITEM_COMMAND}, {6, 11, MENU_ITEM_SUBMENU}}})},
            {6, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{2, 12, MENU_ITEM_COMMAND}}})},
            {7, SoftKeys(2, Button{10, 3, 1}, Button{11, 6, 2})}},
           {{10, u"AB"}, {11, u"CD"}, {12, u"EF"}});
}

class Menus : public menufixture::MenuTest {
 protected:
  CMenuStack stack_{nullptr, menufixture::Callback};
};

TEST_F(Menus, FadeByElapsedCentiseconds) {
  UseStandardMenus();
  ASSERT_EQ(stack_.openMenu(5), 0);
  CMenuSlot* root = stack_.root();
  EXPECT_EQ(root->transparency(), 255);
  stack_.toggleRootMenu();
  EXPECT_TRUE(root->isVisible());
  std::vector<int> seen, dirty;
  for (int i = 0; i < 5; ++i) {
    Clean();
    Frame(stack_, 4);
    seen.push_back(root->transparency());
    dirty.push_back(root->isDirty());
  }
  EXPECT_EQ(seen, (std::vector<int>{175, 95, 15, 0, 0}));
  EXPECT_EQ(dirty, (std::vector<int>{1, 1, 1, 1, 0}));
  // Hiding fades back by the time that passed, however the frames fall.
  stack_.closeAll();
  Frame(stack_, 1);
  Frame(stack_, 10);
  EXPECT_EQ(root->transparency(), 220);
  Frame(stack_, 100);
  EXPECT_EQ(root->transparency(), 255);
  // Hidden and fully faded, it draws nothing.
  Full();
  Calls().clear();
  stack_.draw();
  EXPECT_TRUE(Calls().empty());

  // Without fading (as at any depth but 16) a menu shows and hides within
  // one frame, marking its area once.
  stack_.setFade(0);
  stack_.toggleRootMenu();
  Clean();
  Frame(stack_, 1);
  EXPECT_EQ(root->transparency(), 0);
  EXPECT_TRUE(root->isDirty());
  Clean();
  Frame(stack_, 1);
  EXPECT_FALSE(root->isDirty());
  stack_.closeAll();
  Frame(stack_, 1);
  EXPECT_EQ(root->transparency(), 255);
  EXPECT_EQ(Feedback(), (std::vector<std::uint32_t>{0, 1, 0, 1}));
}

TEST_F(Menus, OpenMenuByKind) {
  uifixture::Bytes truncated = ListRecord({MENU_KIND_POPUP, 5, nullptr, {{1, 10, MENU_ITEM_COMMAND}}});
  truncated.pop_back();
  uifixture::Bytes otherKind = ListRecord({});
  otherKind[0] = 3;
  UseMenus({{5, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{1, 10, MENU_ITEM_COMMAND}}})},
            {6, ListRecord({MENU_KIND_BAR, 1, nullptr, {{1, 10, 0}}})},
            {7, SoftKeys(2, Button{10, 3, 1}, Button{})},
            {8, truncated},
            {9, otherKind},
            {10, {}}});
  const struct {
    std::uint16_t id;
    ZQStatus status;
    std::uint32_t kind;
    bool visible;
    int transparency;
  } cases[] = {
      {5, 0, MENU_KIND_POPUP, false, 255},
      {6, 0, MENU_KIND_BAR, false, 255},
      {7, 0, MENU_KIND_SOFT_KEYS, true, 0},
      {8, -1, 0, false, 0},
      {9, -1, 0, false, 0},
      {10, -1, 0, false, 0},
      {99, -1, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Whatever was open goes first, submenus included.
    ASSERT_EQ(stack_.openMenu(5), 0);
    stack_.toggleRootMenu();
    ASSERT_EQ(stack_.openSubmenu(5, 100, 100, 5), 0);
    ASSERT_EQ(stack_.depth(), 2);
    Log().clear();
    EXPECT_EQ(stack_.openMenu(c.id), c.status);
    if (c.status < 0) {
      EXPECT_EQ(stack_.root(), nullptr);
      EXPECT_EQ(stack_.depth(), 0);
      EXPECT_TRUE(Log().empty());
      continue;
    }
    ASSERT_EQ(stack_.depth(), 1);
    EXPECT_EQ(stack_.root(), stack_.top());
    EXPECT_EQ(stack_.root()->kind(), c.kind);
    EXPECT_EQ(stack_.root()->isVisible(), c.visible);
    EXPECT_EQ(stack_.root()->transparency(), c.transparency);
    EXPECT_EQ(Log(), (std::vector<std::string>{"opened " + std::to_string(c.id)}));
  }
  // A slot keeps nothing of a record too short for its kind.
  CMenuSlot slot;
  ASSERT_EQ(slot.load(&stack_, 5, nullptr, nullptr), 0);
  EXPECT_EQ(slot.load(&stack_, 8, nullptr, nullptr), -1);
  EXPECT_EQ(slot.menu(), nullptr);
  EXPECT_EQ(slot.kind(), MENU_KIND_NONE);
}

TEST_F(Menus, IsShowing) {
  UseStandardMenus();
  EXPECT_EQ(stack_.isShowing(), 0);
  ASSERT_EQ(stack_.openMenu(7), 0);
  EXPECT_EQ(stack_.isShowing(), 0);  // a soft-key bar is always there
  EXPECT_EQ(stack_.dispatchKey(kSoftRight, 0, 1), FORMS_HANDLED);
  EXPECT_EQ(stack_.depth(), 2);
  EXPECT_EQ(stack_.isShowing(), 1);
  ASSERT_EQ(stack_.openMenu(5), 0);
  EXPECT_EQ(stack_.isShowing(), 0);
  stack_.toggleRootMenu();
  EXPECT_EQ(stack_.isShowing(), 1);
}

TEST_F(Menus, KeysGoDownTheStackAndTheMenuKeyToggles) {
  UseStandardMenus();
  ASSERT_EQ(stack_.openMenu(5), 0);
  Log().clear();
  // Hidden menus take no key: the right soft key and the menu key toggle.
  EXPECT_EQ(stack_.dispatchKey(kSoftRight, 0, 1), FORMS_HANDLED);
  EXPECT_TRUE(stack_.root()->isVisible());
  EXPECT_EQ(Log(), (std::vector<std::string>{"opened 5"}));
  EXPECT_EQ(stack_.dispatchKey('x', 0, 0), FORMS_NOT_HANDLED);
  EXPECT_EQ(stack_.dispatchKey(kDown, 0, 1), FORMS_HANDLED);
  EXPECT_EQ(stack_.dispatchKey(kDown, 0, 1), FORMS_HANDLED);
  EXPECT_EQ(stack_.dispatchKey(kRight, 0, 1), FORMS_HANDLED);  // opens the submenu
  ASSERT_EQ(stack_.depth(), 2);
  CMenuSlot* root = stack_.root();
  // The shown pop-up takes the menu key as its own: everything closes, and
  // the closed submenu goes at the next frame while the root stays.
  EXPECT_EQ(stack_.dispatchKey(kKeyMenu, 0, 0), FORMS_HANDLED);
  EXPECT_FALSE(root->isVisible());
  EXPECT_TRUE(stack_.top()->isClosing());
  Frame(stack_, 1);
  EXPECT_EQ(stack_.depth(), 1);
  EXPECT_EQ(stack_.root(), root);
  EXPECT_EQ(Feedback(), (std::vector<std::uint32_t>{0, 3, 3, 0, 1}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"opened 5", "opened 6"}));
}

TEST_F(Menus, PenCascade) {
  UseStandardMenus();
  ASSERT_EQ(stack_.openMenu(5), 0);
  stack_.toggleRootMenu();
  const auto* popup = static_cast<const CMenuPopup*>(stack_.root()->menu());
  ZQRect inner = popup->innerRect();
  std::int16_t row1 = static_cast<std::int16_t>(inner.y + popup->rowHeight() + 1);
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kDown, 5, row1), FORMS_HANDLED);
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 5, row1), FORMS_HANDLED);
  ASSERT_EQ(stack_.depth(), 2);
  Log().clear();
  // Up outside the submenu closes it, and the same call chooses the
  // command of the root under the point.
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 5, static_cast<std::int16_t>(inner.y + 1)), FORMS_HANDLED);
  EXPECT_TRUE(stack_.top()->isClosing());
  EXPECT_EQ(Log(), (std::vector<std::string>{"command 1"}));
  EXPECT_FALSE(stack_.root()->isVisible());
  Frame(stack_, 1);

  // Up outside a root pop-up hides it; a stroke beside it goes down and
  // moves without reaching anything below.
  stack_.toggleRootMenu();
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kDown, 200, 200), FORMS_HANDLED);
  EXPECT_TRUE(stack_.root()->isVisible());
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 200, 200), FORMS_HANDLED);
  EXPECT_FALSE(stack_.root()->isVisible());
  // Once hidden, the stack takes no pen.
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 200, 200), FORMS_NOT_HANDLED);

  // A soft-key bar lets a tap beside its buttons through to the game.
  ASSERT_EQ(stack_.openMenu(7), 0);
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kDown, 120, 100), FORMS_NOT_HANDLED);
  EXPECT_EQ(stack_.dispatchPen(vuv::pen::kUp, 120, 100), FORMS_NOT_HANDLED);
}

TEST_F(Menus, AtMostEightMenus) {
  // A pop-up whose submenu is itself.
  UseMenus({{5, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{5, 10, MENU_ITEM_SUBMENU}}})}}, {{10, u"AB"}});
  ASSERT_EQ(stack_.openMenu(5), 0);
  stack_.toggleRootMenu();
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(stack_.dispatchKey(kDown, 0, 1), FORMS_HANDLED);
    EXPECT_EQ(stack_.dispatchKey(kEnter, 0, 1), FORMS_HANDLED);
  }
  EXPECT_EQ(stack_.depth(), kMenuStackDepth);
  EXPECT_EQ(stack_.openSubmenu(5, 0, 0, 5), -1);
  EXPECT_EQ(stack_.depth(), kMenuStackDepth);
}

CMenuStack* gStack = nullptr;

TEST_F(Menus, AHandlerMayReplaceTheMenusWhileOneRuns) {
  UseStandardMenus();
  gStack = &stack_;
  menufixture::onCommand = [](std::uint16_t) { gStack->openMenu(6); };
  ASSERT_EQ(stack_.openMenu(5), 0);
  stack_.toggleRootMenu();
  EXPECT_EQ(stack_.dispatchKey(kDown, 0, 1), FORMS_HANDLED);
  EXPECT_EQ(stack_.dispatchKey(kEnter, 0, 1), FORMS_HANDLED);
  // The new menus stand: nothing closed them after the command.
  ASSERT_NE(stack_.root(), nullptr);
  EXPECT_EQ(stack_.root()->id(), 6);
  EXPECT_EQ(stack_.depth(), 1);
  // The only close is the one of replacing the menus.
  EXPECT_EQ(Feedback(), (std::vector<std::uint32_t>{0, 3, 4, 1}));
  gStack = nullptr;
}

std::vector<FormsEvent> gFormEvents;
FormsResult RecordFormEvent(const FormsEvent* e) {
  if (e->type == FORMS_EVENT_MENU_OPENED || e->type == FORMS_EVENT_MENU_COMMAND) gFormEvents.push_back(*e);
  return FORMS_NOT_HANDLED;
}

TEST_F(Menus, AFormsAttachedMenuTalksToTheFormsCallback) {
  UseStandardMenus();
  gFormEvents.clear();
  CFormsManager manager;
  uifixture::Bytes record = uifixture::FormHeader({});
  ASSERT_EQ(manager.openRecord(40, record.data(), static_cast<std::uint32_t>(record.size()), RecordFormEvent, 0), 0);
  CFormsForm* form = manager.topForm();
  ASSERT_EQ(form->attachMenu(5), 0);
  ASSERT_NE(form->menuStack(), nullptr);
  EXPECT_EQ(form->menuStack()->contextForm(), form);
  // The menu takes the form's keys first: the right soft key shows it, Down
  // and Enter choose its command.
  EXPECT_EQ(form->handleKey(kSoftRight, 0, 1), FORMS_HANDLED);
  EXPECT_EQ(form->handleKey(kDown, 0, 1), FORMS_HANDLED);
  EXPECT_EQ(form->handleKey(kEnter, 0, 1), FORMS_HANDLED);
  ASSERT_EQ(gFormEvents.size(), 3u);  // opened at attaching and at showing, then the command
  const ZQRect& content = form->contentRect();
  for (const FormsEvent& e : gFormEvents) {
    EXPECT_EQ(e.form, form);
    EXPECT_EQ(e.x, content.x);
    EXPECT_EQ(e.w, content.width);
  }
  EXPECT_EQ(gFormEvents[2].type, FORMS_EVENT_MENU_COMMAND);
  EXPECT_EQ(gFormEvents[2].menuCommand.command, 1);
  // Attaching again replaces the menus on the same stack.
  CMenuStack* stack = form->menuStack();
  ASSERT_EQ(form->attachMenu(7), 0);
  EXPECT_EQ(form->menuStack(), stack);
  EXPECT_EQ(stack->root()->kind(), MENU_KIND_SOFT_KEYS);
}

}  // namespace
