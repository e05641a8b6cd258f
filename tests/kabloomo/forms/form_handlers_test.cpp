// Kabloomo's form handlers on the real forms of its bundle, driven through
// the forms manager with taps and keys where the player would use them.
// The shell's part is played by the stand-ins, which record what is asked
// of it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ce/kernel.h"
#include "ce/testing.h"
#include "ce/testing_audio.h"
#include "ce/testing_resources.h"
#include "display.h"
#include "form_hooks.h"
#include "forms.h"
#include "game_record.h"
#include "stand_in_log.h"
#include "vuv/app.h"
#include "vuv/highscore.h"
#include "vuv/mapped_resource.h"
#include "vuv/prefs.h"
#include "vuv/sound/audio.h"
#include "vuv/sound/globals.h"
#include "vuv/system.h"
#include "vuv/ui/control_types.h"
#include "vuv/ui/forms.h"

namespace {

using namespace kabloomo;

// A bundle that cannot be opened gives an empty vector and no error here; the failure shows at the
// UseBundle assertion in Start.
std::vector<std::uint8_t> Bundle() {
  std::ifstream in(KABLOOMO_BUNDLE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The buffer starts as zeros, so a lookup that writes nothing gives an empty string.
std::u16string Text(std::uint16_t id) {
  char16_t text[256] = {};
  ZQGetResourceString(id, text, 256);
  return text;
}

// A control without text reads as an empty string, so a comparison fails with a message where
// building a string from null would be undefined.
std::u16string ControlText(CFormsForm* form, std::uint16_t id) {
  const char16_t* text = form->getControlText(id);
  return text ? text : u"";
}

// The shell calls the stand-ins recorded, in order (the score counter's
// dirty marks left out).
std::vector<stand_in::Call> ShellCalls() {
  std::vector<stand_in::Call> calls;
  for (const stand_in::Call& call : stand_in::Calls())
    if (call.name != "DirtyMarkRect") calls.push_back(call);
  return calls;
}
std::vector<std::string> CallNames() {
  std::vector<std::string> names;
  for (const stand_in::Call& call : ShellCalls()) names.push_back(call.name);
  return names;
}

// Gives each test a started device, the bundle's resources, English texts and a graphics layer in
// mode 68, with one forms manager over them. Tests open a form with its handler, act on it through
// Tap or handleKey, and call update() to have closed forms removed. Until then a closed form stays
// readable, which the checks of closing() rely on.
class FormHandlers : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }
  void TearDown() override {
    // Forms are closed first, while the graphics, the resources and the score tables they may use
    // still exist.
    forms_.closeAll();
    for (ZQHighscoreTable*& table : stand_in::Control().tables) {
      ZQFreeHighscoreTable(table);
      table = nullptr;
    }
    ZQStopAudio();
    kabloomo::testing::StopFormGraphics();
    // The language tests leave another language set, and it would otherwise carry over.
    ZQSetUILanguage(1033);
    ce::testing::UseLinkedResources();
  }

  void Start(const std::vector<std::string>& options) {
    ce::testing::StartDevice(options, "kabloomo");
    // Static, so the file is read once and its bytes outlive every test that uses resources from
    // them.
    static const std::vector<std::uint8_t> bundle = Bundle();
    ASSERT_TRUE(ce::testing::UseBundle(bundle));
    vuv::EngineSettings() = ZQEngineSettings{};
    stand_in::Reset();
    ZQSetUILanguage(1033);
    ASSERT_EQ(kabloomo::testing::StartFormGraphics(68), 0);
  }

  // If opening fails, the check reports it and the result is whatever form is on top, or null.
  // Tests that go on to use the pointer can assert it first.
  CFormsForm* Open(std::uint16_t formId, FormsCallback handler) {
    EXPECT_EQ(forms_.openForm(formId, handler, 0), 0);
    return forms_.topForm();
  }

  // A tap in the middle of a control of the top form, as the player makes it.
  void Tap(std::uint16_t id) { TapAt(id, -1, -1); }
  // The same at (dx, dy) inside the control.
  void TapAt(std::uint16_t id, int dx, int dy) {
    CFormsForm* form = forms_.topForm();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->getControl(id), nullptr) << "control " << id;
    ZQRect r{};
    form->getControlRect(id, &r);
    // Control rectangles are relative to the form's content, while the pen takes screen positions.
    // With the content at x 10 and a control at 20 that is 40 wide, the middle is 10 + 20 + 20 =
    // 50. A negative offset stands for the middle.
    const auto x = static_cast<std::int16_t>(form->contentRect().x + r.x + (dx < 0 ? r.width / 2 : dx));
    const auto y = static_cast<std::int16_t>(form->contentRect().y + r.y + (dy < 0 ? r.height / 2 : dy));
    // Down and up at the same place make a tap. Both go to the manager, so the tap takes the
    // player's route to whichever form is on top.
    forms_.handlePen(vuv::pen::kDown, x, y);
    forms_.handlePen(vuv::pen::kUp, x, y);
  }

