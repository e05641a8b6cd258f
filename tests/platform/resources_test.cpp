// The resource bundle reader and the resource calls over it.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bundle.h"
#include "ce/resources.h"
#include "ce/testing_resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using ce::bundle::Status;

// Checks the bundle parser and the find, load, lock and string calls that read through it.
// ValidBundle builds one well-formed image by hand; the parser tests hand it to Parse whole, with
// one defect patched in by Put32, or cut short. The Resources fixture installs the same image for
// the resource calls, which then have to find its "abcd" payload and its string block. Since the
// patches write at fixed byte offsets, the image and the offset constants must change together.
// Put32 writes low byte first, as the image is laid out, and needs four bytes already present at
// its position.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A STRING block: 16 texts, each a u16 length and its units.
Bytes StringBlock(const std::vector<std::u16string>& texts) {
  Bytes out;
  // Runs to 16 whatever the caller passes, so slots without a text still get a zero length. Texts
  // have no terminators and are found by stepping over the lengths before them, so a skipped slot
  // would shift every later id.
  for (std::size_t i = 0; i < 16; ++i) {
    std::u16string t = i < texts.size() ? texts[i] : u"";
    ce::bundle::AppendU16LE(out, static_cast<std::uint16_t>(t.size()));
    for (char16_t c : t) ce::bundle::AppendU16LE(out, c);
  }
  return out;
}

// Two resources, built by hand from the documented layout:
//   0  header    2 entries, 20 bytes of strings
//  16  entry 0   type "kBST" (string at 0), name 7, payload at 68, 4 bytes
//  32  entry 1   type 6 (STRING), name 2, payload at 72, a block
//  48  strings   "kBST\0" "kbst\0" (the second is there for the duplicate row)
//  68  "abcd"
//  72  the block
constexpr std::size_t kEntry0 = 16;
constexpr std::size_t kEntry1 = 32;
// The 16-byte header and two 16-byte entries end here: 16 + 2 * 16 = 48.
constexpr std::size_t kStrings = 48;
// 48 + 20 bytes of strings = 68. The four bytes of "abcd" then put the block at 72, so both
// payloads start on a multiple of four.
constexpr std::size_t kPayload0 = 68;
constexpr std::size_t kPayload1 = 72;

// Sixteen lengths take 32 bytes and the seven units of the two texts 14, so the block is 46 bytes
// long.
Bytes Block() { return StringBlock({u"", u"Hi", u"", u"World"}); }  // ids 16..31

// Appends the parts in file order, so each lands on its constant only if the parts before it have
// their exact size. The whole image is 72 + 46 = 118 bytes.
Bytes ValidBundle() {
  Bytes b = {'V', 'U', 'V', 'R', 1, 0, 0, 0};
  ce::bundle::AppendU32LE(b, 2);
  ce::bundle::AppendU32LE(b, 20);
  // The words are type, name, payload offset and payload size. The top bit of the type word marks
  // the rest as a byte offset into the string area, here 0; without that bit the word is a plain
  // number, like the 7.
  for (std::uint32_t v : {0x80000000u, 7u, std::uint32_t{kPayload0}, 4u}) ce::bundle::AppendU32LE(b, v);
  for (std::uint32_t v : {6u, 2u, std::uint32_t{kPayload1}, static_cast<std::uint32_t>(Block().size())})
    ce::bundle::AppendU32LE(b, v);
  // The length of 10 is given because the literal holds a zero in its middle, where the string
  // would otherwise end after "kBST".
  for (char16_t c : std::u16string(u"kBST\0kbst\0", 10)) ce::bundle::AppendU16LE(b, c);
  b.resize(kPayload0, 0);
  for (char c : std::string("abcd")) b.push_back(static_cast<std::uint8_t>(c));
  Bytes block = Block();
  b.insert(b.end(), block.begin(), block.end());
  return b;
}

