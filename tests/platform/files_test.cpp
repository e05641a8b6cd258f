// Device paths, and the file calls over the host's files.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "ce/files.h"
#include "ce/kernel.h"
#include "ce/testing_storage.h"
#include "install.h"
#include "profile.h"
#include "storage_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace ce;

// Checks the device's file calls from both sides: a test acts through CE calls with device paths
// and inspects the host's files, or plants host files and reads them through the device. The
// helpers take paths relative to root_ with forward slashes, so they bypass the device's own path
// mapping and its case folding.
class Files : public TempStorage {
 protected:
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
  // An output stream does not create folders, so the parents come first. The temporary stream
  // closes at the end of its statement, which puts the bytes on the host before the next device
  // call.
  void PutHost(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so a test that must tell missing from
  // empty also asks fs::exists.
  std::string GetHost(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// The default share of 0 refuses a second open of the same file while the handle lives; tests that
// need two handles pass share flags. The caller closes the handle.
HANDLE Open(LPCWSTR path, DWORD access, DWORD creation, DWORD share = 0) {
  return CreateFile(path, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Does one read of at most 256 bytes from the current position, and moves it. The string is built
// from the count, so embedded zeros survive and a read at the end gives "".
std::string ReadAll(HANDLE file) {
  char buffer[256];
  DWORD got = 0;
  EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &got, nullptr));
  return {buffer, got};
}

// Relative paths start at Program Files/kabloomo. A ".." component is refused even where the
// result would stay below the root, as \A\..\B would.
TEST_F(Files, MapsDevicePathsUnderTheStorageRoot) {
  // These folders must exist before the loop, because the differently cased rows take their
  // spelling from what is on the host.
  fs::create_directories(Host("Program Files/kabloomo"));
  fs::create_directories(Host("My Documents"));
  // The last row gives its length, 4, because a plain literal would end at the embedded zero and
  // test just \A.
  const struct {
    std::u16string device;
    std::string host;  // below the root; "-" when refused
  } kRows[] = {
      {u"\\A\\b.txt", "A/b.txt"},
      {u"/A/b.txt", "A/b.txt"},
      {u"\\\\A\\\\b.txt\\", "A/b.txt"},
      {u"\\", ""},
      {u"data.bin", "Program Files/kabloomo/data.bin"},
      {u".\\sub\\data.bin", "Program Files/kabloomo/sub/data.bin"},
      // Existing components are found whatever the case; new ones keep it.
      {u"\\program files\\KABLOOMO\\Data.bin", "Program Files/kabloomo/Data.bin"},
      {u"\\MY DOCUMENTS\\.\\New Folder\\X", "My Documents/New Folder/X"},
      {u"\\\u00dcber\\\u00df", "\u00dcber/\u00df"},
      {u"..\\kabloomo2\\x", "-"},
      {u"\\A\\..\\B", "-"},
      {u"\\A\\..", "-"},
      {u"\\A\u0001B", "-"},
      {std::u16string(u"\\A\0B", 4), "-"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(std::string(row.device.begin(), row.device.end()));
    // HostPath answers a refused path with an empty string, so "-" becomes "" here, while an empty
    // host column stands for root_ itself.
    std::string expected = row.host == "-" ? "" : row.host.empty() ? root_ : Host(row.host);
    EXPECT_EQ(ce::testing::HostPath(row.device), expected);
  }
  // HostPath gives the same empty answer for each refusal, so the reason is checked through a file
  // call: ".." is denied access, a control character makes the name invalid.
  EXPECT_EQ(GetFileAttributes(u"\\A\\..\\B"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetFileAttributes(u"\\A\tB"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(Files, ReadsWritesSeeksAndSizes) {
  ASSERT_TRUE(CreateDirectory(u"\\Data", nullptr));
  HANDLE f = Open(u"\\data\\Notes.txt", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(f, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);
  EXPECT_EQ(GetFileSize(f, nullptr), 11u);

  EXPECT_EQ(SetFilePointer(f, 6, nullptr, FILE_BEGIN), 6u);
  EXPECT_EQ(ReadAll(f), "world");
  EXPECT_EQ(ReadAll(f), "");  // at the end: success, nothing read
  // Size 11 less 5 gives 6; 2 back from there gives 4; 5 back from 4 would be -1, which is
  // refused.
  EXPECT_EQ(SetFilePointer(f, -5, nullptr, FILE_END), 6u);
  EXPECT_EQ(SetFilePointer(f, -2, nullptr, FILE_CURRENT), 4u);
  EXPECT_EQ(SetFilePointer(f, -5, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(f, 0, nullptr, FILE_CURRENT), 4u);  // unmoved by the failure

  // The high half is an input as well as an output, so it has to be zero for the target to be
  // plain 5.
  LONG high = 0;
  EXPECT_EQ(SetFilePointer(f, 5, &high, FILE_BEGIN), 5u);
  EXPECT_EQ(high, 0);
  // Cuts the file at the current position, so the seek to 5 just before decides what remains:
  // "hello".
  ASSERT_TRUE(SetEndOfFile(f));
  EXPECT_EQ(GetFileSize(f, nullptr), 5u);
  // Writing past the end fills the gap with zeros.
  EXPECT_EQ(SetFilePointer(f, 7, nullptr, FILE_BEGIN), 7u);
  // With size 5 and position 7, bytes 5 and 6 form the gap and "!" is byte 7, making 8 bytes.
  ASSERT_TRUE(WriteFile(f, "!", 1, &done, nullptr));
  ASSERT_TRUE(FlushFileBuffers(f));
  ASSERT_TRUE(CloseHandle(f));
  // Read after the close, through the spelling used at creation: opening by \data did not rename
  // the folder. The length 8 keeps the expected string from ending at its first zero.
  EXPECT_EQ(GetHost("Data/Notes.txt"), std::string("hello\0\0!", 8));
  EXPECT_EQ(GetFileAttributes(u"\\DATA\\notes.TXT"), FILE_ATTRIBUTE_NORMAL);

  EXPECT_FALSE(ReadFile(f, &done, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Tries five dispositions with the file absent and present. CREATE_ALWAYS and OPEN_ALWAYS succeed
// on an existing file yet report ERROR_ALREADY_EXISTS, so the last error matters for successful
// opens too.
TEST_F(Files, CreationDispositions) {
  const struct {
    bool exists;
    DWORD creation;
    DWORD error;  // last error after the call; success unless the handle is invalid
    bool opens;
    std::string after;  // the file's bytes afterwards; "-" for no file
  } kRows[] = {
      {false, CREATE_NEW, ERROR_SUCCESS, true, ""},
      {true, CREATE_NEW, ERROR_FILE_EXISTS, false, "old"},
      {false, CREATE_ALWAYS, ERROR_SUCCESS, true, ""},
      {true, CREATE_ALWAYS, ERROR_ALREADY_EXISTS, true, ""},
      {false, OPEN_EXISTING, ERROR_FILE_NOT_FOUND, false, "-"},
      {true, OPEN_EXISTING, ERROR_SUCCESS, true, "old"},
      {false, OPEN_ALWAYS, ERROR_SUCCESS, true, ""},
      {true, OPEN_ALWAYS, ERROR_ALREADY_EXISTS, true, "old"},
      {false, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND, false, "-"},
      {true, TRUNCATE_EXISTING, ERROR_SUCCESS, true, ""},
  };
  // No disposition creates the parent folder, so without this the relative name "f" would have
  // nowhere to go.
  fs::create_directories(Host("Program Files/kabloomo"));
  for (const auto& row : kRows) {
    SCOPED_TRACE(::testing::Message() << "exists " << row.exists << ", creation " << row.creation);
    // Removing a missing file is no error, so each row starts from a known state whatever the row
    // before left.
    fs::remove(Host("Program Files/kabloomo/f"));
    if (row.exists) PutHost("Program Files/kabloomo/f", "old");
    HANDLE f = Open(u"f", GENERIC_WRITE, row.creation);
    // Read straight after the open, before another device call can change it. Nothing resets it
    // between rows, so a successful open has to clear the error of a refused one before it.
    EXPECT_EQ(GetLastError(), row.error);
    EXPECT_EQ(f != INVALID_HANDLE_VALUE, row.opens);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
    EXPECT_EQ(fs::exists(Host("Program Files/kabloomo/f")) ? GetHost("Program Files/kabloomo/f") : "-", row.after);
  }
  EXPECT_EQ(Open(u"\\No Such Folder\\f", GENERIC_READ, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(Open(u"f", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);  // truncating needs write access
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Sharing is checked in both directions: the access a new open asks for must be shared by the
// handles already there, and its own share flags must cover the access they hold.
TEST_F(Files, AccessAndSharing) {
  PutHost("f.txt", "abc");
  HANDLE writer = Open(u"\\f.txt", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  char byte;
  DWORD done;
  EXPECT_FALSE(ReadFile(writer, &byte, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // The writer shares reading only; a reader must in turn share writing.
  EXPECT_EQ(Open(u"\\F.TXT", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(Open(u"\\f.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // Truncation waits for the sharing check: the refused open leaves the bytes.
  EXPECT_EQ(Open(u"\\f.txt", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetHost("f.txt"), "abc");
  // Passes both ways: it asks for reading, which the writer shares, and shares writing, which the
  // writer holds.
  HANDLE reader = Open(u"\\f.txt", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(reader), "abc");
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  // Neither open handle shares deletion, so deleting and renaming both wait until the two are
  // closed.
  EXPECT_FALSE(DeleteFile(u"\\f.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(MoveFile(u"\\f.txt", u"\\g.txt"));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  CloseHandle(writer);
  CloseHandle(reader);
  EXPECT_TRUE(DeleteFile(u"\\f.txt"));
  // A missing file in an existing folder and a missing folder give different errors.
  EXPECT_FALSE(DeleteFile(u"\\f.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFile(u"\\nowhere\\f.txt"));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(Files, Folders) {
  // One call makes one level, so the parent has to exist first.
  EXPECT_FALSE(CreateDirectory(u"\\A\\B", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  ASSERT_TRUE(CreateDirectory(u"\\A", nullptr));
  EXPECT_FALSE(CreateDirectory(u"\\a", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  ASSERT_TRUE(CreateDirectory(u"\\a\\B", nullptr));
  // Created through \a, yet it lands in the existing A instead of a second folder.
  EXPECT_TRUE(fs::is_directory(Host("A/B")));
  EXPECT_EQ(GetFileAttributes(u"\\A\\b"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(u"\\"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(u"\\A\\C"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(Open(u"\\A", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFile(u"\\A"));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // B is still inside, so the folders have to be removed from the innermost outwards.
  EXPECT_FALSE(RemoveDirectory(u"\\A"));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_TRUE(RemoveDirectory(u"\\A\\B"));
  EXPECT_TRUE(RemoveDirectory(u"\\A"));
  EXPECT_FALSE(fs::exists(Host("A")));
}

// The steps build on each other: the bytes "new" travel from new.txt to old.txt, then to
// Saves/kept.txt and at last to Saves/KEPT.TXT.
TEST_F(Files, RenamesAndReplaces) {
  PutHost("old.txt", "old");
  PutHost("new.txt", "new");
  EXPECT_FALSE(MoveFile(u"\\new.txt", u"\\OLD.txt"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // A refused move leaves both files as they were.
  EXPECT_EQ(GetHost("old.txt"), "old");
  EXPECT_EQ(GetHost("new.txt"), "new");

  ASSERT_TRUE(MoveFileEx(u"\\new.txt", u"\\OLD.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetHost("old.txt"), "new");  // the existing name is kept
  EXPECT_FALSE(fs::exists(Host("new.txt")));

  ASSERT_TRUE(CreateDirectory(u"\\Saves", nullptr));
  ASSERT_TRUE(MoveFile(u"\\old.txt", u"\\Saves\\kept.txt"));
  EXPECT_EQ(GetHost("Saves/kept.txt"), "new");
  ASSERT_TRUE(MoveFile(u"\\saves\\kept.txt", u"\\saves\\KEPT.TXT"));  // only the case changes
  EXPECT_EQ(GetHost("Saves/KEPT.TXT"), "new");
  // Holds on a host whose file names differ by case; the two spellings would otherwise name one
  // file.
  EXPECT_FALSE(fs::exists(Host("Saves/kept.txt")));

  EXPECT_FALSE(MoveFile(u"\\missing.txt", u"\\x.txt"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // MOVEFILE_REPLACE_EXISTING does not loosen the path rules: the target is refused for its "..".
  EXPECT_FALSE(MoveFileEx(u"\\Saves\\KEPT.TXT", u"\\..\\x.txt", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(Files, InjectedFaultsFailOnceWithTheirError) {
  PutHost("f", "abc");
  // Shares reading and writing so that the "open" row can hold a second handle on the same file.
  HANDLE f = Open(u"\\f", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  char buffer[4];
  DWORD done;
  // Closes at once, since a handle opened with share 0 would block the next open of that path.
  auto handleOk = [](HANDLE h) {
    bool ok = h != INVALID_HANDLE_VALUE;
    if (ok) CloseHandle(h);
    return ok;
  };
  using ce::testing::FileOp;
  const struct {
    const char* name;
    FileOp op;
    DWORD error;
    // True when the operation succeeds. It runs three times per row, so it must be repeatable and
    // leave nothing that makes a later run fail.
    std::function<bool()> call;
  } kRows[] = {
      {"create", FileOp::Create, ERROR_ACCESS_DENIED,
       [&] { return handleOk(Open(u"\\g", GENERIC_WRITE, CREATE_ALWAYS)); }},
      {"open", FileOp::Open, ERROR_ACCESS_DENIED,
       [&] { return handleOk(Open(u"\\f", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE)); }},
      {"read", FileOp::Read, ERROR_READ_FAULT, [&] { return ReadFile(f, buffer, 1, &done, nullptr) != 0; }},
      {"write", FileOp::Write, ERROR_WRITE_FAULT, [&] { return WriteFile(f, "x", 1, &done, nullptr) != 0; }},
      {"seek", FileOp::Seek, ERROR_READ_FAULT,
       [&] { return SetFilePointer(f, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER; }},
      {"size", FileOp::Size, ERROR_READ_FAULT, [&] { return GetFileSize(f, nullptr) != INVALID_FILE_SIZE; }},
      {"flush", FileOp::Flush, ERROR_WRITE_FAULT, [&] { return FlushFileBuffers(f) != 0; }},
      {"mkdir", FileOp::CreateDirectory, ERROR_ACCESS_DENIED,
       [&] { return CreateDirectory(u"\\d", nullptr) && RemoveDirectory(u"\\d"); }},
      {"rename", FileOp::Rename, ERROR_ACCESS_DENIED,
       [&] {
         // When the rename fails, \h stays behind and CREATE_ALWAYS takes it over next time;
         // deleting \i frees the target name for the next move.
         return handleOk(Open(u"\\h", GENERIC_WRITE, CREATE_ALWAYS)) && MoveFile(u"\\h", u"\\i") && DeleteFile(u"\\i");
       }},
      {"delete", FileOp::Delete, ERROR_ACCESS_DENIED,
       [&] { return handleOk(Open(u"\\j", GENERIC_WRITE, CREATE_ALWAYS)) && DeleteFile(u"\\j"); }},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    // The count is how many matching operations pass before the fault: with 1, the first call
    // works, the second fails and the third works again.
    ce::testing::FailFileOp(row.op, 1);
    EXPECT_TRUE(row.call());  // the skipped call
    // Clears the error so that the value checked below comes from the failing call.
    SetLastError(0);
    EXPECT_FALSE(row.call());
    EXPECT_EQ(GetLastError(), row.error);
    EXPECT_TRUE(row.call());  // the fault is used up
  }
  // With a count of 0 the fault would hit the very next write; clearing the faults drops it before
  // it fires.
  ce::testing::FailFileOp(FileOp::Write, 0, 5);
  ce::testing::ClearFileFaults();
  EXPECT_TRUE(WriteFile(f, "x", 1, &done, nullptr));
  CloseHandle(f);
}

}  // namespace
