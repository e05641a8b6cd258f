// The registry calls, the registry file and its sharing between programs.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/registry.h"
#include "ce/testing_storage.h"
#include "install.h"
#include "profile.h"
#include "storage_fixture.h"
#include "registry_store.h"

namespace {

namespace fs = std::filesystem;
using namespace ce;
using Bytes = std::vector<std::uint8_t>;

// The registry calls return LONG, so error codes are cast to it before comparison, here and
// throughout the tests.
constexpr LONG kOk = static_cast<LONG>(ERROR_SUCCESS);

// Lowest byte first, whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
Bytes Dword(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

// Two bytes for each character, low byte first, plus a two-byte terminator that counts as data.
// "Ann" gives 8 bytes.
Bytes Sz(std::u16string_view text) {
  Bytes out;
  for (char16_t c : text) out.insert(out.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
  out.insert(out.end(), {0, 0});
  return out;
}

// Equality covers the type as well as the bytes, so the same data stored under another type does
// not pass.
struct Value {
  DWORD type;
  Bytes data;
  bool operator==(const Value&) const = default;
};

// Asks twice: first without a buffer to learn type and size, then with one of exactly that size.
// Any failure of the first call gives nullopt, not just a missing value; a failure of the second
// is reported as a test failure.
std::optional<Value> Query(HKEY key, LPCWSTR name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != kOk) return std::nullopt;
  Bytes data(size);
  EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, data.data(), &size), kOk);
  return Value{type, data};
}

// Returns the status unchecked, because several tests expect the write to fail. An empty vector
// passes size 0, perhaps with a null pointer, which must be accepted.
LONG Set(HKEY key, LPCWSTR name, DWORD type, const Bytes& data) {
  return RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

// Opens the key or creates it along with missing parents. It returns a value, so it can only use
// EXPECT; after a failure the test goes on with whatever handle the call left, null if it left
// none. The caller closes the key.
HKEY Create(HKEY root, LPCWSTR path, DWORD* disposition = nullptr) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition), kOk);
  return key;
}

