// The resource compiler's resource-id lists (*.ril) and per-language texts
// (*.kstr), read back through the engine's own lookups, and the STRING
// handles.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "rc.h"
#include "vuv/mapped_resource.h"
#include "vuv/system.h"

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

// Compiles small source files into a bundle, puts that bundle in use and queries it through the
// engine's lookups, so compiler and reader are tested together. Compile() returns an error text
// that the tests match, or an empty string when lookups may begin. Each call gets its own numbered
// folder under a temporary root, so files of an earlier call never mix in. The bundle in use and
// the graphics mode are global, hence the reset in TearDown.
class ResourceFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice();
    std::string pattern = (fs::temp_directory_path() / "vuv-formats-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer. root_ takes the finished name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    vuv::SetCurrentGraphicsMode(0xFFFF);
  }
  void TearDown() override {
    ce::testing::UseLinkedResources();
    vuv::SetCurrentGraphicsMode(0xFFFF);
    fs::remove_all(root_);
  }

  // Compiles the files; the first error, or "" once the bundle is in use.
  std::string Compile(const Files& files) {
    fs::path folder = root_ / std::to_string(folders_++);
    for (const auto& [path, content] : files) {
      fs::create_directories((folder / path).parent_path());
      // The unnamed stream closes at once, so the file is complete when the compiler reads it.
      std::ofstream(folder / path, std::ios::binary) << content;
    }
    std::vector<std::uint8_t> bundle;
    std::vector<std::string> errors;
    // A refusal without any message still gives a text, so it cannot pass for success.
    if (!vuvrc::CompileFolder(folder, {}, bundle, errors)) return errors.empty() ? "refused" : errors[0];
    return ce::testing::UseBundle(bundle) ? "" : "bundle refused";
  }

  fs::path root_;
  int folders_ = 0;
};

// Turns a failed lookup into a visible marker, so a missing text shows up in a comparison. The
// buffer holds 63 characters and the terminator.
std::u16string Text(std::uint16_t logicalId) {
  char16_t text[64] = {};
  return ZQGetResourceString(logicalId, text, 64) ? std::u16string(text) : u"<missing>";
}

// The languages' records land before the fallbacks wherever the source put
// them, so a text is found in the player's language, else in English.
TEST_F(ResourceFormats, TextsAreFoundByLanguageWithTheFallbackLast) {
  // Logical id 20 has three candidates: 500 without a language, 501 for 1046 and 502 for 1040. The
  // literal is split before "es" because a hex escape would otherwise take the e as another digit.
  ASSERT_EQ(Compile({
                {"ids.ril",
                 "# texts first, fallback written before the languages\n"
                 "kSTR 20 500\n"
                 "kSTR 20 501 LANG 1046\n"
                 "kSTR 20 502 LANG 1040\n"
                 "kBST 3 3067 MODE 67\n"
                 "kBST 3 3068 LANG 0 MODE 68\n"},
                {"texts.kstr",
                 "500 \"Options\"\n501 \"Op\xC3\xA7\xC3\xB5"
                 "es\"\n502 \"Opzioni\"\n"},
            }),
            "");
  struct Case {
    std::uint16_t language;
    std::u16string text;
  };
  // 1033 and 1043 have no record of their own, so both end at the fallback 500.
  for (const Case& c :
       {Case{1046, u"Op\u00E7\u00F5es"}, Case{1040, u"Opzioni"}, Case{1033, u"Options"}, Case{1043, u"Options"}}) {
    ZQSetUILanguage(c.language);
    EXPECT_EQ(Text(20), c.text) << c.language;
  }
  ZQMappedResource handle;
  ASSERT_NE(handle.load(vuv::ResourceTag("kSTR"), 501), nullptr);
  // The text is stored as Windows-1252 with a terminator: six characters and a zero make 7 bytes,
  // where the UTF-8 source would need 9.
  EXPECT_EQ(std::string(static_cast<const char*>(handle.data()), handle.size()), std::string("Op\xE7\xF5"
                                                                                             "es\0",
                                                                                             7));
  // LANG 0 matches language 1033 here, so the mode alone decides between 3067 and 3068.
  EXPECT_EQ(ZQMappedResource::getMappedID(vuv::ResourceTag("kBST"), 3, 68, 1033), 3068);
  // Both kBST lines name a mode and neither is 0xFFFF, so nothing matches.
  EXPECT_EQ(ZQMappedResource::getMappedID(vuv::ResourceTag("kBST"), 3, 0xFFFF, 1033), -1);
}

