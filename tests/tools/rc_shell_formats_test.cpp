// The resource compiler's dialog, menu-bar, bitmap and alert sources, read
// back through the layer's own readers; and what it refuses.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bitmap_resource.h"
#include "bundle.h"
#include "ce/resources.h"
#include "ce/testing_resources.h"
#include "ce/user.h"
#include "dialog_template.h"
#include "menubar_resource.h"
#include "rc.h"

namespace {

namespace fs = std::filesystem;

// Every test is a round trip: Compile turns one text source into a bundle and installs it, Payload
// fetches the raw bytes, and the layer's own Parse functions decode them. The expected values are
// therefore what a program would see, whatever the byte layout in between.
class RcShell : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vuvrc-shell-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside the string's buffer, and root_ takes the finished path
    // only after that has worked.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // Takes the test's bundle out of use before its files go, so later tests don't look up
    // resources in it.
    ce::testing::UseLinkedResources();
    fs::remove_all(root_);
  }

  // Compiles one source file; the errors when refused.
  std::vector<std::string> Compile(const std::string& name, const std::string& content) {
    // The counter gives each call its own folder. The alert cases reuse both the file name and id
    // 4007, and would otherwise meet leftovers of the case before.
    fs::path folder = root_ / ("case" + std::to_string(++cases_));
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << content;
    std::vector<std::uint8_t> bundle;
    std::vector<std::string> errors;
    // Only a successful compile replaces the installed resources. After a refusal, lookups still
    // go to the bundle of the last good one.
    if (vuvrc::CompileFolder(folder, {}, bundle, errors)) {
      EXPECT_TRUE(ce::testing::UseBundle(bundle));
    }
    return errors;
  }

  // Copies the resource out of the bundle. An absent resource comes back as an empty vector, which
  // the bar test uses as its check that bar 7832 exists.
  static std::vector<std::uint8_t> Payload(ce::LPCWSTR name, ce::LPCWSTR type) {
    ce::HRSRC found = ce::FindResource(nullptr, name, type);
    if (!found) return {};
    auto* bytes = static_cast<const std::uint8_t*>(ce::LockResource(ce::LoadResource(nullptr, found)));
    return {bytes, bytes + ce::SizeofResource(nullptr, found)};
  }

  fs::path root_;
  int cases_ = 0;
};

TEST_F(RcShell, DialogsAsTheDeviceReadsThem) {
  ASSERT_TRUE(Compile("options.dlg",
                      "# two dialogs\n"
                      "DIALOG 300 \"Options\"\n"
                      "SIZE 200 120\n"
                      "POSITION -4 30\n"
                      "STATIC -1 \"Name:\" 8 24 60 16 RIGHT\n"
                      "EDIT 101 \"Ann\" 70 24 120 18 NUMBER PASSWORD\n"
                      "CHECKBOX 102 \"Sound\" 8 50 100 16 GROUP\n"
                      "BUTTON 1 \"OK\" 16 90 70 22 DEFAULT\n"
                      "BUTTON 2 \"Cancel\" 110 90 70 22 NOTAB DISABLED\n"
                      "END\n"
                      "DIALOG 301 \"\"\nSIZE 10 10\nEND\n")
                  .empty());
  std::vector<std::uint8_t> bytes = Payload(ce::MAKEINTRESOURCE(300), ce::RT_DIALOG());
  ce::dialog::Template t;
  // Fatal on failure, since the checks that follow read the fields Parse fills in.
  ASSERT_EQ(ce::dialog::Parse(bytes.data(), bytes.size(), t), ce::dialog::Status::Ok);
  EXPECT_EQ(t.title, u"Options");
  // The position is signed: -4 has to come back as -4 and not as a large unsigned number.
  EXPECT_EQ(t.x, -4);
  EXPECT_EQ(t.height, 120);
  ASSERT_EQ(t.controls.size(), 5u);
  // The id -1 in the source stands for a control without an id and reads back as kNoId.
  EXPECT_EQ(t.controls[0].id, ce::dialog::kNoId);
  EXPECT_EQ(t.controls[0].style, ce::SS_RIGHT);
  EXPECT_EQ(t.controls[1].kind, ce::dialog::kEdit);
  // The source asks only for NUMBER and PASSWORD. The tab stop is added by default for edits,
  // check boxes and buttons, but not for the static above.
  EXPECT_EQ(t.controls[1].style, ce::ES_NUMBER | ce::ES_PASSWORD | ce::WS_TABSTOP);
  EXPECT_EQ(t.controls[1].text, u"Ann");
  EXPECT_EQ(t.controls[2].style, ce::WS_GROUP | ce::WS_TABSTOP);
  EXPECT_EQ(t.controls[3].style, ce::BS_DEFPUSHBUTTON | ce::WS_TABSTOP);
  // NOTAB takes the default tab stop away again, so DISABLED is the only style left.
  EXPECT_EQ(t.controls[4].style, ce::WS_DISABLED);
  bytes = Payload(ce::MAKEINTRESOURCE(301), ce::RT_DIALOG());
  // A dialog with an empty title and no controls is valid. The template is reused on purpose: the
  // five controls of dialog 300 must be gone after this second Parse.
  EXPECT_EQ(ce::dialog::Parse(bytes.data(), bytes.size(), t), ce::dialog::Status::Ok);
  EXPECT_TRUE(t.controls.empty());
}