  // An event straight to a handler, as the form sends it.
  FormsResult Send(CFormsForm* form, FormsCallback handler, FormsEvent event) {
    // Goes round the manager and the control itself, so it can deliver events for controls the
    // form does not have. The handler reads the form from the event, so it must be filled in here.
    event.form = form;
    return handler(&event);
  }
  static FormsEvent Check(std::uint16_t id, std::uint8_t value) {
    FormsEvent e{};
    e.type = FORMS_EVENT_CHECK;
    e.check.id = id;
    e.check.value = value;
    return e;
  }
  static FormsEvent Slider(std::uint16_t id, std::uint8_t value) {
    FormsEvent e{};
    e.type = FORMS_EVENT_SLIDER;
    e.slider.id = id;
    e.slider.value = value;
    return e;
  }

  // The six tables as the shell makes them, each from its defaults.
  void MakeTables() {
    // Five entries to a table, with the defaults of table i taken from resource 50 + i. TearDown
    // frees them.
    for (int i = 0; i < 6; ++i) {
      ZQHighscoreTable*& table = stand_in::Control().tables[i];
      table = ZQCreateHighscoreTable(5, 0);
      ASSERT_NE(table, nullptr);
      ASSERT_EQ(ZQResetHighscoreTable(table, static_cast<std::uint16_t>(50 + i)), 0);
    }
  }
  // Returns a copy, so a list taken earlier can be compared after the table has changed.
  static std::vector<std::uint32_t> Scores(int table) {
    std::vector<std::uint32_t> scores;
    ZQHighscoreTable* t = stand_in::Control().tables[table];
    for (int i = 0; i < ZQGetHighscoreCount(t); ++i) scores.push_back(ZQGetHighscoreEntries(t)[i].score);
    return scores;
  }

  CFormsManager forms_;
};

// Volumes run from 0 to 512 and the slider from 0 to 100, with fractions dropped both ways. 5 *
// 100 / 512 is 0.98 and gives 0, while 6 gives 1.17 and so 1. Slider 33 becomes 168.96, kept as
// 168, which reads back as 32.8 and so 32.
TEST(VolumeSlider, ConversionsRoundTowardZero) {
  const struct {
    std::uint16_t volume;
    std::uint8_t slider;
  } toSlider[] = {{0, 0}, {5, 0}, {6, 1}, {168, 32}, {256, 50}, {511, 99}, {512, 100}};
  for (const auto& c : toSlider) EXPECT_EQ(VolumeToSlider(c.volume), c.slider) << c.volume;
  const struct {
    std::uint8_t slider;
    std::uint16_t volume;
  } toVolume[] = {{0, 0}, {1, 5}, {33, 168}, {50, 256}, {99, 506}, {100, 512}};
  for (const auto& c : toVolume) EXPECT_EQ(SliderToVolume(c.slider), c.volume) << int(c.slider);
  // A position set and read back drifts down by one.
  EXPECT_EQ(VolumeToSlider(SliderToVolume(33)), 32);
}