// Looks at the registry from two sides: the calls, and the file registry.dat in the temporary
// directory held by root_. Comparing the two shows what was really saved and what merely sat in
// memory.
class Registry : public TempStorage {
 protected:
  std::string File() const { return root_ + "/registry.dat"; }
  // A file that cannot be opened gives an empty result, the same as an empty file.
  Bytes FileBytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    // Directory order is unspecified, so the names are sorted before a test compares the list.
    for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Registry, ValuesSurviveAReloadFromTheFile) {
  DWORD disposition = 0;
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Vuv\\Kabloomo", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  ASSERT_EQ(Set(key, u"Level", REG_DWORD, Dword(7)), kOk);
  ASSERT_EQ(Set(key, u"Player", REG_SZ, Sz(u"Ann")), kOk);
  ASSERT_EQ(Set(key, u"Blob", REG_BINARY, {}), kOk);
  ASSERT_EQ(Set(key, nullptr, REG_SZ, Sz(u"default")), kOk);
  ASSERT_EQ(Set(key, u"LEVEL", REG_DWORD, Dword(8)), kOk);  // the same value, whatever the case
  RegCloseKey(key);

  detail::ResetStorageState();  // forget the cache: what follows comes from the file
  HKEY again = nullptr;
  // The path differs in case from the one created, so this also checks that lookup in the loaded
  // file ignores case.
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\vuv\\KABLOOMO", 0, KEY_READ, &again), kOk);
  EXPECT_EQ(Query(again, u"level"), (Value{REG_DWORD, Dword(8)}));
  EXPECT_EQ(Query(again, u"player"), (Value{REG_SZ, Sz(u"Ann")}));
  EXPECT_EQ(Query(again, u"Blob"), (Value{REG_BINARY, {}}));
  // An empty name and a null one both mean the key's default value, which was set with null above.
  EXPECT_EQ(Query(again, u""), (Value{REG_SZ, Sz(u"default")}));

  // Values enumerate in order of creation, with the case they were created in.
  std::vector<std::u16string> names;
  WCHAR name[32];
  for (DWORD i = 0;; ++i) {
    // Set anew on each pass because the call replaces it with the length found. Without that, a
    // short name would shrink the buffer offered to the next one.
    DWORD length = 32;
    LONG status = RegEnumValue(again, i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == static_cast<LONG>(ERROR_NO_MORE_ITEMS)) break;
    ASSERT_EQ(status, kOk);
    names.emplace_back(name, length);
  }
  // Writing LEVEL replaced the data of Level but neither its spelling nor its place. The default
  // value is listed too, under an empty name.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Level", u"Player", u"Blob", u""}));

  HKEY parent = Create(HKEY_LOCAL_MACHINE, u"software\\VUV", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  HKEY child = nullptr;
  ASSERT_EQ(RegOpenKeyEx(parent, u"kabloomo", 0, 0, &child), kOk);
  EXPECT_EQ(Query(child, u"Level"), (Value{REG_DWORD, Dword(8)}));
  // The two roots are apart.
  HKEY other = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vuv", 0, 0, &other), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  for (HKEY k : {again, parent, child}) EXPECT_EQ(RegCloseKey(k), kOk);
  // The loop above has closed this handle, and closing it again must be refused.
  EXPECT_EQ(RegCloseKey(child), static_cast<LONG>(ERROR_INVALID_HANDLE));
}

TEST_F(Registry, BufferSizes) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Sizes");
  ASSERT_EQ(Set(key, u"Text", REG_SZ, Sz(u"abcdef")), kOk);  // 14 bytes
  DWORD type = 0;
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"Text", nullptr, &type, nullptr, &size), kOk);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 14u);
  BYTE buffer[16] = {};
  // One byte short. The call fails but still reports the 14 bytes needed, so a caller can enlarge
  // its buffer and ask again.
  size = 13;
  EXPECT_EQ(RegQueryValueEx(key, u"Text", nullptr, &type, buffer, &size), static_cast<LONG>(ERROR_MORE_DATA));
  EXPECT_EQ(size, 14u);
  size = 14;
  EXPECT_EQ(RegQueryValueEx(key, u"Text", nullptr, nullptr, buffer, &size), kOk);
  EXPECT_EQ(Bytes(buffer, buffer + 14), Sz(u"abcdef"));
  EXPECT_EQ(RegQueryValueEx(key, u"Missing", nullptr, nullptr, nullptr, &size),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));

  WCHAR name[4];
  // On the way in, the length counts characters and includes room for the terminator, so 4 is one
  // too few for a four-letter name.
  DWORD length = 4;  // "Text" needs 5 with its terminator
  size = sizeof buffer;
  EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, &type, buffer, &size), static_cast<LONG>(ERROR_MORE_DATA));
  EXPECT_EQ(length, 4u);
  WCHAR wide[5];
  length = 5;
  // Now the name fits and only the data does not. The call fails, yet the name is written and size
  // becomes 14.
  size = 2;
  EXPECT_EQ(RegEnumValue(key, 0, wide, &length, nullptr, &type, buffer, &size), static_cast<LONG>(ERROR_MORE_DATA));
  EXPECT_EQ(std::u16string(wide), u"Text");
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(RegEnumValue(key, 1, wide, &length, nullptr, nullptr, nullptr, nullptr),
            static_cast<LONG>(ERROR_NO_MORE_ITEMS));
  RegCloseKey(key);
}

TEST_F(Registry, DeletesValuesAndWholeKeys) {
  HKEY top = Create(HKEY_CURRENT_USER, u"Game");
  // The path is relative to top, and one call creates both Saves and Slot1.
  HKEY deep = Create(top, u"Saves\\Slot1");
  ASSERT_EQ(Set(top, u"Keep", REG_DWORD, Dword(1)), kOk);
  ASSERT_EQ(Set(deep, u"Score", REG_DWORD, Dword(2)), kOk);
  EXPECT_EQ(RegDeleteValue(top, u"keep"), kOk);
  EXPECT_EQ(RegDeleteValue(top, u"keep"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Query(top, u"Keep"), std::nullopt);

  EXPECT_EQ(RegDeleteKey(top, u"SAVES"), kOk);  // with everything below it
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(top, u"Saves\\Slot1", 0, 0, &gone), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegOpenKeyEx(top, u"Saves", 0, 0, &gone), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // The handle was opened before the deletion and is still known, so the error says that the key
  // is gone, not that the handle is invalid.
  EXPECT_EQ(Set(deep, u"Score", REG_DWORD, Dword(3)), static_cast<LONG>(ERROR_KEY_DELETED));
  EXPECT_EQ(RegDeleteKey(top, u"Saves"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));

  // Reads the file again, to show that the deletion was saved and not only applied in memory.
  detail::ResetStorageState();
  HKEY reopened = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Game", 0, 0, &reopened), kOk);
  EXPECT_EQ(RegOpenKeyEx(reopened, u"Saves", 0, 0, &gone), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Set(reopened, u"Bad", REG_BINARY, Bytes{}), kOk);
  // No bytes with size 0 is a valid empty value, but a null pointer with a size of 4 is refused.
  EXPECT_EQ(RegSetValueEx(reopened, u"Bad", 0, REG_BINARY, nullptr, 4), static_cast<LONG>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Set(reinterpret_cast<HKEY>(std::uintptr_t{0x1234}), u"X", REG_DWORD, Dword(0)),
            static_cast<LONG>(ERROR_INVALID_HANDLE));
  RegCloseKey(reopened);
}

TEST_F(Registry, AnInterruptedSaveLosesNothing) {
  for (auto stage : {ce::testing::RegistrySaveFault::WhileWritingTemp, ce::testing::RegistrySaveFault::BeforeRename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    HKEY key = Create(HKEY_LOCAL_MACHINE, u"Software\\Vuv");
    // The second pass finds the 3 written at the end of the first, so the value is put back to 1
    // before the file is copied.
    ASSERT_EQ(Set(key, u"Value", REG_DWORD, Dword(1)), kOk);
    Bytes before = FileBytes(File());

    // Makes just the next save fail, at the given stage. It must come after the write of 1, or
    // that write would use it up.
    ce::testing::FailNextRegistrySave(stage);
    ::testing::internal::CaptureStderr();
    // The failed save must leave three things as they were: the value in memory, the bytes of the
    // file, and the directory without a temporary file. The lock file is expected to stay.
    EXPECT_EQ(Set(key, u"Value", REG_DWORD, Dword(2)), static_cast<LONG>(ERROR_WRITE_FAULT));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("registry"), std::string::npos);
    EXPECT_EQ(Query(key, u"Value"), (Value{REG_DWORD, Dword(1)}));  // rolled back
    EXPECT_EQ(FileBytes(File()), before);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"registry.dat", "registry.lock"}));  // no temporary left

    detail::ResetStorageState();
    HKEY reopened = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Vuv", 0, 0, &reopened), kOk);
    EXPECT_EQ(Query(reopened, u"Value"), (Value{REG_DWORD, Dword(1)}));
    EXPECT_EQ(Set(reopened, u"Value", REG_DWORD, Dword(3)), kOk);  // the fault was used up
    RegCloseKey(reopened);
  }
}

