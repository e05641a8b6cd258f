// Modal dialogs and message boxes over an owner window, answered by keys and
// the stylus on the headless device.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/kernel.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "ce/testing_shell.h"
#include "ce/user.h"
#include "dialog_template.h"

namespace {

struct Seen {
  ce::UINT message;
  ce::WPARAM wParam;
  ce::LPARAM lParam;
};
std::vector<Seen> gOwnerSeen;
int gOwnerTimers = 0;
// Run from the owner's timer, that is, from inside a modal loop.
std::vector<std::function<void()>> gOnTimer;

ce::LRESULT OwnerProc(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) {
  gOwnerSeen.push_back({m, wp, lp});
  if (m == ce::WM_TIMER) {
    ++gOwnerTimers;
    if (!gOnTimer.empty()) {
      auto action = gOnTimer.front();
      gOnTimer.erase(gOnTimer.begin());
      action();
    }
    return 0;
  }
  return ce::DefWindowProc(w, m, wp, lp);
}

std::vector<std::uint8_t> Bytes(const ce::dialog::Template& t) { return ce::dialog::Write(t); }

// A dialog with a text, an edit field, a check box and OK and Cancel.
ce::dialog::Template Options() {
  ce::dialog::Template t;
  t.x = 20;
  t.y = 30;
  t.width = 200;
  t.height = 120;
  t.title = u"Options";
  t.controls = {
      {ce::dialog::kStatic, ce::dialog::kNoId, 8, 24, 184, 16, 0, u"Your name:"},
      {ce::dialog::kEdit, 101, 8, 42, 184, 18, ce::WS_TABSTOP, u"Ann"},
      {ce::dialog::kCheckBox, 102, 8, 64, 184, 16, ce::WS_TABSTOP, u"Sound"},
      {ce::dialog::kButton, ce::IDOK, 16, 90, 70, 22, ce::WS_TABSTOP | ce::BS_DEFPUSHBUTTON, u"OK"},
      {ce::dialog::kButton, ce::IDCANCEL, 110, 90, 70, 22, ce::WS_TABSTOP, u"Cancel"},
  };
  return t;
}

std::vector<std::string> gDialogLog;
ce::BOOL OptionsProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM) {
  if (message == ce::WM_INITDIALOG) {
    gDialogLog.push_back("init");
    return 1;
  }
  if (message == ce::WM_COMMAND) {
    int id = ce::LOWORD(wParam);
    gDialogLog.push_back("command " + std::to_string(id));
    if (id == ce::IDOK || id == ce::IDCANCEL) {
      char16_t name[32] = {};
      ce::GetDlgItemText(dialog, 101, name, 32);
      std::u16string text(name);
      gDialogLog.push_back("name " + std::string(text.begin(), text.end()));
      gDialogLog.push_back(ce::IsDlgButtonChecked(dialog, 102) ? "sound on" : "sound off");
      ce::EndDialog(dialog, id);
    }
    return 1;
  }
  return 0;
}

class Modal : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice();
    ce::testing::UseResources({{{5, {}}, {300, {}}, Bytes(Options())}});
    ce::WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = u"Owner";
    ASSERT_NE(ce::RegisterClass(&wc), 0);
    owner_ = ce::CreateWindow(u"Owner", u"Owner", ce::WS_VISIBLE, ce::CW_USEDEFAULT, ce::CW_USEDEFAULT,
                              ce::CW_USEDEFAULT, ce::CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ce::SetTimer(owner_, 1, 10, nullptr);
    gOwnerSeen.clear();
    gOwnerTimers = 0;
    gOnTimer.clear();
    gDialogLog.clear();
  }
  void TearDown() override { ce::testing::UseLinkedResources(); }

  // Keys and taps `ms` from now.
  void Key(int vk, char16_t c, std::uint64_t in) {
    ce::testing::QueueKey(true, vk, c, ce::testing::Elapsed() + in);
    ce::testing::QueueKey(false, vk, 0, ce::testing::Elapsed() + in + 20);
  }
  // From the owner's timer, tap the centre of the active dialog's control `id`.
  void TapLater(int id) {
    gOnTimer.push_back([id] {
      ce::HWND control = ce::GetDlgItem(ce::GetActiveWindow(), id);
      ce::RECT r{};
      ce::GetWindowRect(control, &r);
      int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
      ce::testing::QueueStylus("down", x, y, ce::testing::Elapsed() + 5);
      ce::testing::QueueStylus("up", x, y, ce::testing::Elapsed() + 30);
    });
  }
  std::vector<ce::UINT> OwnerMessages(ce::UINT which) {
    std::vector<ce::UINT> out;
    for (const Seen& s : gOwnerSeen) {
      if (s.message == which) out.push_back(s.message);
    }
    return out;
  }

  ce::HWND owner_ = nullptr;
};

