// Kabloomo's forms 310-317 read through the engine's forms, each with its
// handler filling in what it shows, in both screen modes and every
// language: each has the controls its handler uses, lies on the screen, and
// keeps every control inside its content without overlapping another.
#include "forms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "form_hooks.h"
#include "stand_in_log.h"
#include "vuv/system.h"
#include "vuv/ui/forms.h"

namespace {

using namespace kabloomo;

struct FormCase {
  const char* name;
  std::uint16_t form;
  FormsCallback handler;
  std::vector<std::uint16_t> controls;
};

const std::vector<FormCase>& Cases() {
  static const std::vector<FormCase> cases = {
      {"about", 310, AboutFormHandler, {355, 358, 352, 353, 350}},
      {"support", 311, OnDoneButton, {350}},
      {"credits", 312, OnDoneButton, {350}},
      {"reset", 313, OnResetScoresForm, {365, 350, 364}},
      {"abandon", 313, OnAbandonForm, {365, 350, 364}},
      {"reset notice", 314, OnDoneButton, {350}},
      {"game settings", 315, OnOptionsForm, {405, 406, 400, 371, 401, 372, 380, 381, 382, 350}},
      // As loaded, and as its handler leaves it on a device without effects,
      // which this one is.
      {"sound settings", 316, OnDoneButton, {367, 387, 369, 368, 388, 370, 350}},
      {"sound settings without effects", 316, OnSoundForm, {367, 369, 350}},
      {"name", 317, OnScoreNameForm, {390, 389}},
  };
  return cases;
}

// Every control of the form, those the handler does not name included.
std::vector<std::uint16_t> AllControls(CFormsForm* form) {
  std::vector<std::uint16_t> ids;
  for (std::uint16_t id = 350; id <= 406; ++id)
    if (form->getControl(id)) ids.push_back(id);
  return ids;
}

std::vector<std::uint8_t> Bundle() {
  std::ifstream in(KABLOOMO_BUNDLE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

bool Inside(const ZQRect& inner, const ZQRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const ZQRect& a, const ZQRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class KabloomoForms : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice({}, "kabloomo");
    ASSERT_TRUE(ce::testing::UseBundle(Bundle()));
    stand_in::Reset();
  }
  void TearDown() override {
    kabloomo::testing::StopFormGraphics();
    ZQSetUILanguage(1033);
    ce::testing::UseLinkedResources();
  }
};

TEST_F(KabloomoForms, EveryFormFitsItsModeInEveryLanguage) {
  for (int mode : {67, 68}) {
    ASSERT_EQ(kabloomo::testing::StartFormGraphics(mode), 0);
    const ZQRect screen{0, 0, 240, static_cast<std::int16_t>(mode == 68 ? 320 : 240)};
    for (std::uint16_t language : {1033, 1031, 1034, 1036, 1040, 1046}) {
      ZQSetUILanguage(language);
      stand_in::Control().language = language;
      for (const FormCase& c : Cases()) {
        SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode) + ", language " + std::to_string(language));
        CFormsManager forms;
        ASSERT_EQ(forms.openForm(c.form, c.handler, 0), 0);
        CFormsForm* form = forms.topForm();
        EXPECT_TRUE(Inside(form->outerRect(), screen));
        for (std::uint16_t id : c.controls) EXPECT_NE(form->getControl(id), nullptr) << "control " << id;
        const std::vector<std::uint16_t> ids = AllControls(form);
        // Controls lie relative to the content's origin.
        const ZQRect content{0, 0, form->contentRect().width, form->contentRect().height};
        for (std::size_t i = 0; i < ids.size(); ++i) {
          ZQRect r{};
          form->getControlRect(ids[i], &r);
          EXPECT_TRUE(Inside(r, content)) << "control " << ids[i];
          EXPECT_GT(r.width, 0) << "control " << ids[i];
          for (std::size_t j = i + 1; j < ids.size(); ++j) {
            ZQRect s{};
            form->getControlRect(ids[j], &s);
            EXPECT_FALSE(Overlap(r, s)) << "controls " << ids[i] << " and " << ids[j];
          }
        }
        // The title fits its bar, and nothing shows a placeholder.
        EXPECT_TRUE(Inside(form->titleRect(), form->outerRect()));
        for (std::uint16_t id : ids) {
          const char16_t* text = form->getControlText(id);
          if (text) {
            EXPECT_EQ(std::u16string(text).find(u'%'), std::u16string::npos) << "control " << id;
          }
        }
      }
    }
    kabloomo::testing::StopFormGraphics();
  }
}

}  // namespace