TEST_F(Registry, ACorruptFileIsSetAside) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Game");
  ASSERT_EQ(Set(key, u"Score", REG_DWORD, Dword(99)), kOk);
  RegCloseKey(key);
  const Bytes good = FileBytes(File());
  // Changes a single bit in a copy, so each row has one defect and starts from the same good file.
  auto flipped = [&](std::size_t at) {
    Bytes b = good;
    b[at] ^= 0x40;
    return b;
  };
  const struct {
    const char* name;
    Bytes bytes;
  } kRows[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated", Bytes(good.begin(), good.end() - 3)},
      {"magic", flipped(0)},
      {"version", flipped(4)},
      {"a bit in a record", flipped(good.size() - 2)},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    // Drops what the previous row left in memory, so that the open below has to read the file
    // written here.
    detail::ResetStorageState();
    fs::remove(File() + ".bad");
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the registry opens it.
    std::ofstream(File(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(row.bytes.data()), static_cast<std::streamsize>(row.bytes.size()));

    ::testing::internal::CaptureStderr();
    HKEY opened = nullptr;
    // A damaged file counts as an empty registry: the key is simply not found, with a message on
    // stderr.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Game", 0, 0, &opened), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("registry"), std::string::npos);
    // The damaged bytes are kept unchanged under the .bad name and the original name becomes free.
    EXPECT_EQ(FileBytes(File() + ".bad"), row.bytes);
    EXPECT_FALSE(fs::exists(File()));

    // The registry goes on, empty, in a new file.
    HKEY fresh = Create(HKEY_CURRENT_USER, u"Game");
    EXPECT_EQ(Set(fresh, u"Score", REG_DWORD, Dword(1)), kOk);
    RegCloseKey(fresh);
    detail::ResetStorageState();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Game", 0, 0, &opened), kOk);
    EXPECT_EQ(Query(opened, u"Score"), (Value{REG_DWORD, Dword(1)}));
    RegCloseKey(opened);
  }
}

