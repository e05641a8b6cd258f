// Symbolic links planted in the device's storage, to files and folders
// outside it: no file call reaches through them, and nothing outside changes.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "ce/files.h"
#include "ce/kernel.h"
#include "ce/testing.h"

namespace {

namespace fs = std::filesystem;

// Every entry below `folder` with its contents ("/" for a folder).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> seen;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    // Paths are stored relative to the folder, so two snapshots compare equal only when names and
    // contents both match.
    seen[fs::relative(e.path(), folder).string()] =
        e.is_directory() ? "/" : std::string(std::istreambuf_iterator<char>(in), {});
  }
  return seen;
}

// Sets up two trees, the device's storage and a folder outside it, with links from the first into
// the second. The outside tree is recorded before the links exist, so a later snapshot can be
// compared with its untouched state.
class StorageLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vuv-outside-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, so it needs the string's own writable buffer.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    outside_ = pattern;
    fs::create_directories(outside_ / "sub");
    std::ofstream(outside_ / "secret.txt") << "secret";
    std::ofstream(outside_ / "page.htm") << "<p>outside</p>";
    before_ = Snapshot(outside_);

    ce::testing::StartDevice({}, "kabloomo");
    root_ = ce::testing::StorageRoot();
    std::ofstream(root_ / "inside.txt") << "inside";
    std::ofstream(root_ / "notes.txt") << "notes";
    std::ofstream(root_ / "help.HTM") << "<p>help</p>";
    fs::create_symlink(outside_ / "secret.txt", root_ / "linkfile");
    fs::create_symlink(outside_, root_ / "linkdir");
    // The target does not exist. An open that may create files would make it outside the storage
    // if it followed the link, and the final snapshot would show it.
    fs::create_symlink(outside_ / "made.txt", root_ / "dangling");
    // A relative link that climbs out, one folder down.
    fs::create_directories(root_ / "Program Files");
    // The link's text is worked out from the folder that holds it, since a relative link is
    // resolved from there and not from the root.
    fs::create_symlink(fs::relative(outside_, root_ / "Program Files"), root_ / "Program Files" / "up");
  }
  void TearDown() override { fs::remove_all(outside_); }

  fs::path outside_;
  fs::path root_;
  std::map<std::string, std::string> before_;
};

