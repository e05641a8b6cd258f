// The timer label: counting by the frame's ticks, the event held until its
// form is active, the template and placeholder, and a size for its widest
// count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_fixture.h"
#include "vuv/ui/text.h"

using namespace controlfixture;
using uifixture::kFont;

namespace {

class TimerLabelTest : public ControlTest {
 protected:
  CFormsTimerLabel* AddTimer(std::uint32_t start, std::uint8_t flags, const char16_t* templateText = nullptr,
                             const char16_t* placeholder = nullptr) {
    FormsControlDesc d = Desc(4, FORMS_CONTROL_TIMER_LABEL, 10, 10);
    d.timerLabel = FormsTimerLabelFields{{0, 0}, {0, 0}, kFont, start, flags, placeholder, templateText};
    return Add<CFormsTimerLabel>(d);
  }
  std::u16string Shown() const { return form_->getControlText(4) ? form_->getControlText(4) : u""; }
};

TEST_F(TimerLabelTest, CountsDownInWholeSecondsAndReportsOnce) {
  AddTimer(3000, 0);
  // Frames of these centiseconds, and what is shown after each.
  struct Step {
    int ticks;
    const char16_t* shown;
    std::size_t events;
  } steps[] = {{0, u"30", 0}, {1, u"29", 0}, {2899, u"1", 0}, {1, u"0", 0}, {150, u"0", 0}, {1, u"0", 1}, {1, u"0", 1}};
  for (const Step& s : steps) {
    Frame(s.ticks);
    EXPECT_EQ(Shown(), s.shown);
    EXPECT_EQ(EventsOf(FORMS_EVENT_TIMER).size(), s.events);
  }
  EXPECT_EQ(EventsOf(FORMS_EVENT_TIMER).at(0), (Seen{FORMS_EVENT_TIMER, form_, 4, -1}));
}

TEST_F(TimerLabelTest, TheEventWaitsWhileItsFormIsNotActive) {
  CFormsTimerLabel* timer = AddTimer(100, 0);
  uifixture::FormSpec spec;
  spec.frame = spec.titleBar = false;
  uifixture::Bytes over = uifixture::FormHeader(spec);
  ASSERT_EQ(manager_.openRecord(8, over.data(), static_cast<std::uint32_t>(over.size()), nullptr, 0), 0);
  for (int i = 0; i < 3; ++i) Frame(100);
  EXPECT_EQ(timer->current(), 0);
  EXPECT_TRUE(EventsOf(FORMS_EVENT_TIMER).empty());
  manager_.closeForm(8);
  Frame(1);
  EXPECT_EQ(EventsOf(FORMS_EVENT_TIMER).size(), 1u);
}

TEST_F(TimerLabelTest, CountsUpAndStaysInsideItsLabelPastTenSeconds) {
  CFormsTimerLabel* timer = AddTimer(1500, 1);
  EXPECT_EQ(Shown(), u"0");
  ZQRect r{};
  timer->getRect(&r);
  EXPECT_GE(r.width, ZQTextWidth(u"15", kFont, 0xFFFF));
  Frame(500);
  EXPECT_EQ(Shown(), u"5");
  Frame(1000);
  EXPECT_EQ(Shown(), u"15");
  EXPECT_TRUE(EventsOf(FORMS_EVENT_TIMER).empty());
  Frame(1);
  EXPECT_EQ(EventsOf(FORMS_EVENT_TIMER).size(), 1u);
  // Every glyph of the widest count lies inside the label, on one line.
  Redraw();
  const int left = form_->contentRect().x + r.x, top = form_->contentRect().y + r.y;
  int glyphs = 0;
  for (const uifixture::Call& c : CallsOf('B')) {
    ++glyphs;
    EXPECT_GE(c.x, left);
    EXPECT_LE(c.x + c.w, left + r.width);
    EXPECT_EQ(c.y, top);
  }
  EXPECT_EQ(glyphs, 2);
}

TEST_F(TimerLabelTest, TemplateAndPlaceholder) {
  struct Case {
    const char16_t* templateText;
    const char16_t* placeholder;
    std::uint32_t start;
    const char16_t* shown;
  } cases[] = {
      {nullptr, nullptr, 4200, u"42"},
      {u"Left #TIMER# s", nullptr, 4200, u"Left 42 s"},
      {u"Time: %T", u"%T", 999, u"Time: 9"},
      {u"No count", nullptr, 4200, u"No count"},
      // A start beyond the largest count is held there.
      {nullptr, nullptr, 0xFFFFFFFFu, u"21474836"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start);
    form_->removeControl(4);
    AddTimer(c.start, 0, c.templateText, c.placeholder);
    EXPECT_EQ(Shown(), c.shown);
  }
  // A new template shows from the next step of the count.
  form_->setControlText(4, u"#TIMER#!");
  Frame(100);
  EXPECT_EQ(Shown(), u"21474835!");
}

}  // namespace