TEST_F(RcShell, MenuBarsAsTheDeviceReadsThem) {
  ASSERT_TRUE(Compile("bars.mnb",
                      "MENUBAR 7800\nBUTTON 40001 \"New\"\nPOPUP \"Menu\"\nITEM 40002 \"Options\"\nSEPARATOR\n"
                      "ITEM 40003 \"About\"\nEND\nMENUBAR 7832\nBUTTON 1 \"Done\"\nEND\n")
                  .empty());
  std::vector<std::uint8_t> bytes = Payload(ce::MAKEINTRESOURCE(7800), ce::menubar::kType);
  ce::menubar::Bar bar;
  ASSERT_EQ(ce::menubar::Parse(bytes.data(), bytes.size(), bar), ce::menubar::Status::Ok);
  ASSERT_EQ(bar.items.size(), 2u);
  // 40001 doesn't fit a signed 16-bit number. Sign extension on the way would turn it into -25535.
  EXPECT_EQ(bar.items[0].command, 40001);
  EXPECT_TRUE(bar.items[1].popup);
  // The lines after POPUP belong to it until END, which closes the popup and the bar together. The
  // separator counts as an entry, so "About" has index 2.
  ASSERT_EQ(bar.items[1].entries.size(), 3u);
  EXPECT_TRUE(bar.items[1].entries[1].separator);
  EXPECT_EQ(bar.items[1].entries[2].text, u"About");
  EXPECT_FALSE(Payload(ce::MAKEINTRESOURCE(7832), ce::menubar::kType).empty());
}

TEST_F(RcShell, BitmapsDrawnAsText) {
  ASSERT_TRUE(Compile("icons.pix", "BITMAP 199\nSIZE 3 2\nCOLOUR . FF00FF\nCOLOUR # 08FC10\nROWS\n.#.\n##.\n").empty());
  std::vector<std::uint8_t> bytes = Payload(ce::MAKEINTRESOURCE(199), ce::RT_BITMAP());
  ce::bitmap::Image image;
  ASSERT_EQ(ce::bitmap::Parse(bytes.data(), bytes.size(), image), ce::bitmap::Status::Ok);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  // Pixels are 16-bit with 5, 6 and 5 bits for red, green and blue, top row first. For 08FC10, red
  // 08 >> 3 is 1, green FC >> 2 is 63 and blue 10 >> 3 is 2, giving 0800 + 07E0 + 0002 = 0FE2.
  EXPECT_EQ(image.pixels, (std::vector<std::uint16_t>{0xF81F, 0x0FE2, 0xF81F, 0x0FE2, 0x0FE2, 0xF81F}));
}

