// DIALOG templates: what the writer makes reads back, and every fault of the
// bytes is refused with its status.
#include <functional>

#include <gtest/gtest.h>

#include "ce/user.h"
#include "dialog_template.h"

namespace {

using ce::dialog::Status;

// Builds a small template, writes it to bytes and parses them back, first whole and then with one
// fault at a time. The sample has negative positions, a letter outside ASCII, a control without an
// id and one with id 1, so that signs, text and ids are all put to use. The offsets below depend
// on its exact texts: a longer title or first text would move the fields that the faults
// overwrite.
ce::dialog::Template Sample() {
  ce::dialog::Template t;
  t.x = -3;
  t.y = 40;
  t.width = 200;
  t.height = 100;
  t.title = u"T\u00e9";
  t.controls = {{ce::dialog::kStatic, ce::dialog::kNoId, 1, 2, 3, 4, ce::SS_CENTER, u"text"},
                {ce::dialog::kButton, 1, -5, 6, 70, 22, ce::BS_DEFPUSHBUTTON | ce::WS_TABSTOP, u"OK"}};
  return t;
}

// Offsets in the bytes of Sample(): the header is 20 bytes, the title 4, then
// the first control (18 + 8).
constexpr std::size_t kFirstControl = 24;
// 24 + 18 + 8 = 50: the fixed part of a control, then "text" at two bytes a letter.
constexpr std::size_t kSecondControl = kFirstControl + 18 + 8;

void Put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(DialogTemplate, ReadsBackWhatItWrites) {
  std::vector<std::uint8_t> bytes = ce::dialog::Write(Sample());
  // The second control ends the bytes: 50 + 18 + 4 for "OK" makes 72, with no padding.
  ASSERT_EQ(bytes.size(), kSecondControl + 18 + 4);
  ce::dialog::Template t;
  ASSERT_EQ(ce::dialog::Parse(bytes.data(), bytes.size(), t), Status::Ok);
  EXPECT_EQ(t.x, -3);
  EXPECT_EQ(t.title, u"T\u00e9");
  ASSERT_EQ(t.controls.size(), 2u);
  EXPECT_EQ(t.controls[1].x, -5);
  EXPECT_EQ(t.controls[1].style, ce::BS_DEFPUSHBUTTON | ce::WS_TABSTOP);
  EXPECT_EQ(t.controls[1].text, u"OK");
}

TEST(DialogTemplate, RefusesEveryFault) {
  // Header fields by offset: version 0, x 4, width 8, height 10, style 12, control count 16, title
  // length 18. Within a control: kind 0, id 2, width 8, style 12, text length 16. A count of 129
  // or a title of 1025 also runs past the end but must give TooMany, so those limits are checked
  // before the length.
  const struct {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    Status status;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, Status::Truncated},
      {"header cut", [](auto& b) { b.resize(19); }, Status::Truncated},
      {"title cut", [](auto& b) { b.resize(22); }, Status::Truncated},
      {"control cut", [](auto& b) { b.resize(kFirstControl + 10); }, Status::Truncated},
      {"text cut", [](auto& b) { b.pop_back(); }, Status::Truncated},
      {"one byte more", [](auto& b) { b.push_back(0); }, Status::TrailingBytes},
      {"version", [](auto& b) { Put16(b, 0, 2); }, Status::BadVersion},
      {"reserved", [](auto& b) { Put16(b, 2, 1); }, Status::BadReserved},
      {"dialog style", [](auto& b) { Put16(b, 12, 1); }, Status::BadReserved},
      {"zero width", [](auto& b) { Put16(b, 8, 0); }, Status::BadSize},
      {"huge height", [](auto& b) { Put16(b, 10, 2049); }, Status::BadSize},
      {"far position", [](auto& b) { Put16(b, 4, 0x8000); }, Status::BadSize},
      {"many controls", [](auto& b) { Put16(b, 16, 129); }, Status::TooMany},
      {"count past the end", [](auto& b) { Put16(b, 16, 3); }, Status::Truncated},
      {"long title", [](auto& b) { Put16(b, 18, 1025); }, Status::TooMany},
      {"unknown kind", [](auto& b) { Put16(b, kFirstControl, 9); }, Status::UnknownKind},
      {"style of another kind", [](auto& b) { Put16(b, kFirstControl + 12, ce::BS_DEFPUSHBUTTON | ce::ES_PASSWORD); },
       Status::BadStyle},
      {"control size", [](auto& b) { Put16(b, kFirstControl + 8, 4000); }, Status::BadSize},
      {"the same id twice", [](auto& b) { Put16(b, kFirstControl + 2, 1); }, Status::DuplicateId},
      {"text length past the end", [](auto& b) { Put16(b, kSecondControl + 16, 300); }, Status::Truncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = ce::dialog::Write(Sample());
    c.spoil(bytes);
    ce::dialog::Template t;
    // A refused template must leave the caller's object as it was; the marker title shows whether
    // Parse wrote to it before failing.
    t.title = u"untouched";
    EXPECT_EQ(ce::dialog::Parse(bytes.data(), bytes.size(), t), c.status);
    EXPECT_EQ(t.title, u"untouched");
  }
}

}  // namespace
