// MENUBAR resources: read back, and refused when malformed.
#include <functional>

#include <gtest/gtest.h>

#include "menubar_resource.h"

namespace {

using ce::menubar::Status;

// Writes a small menu bar to bytes and parses it back, either intact or with one deliberate fault.
// The sample has a plain button and a pop-up holding one command and one separator, which gives
// the faults each kind of record to aim at. The offsets below are worked out from its texts and
// order, so any change to the sample must be matched there or the faults will hit other fields.
ce::menubar::Bar Sample() {
  ce::menubar::Bar bar;
  bar.items.push_back({false, 40001, u"New", {}});
  bar.items.push_back({true, 0, u"Menu", {{false, 40002, u"Options"}, {true, 0, {}}}});
  return bar;
}

// Byte offsets in Sample(): items start at 4; "New" ends at 4 + 6 + 6; the
// pop-up's header at 16, its entries at 16 + 6 + 8.
constexpr std::size_t kPopup = 16;
// The pop-up at 16 has a 6-byte header and "Menu" in 8 bytes, so its first entry is at 30. That
// entry takes 6 bytes plus 14 for "Options", which puts the separator at 50.
constexpr std::size_t kFirstEntry = kPopup + 6 + 8;
constexpr std::size_t kSeparator = kFirstEntry + 6 + 14;

// Overwrites a 16-bit field, low byte first, without growing the buffer, so both at and at + 1
// must already lie inside it.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(MenuBarResource, ReadsBackWhatItWrites) {
  std::vector<std::uint8_t> bytes = ce::menubar::Write(Sample());
  // A separator is a bare 6-byte header without text, so the sample is 50 + 6 = 56 bytes long.
  ASSERT_EQ(bytes.size(), kSeparator + 6);
  ce::menubar::Bar bar;
  ASSERT_EQ(ce::menubar::Parse(bytes.data(), bytes.size(), bar), Status::Ok);
  ASSERT_EQ(bar.items.size(), 2u);
  EXPECT_EQ(bar.items[0].text, u"New");
  EXPECT_EQ(bar.items[1].entries[0].command, 40002);
  EXPECT_TRUE(bar.items[1].entries[1].separator);
}

TEST(MenuBarResource, RefusesEveryFault) {
  // The rows patch known fields: version at 0, item count at 2, and in the first item its kind at
  // 4 and text length at 8. Counts have limits of their own, so 17 items are TooMany, whereas 3
  // items or 64 entries are acceptable numbers that run out of data and give Truncated.
  const struct {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    Status status;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }, Status::Truncated},
      {"cut in an entry", [](auto& b) { b.resize(kFirstEntry + 3); }, Status::Truncated},
      {"one byte more", [](auto& b) { b.push_back(0); }, Status::TrailingBytes},
      {"version", [](auto& b) { Put16(b, 0, 0); }, Status::BadVersion},
      {"seventeen items", [](auto& b) { Put16(b, 2, 17); }, Status::TooMany},
      {"items past the end", [](auto& b) { Put16(b, 2, 3); }, Status::Truncated},
      {"item kind", [](auto& b) { Put16(b, 4, 3); }, Status::BadKind},
      {"empty text", [](auto& b) { Put16(b, 8, 0); }, Status::BadText},
      {"long text", [](auto& b) { Put16(b, 8, 65); }, Status::BadText},
      {"pop-up without entries", [](auto& b) { Put16(b, kPopup + 2, 0); }, Status::TooMany},
      {"entries past the end", [](auto& b) { Put16(b, kPopup + 2, 64); }, Status::Truncated},
      {"entry kind", [](auto& b) { Put16(b, kFirstEntry, 7); }, Status::BadKind},
      {"separator with a command", [](auto& b) { Put16(b, kSeparator + 2, 5); }, Status::BadSeparator},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> bytes = ce::menubar::Write(Sample());
    c.spoil(bytes);
    ce::menubar::Bar bar;
    EXPECT_EQ(ce::menubar::Parse(bytes.data(), bytes.size(), bar), c.status);
    // Some faults come after a complete first item, as with the cut entry. The items already read
    // must not be left in the result.
    EXPECT_TRUE(bar.items.empty());
  }
}

}  // namespace