TEST_F(Modal, MessageBoxAnswersByKeysAndStylus) {
  // Return gives OK or Yes; Escape Cancel or No, and OK in a box with OK alone.
  const struct {
    ce::UINT type;
    int key;
    int tap;
    int answer;
  } cases[] = {
      {ce::MB_OK, ce::VK_RETURN, 0, ce::IDOK},          {ce::MB_OK, ce::VK_ESCAPE, 0, ce::IDOK},
      {ce::MB_OKCANCEL, ce::VK_RETURN, 0, ce::IDOK},    {ce::MB_OKCANCEL, ce::VK_ESCAPE, 0, ce::IDCANCEL},
      {ce::MB_YESNO, ce::VK_RETURN, 0, ce::IDYES},      {ce::MB_YESNO, ce::VK_ESCAPE, 0, ce::IDNO},
      {ce::MB_YESNO, 0, ce::IDNO, ce::IDNO},            {ce::MB_OKCANCEL, 0, ce::IDCANCEL, ce::IDCANCEL},
      {ce::MB_OK | ce::MB_ICONHAND, 0, ce::IDOK, ce::IDOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key << " tap " << c.tap);
    if (c.key) Key(c.key, c.key == ce::VK_RETURN ? u'\r' : u'\x1b', 100);
    if (c.tap) TapLater(c.tap);
    EXPECT_EQ(ce::MessageBox(owner_, u"Question?", u"Box", c.type), c.answer);
  }
  std::vector<ce::testing::MessageBoxView> shown = ce::testing::MessageBoxes();
  ASSERT_EQ(shown.size(), std::size(cases));
  EXPECT_EQ(shown.back().caption, u"Box");
  EXPECT_EQ(shown.back().answer, ce::IDOK);
}

TEST_F(Modal, OwnerIsDisabledDeactivatedAndKeepsItsTimers) {
  Key(ce::VK_RETURN, u'\r', 200);
  ASSERT_EQ(ce::MessageBox(owner_, u"Hello", u"Box", ce::MB_OK), ce::IDOK);
  // The 10 ms timer fired at 10 to 190 ms inside the box's loop; the key at
  // 200 ms comes before that time's timer, as input comes before timers.
  EXPECT_EQ(gOwnerTimers, 19);

  // WM_ENABLE 0, WM_ACTIVATE inactive in favour of the box, ..., WM_ENABLE 1,
  // WM_ACTIVATE active again, and the focus back on the owner.
  std::vector<Seen> order;
  for (const Seen& s : gOwnerSeen) {
    if (s.message == ce::WM_ENABLE || s.message == ce::WM_ACTIVATE) order.push_back(s);
  }
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].message, ce::WM_ENABLE);
  EXPECT_EQ(order[0].wParam, 0u);
  EXPECT_EQ(order[1].message, ce::WM_ACTIVATE);
  EXPECT_EQ(ce::LOWORD(order[1].wParam), ce::WA_INACTIVE);
  auto box = reinterpret_cast<ce::HWND>(order[1].lParam);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(order[2].message, ce::WM_ENABLE);
  EXPECT_EQ(order[2].wParam, 1u);
  EXPECT_EQ(order[3].message, ce::WM_ACTIVATE);
  EXPECT_EQ(ce::LOWORD(order[3].wParam), ce::WA_ACTIVE);
  EXPECT_EQ(ce::GetActiveWindow(), owner_);
  EXPECT_EQ(ce::GetFocus(), owner_);
  EXPECT_TRUE(ce::IsWindowEnabled(owner_));
  EXPECT_FALSE(ce::IsWindow(box));
}

