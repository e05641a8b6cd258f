// Input controls: the controls object's key map and poll, the global
// controls with their freeze and records, key names, and the controls
// dialogs driven by a script.
#include <unistd.h>

#include <functional>

#include "ce/testing.h"
#include "controls_internal.h"
#include "engine_bundle.h"
#include "engine_fixture.h"
#include "vuv/controls.h"

// This program's own AppButtonMap, replacing the engine's: a test may give
// it masks of a game's; otherwise it answers as the engine's does.
std::function<ZQStatus(std::uint16_t*)> gButtonMap;
ZQStatus AppButtonMap(std::uint16_t* masks) { return gButtonMap ? gButtonMap(masks) : 2; }

namespace {

using vuv::controls::KeyName;

ZQStatus EngineDefaults(ZQControlsBase*) { return 2; }
ZQStatus OwnMap(ZQControlsBase* c) {
  c->setKeyButton('Q', 3);
  return 0;
}

class Controls : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gButtonMap = nullptr;
    vuv::controls::State() = vuv::controls::Globals{};
  }
  void TearDown() override {
    gButtonMap = nullptr;
    EngineTest::TearDown();
  }
  // The key goes down (or up) on the device now.
  void Hold(int vk, bool down) {
    ce::testing::QueueKey(down, vk, 0, ce::testing::Elapsed() + 1);
    Run(2);
  }
};

TEST_F(Controls, KeysHeldAtTheStartMakeNoButtonUntilReleased) {
  // The application key is one whose key-down messages the object counts.
  for (int key : {ce::VK_UP, ce::VK_APP1}) {
    SCOPED_TRACE(key);
    const std::uint32_t bit = key == ce::VK_UP ? 1u : 1u << 4;
    Hold(key, true);
    ZQControls c;
    ASSERT_EQ(c.start(&vuv::AppDescription(), EngineDefaults), 0);
    EXPECT_EQ(c.keyState(key), vuv::controls::kHeld);
    c.noteKeyDown(static_cast<std::uint16_t>(key), 0, 1);  // an auto-repeat of the held key
    c.updateControlStatus();
    EXPECT_EQ(c.current(), 0u);
    Hold(key, false);
    c.updateControlStatus();
    EXPECT_EQ(c.current(), 0u);
    Hold(key, true);
    c.updateControlStatus();
    EXPECT_EQ(c.current(), bit);
    EXPECT_EQ(c.previous(), 0u);
    Hold(key, false);
  }
}

TEST_F(Controls, PollTurnsKeysIntoButtons) {
  ZQControls c;
  ASSERT_EQ(c.start(&vuv::AppDescription(), EngineDefaults), 0);
  c.setKeyButton('M', 40);         // no such bit
  c.setKeyButton(ce::VK_F1, 6);    // a soft key: never polled
  c.setKeyButton(ce::VK_LWIN, 7);  // nor the home key
  const struct {
    const char* what;
    std::function<void()> act;
    std::uint32_t expected;
  } steps[] = {
      // A press shorter than a frame: the key-down message alone sets the button.
      {"short press", [&] { c.noteKeyDown(ce::VK_APP1, 0, 1); }, 1u << 4},
      {"and the poll after", [] {}, 0},
      {"the action key stands for return", [&] { Hold(134, true); }, 1u << 8},
      {"released", [&] { Hold(134, false); }, 0},
      {"unmapped bits and skipped keys", [&] { Hold('M', true), Hold(ce::VK_F1, true), Hold(ce::VK_LWIN, true); }, 0},
      {"two keys", [&] { Hold(ce::VK_LEFT, true), Hold(ce::VK_APP4, true); }, (1u << 2) | (1u << 7)},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    c.updateControlStatus();
    EXPECT_EQ(c.current(), s.expected);
  }
}

