// Icon files compiled into ICON resources, read back through the layer's
// LoadIcon, and the icon files the compiler refuses.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/resources.h"
#include "ce/testing_resources.h"
#include "ce/user.h"
#include "rc.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, unsigned v) { b.push_back(v & 0xFF), b.push_back(v >> 8 & 0xFF); }
void Put32(Bytes& b, std::uint32_t v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// An icon file with one picture per side; each picture's bytes are its side
// repeated, so that the test can tell which one it got.
Bytes IconFile(const std::vector<int>& sides) {
  Bytes file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, static_cast<unsigned>(sides.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sides.size());
  for (int side : sides) {
    file.insert(file.end(), {static_cast<std::uint8_t>(side & 0xFF), static_cast<std::uint8_t>(side & 0xFF), 0, 0});
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, 8);
    Put32(file, offset);
    offset += 8;
  }
  for (int side : sides) file.insert(file.end(), 8, static_cast<std::uint8_t>(side));
  return file;
}

class RcIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vuvrc-icons-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    ce::testing::UseLinkedResources();
    fs::remove_all(root_);
  }

  // The first error of compiling a folder holding the file, or "" once the
  // bundle is in use.
  std::string Compile(const std::string& name, const Bytes& bytes) {
    const fs::path folder = root_ / std::to_string(folders_++);
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Bytes bundle;
    std::vector<std::string> errors;
    if (!vuvrc::CompileFolder(folder, {}, bundle, errors)) return errors.empty() ? "refused" : errors[0];
    return ce::testing::UseBundle(bundle) ? "" : "bundle refused";
  }

  fs::path root_;
  int folders_ = 0;
};

// The picture LoadIcon chose, by its first byte; 0 for none.
int Chosen(unsigned id) {
  const auto found = reinterpret_cast<ce::HRSRC>(ce::LoadIcon(nullptr, ce::MAKEINTRESOURCE(id)));
  return found ? *static_cast<const std::uint8_t*>(ce::LockResource(ce::LoadResource(nullptr, found))) : 0;
}

TEST_F(RcIcons, LoadIconTakesThePictureNearest32Pixels) {
  struct Case {
    std::vector<int> sides;
    int chosen;
  };
  const Case cases[] = {{{16, 32, 48}, 32}, {{16}, 16}, {{48, 16}, 48}, {{24, 40}, 24}, {{0, 16}, 16}};
  for (const Case& c : cases) {
    ASSERT_EQ(Compile("app-10.ico", IconFile(c.sides)), "");
    EXPECT_EQ(Chosen(10), c.chosen & 0xFF) << c.sides.size() << " pictures";
    EXPECT_EQ(Chosen(11), 0);
  }
  // The pictures are ICON resources of their own, after 16 x the id.
  ASSERT_EQ(Compile("7.ico", IconFile({16, 32})), "");
  EXPECT_NE(ce::FindResource(nullptr, ce::MAKEINTRESOURCE(113), ce::RT_ICON()), nullptr);
  EXPECT_NE(ce::FindResource(nullptr, ce::MAKEINTRESOURCE(114), ce::RT_ICON()), nullptr);
  EXPECT_NE(ce::FindResource(nullptr, ce::MAKEINTRESOURCE(7), ce::RT_GROUP_ICON()), nullptr);
}

TEST_F(RcIcons, RefusesFilesThatAreNotWholeIcons) {
  Bytes wrongType = IconFile({32});
  wrongType[2] = 2;  // a cursor file
  Bytes none = IconFile({});
  Bytes shortDirectory = IconFile({32, 16});
  shortDirectory.resize(20);
  Bytes outside = IconFile({32});
  outside[18] = 200;  // the picture's offset past the end
  Bytes longer = IconFile({32});
  longer[14] = 9;  // a picture one byte longer than the file holds
  struct Case {
    const char* name;
    Bytes bytes;
    const char* error;
  };
  const Case cases[] = {
      {"app.ico", IconFile({32}), "ends in the resource id"},
      {"app-0.ico", IconFile({32}), "ends in the resource id"},
      {"app-5000.ico", IconFile({32}), "ends in the resource id"},
      {"1.ico", Bytes{0, 0}, "not an icon file"},
      {"1.ico", wrongType, "not an icon file"},
      {"1.ico", none, "1..15 pictures, not 0"},
      {"1.ico", IconFile(std::vector<int>(16, 16)), "not 16"},
      {"1.ico", shortDirectory, "directory runs past"},
      {"1.ico", outside, "picture 1 lies outside"},
      {"1.ico", longer, "picture 1 lies outside"},
  };
  for (const Case& c : cases) {
    const std::string error = Compile(c.name, c.bytes);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