TEST_F(FormHandlers, AboutShowsTheBuildDateAndThisYearAndOpensTheOtherTwo) {
  CFormsForm* about = Open(form::kAbout, AboutFormHandler);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(ControlText(about, control::kBuildDate), u"Feb 26 2007");
  ce::SYSTEMTIME now{};
  ce::GetLocalTime(&now);
  // Widens the digits one at a time, because std::to_string gives narrow characters.
  const std::u16string year = [&] {
    std::u16string y;
    for (char c : std::to_string(now.wYear)) y += static_cast<char16_t>(c);
    return y;
  }();
  std::u16string expected = Text(1902);
  // The placeholder is 13 characters long, percent signs included. If the text lacked it, find
  // would return npos and replace would throw, failing the test.
  expected.replace(expected.find(u"%CURRENTYEAR%"), 13, year);
  EXPECT_EQ(ControlText(about, control::kCopyright), expected);

  // Either form opens on top of the about form, so Done must close just the upper one. The tap
  // only marks it as closing, and update() then removes it.
  for (auto [button, opened] :
       {std::pair{control::kCreditsButton, form::kCredits}, std::pair{control::kSupportButton, form::kSupport}}) {
    Tap(button);
    ASSERT_EQ(forms_.topFormId(), opened);
    Tap(control::kDone);  // back to the about form
    forms_.update();
    EXPECT_EQ(forms_.topFormId(), form::kAbout);
  }
  Tap(control::kDone);
  forms_.update();
  EXPECT_FALSE(forms_.hasForms());
}

// The size counts the terminator: a buffer of 3 holds two digits and the zero, so 2031 would come
// out as 20.
TEST_F(FormHandlers, TheYearTextIsCutToItsBuffer) {
  char16_t year[8];
  GetCurrentYearText(year, 8);
  ce::SYSTEMTIME now{};
  ce::GetLocalTime(&now);
  EXPECT_EQ(std::u16string(year).size(), std::to_string(now.wYear).size());
  char16_t cut[3] = {u'x', u'x', u'x'};
  GetCurrentYearText(cut, 3);
  EXPECT_EQ(std::u16string(cut), std::u16string(year).substr(0, 2));
}

