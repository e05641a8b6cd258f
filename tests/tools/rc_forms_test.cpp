// The resource compiler's forms (*.frm): every control layout read back by
// the engine's record reader through the resource-id list, and every refusal.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "rc.h"
#include "vuv/mapped_resource.h"
#include "vuv/ui/form_record.h"
#include "vuv/ui/hooks.h"
#include "vuv/ui/layout_table.h"

// The record reader measures nothing; these are never called.
std::int16_t AppGetFontLineHeight(std::uint16_t) { return 0; }
std::int16_t AppGetFontCharSpacing(std::uint16_t) { return 0; }
std::int16_t AppGetFontSpaceWidth(std::uint16_t) { return 0; }
void AppDrawBlob(std::uint16_t, std::int16_t, std::int16_t, std::uint8_t) {}
void AppFillRect(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::uint16_t, std::uint16_t) {}
void AppFlushDrawing() {}

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

// The layout table the forms are written for: entry i is 10 x i.
const std::int16_t kLayout[] = {0, 10, 20, 30, 40, 50, 60, 70};

// Fixture giving each test its own temporary folder and the eight-entry layout table. Compile also
// puts its bundle in use, so resource lookups made after a successful call read that bundle.
class RcForms : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice();
    std::string pattern = (fs::temp_directory_path() / "vuv-forms-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable string, and
    // root_ may take the path only after it has succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    vuv::SetCurrentGraphicsMode(0xFFFF);
    // The count must match both the entries of kLayout and the "layout 8" line that the sources
    // open with; valid indexes are then 0 to 7.
    ZQSetLayoutTable(kLayout, 8);
  }
  // The layout table and the bundle in use outlive the fixture object, so both are put back here
  // before the folder goes.
  void TearDown() override {
    ZQSetLayoutTable(nullptr, 0);
    ce::testing::UseLinkedResources();
    fs::remove_all(root_);
  }
  // The first error, or "" once the bundle is in use.
  std::string Compile(const Files& files) {
    // A new numbered folder for each call keeps the sources of an earlier Compile in the same test
    // from being compiled again with the next ones.
    fs::path folder = root_ / std::to_string(folders_++);
    for (const auto& [path, content] : files) {
      fs::create_directories((folder / path).parent_path());
      std::ofstream(folder / path, std::ios::binary) << content;
    }
    std::vector<std::uint8_t> bundle;
    std::vector<std::string> errors;
    // A failure that reports no message still returns "refused", because an empty string would
    // read as success to the callers.
    if (!vuvrc::CompileFolder(folder, {}, bundle, errors)) return errors.empty() ? "refused" : errors[0];
    return ce::testing::UseBundle(bundle) ? "" : "bundle refused";
  }
  fs::path root_;
  int folders_ = 0;
};

// One form with one control of each of the ten types, numbered 1 to 10 in type order, so that the
// test can expect both id and type to be i + 1. Sizes and offsets are indexes into kLayout: "width
// 7" means 70. Most of the other numbers differ from each other, so a field read from the wrong
// place shows up. A "-" leaves a value out.
const char* kAllTypes = R"(layout 8
form 4001 resource 4101
  frame 410 411 412 413 414 415 416 417 alpha 200
  titlebar 420 421 422 alpha 190
  title font 100 alpha 180 text 3001 "Options"
  body alpha 170 colour 255 128 15
  controls alpha 160 colour 1 2 3
  width 7
  height fit
  margin 2
  focus 6
  button 1 x half y 1 align centre down 2 text 3002 "OK" blobs 430 431 432 alpha 150 pressed 433 434 435 font 100
  slider 2 x 1:left:1 y 1:bottom:2 track 440 track-alpha 140 focused-track 441 thumb 442 step 5
  label 3 x 2:right:0 y full text 3003 "Two\nlines" width 6 font 100
  checkbox 4 text 3004 "Sound" group 9 box 443 checked 444 gap 1 text-width - height 2 font 100
  textedit 5 text 3005 max 8 width 5 frame 445 446 447 caret 448 input 11 font 100
  keygrid 6 columns 3 rows 2 cell-width 2 cell-height 3 font 100
    key 0 0 "a" shifted "A" normal 450 255 pressed 451 128
    key 2 1 8
  image 7 blob 452 alpha 99 width - height 4
  weblink 8 font - colour 255 0 0 text 3006 "Home" address 3007 "example.org" alternative -
  listbox 9 width 7 height 6 flags 2 min-row-height - arrows 453 454 455 - thumb 1 1 1
  timer 10 font 100 start 3000 flags 1 template 3008 "Time: #TIMER#"
end
)";