TEST_F(Controls, ReturnHeldAtTheStartWaitsForBothOfItsKeys) {
  Hold(ce::VK_RETURN, true);
  ZQControls c;
  c.start(&vuv::AppDescription(), EngineDefaults);
  Hold(134, true);
  Hold(ce::VK_RETURN, false);
  c.updateControlStatus();
  EXPECT_EQ(c.current(), 0u);  // the action key still holds it
  Hold(134, false);
  c.updateControlStatus();
  Hold(134, true);
  c.updateControlStatus();
  EXPECT_EQ(c.current(), 1u << 8);
}

TEST_F(Controls, DefaultMapsPerPlatformAndTheGamesHook) {
  const struct {
    const char* platform;
    ZQControlsHook hook;
    int key;
    std::uint8_t button;
    std::uint32_t buttons;
  } cases[] = {
      {"pocketpc", EngineDefaults, ce::VK_APP3, 6, 4},  {"pocketpc", EngineDefaults, '1', 255, 4},
      {"smartphone", EngineDefaults, '1', 4, 5},        {"smartphone", EngineDefaults, '5', 8, 5},
      {"smartphone", EngineDefaults, ce::VK_APP1, 255, 5}, {"pocketpc", OwnMap, ce::VK_UP, 255, 4},
      {"pocketpc", OwnMap, 'Q', 3, 4},                  {"pocketpc", nullptr, ce::VK_RETURN, 8, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.platform << " key " << c.key);
    Start({"--platform", c.platform});
    ZQControls controls;
    controls.start(&vuv::AppDescription(), c.hook);
    EXPECT_EQ(controls.keyMap(c.key), c.button);
    EXPECT_EQ(controls.buttonCount(), c.buttons);
  }
}

TEST_F(Controls, KeyMapIsStoredAndAWrongSizeKeepsTheDefaults) {
  ce::testing::StartDevice();
  ZQOpenSettings();
  {
    ZQControls c;
    c.start(&vuv::AppDescription(), EngineDefaults);
    c.assignKey(0, 'W', 1);  // 'W' alone is up now
    int before = ce::testing::GXCloseInputCount();
    EXPECT_EQ(c.stop(), 0);
    EXPECT_EQ(ce::testing::GXCloseInputCount(), before + 1);
  }
  ZQControls again;
  again.start(&vuv::AppDescription(), EngineDefaults);
  EXPECT_EQ(again.keyForButton(0), 'W');
  EXPECT_EQ(again.keyMap(ce::VK_UP), 255);

  std::uint8_t shortMap[255] = {};
  ZQWritePreferences(vuv::PrefsId('C', 'M'), vuv::kSaved, shortMap, sizeof shortMap);
  EXPECT_EQ(again.load(), -1);
  EXPECT_EQ(again.keyMap(ce::VK_UP), 0);  // the defaults
  ZQCloseSettings();
}

TEST_F(Controls, AssigningAndFindingKeys) {
  ZQControls c;
  c.start(&vuv::AppDescription(), EngineDefaults);
  c.assignKey(20, 'B', 0);
  c.assignKey(20, 'A', 0);
  c.assignKey(20, 'C', 0);
  std::uint16_t keys[4] = {};
  EXPECT_EQ(c.keysForButton(20, 4, keys), 3);
  EXPECT_EQ(std::vector<std::uint16_t>(keys, keys + 3), (std::vector<std::uint16_t>{'A', 'B', 'C'}));
  EXPECT_EQ(c.keysForButton(20, 2, keys), 2);
  EXPECT_EQ(c.keyForButton(20), 'A');
  c.assignKey(20, 'Z', 1);
  EXPECT_EQ(c.keysForButton(20, 4, keys), 1);
  EXPECT_EQ(c.keyForButton(20), 'Z');
  c.assignKey(5, 'Z', 1);  // a key holds one button
  EXPECT_EQ(c.keyForButton(20), 0);
  EXPECT_EQ(c.keyForButton(5), 'Z');
  EXPECT_EQ(c.keyForButton(30), 0);  // none
  EXPECT_EQ(c.keyState(300), 0);
  EXPECT_EQ(c.defaultKeyForSlot(6), ce::VK_RETURN);
  EXPECT_EQ(c.defaultKeyForSlot(9), 255);
}