TEST(BundleParse, ReadsTheDocumentedLayout) {
  Bytes b = ValidBundle();
  ce::bundle::Parsed parsed = ce::bundle::Parse(b.data(), b.size());
  ASSERT_EQ(parsed.status, Status::Ok);
  ASSERT_EQ(parsed.entries.size(), 2u);
  EXPECT_EQ(parsed.entries[0].type.text, u"kBST");
  EXPECT_TRUE(parsed.entries[0].name.text.empty());
  EXPECT_EQ(parsed.entries[0].name.number, 7);
  EXPECT_EQ(parsed.entries[0].offset, kPayload0);
  EXPECT_EQ(parsed.entries[0].size, 4u);
  EXPECT_EQ(parsed.entries[1].type.number, 6);
  // The last payload ends exactly at the end of the image, which is what lets the truncation test
  // expect a refusal even with one byte gone.
  EXPECT_EQ(parsed.entries[1].offset + parsed.entries[1].size, b.size());
}

// Each row damages a fresh copy of the valid image, so the status it expects is tied to that row's
// change alone.
TEST(BundleParse, RefusesEveryCorruption) {
  struct Row {
    const char* what;
    std::function<void(Bytes&)> corrupt;
    Status expected;
  };
  // In the header, offset 8 holds the entry count and 12 the size of the string area. Within an
  // entry, +0 is the type, +4 the name, +8 the payload offset and +12 its size.
  const Row rows[] = {
      {"empty", [](Bytes& b) { b.clear(); }, Status::Truncated},
      {"header cut short", [](Bytes& b) { b.resize(15); }, Status::Truncated},
      {"bad magic", [](Bytes& b) { b[3] = 'X'; }, Status::BadMagic},
      {"later version", [](Bytes& b) { b[4] = 2; }, Status::BadVersion},
      {"reserved field set", [](Bytes& b) { b[6] = 1; }, Status::BadReserved},
      {"odd string area", [](Bytes& b) { Put32(b, 12, 19); }, Status::BadReserved},
      {"entry count past the end", [](Bytes& b) { Put32(b, 8, 0xFFFFFFFF); }, Status::Truncated},
      // 16 * 0x10000001 wraps to 16 in 32 bits.
      {"entry count that wraps", [](Bytes& b) { Put32(b, 8, 0x10000001); }, Status::Truncated},
      {"string area past the end", [](Bytes& b) { Put32(b, 12, 0x7FFFFFF0); }, Status::Truncated},
      {"number above 65535", [](Bytes& b) { Put32(b, kEntry0 + 4, 0x10000); }, Status::BadNumber},
      {"name past the string area", [](Bytes& b) { Put32(b, kEntry0, 0x80000000u | 20); }, Status::NameOutOfRange},
      {"name at an odd offset", [](Bytes& b) { Put32(b, kEntry0, 0x80000000u | 1); }, Status::NameOutOfRange},
      {"huge name offset", [](Bytes& b) { Put32(b, kEntry0, 0xFFFFFFFF); }, Status::NameOutOfRange},
      {"empty name", [](Bytes& b) { Put32(b, kEntry0, 0x80000000u | 8); }, Status::BadName},
      // The area ends inside "kbst", before its terminator.
      {"unterminated name",
       [](Bytes& b) {
         // Sixteen bytes hold eight units, the four of "kBST", its zero and "kbs". Entry 1 then
         // points at byte 10, where "kbs" runs to the end of the area.
         Put32(b, 12, 16);
         Put32(b, kEntry1, 0x80000000u | 10);
       },
       Status::BadName},
      {"payload past the end", [](Bytes& b) { Put32(b, kEntry0 + 8, 0x1000); }, Status::PayloadOutOfRange},
      {"payload one byte too long", [](Bytes& b) { Put32(b, kEntry1 + 12, b.size() - kPayload1 + 1); },
       Status::PayloadOutOfRange},
      // 68 + 0xFFFFFFF0 wraps to 52 in 32 bits.
      {"offset plus size that wraps", [](Bytes& b) { Put32(b, kEntry0 + 12, 0xFFFFFFF0); },
       Status::PayloadOutOfRange},
      {"payload over the table", [](Bytes& b) { Put32(b, kEntry0 + 8, 16); }, Status::PayloadOutOfRange},
      {"payload over the strings", [](Bytes& b) { Put32(b, kEntry0 + 8, kStrings); }, Status::PayloadOutOfRange},
      {"misaligned payload", [](Bytes& b) { Put32(b, kEntry0 + 8, kPayload0 + 1); }, Status::PayloadMisaligned},
      {"same type and name twice",
       [](Bytes& b) {
         // Entry 0 is "kBST" with number 7, so the two types differ only in case and still count
         // as the same.
         Put32(b, kEntry1, 0x80000000u | 10);  // "kbst"
         Put32(b, kEntry1 + 4, 7);
       },
       Status::Duplicate},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes b = ValidBundle();
    row.corrupt(b);
    ce::bundle::Parsed parsed = ce::bundle::Parse(b.data(), b.size());
    EXPECT_EQ(parsed.status, row.expected) << ce::bundle::StatusText(parsed.status);
    // A refused image must hand out no entries, not even those read before the defect was met.
    EXPECT_TRUE(parsed.entries.empty());
  }
}