TEST_F(Modal, ClosingRepaintsWhatTheBoxCovered) {
  std::vector<std::uint16_t> before;
  gOnTimer.push_back([&] { before = ce::testing::ScreenPixels(); });
  gOnTimer.push_back([] {});
  Key(ce::VK_RETURN, u'\r', 100);
  ce::MessageBox(owner_, u"Covered", u"Box", ce::MB_OK);
  // While it showed, the box drew on the screen; once it has gone, the owner
  // beneath is asked to paint there again.
  std::vector<std::uint16_t> after = ce::testing::ScreenPixels();
  ASSERT_EQ(before.size(), after.size());
  EXPECT_GT(std::count_if(before.begin(), before.end(), [](std::uint16_t p) { return p != 0xFFFF; }), 5000);
  gOwnerSeen.clear();
  ce::MSG msg;
  while (ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE)) ce::DispatchMessage(&msg);
  EXPECT_FALSE(OwnerMessages(ce::WM_PAINT).empty());
  ce::RECT update{};
  EXPECT_FALSE(ce::GetUpdateRect(owner_, &update, 0));
}

TEST_F(Modal, UnansweredBoxFailsTheHeadlessRun) {
  // The owner's timer keeps the loop busy; after ten virtual minutes the box
  // counts as unanswered.
  ce::SetTimer(owner_, 1, 1000, nullptr);
  std::uint64_t start = ce::testing::Elapsed();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ce::MessageBox(owner_, u"Nobody answers", u"Lonely", ce::MB_YESNO), 0);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("message box \"Lonely\" was left unanswered"), std::string::npos) << said;
  EXPECT_EQ(ce::testing::Elapsed() - start, 600000u);
  ce::MSG msg;
  bool quit = false;
  while (ce::PeekMessage(&msg, nullptr, 0, 0, ce::PM_REMOVE)) {
    if (msg.message == ce::WM_QUIT) {
      quit = true;
      EXPECT_EQ(msg.wParam, 1u);
    }
    ce::DispatchMessage(&msg);
  }
  EXPECT_TRUE(quit);
}

TEST_F(Modal, DialogFromTemplateRunsItsProcedure) {
  // Type a letter, tick the box with the stylus, then Return: the default button.
  gOnTimer.push_back([] {
    ce::testing::QueueKey(true, 'B', u'b', ce::testing::Elapsed() + 5);
    ce::testing::QueueKey(false, 'B', 0, ce::testing::Elapsed() + 10);
  });
  TapLater(102);
  Key(ce::VK_RETURN, u'\r', 300);
  int result = ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(300), owner_, OptionsProc, 0);
  EXPECT_EQ(result, ce::IDOK);
  // The edit field tells of its change (101), the check box of its click.
  EXPECT_EQ(gDialogLog,
            (std::vector<std::string>{"init", "command 101", "command 102", "command 1", "name Annb", "sound on"}));
}

TEST_F(Modal, DialogKeysMoveTheFocusAndEscapeCancels) {
  std::vector<int> focused;
  auto note = [&] { focused.push_back(ce::GetDlgCtrlID(ce::GetFocus())); };
  gOnTimer.push_back(note);  // the first control that takes the focus: the edit
  gOnTimer.push_back([] {
    ce::testing::QueueKey(true, ce::VK_TAB, u'\t', ce::testing::Elapsed() + 1);
    ce::testing::QueueKey(false, ce::VK_TAB, 0, ce::testing::Elapsed() + 2);
  });
  for (int i = 0; i < 5; ++i) gOnTimer.push_back([] {});
  gOnTimer.push_back(note);  // the check box
  gOnTimer.push_back([] {
    ce::testing::QueueKey(true, ce::VK_DOWN, 0, ce::testing::Elapsed() + 1);
    ce::testing::QueueKey(false, ce::VK_DOWN, 0, ce::testing::Elapsed() + 2);
  });
  for (int i = 0; i < 5; ++i) gOnTimer.push_back([] {});
  gOnTimer.push_back(note);  // OK
  Key(ce::VK_ESCAPE, u'\x1b', 400);
  EXPECT_EQ(ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(300), owner_, OptionsProc, 0), ce::IDCANCEL);
  EXPECT_EQ(focused, (std::vector<int>{101, 102, ce::IDOK}));
}