ce::HANDLE Open(const char16_t* path, ce::DWORD access, ce::DWORD creation) {
  return ce::CreateFile(path, access, 0, nullptr, creation, ce::FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(StorageLinks, NoFileCallReachesThroughALink) {
  // Covers links to a file, to a folder on the way and to nothing, each reached directly or
  // through a climbing path, some in another case because names here match without regard to it.
  const char16_t* opened[] = {u"\\linkfile", u"\\LINKFILE", u"\\linkdir\\secret.txt", u"\\LinkDir\\Secret.TXT",
                              u"\\Program Files\\up\\secret.txt", u"\\dangling", u"\\linkdir\\made.txt"};
  for (const char16_t* path : opened) {
    SCOPED_TRACE(testing::Message() << fs::path(std::u16string(path)).string());
    // Tries the ways of opening one by one, as some need the file to exist and others create or
    // empty it.
    for (ce::DWORD creation : {ce::OPEN_EXISTING, ce::OPEN_ALWAYS, ce::CREATE_ALWAYS, ce::CREATE_NEW,
                               ce::TRUNCATE_EXISTING}) {
      ce::HANDLE file = Open(path, ce::GENERIC_READ | ce::GENERIC_WRITE, creation);
      EXPECT_EQ(file, ce::INVALID_HANDLE_VALUE) << "creation " << creation;
      // An open that wrongly succeeds is closed at once. It shares nothing, so a handle left open
      // could make the next attempts fail for another reason.
      if (file != ce::INVALID_HANDLE_VALUE) ce::CloseHandle(file);
    }
    EXPECT_EQ(ce::GetFileAttributes(path), ce::INVALID_FILE_ATTRIBUTES);
  }
  EXPECT_EQ(ce::GetFileAttributes(u"\\linkdir"), ce::INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(ce::CreateDirectory(u"\\linkdir\\new", nullptr));
  EXPECT_FALSE(ce::CreateDirectory(u"\\Program Files\\up\\new", nullptr));
  // The folder behind this path is empty, so being non-empty cannot be the reason for the refusal.
  EXPECT_FALSE(ce::RemoveDirectory(u"\\linkdir\\sub"));
  EXPECT_FALSE(ce::RemoveDirectory(u"\\linkdir"));
  EXPECT_FALSE(ce::DeleteFile(u"\\linkdir\\secret.txt"));
  EXPECT_FALSE(ce::DeleteFile(u"\\Program Files\\up\\secret.txt"));
  // Out of the storage, and into it from outside.
  EXPECT_FALSE(ce::MoveFile(u"\\inside.txt", u"\\linkdir\\inside.txt"));
  // The target exists outside and replacing is allowed, so following the link would overwrite it.
  EXPECT_FALSE(ce::MoveFileEx(u"\\inside.txt", u"\\linkdir\\secret.txt", ce::MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(ce::MoveFile(u"\\linkdir\\secret.txt", u"\\stolen.txt"));
  EXPECT_FALSE(ce::MoveFile(u"\\Program Files\\up\\sub", u"\\stolen"));
  EXPECT_FALSE(fs::exists(root_ / "stolen.txt"));

  // A link in the storage is the storage's own entry: it may go, or move,
  // and what it pointed at stays.
  EXPECT_TRUE(ce::MoveFile(u"\\linkfile", u"\\moved"));
  EXPECT_TRUE(ce::DeleteFile(u"\\moved"));
  // symlink_status looks at the entry itself; plain exists would follow a link and report on its
  // target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "moved")));
  // Compared after all the calls above, so a file created, changed or removed outside by one of
  // them shows up here.
  EXPECT_EQ(Snapshot(outside_), before_);

  // The storage's own files still work as before.
  ce::HANDLE file = Open(u"\\inside.txt", ce::GENERIC_READ, ce::OPEN_EXISTING);
  ASSERT_NE(file, ce::INVALID_HANDLE_VALUE);
  // Six bytes is the length of "inside", which also shows that the refused moves left the file
  // where it was.
  EXPECT_EQ(ce::GetFileSize(file, nullptr), 6u);
  ce::CloseHandle(file);
}

TEST_F(StorageLinks, TheHelpViewerOpensOnlyHelpPagesInsideTheStorage) {
  auto Help = [](const char16_t* page) {
    return ce::CreateProcess(u"peghelp.exe", page, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr) != 0;
  };
  // The page is found as help.HTM despite the different case, and the part from # on is not taken
  // as part of the file name.
  EXPECT_TRUE(Help(u"file:\\help.htm#top"));
  const struct {
    const char16_t* page;
    ce::DWORD error;
  } refused[] = {
      {u"file:\\linkdir\\page.htm", ce::ERROR_FILE_NOT_FOUND},  // a folder on the way is a link
      {u"file:\\notes.txt", ce::ERROR_ACCESS_DENIED},          // not a help page
      {u"file:\\linkfile", ce::ERROR_FILE_NOT_FOUND},
      {u"file:\\Program Files", ce::ERROR_FILE_NOT_FOUND},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(fs::path(std::u16string(r.page)).string());
    EXPECT_FALSE(Help(r.page));
    EXPECT_EQ(ce::GetLastError(), r.error);
  }
  // The name ends like a help page and the link sits directly in the root, so only its being a
  // link can cause the refusal.
  fs::create_symlink(outside_ / "page.htm", root_ / "linked.htm");
  EXPECT_FALSE(Help(u"file:\\linked.htm"));
  // One entry, from the first call: a refused page must not be recorded as opened. The recorded
  // path has the spelling on disk and no "#top".
  ASSERT_EQ(ce::testing::OpenedTargets().size(), 1u);
  EXPECT_EQ(ce::testing::OpenedTargets()[0], (root_ / "help.HTM").string());
}

}  // namespace