TEST_F(RcShell, AlertsNeedFourFields) {
  // Alert 4006 has a fourth bar inside its text and is still accepted, so the rule is at least
  // four fields, not exactly three bars.
  ASSERT_TRUE(Compile("a.alerts", "4005 \"ERROR|Title|Text|Exit\"\n4006 \"ERROR|Title|Text with a | inside|OK\"\n").empty());
  char16_t text[64];
  // The alert is stored as an ordinary string with its bars: 5 + 5 + 4 + 4 letters and three bars
  // make 21. The terminating zero isn't counted.
  EXPECT_EQ(ce::LoadString(nullptr, 4005, text, 64), 21);
  // The rows cover too few fields and then each of the kind, title and buttons left empty, and the
  // message has to name the one that is missing.
  const struct {
    const char* line;
    const char* reason;
  } refused[] = {
      {"4007 \"ERROR|Text|Exit\"", "four fields"},
      {"4007 \"ERROR||Text|Exit\"", "title is empty"},
      {"4007 \"|Title|Text|Exit\"", "kind is empty"},
      {"4007 \"ERROR|Title|Text|\"", "buttons is empty"},
      {"4007 \"\"", "four fields"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.line);
    std::vector<std::string> errors = Compile("b.alerts", std::string(r.line) + "\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("b.alerts:1:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(r.reason), std::string::npos) << errors[0];
  }
  // A plain string table takes the same text without a word.
  EXPECT_TRUE(Compile("c.str", "4007 \"ERROR|Text|Exit\"\n").empty());
}

TEST_F(RcShell, RefusedSources) {
  // Only the place is checked here. Faults of a whole dialog, bar or bitmap, such as a missing
  // SIZE, a repeated control id or too few rows, point to its opening line, the others to the line
  // itself.
  const struct {
    const char* file;
    const char* content;
    const char* where;
  } cases[] = {
      {"x.dlg", "DIALOG 1 \"T\"\nSTATIC -1 \"a\" 0 0 10 10\nEND\n", "x.dlg:1:"},                 // no SIZE
      {"x.dlg", "DIALOG 1 \"T\"\nSIZE 10 10\nBUTTON 1 \"a\" 0 0 10 10 ICON\nEND\n", "x.dlg:3:"},  // a static's flag
      {"x.dlg", "DIALOG 1 \"T\"\nSIZE 10 10\nTREEVIEW 1 \"a\" 0 0 10 10\nEND\n", "x.dlg:3:"},     // no such kind
      {"x.dlg", "DIALOG 1 \"T\"\nSIZE 5000 10\nEND\n", "x.dlg:2:"},
      {"x.dlg", "DIALOG 1 \"T\"\nSIZE 10 10\nBUTTON 1 \"a\" 0 0 1 1\nBUTTON 1 \"b\" 0 0 1 1\nEND\n", "x.dlg:1:"},
      {"x.dlg", "DIALOG 1 \"T\"\nSIZE 10 10\n", "x.dlg:1:"},  // no END
      {"x.mnb", "MENUBAR 1\nITEM 5 \"a\"\nEND\n", "x.mnb:2:"},
      {"x.mnb", "MENUBAR 1\nPOPUP \"a\"\nEND\n", "x.mnb:1:"},
      {"x.mnb", "MENUBAR 1\nBUTTON 5 \"\"\nEND\n", "x.mnb:2:"},
      {"x.pix", "BITMAP 1\nSIZE 2 1\nCOLOUR . 000000\nROWS\n.x\n", "x.pix:5:"},
      {"x.pix", "BITMAP 1\nSIZE 2 2\nCOLOUR . 000000\nROWS\n..\n", "x.pix:1:"},
      {"x.pix", "BITMAP 1\nSIZE 2 1\nCOLOUR . 00000G\n", "x.pix:3:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    std::vector<std::string> errors = Compile(c.file, c.content);
    // Exactly one message is expected for each source, and errors[0] is read only once that holds.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(std::string("/") + c.where), std::string::npos) << errors[0];
  }
}

}  // namespace