TEST_F(ResourceFormats, RefusesWhatTheEngineCouldNotMatch) {
  struct Row {
    Files files;
    std::string where;
    std::string reason;
  };
  const std::vector<Row> rows = {
      {{{"i.ril", "kSTR 32768 5"}}, "i.ril:1", "bad logical id"},
      {{{"i.ril", "kSTR 1 32768"}}, "i.ril:1", "bad resource number"},
      {{{"i.ril", "kSTR 1 65535"}}, "i.ril:1", "bad resource number"},
      {{{"i.ril", "kSTR 1 0"}}, "i.ril:1", "resource number 0"},
      {{{"i.ril", "kSTR 1 5 MODE 40000"}}, "i.ril:1", "bad graphics mode"},
      {{{"i.ril", "kSTR 1 5 LANG 32768"}}, "i.ril:1", "bad language"},
      {{{"i.ril", "kSTR 1 5 LANG 1 LANG 2"}}, "i.ril:1", "each once"},
      {{{"i.ril", "kSTR 1 5 SIZE 2"}}, "i.ril:1", "unexpected \"SIZE\""},
      {{{"i.ril", "kST 1 5"}}, "i.ril:1", "bad type tag"},
      {{{"i.ril", "kSTR 1"}}, "i.ril:1", "bad resource number"},
      {{{"i.ril", "kSTR 1 5 LANG 7\n\nkSTR 1 6 LANG 7"}}, "i.ril:3", "the same mapping as line 1"},
      {{{"a.ril", "kSTR 1 5"}, {"b.ril", "kSTR 2 5"}}, "b.ril:1", "already defined at "},
      {{{"t.kstr", "0 \"a\""}}, "t.kstr:1", "bad text number"},
      {{{"t.kstr", "32768 \"a\""}}, "t.kstr:1", "bad text number"},
      {{{"t.kstr", "1 \"\xE2\x82\xAC \xE2\x82\xB9\""}}, "t.kstr:1", "\"\xE2\x82\xB9\" is not in Windows-1252"},
      {{{"t.kstr", "1 \"a\\x00b\""}}, "t.kstr:1", "zero character"},
      {{{"t.kstr", "1 \"a\" b"}}, "t.kstr:1", "unexpected text"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where + ": " + row.reason);
    std::string error = Compile(row.files);
    EXPECT_NE(error.find(row.where + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(row.reason), std::string::npos) << error;
  }
}

// One handle is reused throughout, so each load must also let go of the text before it.
TEST_F(ResourceFormats, StringHandlesOwnTheirBufferAndKeep1023Characters) {
  std::string full(1023, 'f');
  std::string over(1024, 'o');
  ASSERT_EQ(Compile({{"s.str", "1 \"" + full + "\"\n2 \"" + over + "\"\n3 \"\"\n4 \"Hi\"\n"}}), "");
  ZQMappedResource handle;
  const char16_t* text = handle.loadString(1);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(handle.owned());
  EXPECT_EQ(std::u16string(text).size(), 1023u);
  EXPECT_EQ(std::u16string(handle.loadString(2)), std::u16string(1023, u'o'));
  // The size is in bytes without the terminator: 1023 characters of two bytes each.
  EXPECT_EQ(handle.size(), 2046u);
  // Text 3 exists but is empty and 5 does not exist. Both give null and leave the handle empty,
  // with nothing of text 2 remaining.
  for (std::uint16_t missing : {3, 5}) {
    EXPECT_EQ(handle.loadString(missing), nullptr);
    EXPECT_EQ(handle.data(), nullptr);
    EXPECT_FALSE(handle.owned());
  }
  handle.loadString(4);
  handle.release();
  EXPECT_EQ(handle.data(), nullptr);

  // The length is cut like the text itself: 1024 characters in the source count as 1023.
  EXPECT_EQ(ZQGetStringResourceLength(2), 1023);
  EXPECT_EQ(ZQGetStringResourceLength(3), 0);
  // Filled with x so that a missing terminator would show. Two places hold one character and the
  // terminator, so "Hi" becomes "H" and the count is 1.
  char16_t small[2] = {u'x', u'x'};
  EXPECT_EQ(ZQLoadStringResource(4, small, 2), 1);
  EXPECT_EQ(std::u16string(small), u"H");
  EXPECT_EQ(ZQLoadStringResource(3, small, 2), 0);
}

}  // namespace