// Cancel must leave the score at 4200 and ask nothing of the shell. Done must set the counter to 0
// and request one new state, with the arguments 1 and 0.
TEST_F(FormHandlers, AbandonAsksItsOwnQuestionAndOnlyOkEndsTheGame) {
  const struct {
    std::uint16_t button;
    std::uint32_t scoreAfter;
    std::vector<std::string> calls;
  } cases[] = {{control::kCancel, 4200, {}}, {control::kDone, 0, {"AppRequestNewState"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Empties the log, so calls made in the first case are not counted in the second.
    stand_in::Reset();
    CounterSet(Fixed(kScoreCounter), 4200);
    CFormsForm* question = Open(form::kQuestion, OnAbandonForm);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(std::u16string(question->title()), Text(1617));
    EXPECT_EQ(ControlText(question, control::kQuestionText), Text(1648));
    Tap(c.button);
    EXPECT_TRUE(question->closing());
    EXPECT_EQ(CounterGet(Fixed(kScoreCounter)), c.scoreAfter);
    EXPECT_EQ(CallNames(), c.calls);
    // The Cancel case records no call, so there is no first entry to look at.
    if (!c.calls.empty()) {
      EXPECT_EQ(ShellCalls()[0].args, (std::vector<std::int32_t>{1, 0}));
    }
    forms_.update();
    EXPECT_FALSE(forms_.hasForms());
  }
}

// Cancel runs first and leaves its 90000 in the tables, and the second round adds another. Done
// therefore has two foreign entries to clear from each table before its scores equal the defaults
// again.
TEST_F(FormHandlers, ResetRestoresAllSixTablesOnOkAndNoneOnCancel) {
  MakeTables();
  std::vector<std::vector<std::uint32_t>> defaults;
  for (int i = 0; i < 6; ++i) defaults.push_back(Scores(i));
  for (std::uint16_t button : {control::kCancel, control::kDone}) {
    SCOPED_TRACE(button);
    // 90000 has to beat the defaults, since the Cancel case looks for it in first place. A
    // negative result would mean that the score was not entered.
    for (int i = 0; i < 6; ++i) ASSERT_GE(ZQInsertHighscore(stand_in::Control().tables[i], 90000, u"Ace", 0), 0);
    CFormsForm* question = Open(form::kQuestion, OnResetScoresForm);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(std::u16string(question->title()), Text(1675));
    EXPECT_EQ(ControlText(question, control::kQuestionText), Text(1676));
    Tap(button);
    EXPECT_TRUE(question->closing());
    forms_.update();
    for (int i = 0; i < 6; ++i) {
      if (button == control::kDone) {
        EXPECT_EQ(Scores(i), defaults[i]) << "table " << i;
      } else {
        EXPECT_EQ(Scores(i)[0], 90000u) << "table " << i;
      }
    }
    // After OK the notice is up, and its button closes it.
    if (button == control::kDone) {
      ASSERT_EQ(forms_.topFormId(), form::kScoresReset);
      Tap(control::kDone);
      forms_.update();
    }
    EXPECT_FALSE(forms_.hasForms());
  }
}

// MakeTables is not called, so the handler finds no tables to restore. The notice must still come
// up.
TEST_F(FormHandlers, ResetCopesWithTablesThatCouldNotBeMade) {
  Open(form::kQuestion, OnResetScoresForm);
  Tap(control::kDone);
  forms_.update();
  EXPECT_EQ(forms_.topFormId(), form::kScoresReset);
}

// A press sets the next language, closes the form and opens it again, so its texts are loaded
// anew. The cycle runs 1033, 1034, 1036, 1040, 1046, 1031 and back to 1033, and both the engine's
// language and the shell's setting must follow it.
TEST_F(FormHandlers, SixLanguagePressesComeBackToTheFirstRebuildingTheFormEachTime) {
  stand_in::Control().language = 1033;
  CFormsForm* shown = Open(form::kGameSettings, OnOptionsForm);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(ControlText(shown, control::kLanguageValue), u"English");
  const struct {
    std::uint16_t language;
    const char16_t* name;
  } steps[] = {{1034, u"Español"},   {1036, u"Français"}, {1040, u"Italiano"},
               {1046, u"Português"}, {1031, u"Deutsch"},  {1033, u"English"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.language);
    // Kept to look at the form that handled the press. It may be used up to the update() below,
    // which removes that form.
    CFormsForm* before = forms_.topForm();
    // Enter on the focused language button.
    forms_.handleKey(ce::VK_RETURN, 0, 1);
    EXPECT_EQ(ZQGetUILanguage(), step.language);
    EXPECT_EQ(stand_in::Control().language, step.language);
    // The closed form stays whole until its event is over; a new one is on top.
    ASSERT_NE(forms_.topForm(), before);
    EXPECT_TRUE(before->closing());
    EXPECT_EQ(ControlText(before, control::kLanguageValue), step.name);
    forms_.update();
    // Bottom and top being the same form means that the old one is gone and just one new one was
    // opened.
    ASSERT_EQ(forms_.bottomForm(), forms_.topForm());
    CFormsForm* rebuilt = forms_.topForm();
    EXPECT_EQ(rebuilt->formId(), form::kGameSettings);
    EXPECT_EQ(ControlText(rebuilt, control::kLanguageValue), step.name);
    // Text reads in the language just set, so this compares the rebuilt title with its
    // translation.
    EXPECT_EQ(std::u16string(rebuilt->title()), Text(1622));
    // The next round presses Enter without moving the focus, so the rebuilt form has to put it
    // back on the language button.
    EXPECT_EQ(rebuilt->controls()->focusedId(), control::kLanguageButton);
  }
  EXPECT_EQ(std::u16string(forms_.topForm()->title()), u"Game Settings");
}

// 1043 is not in the cycle, so its name is empty. A press goes to 1031, the start of the handler's
// list, and not to 1033, where the test above begins.
TEST_F(FormHandlers, AnUnknownLanguageStepsToTheFirst) {
  stand_in::Control().language = 1043;
  CFormsForm* form = Open(form::kGameSettings, OnOptionsForm);
  EXPECT_EQ(ControlText(form, control::kLanguageValue), u"");
  Tap(control::kLanguageButton);
  EXPECT_EQ(stand_in::Control().language, 1031);
}

// Both settings go 0, 1, 2 and back to 0. A value outside that range, here 7, shows an empty label
// and a press must neither change it nor bring it into range.
TEST_F(FormHandlers, StarsAndPointerStepThroughTheirValuesAndLeaveStrangeOnes) {
  const struct {
    std::uint16_t button, label;
  } buttons[] = {{control::kStarsButton, control::kStarsValue}, {control::kPointerButton, control::kPointerValue}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button);
    // Reads the setting that belongs to the button, so one loop can serve both although their
    // fields differ in type.
    const auto value = [&] {
      return b.button == control::kStarsButton ? stand_in::Control().stars : stand_in::Control().aimPointer;
    };
    const auto set = [&](int v) {
      if (b.button == control::kStarsButton) {
        stand_in::Control().stars = v;
      } else {
        stand_in::Control().aimPointer = static_cast<std::uint8_t>(v);
      }
    };
    set(0);
    CFormsForm* form = Open(form::kGameSettings, OnOptionsForm);
    EXPECT_EQ(ControlText(form, b.label), u"None");
    const std::pair<int, const char16_t*> after[] = {{1, u"Subtle"}, {2, u"Full"}, {0, u"None"}};
    for (const auto& [v, text] : after) {
      Tap(b.button);
      EXPECT_EQ(value(), v);
      EXPECT_EQ(ControlText(form, b.label), text);
    }
    // The form is closed before the strange value is set, so the next one opens with it and its
    // first label can be checked.
    forms_.closeAll();
    set(7);
    form = Open(form::kGameSettings, OnOptionsForm);
    EXPECT_EQ(ControlText(form, b.label), u"");
    Tap(b.button);
    EXPECT_EQ(value(), 7);
    EXPECT_EQ(ControlText(form, b.label), u"");
    forms_.closeAll();
  }
}

// The flags start as a mix of true and false, so a box tied to the wrong flag, or one that only
// switches on, would be caught.
TEST_F(FormHandlers, TheShowFlagsFollowTheirBoxes) {
  stand_in::Control().showForest = true;
  stand_in::Control().showFoot = false;
  stand_in::Control().eggDecorations = true;
  CFormsForm* form = Open(form::kGameSettings, OnOptionsForm);
  EXPECT_EQ(form->getControlValue(control::kShowForest), 1u);
  EXPECT_EQ(form->getControlValue(control::kShowFoot), 0u);
  EXPECT_EQ(form->getControlValue(control::kShowDecorations), 1u);
  for (std::uint16_t box : {control::kShowForest, control::kShowFoot, control::kShowDecorations}) Tap(box);
  EXPECT_FALSE(stand_in::Control().showForest);
  EXPECT_TRUE(stand_in::Control().showFoot);
  EXPECT_FALSE(stand_in::Control().eggDecorations);
  Tap(control::kDone);
  EXPECT_TRUE(form->closing());
}

TEST_F(FormHandlers, SoundFormShowsAndSetsTheVolumes) {
  // Sound effects are supported only once an audio device exists and audio has started. Without
  // that the form loses its effects slider, as the next test shows.
  ce::testing::SetAudioDevices(1);
  ASSERT_EQ(ZQStartAudio(), 0);
  ASSERT_TRUE(ZQSupportsSoundEffects());
  ZQSetAudioType(3);
  // Volume 168 is position 32.8 on the slider, shown as 32.
  ZQSetSoundVolume(168, 0);
  CFormsForm* form = Open(form::kSoundSettings, OnSoundForm);
  for (std::uint16_t id : {367, 387, 369, 368, 388, 370, 350}) EXPECT_NE(form->getControl(id), nullptr) << id;
  EXPECT_EQ(form->getControlValue(control::kEffectsSlider), 32u);
  EXPECT_EQ(form->getControlValue(control::kEffectsOff), 0u);

  // The slider's position becomes the volume.
  Send(form, OnSoundForm, Slider(control::kEffectsSlider, 50));
  // Position 50 is 50 * 512 / 100 = 256.
  EXPECT_EQ(ZQGetSoundVolume(), 256);
  // Sound off: audio type 1, and the slider shows the silence.
  Send(form, OnSoundForm, Check(control::kEffectsOff, 1));
  EXPECT_EQ(ZQGetAudioType(), 1u);
  EXPECT_EQ(form->getControlValue(control::kEffectsSlider), 0u);
  // Clearing the box must bring back audio type 3 and position 50, so switching the sound off must
  // not lose the volume set before.
  Send(form, OnSoundForm, Check(control::kEffectsOff, 0));
  EXPECT_EQ(ZQGetAudioType(), 3u);
  EXPECT_EQ(form->getControlValue(control::kEffectsSlider), 50u);
  // Music: muted by its box; its slider does nothing while no music plays.
  Send(form, OnSoundForm, Check(control::kMusicMute, 1));
  EXPECT_TRUE(ZQIsMusicMuted());
  Send(form, OnSoundForm, Check(control::kMusicMute, 0));
  EXPECT_FALSE(ZQIsMusicMuted());
  // Read before the slider event, because with no music playing the volume has to stay at whatever
  // it was.
  const std::uint16_t music = ZQGetMusicVolumeRaw();
  Send(form, OnSoundForm, Slider(control::kMusicSlider, 10));
  EXPECT_EQ(ZQGetMusicVolumeRaw(), music);
}

// The counterpart of the test above, with no audio started: the form drops both sliders and the
// controls 388 and 370, while the box that switches the sound off keeps working between types 3
// and 1.
TEST_F(FormHandlers, WithoutEffectsOnlyTheSoundOffBoxStaysAndStillSwitches) {
  ASSERT_FALSE(ZQSupportsSoundEffects());  // no output started
  CFormsForm* form = Open(form::kSoundSettings, OnSoundForm);
  for (std::uint16_t id : {387, 388, 368, 370}) EXPECT_EQ(form->getControl(id), nullptr) << id;
  for (std::uint16_t id : {367, 369, 350}) EXPECT_NE(form->getControl(id), nullptr) << id;
  ZQSetAudioType(3);
  Tap(control::kEffectsOff);
  EXPECT_EQ(ZQGetAudioType(), 1u);
  Tap(control::kEffectsOff);
  EXPECT_EQ(ZQGetAudioType(), 3u);
  // Events of the removed controls change nothing.
  const std::uint16_t effects = ZQGetSoundVolumeRaw();
  // There is no slider left to tap, so the event goes straight to the handler. It must report the
  // event as not handled and leave the volume alone.
  EXPECT_EQ(Send(form, OnSoundForm, Slider(control::kEffectsSlider, 80)), FORMS_NOT_HANDLED);
  EXPECT_EQ(ZQGetSoundVolumeRaw(), effects);
  Tap(control::kDone);
  EXPECT_TRUE(form->closing());
}

TEST_F(FormHandlers, TheNameTypedOnTheGridEntersTheScoreInTheCurrentTable) {
  Start({"--owner", "Bartholomew Quill"});
  MakeTables();
  stand_in::Control().currentTable = 4;
  CounterSet(Fixed(kScoreCounter), 3100);
  CFormsForm* form = Open(form::kScoreName, OnScoreNameForm);
  // The owner's name, cut to what a table entry holds.
  EXPECT_EQ(ControlText(form, control::kNameEntry), u"Bartholomew");
  // Eleven backspaces on the grid's backspace key, then "Ada" and Enter.
  auto* grid = static_cast<CFormsKeyGrid*>(form->getControl(control::kKeyGrid));
  ASSERT_NE(grid, nullptr);
  // The grid is 12 columns by 5 rows. The tap lands two pixels inside the key's corner, so
  // rounding in the division cannot put it on the neighbour: were the grid 240 wide, column 10
  // would be tapped at 202.
  const auto key = [&](int column, int row) {
    ZQRect r{};
    form->getControlRect(control::kKeyGrid, &r);
    TapAt(control::kKeyGrid, column * r.width / 12 + 2, row * r.height / 5 + 2);
  };
  // One press for each letter of Bartholomew, which leaves the entry empty.
  for (int i = 0; i < 11; ++i) key(10, 0);
  // Shift holds for one key: the first a comes out as a capital and the second does not.
  key(0, 3);  // shift
  key(2, 2);  // a
  key(4, 2);  // d
  key(2, 2);  // a
  EXPECT_EQ(ControlText(form, control::kNameEntry), u"Ada");
  // The five tables that must not change, copied before Enter. Table 4 is left out, so table 5 is
  // at index 4 and the check at the end counts its own index.
  const std::vector<std::uint32_t> before[] = {Scores(0), Scores(1), Scores(2), Scores(3), Scores(5)};
  key(9, 3);  // Enter
  EXPECT_TRUE(form->closing());
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"AppRequestNewState", "SetScoreEntered"}));
  // The new state must be requested before the entered flag is set, with the arguments 4 and 0.
  EXPECT_EQ(ShellCalls()[0].args, (std::vector<std::int32_t>{4, 0}));
  ZQHighscoreEntry* entries = ZQGetHighscoreEntries(stand_in::Control().tables[4]);
  // The place is searched for by name, since it depends on the default scores. -1 means that the
  // name did not get in.
  int position = -1;
  for (int i = 0; i < 5; ++i)
    if (std::u16string(entries[i].name) == u"Ada") position = i;
  ASSERT_GE(position, 0);
  EXPECT_EQ(entries[position].score, 3100u);
  EXPECT_EQ(entries[position].extra, 0u);
  int other = 0;
  for (int t : {0, 1, 2, 3, 5}) EXPECT_EQ(Scores(t), before[other++]) << "table " << t;
}

