// A program's installation on its first start, and the owner's name.
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/registry.h"
#include "ce/testing_resources.h"
#include "ce/testing_storage.h"
#include "install.h"
#include "profile.h"

namespace {

namespace fs = std::filesystem;
using namespace ce;
using Bytes = std::vector<std::uint8_t>;

// Simulates program starts against a temporary host folder and checks the files, registry values
// and owner's name they leave behind. Tests replace the linked resources with a manifest and
// payloads held in memory, run the install step, and read the results from the host folder or
// through the registry functions. The current profile points the storage at root_, so it is set
// before any of that happens, and ResetStorageState marks the boundary between one simulated start
// and the next.
constexpr LONG kOk = static_cast<LONG>(ERROR_SUCCESS);
constexpr char16_t kKey[] = u"SOFTWARE\\Apps\\Kabloomo";

// Gives the bytes of a registry string: each UTF-16 unit low byte first, then a two-byte
// terminator. "K" becomes 4B 00 00 00. The terminator is part of the stored data, so expected
// values must include it.
Bytes Sz(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
  out.insert(out.end(), {0, 0});
  return out;
}

Bytes Of(std::string_view text) { return {text.begin(), text.end()}; }

ce::testing::ResourceEntry Manifest(std::string_view text) { return {{0, u"VUVINST"}, {1, {}}, Of(text)}; }
// The id is the number a manifest line refers to: "file 1 a.dat" takes its contents from the
// payload with id 1.
ce::testing::ResourceEntry Payload(unsigned id, std::string_view bytes) {
  return {{0, u"VUVFILE"}, {id, {}}, Of(bytes)};
}

struct Value {
  DWORD type;
  Bytes data;
  // The type takes part in the comparison, so the same bytes stored as REG_SZ and as REG_BINARY
  // count as different.
  bool operator==(const Value&) const = default;
};

// Asks for the size with a null buffer first, then reads into a buffer of that size. A missing key
// and a missing value both give nullopt, and the key is closed whether or not the value was found.
std::optional<Value> Query(HKEY root, LPCWSTR path, LPCWSTR name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, 0, &key) != kOk) return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  std::optional<Value> value;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == kOk) {
    Bytes data(size);
    if (RegQueryValueEx(key, name, nullptr, &type, data.data(), &size) == kOk) value = Value{type, data};
  }
  RegCloseKey(key);
  return value;
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
    // string, and root_ can be assigned only after the call.
    std::string pattern = (fs::temp_directory_path() / "vuv-install-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    UseProfile(Profile::Platform::PocketPC);
  }
  void TearDown() override {
    // The substituted resources outlive the fixture object, so they are undone here to keep them
    // from reaching the next test.
    ce::testing::UseLinkedResources();
    detail::ResetStorageState();
    fs::remove_all(root_);
  }

  void UseProfile(Profile::Platform platform) {
    Profile profile;
    profile.storageRoot = root_;
    profile.programName = "kabloomo";
    profile.platform = platform;
    profile.owner = u"Zo\u00eb Q";
    // The profile is installed before the storage state is reset, so that whatever is set up after
    // the reset belongs to the new profile.
    SetCurrentProfile(profile);
    detail::ResetStorageState();
  }

  // What the device does on each start of the program.
  void Start() {
    detail::ResetStorageState();
    detail::WriteOwnerName();
    detail::InstallProgram();
  }

  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
  std::string GetHost(const std::string& relative) const {
    // A file that cannot be opened reads as an empty string, so a missing file fails a comparison
    // with non-empty contents without an error of its own.
    std::ifstream in(Host(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Every file with its inode and change time: a file written again differs.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      struct stat st;
      // Directories are left out; the comparison concerns files. A file replaced by another gets a
      // new inode, while one rewritten in place gets a new change time, so either way its entry
      // differs.
      if (!e.is_regular_file() || ::stat(e.path().c_str(), &st) != 0) continue;
      files[e.path().string()] = std::to_string(st.st_ino) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
                                 std::to_string(st.st_ctim.tv_nsec);
    }
    return files;
  }

  std::string root_;
};

TEST_F(Install, FirstStartInstallsAndLaterStartsChangeNothing) {
  // The first payload holds a zero byte, so its string is built with an explicit length of 4;
  // without it the text would end after "LV".
  ce::testing::UseResources({Manifest("key SOFTWARE\\Apps\\Kabloomo\nfile 1 Levels.dat\nfile 2 words.txt\n"),
                             Payload(1, std::string("LV\0\1", 4)), Payload(2, "apple\npear\n")});
  Start();
  EXPECT_EQ(GetHost("Program Files/kabloomo/Levels.dat"), std::string("LV\0\1", 4));
  EXPECT_EQ(GetHost("Program Files/kabloomo/words.txt"), "apple\npear\n");
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kKey, u"InstallDir"), (Value{REG_SZ, Sz(u"\\Program Files\\kabloomo")}));

  const auto before = Snapshot();
  Start();
  // The registry file also lives under root_, so this covers it too: a second start may rewrite
  // neither the data files nor the registry.
  EXPECT_EQ(Snapshot(), before);

  // The user's own install folder stays; a damaged data file is put right.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, 0, &key), kOk);
  Bytes moved = Sz(u"\\Storage Card\\Kabloomo");
  ASSERT_EQ(RegSetValueEx(key, u"InstallDir", 0, REG_SZ, moved.data(), static_cast<DWORD>(moved.size())), kOk);
  RegCloseKey(key);
  std::ofstream(Host("Program Files/kabloomo/Levels.dat"), std::ios::trunc) << "damaged";
  // Taken after the damage, so it records the state the next start finds. Levels.dat is expected
  // to change from here, which is why just the entry for words.txt is compared afterwards.
  const auto damaged = Snapshot();
  Start();
  EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, kKey, u"InstallDir"), (Value{REG_SZ, moved}));
  EXPECT_EQ(GetHost("Program Files/kabloomo/Levels.dat"), std::string("LV\0\1", 4));
  const std::string words = Host("Program Files/kabloomo/words.txt");
  EXPECT_EQ(Snapshot().at(words), damaged.at(words));
}