TEST_F(RcForms, EveryControlLayoutReadsBackThroughTheEngine) {
  ASSERT_EQ(Compile({{"forms.frm", kAllTypes}}), "");
  // The form's id is 4001 and its resource is 4101. The list translates one into the other, which
  // is why loadMapped below is given 4001.
  ASSERT_EQ(ZQMappedResource::getMappedID(vuv::ResourceTag("kFRM"), 4001, 67, 1046), 4101);
  ZQMappedResource handle;
  const auto* record = static_cast<const std::uint8_t*>(handle.loadMapped(vuv::ResourceTag("kFRM"), 4001));
  ASSERT_NE(record, nullptr);
  FormsRecordHeader h{};
  ASSERT_TRUE(FormsReadHeader(record, handle.size(), &h));
  EXPECT_EQ(h.frame[7], 417);
  EXPECT_EQ(h.frameAlpha, 200);
  EXPECT_EQ(h.titleBar[1], 421);
  EXPECT_EQ(h.titleBarAlpha, 190);
  EXPECT_EQ(h.titleFont, 100);
  EXPECT_EQ(h.titleAlpha, 180);
  EXPECT_EQ(h.titleStringId, 3001);
  EXPECT_EQ(h.bodyAlpha, 170);
  EXPECT_EQ(h.bodyRgb[1], 128);
  EXPECT_EQ(h.controlRgb[2], 3);
  // The header keeps layout indexes, not sizes: 7 here, where the controls further down read back
  // as multiples of ten. A height of "fit" has no index and is stored as 0xFFFF.
  EXPECT_EQ(h.contentWidthIndex, 7);
  EXPECT_EQ(h.contentHeightIndex, 0xFFFF);
  EXPECT_EQ(h.marginIndex, 2);
  EXPECT_EQ(h.firstFocusId, 6);
  ASSERT_EQ(h.controlCount, 10);

  auto texts = std::make_unique<FormsRecordTexts>();
  // The 70 is the form's width, entry 7 of the layout table; "x half" of it gives the 35 expected
  // for the button.
  const FormsReadContext context{70, 0, 20, 0, 160, nullptr};
  std::vector<FormsControlDesc> d(10);
  // The controls follow the header directly and have no index, so each one is found only by adding
  // up the sizes of those before it.
  std::uint32_t at = FORMS_HEADER_SIZE;
  std::vector<std::u16string> shown;
  for (int i = 0; i < 10; ++i) {
    std::uint32_t size = 0;
    // The reader is told how many bytes are left, not the whole size. A failed read has to stop
    // the test, since the next offset depends on the size it returns.
    ASSERT_EQ(FormsReadControl(record + at, handle.size() - at, context, &d[i], texts.get(), &size), FORMS_READ_OK)
        << i;
    EXPECT_EQ(d[i].id, i + 1);
    EXPECT_EQ(d[i].type, static_cast<std::uint32_t>(i + 1));
    // Controls without a text leave the pointer null, which must not reach the string constructor.
    shown.push_back(d[i].text ? std::u16string(d[i].text) : u"");
    // The timer keeps its words in the template, so its entry is replaced instead of being taken
    // from text.
    if (i == 9) shown.back() = d[i].timerLabel.templateText;
    // The texts live in the reader's buffers until the next record.
    if (i == 7) shown.back() += u"|" + std::u16string(d[i].webLink.address);
    at += size;
  }
  EXPECT_EQ(at, handle.size()) << "the records fill the resource";
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"OK", u"", u"Two\nlines", u"Sound", u"", u"", u"", u"Home|example.org",
                                                u"", u"Time: #TIMER#"}));
  // Positions and neighbours.
  EXPECT_EQ(d[0].x.point, 35);
  EXPECT_EQ(d[0].y.point, 10);
  EXPECT_EQ(d[0].alignment, 1u);
  EXPECT_EQ(d[0].neighbours[FORMS_DOWN], 2);
  // "1:left:1" reads as control 1, its left edge, plus layout entry 1, so the reference is 1 and
  // the offset 10.
  EXPECT_TRUE(d[1].x.relative);
  EXPECT_EQ(d[1].x.reference, 1);
  EXPECT_EQ(d[1].x.offset, 10);
  // Anchors are stored as numbers: bottom reads back as 4 here and right as 2 in the label below.
  EXPECT_EQ(d[1].y.anchor, 4);
  EXPECT_EQ(d[1].y.offset, 20);
  EXPECT_EQ(d[2].x.anchor, 2);
  EXPECT_EQ(d[2].y.point, 0) << "full of a height that fits is 0 when read";
  // The checkbox gives no x at all, which reads as 0.
  EXPECT_EQ(d[3].x.point, 0);
  // The fields of each type.
  EXPECT_EQ(d[0].button.normal.right, 432);
  EXPECT_EQ(d[0].button.normalAlpha, 150);
  EXPECT_EQ(d[0].button.pressed.left, 433);
  // The source gives the pressed blobs no alpha, and they come out fully opaque at 255. The
  // focused blobs are left out entirely and read as 0xFFFF.
  EXPECT_EQ(d[0].button.pressedAlpha, 255);
  EXPECT_EQ(d[0].button.focused.left, 0xFFFF);
  EXPECT_EQ(d[0].button.font, 100);
  EXPECT_EQ(d[1].slider.track, 440);
  EXPECT_EQ(d[1].slider.trackAlpha, 140);
  EXPECT_EQ(d[1].slider.thumb, 442);
  EXPECT_EQ(d[1].slider.step, 5);
  EXPECT_EQ(d[2].label.width.value, 60);
  // A size left out is marked as not given, so it can be told apart from a real 0. The checkbox's
  // "text-width -" reads the same way.
  EXPECT_FALSE(d[2].label.height.given);
  EXPECT_EQ(d[3].checkBox.group, 9);
  EXPECT_EQ(d[3].checkBox.boxChecked, 444);
  EXPECT_EQ(d[3].checkBox.gap.value, 10);
  EXPECT_FALSE(d[3].checkBox.textWidth.given);
  EXPECT_EQ(d[3].checkBox.height.value, 20);
  EXPECT_EQ(d[4].textEdit.maxLength, 8);
  EXPECT_EQ(d[4].textEdit.width, 50);
  EXPECT_EQ(d[4].textEdit.frame.middle, 446);
  EXPECT_EQ(d[4].textEdit.caret, 448);
  EXPECT_EQ(d[4].textEdit.inputFlags, 11);
  EXPECT_EQ(d[5].keyGrid.columns, 3);
  EXPECT_EQ(d[5].keyGrid.cellHeight, 30);
  // The keys themselves are in texts, not in the descriptor. They are checked after the loop, so
  // this relies on the controls read after the key grid leaving them alone.
  ASSERT_EQ(d[5].keyGrid.keyCount, 2);
  EXPECT_EQ(texts->keys[0].shifted, 'A');
  EXPECT_EQ(texts->keys[0].pressedBlob, 451);
  EXPECT_EQ(texts->keys[0].pressedAlpha, 128);
  EXPECT_EQ(texts->keys[0].focusedBlob, 0xFFFF);
  EXPECT_EQ(texts->keys[1].column, 2);
  // A key takes either a quoted character or a bare code: "key 2 1 8" is column 2, row 1,
  // character code 8.
  EXPECT_EQ(texts->keys[1].character, 8);
  EXPECT_EQ(d[6].image.blob, 452);
  EXPECT_EQ(d[6].image.alpha, 99);
  EXPECT_EQ(d[6].image.height.value, 40);
  EXPECT_EQ(d[7].webLink.font, 0xFFFF);
  EXPECT_EQ(d[7].webLink.alternative, nullptr);
  EXPECT_EQ(d[8].listBox.width, 70);
  EXPECT_EQ(d[8].listBox.flags, 2);
  EXPECT_EQ(d[8].listBox.arrows[2], 455);
  EXPECT_EQ(d[8].listBox.arrows[3], 0xFFFF);
  EXPECT_EQ(d[8].listBox.thumbColour, FormsRecordColour(1, 1, 1));
  EXPECT_EQ(d[9].timerLabel.start, 3000u);
  EXPECT_EQ(d[9].timerLabel.flags, 1);
  EXPECT_EQ(d[9].timerLabel.placeholder, nullptr);
}