// Starts at size 0, where data() of the empty vector may be null, and stops one byte short of the
// full 118.
TEST(BundleParse, RefusesEveryTruncation) {
  Bytes b = ValidBundle();
  for (std::size_t size = 0; size < b.size(); ++size) {
    Bytes cut(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_NE(ce::bundle::Parse(cut.data(), cut.size()).status, Status::Ok) << "size " << size;
  }
}

// Installs the valid image before each test and goes back to the linked resources afterwards, so a
// test may replace the resources without affecting the next one.
class Resources : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ce::testing::UseBundle(ValidBundle())); }
  void TearDown() override { ce::testing::UseLinkedResources(); }
};

// Takes the length from SizeofResource because the payload has no terminating zero.
std::string Payload(ce::HRSRC found) {
  const void* bytes = ce::LockResource(ce::LoadResource(nullptr, found));
  return std::string(static_cast<const char*>(bytes), ce::SizeofResource(nullptr, found));
}

TEST_F(Resources, FindsByNumberAndByNameWithoutRegardToCase) {
  for (const char16_t* type : {u"kBST", u"KBST", u"kbst"}) {
    ce::HRSRC found = ce::FindResource(nullptr, ce::MAKEINTRESOURCE(7), type);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Payload(found), "abcd");
  }
  EXPECT_NE(ce::FindResource(nullptr, ce::MAKEINTRESOURCE(2), ce::RT_STRING()), nullptr);
}

