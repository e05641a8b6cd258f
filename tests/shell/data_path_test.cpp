// Where data files live: the registry's choices, their fallbacks, and the
// folders made on the way.
#include <string>

#include "settings_fixture.h"
#include "vuv/prefs.h"

namespace {

using namespace settings_test;

// Stores the bytes exactly as given, with no terminator added and the size taken from the data, so
// a test can write malformed values. A failed ASSERT here leaves only this helper; the calling
// test carries on.
void SetRawValue(const char16_t* name, ce::DWORD type, const Bytes& data) {
  ce::HKEY key = nullptr;
  ASSERT_EQ(ce::RegCreateKeyEx(ce::HKEY_LOCAL_MACHINE, kMachineKey, 0, nullptr, 0, 0, nullptr, &key, nullptr), 0);
  ce::RegSetValueEx(key, name, 0, type, data.data(), static_cast<ce::DWORD>(data.size()));
  ce::RegCloseKey(key);
}

// Low byte first, as the registry holds text: 'S' becomes 0x53, 0x00. No terminator is appended,
// so callers add u'\0' to the text when the value should have one.
Bytes Utf16(const std::u16string& text) {
  Bytes out;
  for (char16_t c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
  return out;
}

// The last argument, 0, asks for the path alone, without making its folders.
std::u16string Built(std::uint8_t choice, std::uint8_t extension = 1) {
  char16_t path[vuv::kPathCapacity];
  EXPECT_EQ(ZQBuildDataPath(path, u"Kabloomo-Settings", extension, choice, 0), 0);
  return path;
}

using DataPath = SettingsTest;

// Choice 0 tries SaveDir before InstallDir, and choice 1 prefers InstallDir even when both are
// set. The values are added one at a time, so the order of these steps matters.
TEST_F(DataPath, EachChoiceFallsBackToTheOtherValueThenToTheProgramFolder) {
  EXPECT_EQ(Built(0), u".\\Kabloomo-Settings.pdb");
  EXPECT_EQ(Built(1, 0), u".\\Kabloomo-Settings");
  SetDirectoryValue(u"InstallDir", u"\\Install");
  EXPECT_EQ(Built(0), u"\\Install\\Kabloomo-Settings.pdb");
  SetDirectoryValue(u"SaveDir", u"\\Save");
  EXPECT_EQ(Built(0), u"\\Save\\Kabloomo-Settings.pdb");
  EXPECT_EQ(Built(1), u"\\Install\\Kabloomo-Settings.pdb");
}

// A value counts only as a terminated, non-empty string of at most 127
// characters; anything else is passed over for the next choice.
TEST_F(DataPath, UnusableValuesArePassedOver) {
  SetDirectoryValue(u"InstallDir", u"\\Install");
  struct Case {
    const char* what;
    ce::DWORD type;
    Bytes data;
  };
  // The odd size is two whole characters and then a single zero byte, which is only half a
  // terminator. The 128 characters are the backslash and 127 letters, with the terminator not
  // counted.
  const Case cases[] = {
      {"empty", ce::REG_SZ, Utf16(std::u16string(1, u'\0'))},
      {"not a string", ce::REG_BINARY, Utf16(u"\\Save" + std::u16string(1, u'\0'))},
      {"unterminated", ce::REG_SZ, Utf16(u"\\Save")},
      {"odd size", ce::REG_SZ, Bytes{'\\', 0, 'S', 0, 0}},
      {"128 characters", ce::REG_SZ, Utf16(u"\\" + std::u16string(127, u's') + std::u16string(1, u'\0'))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRawValue(u"SaveDir", c.type, c.data);
    EXPECT_EQ(Built(0), u"\\Install\\Kabloomo-Settings.pdb");
  }
  // One letter fewer, 1 + 126 = 127 characters, is the longest directory accepted.
  SetRawValue(u"SaveDir", ce::REG_SZ, Utf16(u"\\" + std::u16string(126, u's') + std::u16string(1, u'\0')));
  EXPECT_EQ(Built(0), u"\\" + std::u16string(126, u's') + u"\\Kabloomo-Settings.pdb");
}

TEST_F(DataPath, APathLongerThan255CharactersIsRefused) {
  SetDirectoryValue(u"SaveDir", u"\\" + std::u16string(126, u's'));
  char16_t path[vuv::kPathCapacity];
  // The directory's 127 characters and the separator take 128, and ".pdb" takes 4, which leaves
  // 123 for the name.
  std::u16string fits(255 - 128 - 4, u'n');
  EXPECT_EQ(ZQBuildDataPath(path, fits.c_str(), 1, 0, 0), 0);
  EXPECT_EQ(std::u16string(path).size(), 255u);
  std::u16string longer = fits + u"n";
  // At 256 characters the buffer comes back empty, and although creation is asked for, no folder
  // is left behind.
  EXPECT_EQ(ZQBuildDataPath(path, longer.c_str(), 1, 0, 1), -12);
  EXPECT_EQ(path[0], 0);
  EXPECT_FALSE(Exists(u"\\" + std::u16string(126, u's')));
}

// Only the directory is made, never a folder of the file's name.
TEST_F(DataPath, CreatesTheMissingFoldersOfTheDirectoryOnly) {
  SetDirectoryValue(u"SaveDir", u"\\Storage Card\\Games\\Kabloomo");
  char16_t path[vuv::kPathCapacity];
  ASSERT_EQ(ZQBuildDataPath(path, u"Kabloomo-Settings", 1, 0, 1), 0);
  EXPECT_EQ(ce::GetFileAttributes(u"\\Storage Card\\Games\\Kabloomo"), ce::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(Exists(path));
}

TEST_F(DataPath, CreatingADirectoryPathAnswersForItsLastFolder) {
  EXPECT_EQ(ZQCreateDirectoryPath(u"\\A\\B\\C"), 0);
  EXPECT_EQ(ce::GetFileAttributes(u"\\A\\B"), ce::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(ZQCreateDirectoryPath(u"\\A\\B\\C"), -1);  // it exists
  // Parents that already exist are no failure; only making D decides the answer.
  EXPECT_EQ(ZQCreateDirectoryPath(u"\\A\\B\\D"), 0);
  EXPECT_EQ(ZQCreateDirectoryPath(u"\\"), -1);
  EXPECT_EQ(ZQCreateDirectoryPath(u""), -1);
}

}  // namespace