TEST_F(RcForms, FormRowsJoinTheResourceIdList) {
  // Form 7 names no resource and so maps to its own id, while form 8 maps to 90. For string 20 the
  // row with the asked language, 1046, gives 500 and not the general 501.
  ASSERT_EQ(Compile({{"ids.ril", "kSTR 20 500 LANG 1046\nkSTR 20 501\n"},
                     {"a.frm", "layout 8\nform 7\nwidth 1\nend\nform 8 resource 90\nwidth 1\nend\n"}}),
            "");
  EXPECT_EQ(ZQMappedResource::getMappedID(vuv::ResourceTag("kFRM"), 7, 0xFFFF, 1033), 7);
  EXPECT_EQ(ZQMappedResource::getMappedID(vuv::ResourceTag("kFRM"), 8, 0xFFFF, 1033), 90);
  EXPECT_EQ(ZQMappedResource::getMappedID(vuv::ResourceTag("kSTR"), 20, 0xFFFF, 1046), 500);
  // A form adds its own row to the list, so writing the same row by hand in the .ril file is a
  // duplicate and is refused.
  EXPECT_NE(
      Compile({{"ids.ril", "kFRM 7 7\n"}, {"a.frm", "layout 8\nform 7\nwidth 1\nend\n"}}).find("the same mapping as"),
      std::string::npos);
}

