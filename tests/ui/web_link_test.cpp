// The web link: which text it shows, reaching it with the arrows, opening
// the browser with "http://" and its address, and its system-font drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/testing.h"
#include "control_fixture.h"

using namespace controlfixture;
using uifixture::kFont;

namespace {

class WebLinkTest : public ControlTest {
 protected:
  CFormsWebLink* AddLink(std::uint16_t id, const char16_t* display, const char16_t* address,
                         const char16_t* alternative, std::uint16_t font = FORMS_NO_BLOB, int y = 50) {
    FormsControlDesc d = Desc(id, FORMS_CONTROL_WEB_LINK, 10, y);
    d.text = display;
    d.webLink = FormsWebLinkFields{{0, 0}, font, 3, 5, 7, address, alternative};
    return Add<CFormsWebLink>(d);
  }
};

TEST_F(WebLinkTest, ShowsDisplayAlternativeOrAddress) {
  struct Case {
    const char16_t *display, *address, *alternative, *shown;
  } cases[] = {
      {u"Scores", u"example.org", u"Web", u"Scores"},     {nullptr, u"example.org", u"Web", u"Web"},
      {nullptr, u"example.org", nullptr, u"example.org"}, {u"Scores", nullptr, u"Web", u"Web"},
      {u"Scores", nullptr, nullptr, u"Scores"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.address ? "with" : "without") << " an address");
    form_->removeControl(1);
    CFormsWebLink* link = AddLink(1, c.display, c.address, c.alternative, kFont);
    EXPECT_EQ(link->shownText(), c.shown);
    EXPECT_EQ(link->isFocusable(), c.address ? 1 : 0);
  }
}

TEST_F(WebLinkTest, EnterAndATapOpenTheAddressAndOnlyAFittingOne) {
  const std::string address = "example.org/top?name=A&b=c;d";
  AddLink(1, u"Scores", u"example.org/top?name=A&b=c;d", nullptr);
  EXPECT_EQ(Key(13), FORMS_NOT_HANDLED);
  ZQRect r{};
  form_->getControlRect(1, &r);
  EXPECT_EQ(Tap(r.x + 1, r.y + 1), FORMS_HANDLED);
  // Down, off and up opens nothing.
  Pen(vuv::pen::kDown, r.x + 1, r.y + 1);
  EXPECT_EQ(Pen(vuv::pen::kMove, r.x + 1, r.y + 100), FORMS_NOT_HANDLED);
  Pen(vuv::pen::kUp, r.x + 1, r.y + 1);
  // With "http://" the command line holds 99 characters: 92 of address. A
  // longer one is not cut short but left unopened.
  AddLink(2, nullptr, std::u16string(92, u'a').c_str(), nullptr, FORMS_NO_BLOB, 100);
  AddLink(3, nullptr, std::u16string(93, u'b').c_str(), nullptr, FORMS_NO_BLOB, 150);
  for (std::uint16_t id : {2, 3}) {
    form_->controls()->setFocus(id);
    Key(13);
  }
  EXPECT_EQ(ce::testing::OpenedTargets(),
            (std::vector<std::string>{"http://" + address, "http://" + address, "http://" + std::string(92, 'a')}));
}

TEST_F(WebLinkTest, ArrowsPassALinkWithoutAnAddress) {
  // Button 1, a link without an address, button 3, each below the other.
  FormsControlDesc button = Desc(1, FORMS_CONTROL_BUTTON, 0, 0);
  button.button = FormsButtonFields{FORMS_NO_STRING, kButton, 255, kNoTiles, 255, kNoTiles, 255, kFont};
  button.neighbours[FORMS_DOWN] = 2;
  ASSERT_NE(Add<CFormsButton>(button), nullptr);
  FormsControlDesc link = Desc(2, FORMS_CONTROL_WEB_LINK, 0, 50);
  link.text = u"Help";
  link.webLink = FormsWebLinkFields{{0, 0}, kFont, 3, 5, 7, nullptr, nullptr};
  link.neighbours[FORMS_UP] = 1;
  link.neighbours[FORMS_DOWN] = 3;
  ASSERT_NE(Add<CFormsWebLink>(link), nullptr);
  FormsControlDesc below = button;
  below.id = 3;
  below.y.point = 100;
  below.neighbours[FORMS_DOWN] = FORMS_NO_ID;
  below.neighbours[FORMS_UP] = 2;
  ASSERT_NE(Add<CFormsButton>(below), nullptr);
  EXPECT_EQ(form_->controls()->focusedId(), 1);
  EXPECT_EQ(Key(40), FORMS_HANDLED);
  EXPECT_EQ(form_->controls()->focusedId(), 3);
  EXPECT_EQ(Key(38), FORMS_HANDLED);
  EXPECT_EQ(form_->controls()->focusedId(), 1);
}

TEST_F(WebLinkTest, SystemFontTextComesAfterTheQueuedDrawing) {
  CFormsWebLink* link = AddLink(1, u"Scores", u"example.org", nullptr);
  ZQRect r{};
  link->getRect(&r);
  EXPECT_GT(r.width, 0);
  EXPECT_GT(r.height, 0);
  form_->controls()->setFocus(1);
  Redraw();
  // The form's body fill, then the flush before the text drawn into the plane.
  std::vector<char> kinds;
  for (const uifixture::Call& c : uifixture::Calls()) kinds.push_back(c.kind);
  ASSERT_FALSE(kinds.empty());
  EXPECT_EQ(kinds.back(), 'L');
}

}  // namespace
