// Logical ids through the resource-id list, and the per-language texts.
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "vuv/mapped_resource.h"
#include "vuv/system.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using ce::testing::ResourceEntry;

// One record of the list, with its fields in stored order. In a record, mode 0 stands for any mode
// and language 0 for any language.
struct Mapping {
  unsigned mode;
  const char* tag;
  unsigned language;
  unsigned logicalId;
  unsigned number;
};

// High byte first, so the bytes come out the same whatever the byte order of the host.
void PutU16(Bytes& b, unsigned v) {
  b.insert(b.end(), {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

// A kRIL image; `step` above 12 pads each record.
Bytes List(const std::vector<Mapping>& records, unsigned step = 12, unsigned version = 2) {
  Bytes b;
  PutU16(b, version);
  PutU16(b, static_cast<unsigned>(records.size()));
  PutU16(b, step);
  for (const Mapping& m : records) {
    PutU16(b, m.mode);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(m.tag[i]));
    PutU16(b, m.language);
    PutU16(b, m.logicalId);
    PutU16(b, m.number);
    // A step of 11 takes the last byte off instead of padding: size + 11 - 12 is one less than
    // before. The malformed-list test relies on this.
    b.resize(b.size() + step - 12, 0);
  }
  return b;
}

ResourceEntry ListResource(Bytes list) { return {{0, u"kRIL"}, {1, {}}, std::move(list)}; }
ResourceEntry Text(unsigned number, Bytes bytes) { return {{0, u"kSTR"}, {number, {}}, std::move(bytes)}; }

class MappedResource : public ::testing::Test {
 protected:
  // Mode and language are global to the process, so each test begins with no mode chosen and
  // language 1033.
  void SetUp() override {
    ce::testing::StartDevice();
    vuv::SetCurrentGraphicsMode(0xFFFF);
    ZQSetUILanguage(1033);
  }
  void TearDown() override {
    ce::testing::UseLinkedResources();
    vuv::SetCurrentGraphicsMode(0xFFFF);
  }
};

std::int16_t Map(const char* tag, unsigned id, unsigned mode, unsigned language) {
  std::uint32_t t = 0;
  // Packs the tag with its first character in the top byte: "kSTR" becomes 0x6B535452.
  for (int i = 0; i < 4; ++i) t = t << 8 | static_cast<std::uint8_t>(tag[i]);
  return ZQMappedResource::getMappedID(t, static_cast<std::uint16_t>(id), static_cast<std::uint16_t>(mode),
                                       static_cast<std::uint16_t>(language));
}

TEST_F(MappedResource, TheFirstRecordForTheModeAndLanguageWins) {
  // The search stops at the first match, so order in the list decides. Records for a language must
  // stand before the language 0 fallback, which would otherwise hide them.
  ce::testing::UseResources({ListResource(List({
      {0, "kSTR", 1040, 100, 5040},
      {0, "kSTR", 1033, 100, 5033},
      {0, "kSTR", 0, 100, 5033},  // the fallback, after the languages
      {67, "kBST", 0, 10, 3067},
      {68, "kBST", 0, 10, 3068},
      {0, "kFRM", 0, 10, 700},
      {0, "kBST", 0, 11, 3100},
      {67, "kBST", 0, 11, 3101},  // never reached: the record for any mode comes first
  }))});
  struct Case {
    const char* tag;
    unsigned id, mode, language;
    int number;
  };
  // Language 1043 has no record of its own and falls back to 5033. Asking with mode 0 does not
  // match records for 67 or 68: zero is a wildcard in the record, not in the request.
  const Case cases[] = {
      {"kSTR", 100, 0, 1040, 5040}, {"kSTR", 100, 67, 1033, 5033}, {"kSTR", 100, 0, 1043, 5033},
      {"kBST", 10, 67, 1033, 3067}, {"kBST", 10, 68, 1040, 3068},  {"kBST", 10, 69, 1033, -1},
      {"kBST", 10, 0, 1033, -1},    {"kFRM", 10, 67, 1031, 700},   {"kBST", 11, 67, 1033, 3100},
      {"kPLN", 10, 67, 1033, -1},   {"kSTR", 101, 0, 1033, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.id) + " mode " + std::to_string(c.mode) + " lang " +
                 std::to_string(c.language));
    EXPECT_EQ(Map(c.tag, c.id, c.mode, c.language), c.number);
  }

  // 0xFFFF asks for the current mode and language; with no mode chosen only
  // records for any mode match.
  EXPECT_EQ(Map("kBST", 10, 0xFFFF, 0xFFFF), -1);
  EXPECT_EQ(Map("kFRM", 10, 0xFFFF, 0xFFFF), 700);
  // Choosing a mode and language changes what 0xFFFF resolves to on the next call; nothing needs
  // reloading.
  vuv::SetCurrentGraphicsMode(68);
  ZQSetUILanguage(1040);
  EXPECT_EQ(Map("kBST", 10, 0xFFFF, 0xFFFF), 3068);
  EXPECT_EQ(Map("kSTR", 100, 0xFFFF, 0xFFFF), 5040);
}

TEST_F(MappedResource, FieldsOf32768AndAboveNeverMatch) {
  ce::testing::UseResources({ListResource(List({
      {0x8000, "kBST", 0, 1, 10},
      {0, "kBST", 0x8000, 2, 20},
      {0, "kBST", 0, 0x8000, 30},
      {0, "kBST", 0, 4, 0xFFFF},
      {0, "kBST", 0, 5, 0x8000},
  }))});
  // The request repeats the record's value exactly, so the -1 comes from the range of the field
  // and not from a mismatch.
  EXPECT_EQ(Map("kBST", 1, 0x8000, 0), -1);
  EXPECT_EQ(Map("kBST", 2, 0, 0x8000), -1);
  EXPECT_EQ(Map("kBST", 0x8000, 0, 0), -1);
  EXPECT_EQ(Map("kBST", 4, 0, 0), -1);  // cannot be told from "none"
  // The result is a signed 16-bit number, so 0x8000 comes back negative. Callers must treat any
  // negative value as no mapping, as loadMapped does below.
  EXPECT_LT(Map("kBST", 5, 0, 0), 0);
  ZQMappedResource handle;
  EXPECT_EQ(handle.loadMapped(vuv::ResourceTag("kBST"), 5), nullptr);
}

TEST_F(MappedResource, AMalformedOrMissingListMapsNothing) {
  const Mapping one{0, "kBST", 0, 1, 10};
  Bytes past = List({one, one});
  // Bytes 2 and 3 hold the count. Raising the low byte claims a third record beyond the end;
  // setting the high byte to 0x80 makes the count negative as a signed value.
  past[3] = 3;  // three records claimed, two present
  Bytes negative = List({one});
  negative[2] = 0x80;
  struct Case {
    const char* what;
    Bytes list;
  };
  const std::vector<Case> cases = {
      {"header cut", Bytes{0, 2, 0, 1, 0}},
      {"version 1", List({one}, 12, 1)},
      {"negative count", negative},
      {"records of 11 bytes", List({one}, 11)},
      {"count past the end", past},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ce::testing::UseResources({ListResource(c.list)});
    EXPECT_EQ(Map("kBST", 1, 0, 0), -1);
  }
  // The wanted record is second and starts at 6 + 16 = 22. A reader stepping by 12 would land in
  // the padding.
  ce::testing::UseResources({ListResource(List({{0, "kBST", 0, 2, 20}, one}, 16))});
  EXPECT_EQ(Map("kBST", 1, 0, 0), 10);  // stepped by the header's size
  ce::testing::UseResources({});
  EXPECT_EQ(Map("kBST", 1, 0, 0), -1);
}

TEST_F(MappedResource, HandlesHoldTheResourceInPlace) {
  // Logical id 7 maps to resource 3, so loadMapped with 7 and load with 3 must arrive at the same
  // bytes.
  ce::testing::UseResources({ListResource(List({{0, "kBST", 0, 7, 3}})), {{0, u"kBST"}, {3, {}}, Bytes{1, 2, 3}}});
  ZQMappedResource handle;
  const void* data = handle.loadMapped(vuv::ResourceTag("kBST"), 7);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(handle.size(), 3u);
  EXPECT_FALSE(handle.owned());
  EXPECT_EQ(handle.load(vuv::ResourceTag("kBST"), 3), data);  // the same bytes, not a copy
  EXPECT_EQ(handle.load(vuv::ResourceTag("kBST"), 4), nullptr);
  // A failed load also lets go of what the handle held before, so stale data cannot be taken for
  // the new resource.
  EXPECT_EQ(handle.data(), nullptr);
  EXPECT_EQ(handle.size(), 0u);
  EXPECT_EQ(handle.load(vuv::ResourceTag("kBST"), 0), nullptr);
}

// The added one takes in the terminating zero, which marks the end of a stored text.
Bytes Cp1252(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text) + 1); }