TEST_F(RcForms, RefusesWhatTheEngineWouldReadWrongly) {
  struct Row {
    std::string body;  // after "layout 8", inside "form 1 ... end"
    int line;          // of the refusal, counting the two lines before
    std::string reason;
  } rows[] = {
      {"width 8", 3, "outside the game's table of 8"},
      {"width 1\nimage 1 height 9", 4, "layout index 9 outside"},
      {"width 1\nimage 1 x 1:left:9", 4, "no earlier control"},
      {"width 1\nimage 1\nimage 2 x 2:left:0", 5, "no earlier control"},
      {"width 1\nimage 1\nimage 2 y 1:right:0", 5, "unknown anchor"},
      {"width 1\nimage 65535", 4, "never valid"},
      {"width 1\nimage 3\nlabel 3 font 1", 5, "used twice"},
      {"width 1\ndial 3", 4, "unknown line or control type \"dial\""},
      {"width 1\nkeygrid 3 columns 2 rows 2 cell-width 1 cell-height 1\nkey 2 0 65", 5, "outside its grid"},
      {"width 1\nkeygrid 3 columns 0 rows 2 cell-width 1 cell-height 1", 4, "zero divisor"},
      {"width 1\nbutton 3 blobs 1 - 3 font 1", 4, "zero divisor"},
      {"width 1\nslider 3", 4, "needs its track"},
      {"width 1\nframe 1 - 3 4 5 6 7 8\nend", 5, "zero divisor"},
      {"width 1\nlabel 3 font 1 text 9 \"A\\n\\nB\"", 4, "empty line"},
      {"width 1\ncheckbox 3 font 1 text 9 \"\\nB\"", 4, "starts with a line feed"},
      {"width 1\nweblink 3 text 9 \"A\\n\\nB\"", 4, "empty line"},
      {"width 1\nbutton 3 font 1 text 9 \"" + std::string(100, 'x') + "\"", 4, "too long for its reader (99)"},
      {"width 1\nlabel 3 font 1 text 9 \"" + std::string(1024, 'x') + "\"", 4, "too long for its reader (1023)"},
      {"width 1\nlabel 3 text 9", 4, "needs a font"},
      {"width 1\nbutton 3 text 9 \"Go\"", 4, "needs a font"},
      {"width 1\ntitle text 9 \"T\"\nend", 5, "no title font"},
      {"width 1\ntextedit 3 font 1", 4, "needs its width"},
      {"width 1\nfocus 44\nend", 5, "does not have"},
      {"width 1\nimage 3 alpha 256", 4, "bad alpha"},
      {"width 1", 2, "has no end"},
  };
  for (const Row& r : rows) {
    // Bodies that expect the error on the end line bring their own "end", and the unclosed form
    // must stay unclosed; the rest get one added.
    const std::string source =
        "layout 8\nform 1\n" + r.body + (r.body.ends_with("end") || r.reason == "has no end" ? "\n" : "\nend\n");
    const std::string error = Compile({{"f.frm", source}});
    EXPECT_NE(error.find("f.frm:" + std::to_string(r.line) + ":"), std::string::npos) << r.body << " -> " << error;
    EXPECT_NE(error.find(r.reason), std::string::npos) << r.body << " -> " << error;
  }
  EXPECT_NE(Compile({{"f.frm", "form 1\nend\n"}}).find("layout N must come before"), std::string::npos);
  // Texts written inside a form share their ids with the .str files, so one id with two different
  // texts is refused.
  EXPECT_NE(
      Compile({{"f.frm", "layout 8\nform 1\nwidth 1\nlabel 2 font 1 text 9 \"A\"\nend\n"}, {"s.str", "9 \"B\"\n"}})
          .find("string 9 already defined"),
      std::string::npos);
}

TEST_F(RcForms, WarnsWhenTheFirstFocusIsAWebLinkWithoutAnAddress) {
  ::testing::internal::CaptureStderr();
  // Form 3 sets no focus and its label is passed over, which leaves web link 2, without an
  // address. Form 4's link has one and must stay silent. A warning does not stop the compile.
  ASSERT_EQ(Compile({{"w.frm",
                      "layout 8\nform 3\nwidth 1\nlabel 1 font 1\nweblink 2 font 1 text 5 \"Hi\"\n"
                      "button 4 font 1\nend\nform 4\nwidth 1\nweblink 2 address 6 \"x.org\"\nend\n"}}),
            "");
  const std::string warnings = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("w.frm:2: warning: form 3 first focuses web link 2"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("form 4"), std::string::npos) << warnings;
}

}  // namespace