TEST_F(Install, OwnerNameWhereThePlatformKeepsIt) {
  const struct {
    Profile::Platform platform;
    const char16_t* value;
    const char16_t* absent;
    DWORD type;
  } kRows[] = {
      {Profile::Platform::PocketPC, u"Owner", u"Name", REG_BINARY},
      {Profile::Platform::PalmPC2, u"Owner", u"Name", REG_BINARY},
      {Profile::Platform::Smartphone, u"Name", u"Owner", REG_SZ},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(static_cast<int>(row.platform));
    // Without this the value written for the previous platform would still be there and the check
    // for the absent name would fail. The file goes before UseProfile resets the storage state.
    fs::remove(Host("registry.dat"));
    UseProfile(row.platform);
    detail::WriteOwnerName();
    EXPECT_EQ(Query(HKEY_CURRENT_USER, u"ControlPanel\\Owner", row.value), (Value{row.type, Sz(u"Zo\u00eb Q")}));
    EXPECT_EQ(Query(HKEY_CURRENT_USER, u"ControlPanel\\Owner", row.absent), std::nullopt);
  }
}

TEST_F(Install, AMalformedManifestInstallsNothing) {
  // Several rows contain a good "file 1 a.dat" line beside the faulty one, and payload 1 is always
  // supplied. Since nothing may be installed, the whole manifest has to be checked before the
  // first file is written. "a.dat" and "A.DAT" count as one name, as device names ignore case.
  const struct {
    const char* name;
    std::string manifest;
  } kRows[] = {
      {"unknown line", "key K\nfolder x\n"},
      {"no key", "file 1 a.dat\n"},
      {"empty key", "key \nfile 1 a.dat\n"},
      {"two keys", "key K\nkey L\nfile 1 a.dat\n"},
      {"climbing name", "key K\nfile 1 ..\n"},
      {"path for a name", "key K\nfile 1 sub\\a.dat\n"},
      {"number zero", "key K\nfile 0 a.dat\n"},
      {"number too big", "key K\nfile 65537 a.dat\n"},
      {"no number", "key K\nfile a.dat\n"},
      {"missing payload", "key K\nfile 1 a.dat\nfile 9 b.dat\n"},
      {"same name twice", "key K\nfile 1 a.dat\nfile 1 A.DAT\n"},
      {"not UTF-8", "key K\xff\nfile 1 a.dat\n"},
      {"control character", "key K\nfile 1 a\x01.dat\n"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    ce::testing::UseResources({Manifest(row.manifest), Payload(1, "bytes")});
    ::testing::internal::CaptureStderr();
    detail::InstallProgram();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("install manifest"), std::string::npos);
    // Not even the parent folder may appear, unlike the start without a manifest further down,
    // which does make the program's folder.
    EXPECT_FALSE(fs::exists(Host("Program Files")));
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, u"K", u"InstallDir"), std::nullopt);
  }

  // No manifest: only the program's folder, as the device makes it, and nothing said.
  ce::testing::UseResources({Payload(1, "bytes")});
  ::testing::internal::CaptureStderr();
  detail::InstallProgram();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(fs::is_directory(Host("Program Files/kabloomo")));
  EXPECT_TRUE(fs::is_empty(Host("Program Files/kabloomo")));
}

TEST_F(Install, AFailedWriteIsRetriedOnTheNextStart) {
  for (auto op : {ce::testing::FileOp::Create, ce::testing::FileOp::Write, ce::testing::FileOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(op));
    // An intact a.dat from the previous pass would need no writing, and the failure set up below
    // would then never be met.
    fs::remove_all(Host("Program Files"));
    ce::testing::UseResources({Manifest("key K\nfile 1 a.dat\n"), Payload(1, "payload")});
    detail::ResetStorageState();
    // Armed last, directly before the install, so that the preparation above cannot use up the
    // failure.
    ce::testing::FailFileOp(op);
    ::testing::internal::CaptureStderr();
    detail::InstallProgram();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("a.dat"), std::string::npos);
    // The folder itself must exist, because the iterator throws on a missing one; it just has to
    // be empty.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(Host("Program Files/kabloomo")), {}),
              std::vector<fs::path>{});  // no half-written file, no temporary
    // Nothing is disarmed before this second start, so the injected failure must not carry over
    // into it.
    Start();
    EXPECT_EQ(GetHost("Program Files/kabloomo/a.dat"), "payload");
  }
}

}  // namespace