TEST_F(Controls, GlobalPollFreezeAndHeldButtons) {
  ZQResetControls();
  vuv::controls::SetSlotKey(0, ce::VK_UP);
  vuv::controls::SetSlotKey(7, ce::VK_LEFT);
  vuv::controls::SetSlotKey(2, 300);  // a stored key beyond the device's: never down
  const struct {
    const char* what;
    std::function<void()> act;
    bool freeze;
    ZQButtonMask current, fresh, released;
  } steps[] = {
      {"up", [&] { Hold(ce::VK_UP, true); }, false, 1, 1, 0},
      {"up and left", [&] { Hold(ce::VK_LEFT, true); }, false, 5, 4, 0},
      {"frozen", [] {}, true, 0, 0, 0},
      {"still held", [] {}, false, 0, 0, 0},
      {"left released", [&] { Hold(ce::VK_LEFT, false); }, false, 0, 0, 0},
      {"left again", [&] { Hold(ce::VK_LEFT, true); }, false, 4, 4, 0},
      {"both released", [&] { Hold(ce::VK_LEFT, false), Hold(ce::VK_UP, false); }, false, 0, 0, 4},
      {"up again", [&] { Hold(ce::VK_UP, true); }, false, 1, 1, 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    s.freeze ? ZQFreezeControls() : ZQUpdateControlStatus();
    EXPECT_EQ(ZQGetButtons(), s.current);
    EXPECT_EQ(ZQGetNewButtons(), s.fresh);
    EXPECT_EQ(ZQGetReleasedButtons(), s.released);
  }
  ZQSetButtons(64);
  EXPECT_EQ(ZQGetNewButtons(), 64);
  // The free slots all carry the top bit.
  Hold(ce::VK_UP, false);
  for (int slot : {9, 10, 11}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(vuv::controls::SlotMask(slot), 32768);
    vuv::controls::SetSlotKey(slot, 'X');
    Hold('X', true);
    ZQUpdateControlStatus();
    EXPECT_EQ(ZQGetButtons(), 32768);
    Hold('X', false);
    vuv::controls::SetSlotKey(slot, 0);
  }
  int before = ce::testing::GXCloseInputCount();
  ZQStopControls();
  EXPECT_EQ(ce::testing::GXCloseInputCount(), before + 1);
}

// The window shell freezes the real global controls when the activation
// moves: a key held across it makes no button until it is released.
TEST_F(Controls, MainWindowActivationFreezesTheGlobalControls) {
  ASSERT_EQ(StartEngine(), 0);
  vuv::controls::SetSlotKey(3, ce::VK_APP2);
  Hold(ce::VK_APP2, true);
  ZQUpdateControlStatus();
  EXPECT_EQ(ZQGetButtons(), 32);
  ce::SendMessage(Main(), ce::WM_ACTIVATE, ce::WA_INACTIVE, 0);
  ce::SendMessage(Main(), ce::WM_ACTIVATE, ce::WA_ACTIVE, 0);
  ZQUpdateControlStatus();
  EXPECT_EQ(ZQGetButtons(), 0);
  Hold(ce::VK_APP2, false);
  ZQUpdateControlStatus();
  Hold(ce::VK_APP2, true);
  ZQUpdateControlStatus();
  EXPECT_EQ(ZQGetButtons(), 32);
}

TEST_F(Controls, ResetAndTheGamesButtonMap) {
  vuv::controls::SetSlotKey(4, 'K');
  ZQResetControls();
  EXPECT_EQ(vuv::controls::SlotMask(6), 256);
  EXPECT_EQ(vuv::controls::SlotKey(4), 0u);
  // A game's masks (Kabloomo gives slot 6 the mask 15) and keys of its own.
  gButtonMap = [](std::uint16_t* masks) {
    const std::uint16_t own[9] = {1, 2, 16, 32, 64, 128, 15, 4, 8};
    std::copy(own, own + 9, masks);
    vuv::controls::SetSlotKey(2, ce::VK_APP1);
    return ZQStatus{0};
  };
  ZQResetControls();
  EXPECT_EQ(vuv::controls::SlotMask(6), 15);
  EXPECT_EQ(vuv::controls::SlotKey(2), static_cast<std::uint32_t>(ce::VK_APP1));
  // One rule from mask to slot: ZQSetControl and the key's name agree.
  EXPECT_EQ(ZQSetControl(0, 15, 60, 'F'), 0);
  EXPECT_EQ(vuv::controls::SlotKey(6), static_cast<std::uint32_t>('F'));
  EXPECT_EQ(ZQSetControl(1, 999, 61, 'G'), 0);  // no slot has it: slot 9
  EXPECT_EQ(vuv::controls::SlotKey(9), static_cast<std::uint32_t>('G'));
  // Two slots with one mask: the last of them is the mask's slot.
  gButtonMap = [](std::uint16_t* masks) {
    const std::uint16_t own[12] = {1, 2, 16, 32, 64, 128, 256, 4, 8, 16, 0, 0};
    std::copy(own, own + 12, masks);
    return ZQStatus{0};
  };
  ZQResetControls();
  EXPECT_EQ(ZQSetControl(0, 16, 60, 'J'), 0);
  EXPECT_EQ(vuv::controls::SlotKey(9), static_cast<std::uint32_t>('J'));
  EXPECT_NE(vuv::controls::SlotKey(2), static_cast<std::uint32_t>('J'));
  EXPECT_EQ(ZQSetControl(8, 1, 60, 'H'), -1);
  EXPECT_EQ(ZQSetControl(-1, 1, 60, 'H'), -1);
}

TEST_F(Controls, RecordsLoadInOrderAndStopAtTheFirstMissing) {
  ce::testing::StartDevice();
  ZQOpenSettings();
  ZQResetControls();
  ZQSetControl(2, 16, 60, ce::VK_APP3);
  vuv::controls::State().dialog.count = 3;
  ASSERT_EQ(ZQSaveControls(), 0);
  vuv::controls::State() = vuv::controls::Globals{};
  EXPECT_EQ(ZQLoadControls(), 0);
  EXPECT_EQ(vuv::controls::SlotKey(2), static_cast<std::uint32_t>(ce::VK_APP3));
  EXPECT_EQ(vuv::controls::State().dialog.count, 3u);
  EXPECT_EQ(vuv::controls::State().dialog.entries[2].label, 60u);

  // A stored count past eight, and a selection outside them, come back in range.
  std::uint8_t dialog[112] = {};
  dialog[0] = 200;
  dialog[4] = 9;
  ZQWritePreferences(vuv::PrefsId('C', '2'), vuv::kSaved, dialog, sizeof dialog);
  EXPECT_EQ(ZQLoadControls(), 0);
  EXPECT_EQ(vuv::controls::State().dialog.count, 8u);
  EXPECT_EQ(vuv::controls::State().dialog.selected, 0u);

  std::uint8_t wrong[47] = {};  // 'C3' of the wrong size: the masks and dialog state stay loaded
  ZQWritePreferences(vuv::PrefsId('C', '3'), vuv::kSaved, wrong, sizeof wrong);
  EXPECT_EQ(ZQLoadControls(), -1);
  EXPECT_EQ(vuv::controls::State().dialog.count, 8u);
  EXPECT_EQ(vuv::controls::SlotKey(2), 0u);

  std::uint8_t masks[23] = {};  // 'Co' wrong: nothing after it is read
  ZQWritePreferences(vuv::PrefsId('C', 'o'), vuv::kSaved, masks, sizeof masks);
  EXPECT_EQ(ZQLoadControls(), -1);
  EXPECT_EQ(vuv::controls::State().dialog.count, 0u);
  ZQCloseSettings();
}

TEST_F(Controls, KeyNames) {
  const struct {
    std::uint32_t key;
    const char16_t* name;
  } cases[] = {
      {0, u"(Not Assigned)"}, {13, u"<Select>"},       {38, u"<Up>"},      {65, u"<A>"},   {32, u"< >"},
      {126, u"<~>"},          {207, u"<Jornada Rec>"}, {250, u"<Key 250>"}, {31, u"<Key 31>"},
      {70000, u"<Key 70000>"},  // from a stored 'C3'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(KeyName(c.key), c.name);
  }
}

// The controls dialogs, run over the main window with the player's input from
// a script. The list's labels are read from the game's frames meanwhile.
class ControlsDialog : public Controls {
 protected:
  void SetUp() override {
    Controls::SetUp();
    ASSERT_TRUE(ce::testing::UseBundle(EngineBundle("highscore_fixture")));
    ASSERT_EQ(StartEngine(), 0);
    ZQResetControls();
    vuv::controls::SetSlotKey(2, ce::VK_APP1);  // fire: button A
    vuv::controls::SetSlotKey(7, ce::VK_LEFT);
    ZQSetControl(0, 16, 60, ce::VK_APP1);
    ZQSetControl(1, 4, 61, ce::VK_LEFT);
    testgame::TheGame().onFrame = [this] {
      ce::HWND top = ce::GetActiveWindow();
      if (top == Main() || !ce::GetDlgItem(top, 6420)) return 0;
      labels_.clear();
      for (int id : {6410, 6420, 6411, 6421}) {
        char16_t text[64] = {};
        ce::GetDlgItemText(top, id, text, 64);
        labels_ += std::u16string(text) + u"|";
      }
      visible_ = ce::IsWindowVisible(ce::GetDlgItem(top, 6411)) && !ce::IsWindowVisible(ce::GetDlgItem(top, 6412));
      return 0;
    };
  }
  // Script lines with times from now on.
  static void Script(const std::vector<std::string>& lines) {
    std::uint64_t at = ce::testing::Elapsed();
    std::string script;
    for (const std::string& line : lines) {
      std::size_t space = line.find(' ');
      script += std::to_string(at + std::stoul(line.substr(0, space))) + line.substr(space) + "\n";
    }
    ASSERT_TRUE(ce::testing::QueueScript(script));
  }
  std::u16string labels_;
  bool visible_ = false;
};

TEST_F(ControlsDialog, ReassigningAKeyAnotherControlHas) {
  // Fire's button: the home key is refused, then Left, which Left has: Yes.
  Script({"200 press 6410", "300 key HOME", "400 key LEFT", "500 key RETURN", "700 press 1"});
  ce::HWND mainBar = ZQGetCurrentMenuBar();
  EXPECT_EQ(ZQShowControlsDialog(2), 0);
  EXPECT_EQ(ZQGetCurrentMenuBar(), mainBar);  // both dialogs' own bars went with them
  EXPECT_EQ(labels_, u"Fire|<Left>|Left|(Not Assigned)|");  // shown again on the activation
  EXPECT_TRUE(visible_);
  EXPECT_EQ(vuv::controls::SlotKey(2), static_cast<std::uint32_t>(ce::VK_LEFT));
  EXPECT_EQ(vuv::controls::SlotKey(7), 0u);
  std::vector<ce::testing::MessageBoxView> boxes = ce::testing::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Button assigned");
  EXPECT_EQ(boxes[0].answer, ce::IDYES);
}

TEST_F(ControlsDialog, NoLeavesEveryKeyWhereItWas) {
  // Left's button: Fire's key, No; then a key nobody has.
  Script({"200 press 6411", "300 key APP1", "400 key ESCAPE", "500 press 6411", "600 key APP3", "800 press 1"});
  EXPECT_EQ(ZQShowControlsDialog(2), 0);
  EXPECT_EQ(vuv::controls::SlotKey(2), static_cast<std::uint32_t>(ce::VK_APP1));
  EXPECT_EQ(vuv::controls::SlotKey(7), static_cast<std::uint32_t>(ce::VK_APP3));  // a free key needs no question
  EXPECT_EQ(labels_, u"Fire|<Button A>|Left|<Button C>|");
  EXPECT_EQ(ce::testing::MessageBoxes().size(), 1u);
  EXPECT_EQ(ZQShowControlsDialog(9), -1);
  EXPECT_EQ(ce::testing::MessageBoxes().size(), 1u);
}

}  // namespace