TEST_F(Modal, ReturnGoesToAControlThatWantsAllKeys) {
  static int returns = 0;
  returns = 0;
  struct Local {
    static ce::LRESULT Proc(ce::HWND w, ce::UINT m, ce::WPARAM wp, ce::LPARAM lp) {
      if (m == ce::WM_GETDLGCODE) return ce::DLGC_WANTALLKEYS;
      if (m == ce::WM_KEYDOWN && wp == static_cast<ce::WPARAM>(ce::VK_RETURN)) {
        ++returns;
        ce::EndDialog(ce::GetParent(w), 7);
      }
      return ce::DefWindowProc(w, m, wp, lp);
    }
  };
  // A dialog procedure that gives its edit field a procedure of its own.
  struct Sub {
    static ce::BOOL Proc(ce::HWND dialog, ce::UINT message, ce::WPARAM, ce::LPARAM) {
      if (message == ce::WM_INITDIALOG) {
        ce::SetWindowLong(ce::GetDlgItem(dialog, 101), ce::GWL_WNDPROC, reinterpret_cast<std::intptr_t>(&Local::Proc));
        return 1;
      }
      return 0;
    }
  };
  Key(ce::VK_RETURN, u'\r', 100);
  EXPECT_EQ(ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(300), owner_, Sub::Proc, 0), 7);
  EXPECT_EQ(returns, 1);
}

TEST_F(Modal, MissingOrMalformedTemplatesFail) {
  EXPECT_EQ(ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(999), owner_, OptionsProc, 0), -1);
  std::vector<std::uint8_t> bytes = Bytes(Options());
  bytes.pop_back();
  ce::testing::UseResources({{{5, {}}, {301, {}}, bytes}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(301), owner_, OptionsProc, 0), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("DIALOG 301 is malformed"), std::string::npos);
  EXPECT_TRUE(gDialogLog.empty());
  EXPECT_TRUE(ce::IsWindowEnabled(owner_));
}

TEST_F(Modal, ShellSizesADialogAndGivesItADoneButton) {
  struct Local {
    static ce::BOOL Proc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM) {
      if (message == ce::WM_INITDIALOG) {
        ce::SHINITDLGINFO info{ce::SHIDIM_FLAGS, dialog, ce::SHIDIF_SIZEDLGFULLSCREEN | ce::SHIDIF_DONEBUTTON};
        EXPECT_TRUE(ce::SHInitDialog(&info));
        ce::RECT r{};
        ce::GetWindowRect(dialog, &r);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 26);
        EXPECT_EQ(r.right, 240);
        EXPECT_EQ(r.bottom, 320 - 26);
        return 1;
      }
      if (message == ce::WM_COMMAND) ce::EndDialog(dialog, ce::LOWORD(wParam));
      return message == ce::WM_COMMAND;
    }
  };
  // The "ok" box sits at the right end of the title strip.
  ce::testing::QueueStylus("down", 230, 30, ce::testing::Elapsed() + 100);
  ce::testing::QueueStylus("up", 230, 30, ce::testing::Elapsed() + 120);
  EXPECT_EQ(ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(300), owner_, Local::Proc, 0), ce::IDOK);
  ce::SHINITDLGINFO notADialog{ce::SHIDIM_FLAGS, owner_, ce::SHIDIF_SIZEDLG};
  EXPECT_FALSE(ce::SHInitDialog(&notADialog));
}

// A dialog of a vertical slider 101 (-512 at the top .. 0), two radio buttons
// 108 and 109 that its procedure checks, and OK.
ce::dialog::Template Levels() {
  ce::dialog::Template t;
  t.width = 200;
  t.height = 180;
  t.title = u"Levels";
  t.controls = {
      {ce::dialog::kSlider, 101, 20, 30, 30, 120, ce::TBS_VERT | ce::WS_TABSTOP, u""},
      {ce::dialog::kRadio, 108, 80, 30, 100, 16, ce::WS_TABSTOP, u"Off"},
      {ce::dialog::kRadio, 109, 80, 50, 100, 16, ce::WS_TABSTOP, u"On"},
      {ce::dialog::kButton, ce::IDOK, 80, 140, 70, 22, ce::WS_TABSTOP | ce::BS_DEFPUSHBUTTON, u"OK"},
  };
  return t;
}

