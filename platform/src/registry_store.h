// The registry's contents, their file format, and the file shared by every
// program on the device ("<storage root>/registry.dat").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ce/types.h"

namespace ce::detail {

struct RegValue {
  std::u16string name;
  DWORD type = 0;
  std::vector<std::uint8_t> data;
  bool operator==(const RegValue&) const = default;
};

struct RegKey {
  std::u16string path;           // below its root, "\" between names; "" for the root itself
  std::vector<RegValue> values;  // in order of creation
  bool operator==(const RegKey&) const = default;
};

// One root's keys by folded path (FoldName). The root's own key ("") is always
// there, and so is the parent of every key.
using RegHive = std::map<std::u16string, RegKey>;

struct RegistryData {
  RegHive machine;
  RegHive user;
  RegistryData();
  bool operator==(const RegistryData&) const = default;
};

// The longest key or value name, and the longest key path below its root, in
// characters.
constexpr std::size_t kMaxRegName = 255;
constexpr std::size_t kMaxRegPath = 32767;

// ASCII upper case: how the device compares key and value names.
std::u16string FoldName(std::u16string_view name);

// File layout, little-endian throughout:
//   header (16 bytes)
//     0  4  magic "VREG"
//     4  2  version, 1
//     6  2  reserved, 0
//     8  4  number of key records
//    12  4  CRC-32 of every byte after the header
//   key record
//     0  1  root: 1 local machine, 2 current user
//     1  2  path length n, in UTF-16 units
//     3 2n  path, UTF-16LE
//     .  4  number of values
//     .     values, each:
//           0  2  name length m, in UTF-16 units
//           2 2m  name, UTF-16LE
//           .  4  type
//           .  4  data size d
//           .  d  data
// Records come in any order. A root's record may be missing; any other key's
// parent must be listed. Key paths are unique within a root and value names
// within a key, without regard to case.
constexpr std::size_t kRegistryHeaderSize = 16;
std::uint32_t RegistryChecksum(const std::uint8_t* bytes, std::size_t size);
std::vector<std::uint8_t> SerializeRegistry(const RegistryData& data);
// False, with the reason, when `bytes` is not a well-formed registry file;
// `*out` is then untouched.
bool ParseRegistry(const std::uint8_t* bytes, std::size_t size, RegistryData* out, std::string* reason);

// Runs `read` on the current contents, reloading them first when another
// program changed the file. Returns what `read` returns.
LONG ReadRegistry(const std::function<LONG(const RegistryData&)>& read);
// Runs `change` on a copy of the current contents under the device-wide lock,
// after reloading them if the file changed. When `change` succeeds and sets
// `*changed`, the copy is saved and becomes current; a failed save gives
// ERROR_WRITE_FAULT and leaves both the file and the contents as they were.
LONG ChangeRegistry(const std::function<LONG(RegistryData&, bool* changed)>& change);

// Forgets the cached contents and any injected save fault.
void ForgetRegistryStore();
// Forgets the store and every open key handle (registry.cpp).
void ForgetRegistryState();

}  // namespace ce::detail
