// The UI manager: the device's key messages into keys and characters on
// each platform, routing to the forms first and to the menus only without a
// form, the menu key, drawing order and what is active.
#include "vuv/ui/ui_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ce/user.h"
#include "menu_fixture.h"
#include "profile.h"
#include "vuv/ui/forms.h"

namespace {

using menufixture::Feedback;
using menufixture::ListRecord;
using uifixture::Calls;
using uifixture::Log;

// Logs each key a form is given, as "13v" (virtual) or "13c" (character).
FormsResult LogKeys(const FormsEvent* e) {
  // Answers "not handled" even for keys it logs, so tests can see whether the manager then offers
  // the key to the menus.
  if (e->type == FORMS_EVENT_KEY) Log().push_back(std::to_string(e->key.key) + (e->key.isVirtual ? "v" : "c"));
  return FORMS_NOT_HANDLED;
}

// Every test starts with the record of one pop-up menu, number 5, with a single command item; a
// test has to open it itself.
class UiManager : public menufixture::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    menufixture::UseMenus({{5, ListRecord({MENU_KIND_POPUP, 5, nullptr, {{1, 10, MENU_ITEM_COMMAND}}})}},
                          {{10, u"AB"}});
  }
  // Changes the platform alone and keeps the rest of the current profile.
  void OnPlatform(ce::Profile::Platform platform) {
    ce::Profile profile = ce::CurrentProfile();
    profile.platform = platform;
    ce::SetCurrentProfile(profile);
  }
  // Opens form 40, which has no controls, and then empties the log so that only later input shows.
  // A failed assertion leaves this helper, not the test that called it.
  void OpenForm(CUIManager& ui) {
    uifixture::Bytes record = uifixture::FormHeader({});
    ASSERT_EQ(ui.forms()->openRecord(40, record.data(), static_cast<std::uint32_t>(record.size()), LogKeys, 0), 0);
    Log().clear();
  }
  static FormsResult Send(CUIManager& ui, ce::UINT message, ce::WPARAM value) {
    ZQWindowMessage m{nullptr, message, value, 0};
    return ui.handleKeyMessage(&m);
  }
};

constexpr ce::UINT kDown = ce::WM_KEYDOWN, kUp = ce::WM_KEYUP, kChar = ce::WM_CHAR;

