// A fresh device for the preference tests: the program "kabloomo" (its
// folder made, as its installer would), the engine's title, machine-wide key
// and creator set, an empty settings database, and helpers that reach the
// device's files and registry from the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ce/files.h"
#include "ce/registry.h"
#include "ce/testing.h"
#include "ce/testing_storage.h"
#include "engine.h"
#include "settings_db/settings_db.h"

namespace settings_test {

using Bytes = std::vector<std::uint8_t>;

constexpr char16_t kMachineKey[] = u"SOFTWARE\\Apps\\Quorvelle Kabloomo";
constexpr char16_t kProgramFolder[] = u"\\Program Files\\kabloomo";
// Where the database lies without registry values: the program's folder.
constexpr char16_t kDefaultFile[] = u"\\Program Files\\kabloomo\\Kabloomo-Settings.pdb";
constexpr std::uint32_t kCreator = 0x5A715A5A;  // "ZqZZ"

inline Bytes ReadHostFile(const std::u16string& devicePath) {
  std::ifstream in(ce::testing::HostPath(devicePath), std::ios::binary);
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline bool Exists(const std::u16string& devicePath) {
  return std::filesystem::exists(ce::testing::HostPath(devicePath));
}

inline void WriteHostFile(const std::u16string& devicePath, const Bytes& bytes) {
  std::ofstream(ce::testing::HostPath(devicePath), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A REG_SZ value under the program's machine-wide key, terminator included.
inline void SetDirectoryValue(const char16_t* name, const std::u16string& text) {
  ce::HKEY key = nullptr;
  ASSERT_EQ(ce::RegCreateKeyEx(ce::HKEY_LOCAL_MACHINE, kMachineKey, 0, nullptr, 0, 0, nullptr, &key, nullptr),
            static_cast<ce::LONG>(ce::ERROR_SUCCESS));
  ce::RegSetValueEx(key, name, 0, ce::REG_SZ, reinterpret_cast<const ce::BYTE*>(text.c_str()),
                    static_cast<ce::DWORD>((text.size() + 1) * 2));
  ce::RegCloseKey(key);
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::testing::StartDevice({}, "kabloomo");
    vuv::settings::testing::Reset();
    vuv::shell::ResetState();
    auto& shell = vuv::shell::State();
    std::u16string(u"Kabloomo").copy(shell.engine.windowTitle, 8);
    std::u16string(kMachineKey).copy(shell.engine.machineKey, std::size(kMachineKey) - 1);
    shell.description.creatorId = kCreator;
    ce::CreateDirectory(u"\\Program Files", nullptr);
    ce::CreateDirectory(kProgramFolder, nullptr);
  }
  void TearDown() override {
    ce::testing::ClearFileFaults();
    vuv::settings::testing::Reset();
  }
};

// Big-endian fields of a file image, for checking layouts.
inline unsigned U16(const Bytes& b, std::size_t at) { return b.at(at) << 8 | b.at(at + 1); }
inline std::uint32_t U32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) << 16 | U16(b, at + 2);
}

}  // namespace settings_test