std::vector<std::string> gLevels;
ce::BOOL LevelsProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM lParam) {
  ce::HWND slider = ce::GetDlgItem(dialog, 101);
  switch (message) {
    case ce::WM_INITDIALOG:
      // Set by message: nothing is told.
      ce::SendMessage(slider, ce::TBM_SETRANGE, 1, ce::MAKELPARAM(static_cast<unsigned>(-512), 0));
      ce::SendMessage(slider, ce::TBM_SETPOS, 1, -256);
      ce::CheckDlgButton(dialog, 109, ce::BST_CHECKED);
      return 1;
    case ce::WM_VSCROLL: {
      EXPECT_EQ(reinterpret_cast<ce::HWND>(lParam), slider);
      int code = ce::LOWORD(wParam);
      std::string line = "scroll " + std::to_string(code) + " at " +
                         std::to_string(ce::SendMessage(slider, ce::TBM_GETPOS, 0, 0));
      if (code == ce::TB_THUMBTRACK || code == ce::TB_THUMBPOSITION)
        line += " carries " + std::to_string(static_cast<short>(ce::HIWORD(wParam)));
      gLevels.push_back(line);
      return 1;
    }
    case ce::WM_COMMAND: {
      int id = ce::LOWORD(wParam);
      gLevels.push_back("command " + std::to_string(id));
      if (id == 108) ce::CheckRadioButton(dialog, 108, 109, 108);  // 109 is left to the test
      if (id == ce::IDOK) {
        gLevels.push_back("checked " + std::to_string(ce::IsDlgButtonChecked(dialog, 108)) +
                          std::to_string(ce::IsDlgButtonChecked(dialog, 109)));
        ce::EndDialog(dialog, ce::IDOK);
      }
      return 1;
    }
    default:
      return 0;
  }
}

TEST_F(Modal, SliderTellsOfDragsKeysAndScriptedMoves) {
  ce::testing::UseResources({{{5, {}}, {310, {}}, Bytes(Levels())}});
  gLevels.clear();
  // The slider's travel runs from 5 to 115 pixels down its client area.
  gOnTimer.push_back([] {
    ce::RECT r{};
    ce::GetWindowRect(ce::GetDlgItem(ce::GetActiveWindow(), 101), &r);
    int x = r.left + 15;
    ce::testing::QueueStylus("down", x, r.top + 5, ce::testing::Elapsed() + 5);
    ce::testing::QueueStylus("move", x, r.top + 5, ce::testing::Elapsed() + 10);  // no move: nothing told
    ce::testing::QueueStylus("move", x, r.top + 60, ce::testing::Elapsed() + 15);
    ce::testing::QueueStylus("up", x, r.top + 60, ce::testing::Elapsed() + 20);
  });
  Key(ce::VK_DOWN, 0, 100);  // the drag gave the slider the focus
  Key(ce::VK_HOME, 0, 150);
  ASSERT_TRUE(ce::testing::QueueScript("300 slide 101 -100\n400 slide 101 5\n500 press 1\n"));
  EXPECT_EQ(ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(310), owner_, LevelsProc, 0), ce::IDOK);
  EXPECT_EQ(gLevels, (std::vector<std::string>{
                         "scroll 5 at -512 carries -512", "scroll 5 at -256 carries -256",
                         "scroll 4 at -256 carries -256", "scroll 8 at -256",
                         "scroll 1 at -255", "scroll 8 at -255",  // a line down, then the key's release
                         "scroll 6 at -512", "scroll 8 at -512",
                         "scroll 5 at -100 carries -100", "scroll 4 at -100 carries -100", "scroll 8 at -100",
                         "scroll 5 at 0 carries 0", "scroll 4 at 0 carries 0", "scroll 8 at 0",  // clamped
                         "command 1", "checked 01"}));
}

TEST_F(Modal, RadioButtonsChangeOnlyWhenTheProcedureSaysSo) {
  ce::testing::UseResources({{{5, {}}, {310, {}}, Bytes(Levels())}});
  gLevels.clear();
  TapLater(108);  // the procedure checks it and unchecks 109
  ASSERT_TRUE(ce::testing::QueueScript("300 press 109\n400 press 1\n"));  // 109 is told, not checked
  EXPECT_EQ(ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(310), owner_, LevelsProc, 0), ce::IDOK);
  EXPECT_EQ(gLevels, (std::vector<std::string>{"command 108", "command 109", "command 1", "checked 10"}));
}