TEST_F(UiManager, KeyMessagesByPlatform) {
  using Platform = ce::Profile::Platform;
  struct Step {
    ce::UINT message;
    ce::WPARAM value;
  };
  // The letter 'p' has the same number as the left soft key, 112, so the "v" and "c" endings are
  // what tells them apart. In that row the press logs nothing, the first 'p' is swallowed, the
  // release logs "112v" and the second 'p' logs "112c".
  const struct {
    const char* what;
    Platform platform;
    std::vector<Step> steps;
    std::vector<std::string> reached;
  } cases[] = {
      {"Enter without the action key", Platform::PocketPC, {{kDown, 13}, {kUp, 13}}, {}},
      {"the action key's Enter, its carriage return swallowed once",
       Platform::PocketPC,
       {{kDown, 134}, {kDown, 13}, {kChar, 13}, {kUp, 13}, {kUp, 134}, {kChar, 13}},
       {"13v", "13c"}},
      {"Enter on a Smartphone", Platform::Smartphone, {{kDown, 13}, {kChar, 13}}, {"13v", "13c"}},
      {"the action key is no key of a Smartphone", Platform::Smartphone, {{kDown, 134}, {kChar, 13}}, {"13c"}},
      {"a soft key acts on release, its letter swallowed once",
       Platform::PocketPC,
       {{kDown, 112}, {kChar, 'p'}, {kUp, 112}, {kChar, 'p'}},
       {"112v", "112c"}},
      {"the right soft key on a Smartphone", Platform::Smartphone, {{kDown, 113}, {kChar, 'q'}, {kUp, 113}}, {"113v"}},
      {"back reaches the form as a backspace", Platform::PocketPC, {{kDown, 27}, {kUp, 27}}, {"8c"}},
      {"arrows go down at once", Platform::PocketPC, {{kDown, 37}, {kUp, 37}, {kDown, 40}}, {"37v", "40v"}},
      {"other messages are not keys", Platform::PocketPC, {{ce::WM_USER, 13}, {kDown, 'A'}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnPlatform(c.platform);
    // Each row gets its own manager, so a character still waiting to be swallowed in one row is
    // not carried into the next.
    CUIManager ui(menufixture::Callback);
    ASSERT_TRUE(ui.ok());
    OpenForm(ui);
    for (const Step& s : c.steps) Send(ui, s.message, s.value);
    // The whole log is compared, so an extra key fails a row just as a missing one does.
    EXPECT_EQ(Log(), c.reached);
  }
  // Set again so that the platform left behind does not depend on which row comes last.
  OnPlatform(Platform::PocketPC);
}

TEST_F(UiManager, AnOpenFormTakesEveryKeyAndPen) {
  CUIManager ui(menufixture::Callback);
  // The menu is opened first, so there is one that could react while the form is on top.
  ASSERT_EQ(ui.openMenu(5), 0);
  OpenForm(ui);
  Feedback().clear();
  // The form answers 2, yet the menus see nothing: no soft key toggles them.
  EXPECT_EQ(Send(ui, kUp, 113), FORMS_NOT_HANDLED);
  EXPECT_EQ(ui.dispatchKey(113, 0, 1), FORMS_NOT_HANDLED);
  EXPECT_EQ(ui.handlePen(vuv::pen::kUp, 5, 5), FORMS_NOT_HANDLED);
  ui.toggleMenu();
  EXPECT_EQ(ui.menus()->isShowing(), 0);
  EXPECT_TRUE(Feedback().empty());
  // The menu key is answered whatever the form said.
  EXPECT_EQ(ui.dispatchKey(kKeyMenu, 0, 0), FORMS_HANDLED);
  EXPECT_EQ(ui.isActive(), 1);
  EXPECT_EQ(ui.topFormId(), 40);

  // Without forms the menus get them.
  ui.closeAllForms();
  EXPECT_EQ(ui.topFormId(), 0xFFFF);
  // Menu 5 is still open here but not showing, and that does not count as active.
  EXPECT_EQ(ui.isActive(), 0);
  // The same release the form was given above now reaches the menus and shows the pop-up.
  EXPECT_EQ(Send(ui, kUp, 113), FORMS_HANDLED);
  EXPECT_EQ(ui.menus()->isShowing(), 1);
  EXPECT_EQ(ui.isActive(), 1);
  EXPECT_EQ(ui.dispatchKey('x', 0, 0), FORMS_NOT_HANDLED);
  EXPECT_EQ(ui.dispatchKey(kKeyMenu, 0, 0), FORMS_HANDLED);
  EXPECT_EQ(ui.menus()->isShowing(), 0);
  // Showing and hiding the pop-up account for both entries; the calls made under the form added
  // none.
  EXPECT_EQ(Feedback(), (std::vector<std::uint32_t>{0, 1}));
  // No menu 99 was set up, so opening it fails.
  EXPECT_EQ(ui.openMenu(99), -1);
}

TEST_F(UiManager, MenusDrawUnderFormsThenTheQueueIsFlushed) {
  CUIManager ui(menufixture::Callback);
  ASSERT_EQ(ui.openMenu(5), 0);
  // Has to come before the form is opened, because toggleMenu does nothing while a form is open.
  ui.toggleMenu();
  ui.setMenuFade(0);
  ui.update();
  OpenForm(ui);
  ui.invalidate();
  EXPECT_EQ(ui.needsRedraw(), 1);
  // Drops what was recorded earlier, leaving the calls of this one draw.
  Calls().clear();
  ui.draw();
  // Must stop the test here, as front() and back() are undefined on an empty vector.
  ASSERT_FALSE(Calls().empty());
  // The pop-up's background (alpha 200) comes first, the flush last.
  EXPECT_EQ(Calls().front().kind, 'F');
  EXPECT_EQ(Calls().front().alpha, 200);
  EXPECT_EQ(Calls().back().kind, 'L');
  // Finds the first fill at alpha 255, the value FormHeader writes, which sets it apart from the
  // pop-up's 200. Zero stands for "not found"; it cannot be a real match, since the first call has
  // alpha 200.
  std::size_t formFill = 0;
  for (std::size_t i = 0; i < Calls().size(); ++i)
    if (Calls()[i].kind == 'F' && Calls()[i].alpha == 255 && !formFill) formFill = i;
  EXPECT_GT(formFill, 0u);
}

}  // namespace