TEST_F(MappedResource, TextsDecodeByTableWhateverTheLocale) {
  ce::testing::UseResources({ListResource(List({{0, "kSTR", 1046, 1, 11}, {0, "kSTR", 0, 2, 12}})),
                             Text(11, Bytes{0x4F, 0x70, 0xE7, 0xF5, 0x65, 0x73, 0x00}), Text(12, Cp1252("Options"))});
  ZQSetUILanguage(1046);
  // A conversion through the C library would give different results under these two locales; the
  // expected text stays the same.
  for (const char* locale : {"C", "C.UTF-8"}) {
    SCOPED_TRACE(locale);
    std::setlocale(LC_ALL, locale);
    char16_t text[32];
    ASSERT_EQ(ZQGetResourceString(1, text, 32), 1);
    EXPECT_EQ(std::u16string(text), u"Op\u00E7\u00F5es");
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(ZQGetResourceStringLength(1), 6u);

  // Cut to the capacity, and always terminated.
  char16_t cut[4] = {u'x', u'x', u'x', u'x'};
  // Four places hold three characters and the terminator, and a cut text still counts as success.
  ASSERT_EQ(ZQGetResourceString(2, cut, 4), 1);
  EXPECT_EQ(std::u16string(cut), u"Opt");
  char16_t untouched[4] = {u'x', 0};
  // Id 3 has no mapping. The buffer keeps its old contents, so callers have to look at the result
  // before using the text.
  EXPECT_EQ(ZQGetResourceString(3, untouched, 4), 0);
  EXPECT_EQ(ZQGetResourceString(2, untouched, 0), 0);
  EXPECT_EQ(std::u16string(untouched), u"x");
  EXPECT_EQ(ZQGetResourceStringLength(3), 0u);
}

TEST_F(MappedResource, ATextWithoutItsZeroByteEndsWithTheResource) {
  ce::testing::UseResources({ListResource(List({{0, "kSTR", 0, 1, 11}})), Text(11, Bytes{'A', 'B', 'C'})});
  // With no zero byte to stop at, the length is bounded by the resource's own size of three.
  EXPECT_EQ(ZQGetResourceStringLength(1), 3u);
  char16_t text[8];
  ASSERT_EQ(ZQGetResourceString(1, text, 8), 1);
  EXPECT_EQ(std::u16string(text), u"ABC");
}

// Every byte against glibc's iconv; the five bytes Windows-1252 leaves
// undefined, which iconv refuses, stand for the C1 controls of their value.
TEST_F(MappedResource, TheCodePageMatchesIconv) {
  const std::uint8_t undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  auto isUndefined = [&](int b) {
    return std::find(std::begin(undefined), std::end(undefined), b) != std::end(undefined);
  };
  Bytes all;
  // Zero is left out because it would end the text. Byte b therefore ends up at index b - 1, and
  // 255 characters plus the terminator fill the buffer of 256.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
  all.push_back(0);
  ce::testing::UseResources({ListResource(List({{0, "kSTR", 0, 1, 11}})), Text(11, all)});
  char16_t ours[256];
  ASSERT_EQ(ZQGetResourceString(1, ours, 256), 1);

  // The process id keeps test runs going on at the same time from sharing a file.
  std::filesystem::path input = std::filesystem::temp_directory_path() / ("vuv-cp1252-check-" + std::to_string(getpid()) + ".bin");
  {
    std::ofstream out(input, std::ios::binary);
    for (int b = 1; b < 256; ++b) {
      if (!isUndefined(b)) out.put(static_cast<char>(b));
    }
  }
  std::string command = "iconv -f CP1252 -t UTF-16LE " + input.string();
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  Bytes utf16;
  for (int c; (c = std::fgetc(pipe)) != EOF;) utf16.push_back(static_cast<std::uint8_t>(c));
  // pclose waits for iconv to finish, so the input file can be removed afterwards. The exit status
  // also catches a missing iconv.
  ASSERT_EQ(pclose(pipe), 0) << command;
  std::filesystem::remove(input);
  // 250 bytes were sent and each becomes one two-byte unit, 500 in all. UTF-16LE is written
  // without a byte order mark, so nothing has to be skipped.
  ASSERT_EQ(utf16.size(), 2u * (255 - 5));

  // Steps through iconv's output separately from b, since the five undefined bytes were not sent
  // and have no answer there. Advancing on those too would shift each later comparison.
  std::size_t at = 0;
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    if (isUndefined(b)) {
      EXPECT_EQ(ours[b - 1], static_cast<char16_t>(b));
      continue;
    }
    EXPECT_EQ(ours[b - 1], static_cast<char16_t>(utf16[at] | utf16[at + 1] << 8));
    at += 2;
  }
}

}  // namespace