TEST_F(Modal, ScriptControlLinesNeedTheirNumbers) {
  for (const char* bad : {"10 press\n", "10 press OK\n", "10 slide 101\n", "10 slide 101 -5 7\n"}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(ce::testing::QueueScript(bad, &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

// Nested modal dialogs: a list (320) whose button 50 runs a key catcher (321)
// over it. The catcher wants every key, and asks a message box about the key
// it caught; the box takes the activation from it, and, as on the device,
// the catcher's "lost the activation" end (0) is replaced by the answer's.
std::vector<std::string> gNested;
ce::BOOL CatcherProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM) {
  switch (message) {
    case ce::WM_GETDLGCODE:
      ce::SetWindowLong(dialog, ce::DWL_MSGRESULT, ce::DLGC_WANTALLKEYS);
      return 1;
    case ce::WM_KEYDOWN: {
      gNested.push_back("key " + std::to_string(wParam));
      int answer = ce::MessageBox(ce::GetParent(ce::GetParent(dialog)), u"Take it?", u"Key", ce::MB_YESNO);
      gNested.push_back("answer " + std::to_string(answer));
      if (answer == ce::IDYES) ce::EndDialog(dialog, static_cast<int>(wParam));
      return 1;
    }
    case ce::WM_ACTIVATE:
      if (ce::LOWORD(wParam) == ce::WA_INACTIVE) {
        gNested.push_back("catcher inactive");
        ce::EndDialog(dialog, 0);
      }
      return 0;
    default:
      return 0;
  }
}

ce::BOOL ListProc(ce::HWND dialog, ce::UINT message, ce::WPARAM wParam, ce::LPARAM) {
  if (message == ce::WM_ACTIVATE) {
    gNested.push_back(ce::LOWORD(wParam) == ce::WA_INACTIVE ? "list inactive" : "list active");
    return 0;
  }
  if (message != ce::WM_COMMAND) return 0;
  int id = ce::LOWORD(wParam);
  if (id == 50) {
    int caught = ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(321), dialog, CatcherProc, 0);
    gNested.push_back("caught " + std::to_string(caught));
    gNested.push_back(ce::IsWindowEnabled(dialog) ? "list enabled" : "list disabled");
  } else {
    ce::EndDialog(dialog, id);
  }
  return 1;
}

TEST_F(Modal, NestedDialogsAndTheLastEndWins) {
  ce::dialog::Template list;
  list.width = 200;
  list.height = 100;
  list.title = u"List";
  list.controls = {{ce::dialog::kButton, 50, 10, 30, 100, 22, ce::WS_TABSTOP, u"Catch"}};
  ce::dialog::Template catcher;
  catcher.width = 160;
  catcher.height = 60;
  catcher.title = u"Press a key";
  ce::testing::UseResources({{{5, {}}, {320, {}}, Bytes(list)}, {{5, {}}, {321, {}}, Bytes(catcher)}});
  gNested.clear();
  // Catch, 'A' (asked, answered No: the catcher has ended with 0 all the
  // same), Catch again, Return (asked, Yes), then the list's OK. Once ended,
  // the catcher is told that it lost the activation to the list, but its
  // result stays.
  ASSERT_TRUE(ce::testing::QueueScript("100 press 50\n200 key A\n300 key ESCAPE\n"
                                       "400 press 50\n500 key RETURN\n600 key RETURN\n700 press 1\n"));
  EXPECT_EQ(ce::DialogBoxParam(nullptr, ce::MAKEINTRESOURCE(320), owner_, ListProc, 0), ce::IDOK);
  EXPECT_EQ(gNested, (std::vector<std::string>{
                         "list active", "list inactive",  // the catcher takes over
                         "key 65", "catcher inactive", "answer 7", "catcher inactive", "list active", "caught 0",
                         "list enabled",  //
                         "list inactive", "key 13", "catcher inactive", "answer 6", "catcher inactive",
                         "list active", "caught 13", "list enabled", "list inactive"}));  // OK: the owner again
  EXPECT_TRUE(ce::IsWindowEnabled(owner_));
  EXPECT_EQ(ce::GetActiveWindow(), owner_);
}

}  // namespace