// No tables are made, so the score has nowhere to go. The form must still close and the flag still
// be set, or the player would be held at the name entry.
TEST_F(FormHandlers, EnterWithoutItsTableStillClosesAndSetsTheFlag) {
  CFormsForm* form = Open(form::kScoreName, OnScoreNameForm);
  forms_.handleKey(13, 0, 0);  // the character, as the keyboard sends it
  EXPECT_TRUE(form->closing());
  EXPECT_TRUE(stand_in::Control().scoreEntered);
}

// A handler given a form without its controls changes nothing and fails
// nowhere: the notice has none of them.
TEST_F(FormHandlers, HandlersCopeWithControlsTheFormLacks) {
  // Each handler runs on the notice form, whose controls are not the ones it expects. The results
  // are not compared: the test passes if opening the form and the events below do no harm.
  const FormsCallback handlers[] = {AboutFormHandler, OnAbandonForm,   OnResetScoresForm, OnOptionsForm,
                                    OnSoundForm,      OnScoreNameForm, OnDoneButton};
  for (FormsCallback handler : handlers) {
    CFormsForm* form = Open(form::kScoresReset, handler);
    ASSERT_NE(form, nullptr);
    for (std::uint16_t id : {control::kEffectsSlider, control::kMusicSlider, control::kLanguageValue}) {
      // Both kinds of event go to each id, even where they do not suit the control, as with the
      // language label.
      Send(form, handler, Slider(id, 40));
      Send(form, handler, Check(id, 1));
    }
    forms_.closeAll();
  }
}

}  // namespace