TEST_F(Registry, TwoProgramsWritingAtOnceKeepEachOthersValues) {
  constexpr int kEach = 25;
  // Created before the fork, so both processes write through the same key and neither has to
  // create it.
  HKEY key = Create(HKEY_LOCAL_MACHINE, u"Shared");
  // Writes names such as cA to cY, a letter for the process and one for the index. With 25 values
  // the second letter stays within the alphabet. A failed write is remembered but does not stop
  // the rest.
  auto writeAll = [&](char16_t who) {
    bool ok = true;
    for (int i = 0; i < kEach; ++i) {
      std::u16string name = {who, static_cast<char16_t>(u'A' + i)};
      ok &= Set(key, name.c_str(), REG_DWORD, Dword(static_cast<std::uint32_t>(i))) == kOk;
    }
    return ok;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves by _exit, which skips the fixture's clean-up and exit handlers. A normal
  // return would run the remaining test code a second time.
  if (child == 0) _exit(writeAll(u'c') ? 0 : 1);
  EXPECT_TRUE(writeAll(u'p'));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The child's values show up here without a restart, and none went missing.
  for (char16_t who : {u'c', u'p'}) {
    for (int i = 0; i < kEach; ++i) {
      std::u16string name = {who, static_cast<char16_t>(u'A' + i)};
      SCOPED_TRACE(std::string(name.begin(), name.end()));
      EXPECT_EQ(Query(key, name.c_str()), (Value{REG_DWORD, Dword(static_cast<std::uint32_t>(i))}));
    }
  }
  RegCloseKey(key);
}

// Files that pass the checksum but break the rules of their records.
TEST(RegistryFormat, RefusesMalformedRecords) {
  // Writes a length and then the characters, two bytes each. The length counts characters and its
  // high byte is fixed at 0, so it suits only texts below 256 characters.
  auto text = [](Bytes& b, std::u16string_view s) {
    b.insert(b.end(), {static_cast<std::uint8_t>(s.size()), 0});
    for (char16_t c : s) b.insert(b.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8)});
  };
  auto u32 = [](Bytes& b, std::uint32_t v) {
    Bytes d = Dword(v);
    b.insert(b.end(), d.begin(), d.end());
  };
  // A key record of `root` at `path` with `values` values named `name`, each
  // holding one byte.
  auto key = [&](std::uint8_t root, std::u16string_view path, std::uint32_t values = 0,
                 std::u16string_view name = u"v") {
    Bytes b = {root};
    text(b, path);
    u32(b, values);
    for (std::uint32_t i = 0; i < values; ++i) {
      text(b, name);
      u32(b, REG_BINARY);
      u32(b, 1);
      b.push_back(0x5A);
    }
    return b;
  };
  // Builds a 16-byte header with the record count at offset 8 and the checksum at 12, then the
  // records. The checksum covers the bytes from 16 on and is filled in last, so a malformed record
  // gets past it and must be refused by the record rules themselves.
  auto file = [&](std::uint32_t count, const std::vector<Bytes>& records) {
    Bytes b = {'V', 'R', 'E', 'G', 1, 0, 0, 0};
    u32(b, count);
    u32(b, 0);
    for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
    Bytes crc = Dword(detail::RegistryChecksum(b.data() + 16, b.size() - 16));
    std::copy(crc.begin(), crc.end(), b.begin() + 12);
    return b;
  };
  Bytes sameValueTwice = key(1, u"", 1, u"v");
  Bytes second = key(1, u"", 1, u"V");
  // Offset 3 is the low byte of the value count. The second record is appended from offset 7,
  // without its key part, giving one key with values v and V, which are the same name once case is
  // ignored.
  sameValueTwice[3] = 2;  // two values: append the second's
  sameValueTwice.insert(sameValueTwice.end(), second.begin() + 7, second.end());
  Bytes valuesPastTheEnd = key(1, u"");
  // Claims 255 values where the record ends without any, so reading them would run past the
  // buffer.
  valuesPastTheEnd[3] = 0xFF;
  // The rows differ from valid files in one rule each. In "key twice", A and a clash under root 1,
  // while A under root 2 is a separate key. The name with a NUL is given its length of 3, as it
  // would otherwise end after the first letter.
  const struct {
    const char* name;
    Bytes bytes;
    bool ok;
  } kRows[] = {
      {"well formed", file(3, {key(1, u"A"), key(1, u"A\\B", 1, u"x"), key(2, u"", 1)}), true},
      {"count too high", file(3, {key(1, u"A"), key(1, u"A\\B")}), false},
      {"count too low", file(1, {key(1, u"A"), key(1, u"A\\B")}), false},
      {"unknown root", file(1, {key(3, u"A")}), false},
      {"parent missing", file(1, {key(1, u"A\\B")}), false},
      {"key twice", file(3, {key(1, u"A"), key(2, u"A"), key(1, u"a")}), false},
      {"value twice", file(1, {sameValueTwice}), false},
      {"empty name in a path", file(2, {key(1, u"A"), key(1, u"A\\\\B")}), false},
      {"NUL in a value name", file(1, {key(1, u"", 1, std::u16string_view(u"a\0b", 3))}), false},
      {"value count past the end", file(1, {valuesPastTheEnd}), false},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    detail::RegistryData data;
    std::string reason;
    EXPECT_EQ(detail::ParseRegistry(row.bytes.data(), row.bytes.size(), &data, &reason), row.ok) << reason;
    if (!row.ok) {
      // A refused file must leave the output as it was passed in, here empty, even when earlier
      // records were well formed.
      EXPECT_EQ(data, detail::RegistryData{});  // untouched
    }
  }
}

}  // namespace