// The type is looked up before the name: an unknown type gives the type error, and the name error
// appears only when the type exists. Number 7 exists under "kBST", yet asking for it under another
// type is a type error.
TEST_F(Resources, MissingTypeAndNameSetTheirErrors) {
  struct Row {
    ce::LPCWSTR name;
    ce::LPCWSTR type;
    ce::DWORD error;
  };
  const Row rows[] = {
      {ce::MAKEINTRESOURCE(7), u"kPLN", ce::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {ce::MAKEINTRESOURCE(7), ce::RT_RCDATA(), ce::ERROR_RESOURCE_TYPE_NOT_FOUND},
      {ce::MAKEINTRESOURCE(8), u"kBST", ce::ERROR_RESOURCE_NAME_NOT_FOUND},
      {u"7", u"kBST", ce::ERROR_RESOURCE_NAME_NOT_FOUND},  // a name never matches a number
      {ce::MAKEINTRESOURCE(7), ce::MAKEINTRESOURCE(0), ce::ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const Row& row : rows) {
    // Clears the error first, so that a value left by the previous row cannot pass for this one.
    ce::SetLastError(0);
    EXPECT_EQ(ce::FindResource(nullptr, row.name, row.type), nullptr);
    EXPECT_EQ(ce::GetLastError(), row.error);
  }
}

TEST_F(Resources, MalformedBundleChangesNothing) {
  Bytes bad = ValidBundle();
  // Spoils the first byte of the magic. The refused image must leave the fixture's bundle in
  // place, so the lookup below still succeeds.
  bad[0] = 0;
  EXPECT_FALSE(ce::testing::UseBundle(bad));
  EXPECT_NE(ce::FindResource(nullptr, ce::MAKEINTRESOURCE(7), u"kBST"), nullptr);
}

// Keeps a pointer into the first bundle while the resources are replaced. The failed lookup shows
// that the replacement took effect, and the old bytes must still read "abcd" after it.
TEST_F(Resources, BytesOutliveReplacedResources) {
  ce::HRSRC found = ce::FindResource(nullptr, ce::MAKEINTRESOURCE(7), u"kBST");
  const void* before = ce::LockResource(ce::LoadResource(nullptr, found));
  ce::testing::UseResources({{{10, {}}, {0, u"Empty"}, {}}});
  EXPECT_EQ(ce::FindResource(nullptr, ce::MAKEINTRESOURCE(7), u"kBST"), nullptr);
  EXPECT_EQ(std::memcmp(before, "abcd", 4), 0);

  ce::HRSRC empty = ce::FindResource(nullptr, u"empty", ce::RT_RCDATA());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(ce::SizeofResource(nullptr, empty), 0u);
  EXPECT_NE(ce::LockResource(ce::LoadResource(nullptr, empty)), nullptr);  // empty is not missing
}

TEST_F(Resources, LoadStringCopiesTruncatesAndPoints) {
  char16_t buffer[8];
  EXPECT_EQ(ce::LoadString(nullptr, 17, buffer, 8), 2);
  EXPECT_EQ(std::u16string(buffer), u"Hi");
  EXPECT_EQ(ce::LoadString(nullptr, 19, buffer, 3), 2);  // room for two and the terminator
  EXPECT_EQ(std::u16string(buffer), u"Wo");
  EXPECT_EQ(ce::LoadString(nullptr, 19, buffer, 1), 0);
  EXPECT_EQ(buffer[0], 0);

  // With a size of 0 the buffer argument is taken as the place to store a pointer to the text
  // itself. That text has no terminator, so the returned length of 5 is the only way to know where
  // it ends.
  const ce::WCHAR* text = nullptr;
  EXPECT_EQ(ce::LoadString(nullptr, 19, reinterpret_cast<ce::LPWSTR>(&text), 0), 5);
  EXPECT_EQ(std::u16string(text, 5), u"World");

  // 16, 18 and 31 are empty slots in the block that is present. The other two belong to blocks
  // that are not: sixteen ids to a block, counted from 1, put id 1 in block 1 and 0x10000 in block
  // 4097.
  for (ce::UINT missing : {16u, 18u, 31u, 1u, 0x10000u}) {
    // The mark shows that a failed load still writes a terminator, not merely that the buffer was
    // empty before.
    buffer[0] = u'x';
    EXPECT_EQ(ce::LoadString(nullptr, missing, buffer, 8), 0) << missing;
    EXPECT_EQ(buffer[0], 0);
  }
  EXPECT_EQ(ce::LoadString(nullptr, 17, nullptr, 8), 0);
}

TEST_F(Resources, LoadStringStaysInsideAShortBlock) {
  // Text 1 claims 3 units but the block ends after 2; text 0 still reads.
  Bytes block = {1, 0, 'A', 0, 3, 0, 'B', 0, 'C', 0};
  // Block 1 holds ids 0 to 15. Text 1 needs six bytes after its length and only four are left;
  // text 2 can be reached only by stepping over text 1, so it reads as missing too.
  ce::testing::UseResources({{{6, {}}, {1, {}}, block}});
  char16_t buffer[8];
  EXPECT_EQ(ce::LoadString(nullptr, 0, buffer, 8), 1);
  EXPECT_EQ(ce::LoadString(nullptr, 1, buffer, 8), 0);
  EXPECT_EQ(ce::LoadString(nullptr, 2, buffer, 8), 0);
}

TEST_F(Resources, WithoutALinkedBundleThereAreNone) {
  ce::testing::UseLinkedResources();  // this test program carries no bundle
  ce::SetLastError(0);
  EXPECT_EQ(ce::FindResource(nullptr, ce::MAKEINTRESOURCE(7), u"kBST"), nullptr);
  EXPECT_EQ(ce::GetLastError(), ce::ERROR_RESOURCE_TYPE_NOT_FOUND);
}

}  // namespace
