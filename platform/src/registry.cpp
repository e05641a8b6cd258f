// The registry calls (ce/registry.h) over the shared store. An open key is a
// root and a path, not a pointer into the contents, because another program
// may replace the contents at any time.
#include "ce/registry.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "registry_store.h"
#include "text.h"

namespace ce {
namespace {

using detail::RegHive;
using detail::RegistryData;
using detail::RegKey;
using detail::RegValue;

constexpr LONG kSuccess = static_cast<LONG>(ERROR_SUCCESS);
constexpr LONG Code(DWORD error) { return static_cast<LONG>(error); }

struct OpenKey {
  bool machine = false;
  std::u16string path;  // as stored, "" for a root
};

struct KeyTable {
  std::mutex mutex;
  std::unordered_map<std::uintptr_t, OpenKey> keys;
  // Only ever counts up, so a closed key's number is not handed out again and a stale handle fails
  // the lookup.
  std::uintptr_t next = 0x1000;
};

KeyTable& Keys() {
  static KeyTable* table = new KeyTable;
  return *table;
}

// Returns a copy, so the table's lock is released before the store is consulted and a concurrent
// RegCloseKey cannot pull the entry away. The two predefined roots have no table entry, and any
// other unknown handle gives nullopt.
std::optional<OpenKey> KeyOf(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return OpenKey{true, u""};
  if (key == HKEY_CURRENT_USER) return OpenKey{false, u""};
  KeyTable& table = Keys();
  std::lock_guard lock(table.mutex);
  auto it = table.keys.find(reinterpret_cast<std::uintptr_t>(key));
  if (it == table.keys.end()) return std::nullopt;
  return it->second;
}

HKEY AddKey(OpenKey key) {
  KeyTable& table = Keys();
  std::lock_guard lock(table.mutex);
  std::uintptr_t id = table.next;
  table.next += 4;
  table.keys.emplace(id, std::move(key));
  return reinterpret_cast<HKEY>(id);
}

const RegHive& HiveOf(const RegistryData& data, const OpenKey& key) { return key.machine ? data.machine : data.user; }
RegHive& HiveOf(RegistryData& data, const OpenKey& key) { return key.machine ? data.machine : data.user; }

// Serves both const and writable hives. The pointer leads into the hive itself, so it must not
// outlive the store callback that obtained it.
template <class Hive>
auto* Find(Hive& hive, std::u16string_view path) {
  auto it = hive.find(detail::FoldName(path));
  return it == hive.end() ? nullptr : &it->second;
}

// The names of `subKey`, with empty ones (doubled or outer "\") skipped.
bool SplitKeyPath(LPCWSTR subKey, std::vector<std::u16string>* names) {
  std::u16string_view rest = detail::WideView(subKey);
  while (!rest.empty()) {
    // The last name has no backslash after it, so find gives npos and min turns that into the
    // remaining length. "\Soft\\App\" yields "Soft" and "App".
    std::size_t cut = std::min(rest.find(u'\\'), rest.size());
    if (cut > detail::kMaxRegName) return false;
    if (cut > 0) names->emplace_back(rest.substr(0, cut));
    rest.remove_prefix(std::min(cut + 1, rest.size()));
  }
  return true;
}

std::u16string Join(std::u16string_view path, std::u16string_view name) {
  return path.empty() ? std::u16string(name) : std::u16string(path) + u'\\' + std::u16string(name);
}

// Resolves `key` and `subKey` to the key they name; the path is in the
// caller's spelling until looked up.
LONG Target(HKEY key, LPCWSTR subKey, OpenKey* base, std::vector<std::u16string>* names) {
  std::optional<OpenKey> found = KeyOf(key);
  if (!found) return Code(ERROR_INVALID_HANDLE);
  *base = std::move(*found);
  if (!SplitKeyPath(subKey, names)) return Code(ERROR_INVALID_PARAMETER);
  std::size_t length = base->path.size();
  // Each name is counted with one separator. The check comes before any path is built, which keeps
  // stored paths within what the file's 16-bit length field and the parser accept.
  for (const std::u16string& name : *names) length += name.size() + 1;
  if (length > detail::kMaxRegPath) return Code(ERROR_INVALID_PARAMETER);
  return kSuccess;
}

// A linear search that ignores case and returns null when nothing matches. The pointer is into the
// vector, so adding or erasing a value invalidates it.
template <class Key>
auto* FindValue(Key& key, std::u16string_view name) {
  auto it = std::find_if(key.values.begin(), key.values.end(),
                         [&](const RegValue& v) { return detail::EqualNoCase(v.name, name); });
  return it == key.values.end() ? nullptr : &*it;
}

// Reports a value's type and bytes the way RegQueryValueEx and RegEnumValue
// both do; `fits` is false when `data` was given but is too small.
LONG CopyValue(const RegValue& value, DWORD* type, BYTE* data, DWORD* size, bool* fits) {
  *fits = true;
  // Without `size` there is no telling how much room `data` has.
  if (data && !size) return Code(ERROR_INVALID_PARAMETER);
  if (type) *type = value.type;
  if (!size) return kSuccess;
  auto needed = static_cast<DWORD>(value.data.size());
  // With 8 bytes stored, a 4-byte buffer receives nothing, `fits` turns false and *size becomes 8,
  // so the caller can retry. A null `data` is a plain size query and leaves `fits` true.
  if (data && *size < needed) *fits = false;
  if (data && *fits && needed > 0) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return kSuccess;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCWSTR subKey, DWORD, DWORD, HKEY* result) {
  if (!result) return Code(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  OpenKey base;
  std::vector<std::u16string> names;
  if (LONG error = Target(key, subKey, &base, &names)) return error;
  OpenKey opened{base.machine, {}};
  LONG status = detail::ReadRegistry([&](const RegistryData& data) {
    const RegHive& hive = HiveOf(data, base);
    // A handle can outlive its key, since RegDeleteKey or another program may have removed it.
    // This is told apart from a missing subkey, which gives ERROR_FILE_NOT_FOUND.
    if (!Find(hive, base.path)) return Code(ERROR_KEY_DELETED);
    std::u16string path = base.path;
    for (const std::u16string& name : names) path = Join(path, name);
    const RegKey* found = Find(hive, path);
    if (!found) return Code(ERROR_FILE_NOT_FOUND);
    // Keeps the spelling the key was stored with, not the caller's.
    opened.path = found->path;
    return kSuccess;
  });
  // The handle is made only once the key is known to exist, so a failed open leaves no entry in
  // the table and *result null.
  if (status == kSuccess) *result = AddKey(std::move(opened));
  return status;
}

LONG RegCreateKeyEx(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, DWORD, void*, HKEY* result, DWORD* disposition) {
  if (!result) return Code(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  OpenKey base;
  std::vector<std::u16string> names;
  if (LONG error = Target(key, subKey, &base, &names)) return error;
  OpenKey opened{base.machine, {}};
  bool created = false;
  LONG status = detail::ChangeRegistry([&](RegistryData& data, bool* changed) {
    RegHive& hive = HiveOf(data, base);
    const RegKey* at = Find(hive, base.path);
    if (!at) return Code(ERROR_KEY_DELETED);
    std::u16string path = at->path;
    for (const std::u16string& name : names) {
      path = Join(path, name);
      // Adds every missing level, not just the last, because ParseRegistry rejects a key whose
      // parent is absent. With only "A" present, creating "A\B\C" adds "A\B" and "A\B\C".
      auto [it, added] = hive.try_emplace(detail::FoldName(path), RegKey{path, {}});
      path = it->second.path;  // an existing key keeps its spelling
      *changed |= added;
    }
    // ChangeRegistry passes `changed` in as false, so here it is true exactly when at least one
    // level was added.
    created = *changed;
    opened.path = path;
    return kSuccess;
  });
  // A failed save arrives here too, so no handle is issued for a key that never reached the file.
  if (status != kSuccess) return status;
  *result = AddKey(std::move(opened));
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return kSuccess;
}

LONG RegCloseKey(HKEY key) {
  // The predefined roots are not in the table; closing them succeeds and has no effect. Closing
  // another handle twice fails the second time.
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return kSuccess;
  KeyTable& table = Keys();
  std::lock_guard lock(table.mutex);
  return table.keys.erase(reinterpret_cast<std::uintptr_t>(key)) ? kSuccess : Code(ERROR_INVALID_HANDLE);
}

// Every change is saved as it is made.
LONG RegFlushKey(HKEY key) { return KeyOf(key) ? kSuccess : Code(ERROR_INVALID_HANDLE); }

// Deletes a key together with everything below it. Handles open on those keys stay in the table,
// and their later calls report ERROR_KEY_DELETED unless the key is created again.
LONG RegDeleteKey(HKEY key, LPCWSTR subKey) {
  OpenKey base;
  std::vector<std::u16string> names;
  if (LONG error = Target(key, subKey, &base, &names)) return error;
  if (names.empty()) return Code(ERROR_INVALID_PARAMETER);  // a key is deleted from its parent
  return detail::ChangeRegistry([&](RegistryData& data, bool* changed) {
    RegHive& hive = HiveOf(data, base);
    if (!Find(hive, base.path)) return Code(ERROR_KEY_DELETED);
    std::u16string path = base.path;
    for (const std::u16string& name : names) path = Join(path, name);
    std::u16string folded = detail::FoldName(path);
    auto it = hive.find(folded);
    if (it == hive.end()) return Code(ERROR_FILE_NOT_FOUND);
    hive.erase(it);
    // The keys below it are those starting "<path>\", one run in the map's order.
    std::u16string prefix = folded + u'\\';
    // The search starts at the prefix rather than just after the deleted key, because names such
    // as "A B" sort between "A" and "A\". The trailing backslash also spares siblings: deleting
    // "A" removes "A\B" but not "AB".
    auto first = hive.lower_bound(prefix);
    auto last = first;
    while (last != hive.end() && last->first.starts_with(prefix)) ++last;
    hive.erase(first, last);
    *changed = true;
    return kSuccess;
  });
}

LONG RegQueryValueEx(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  std::optional<OpenKey> open = KeyOf(key);
  if (!open) return Code(ERROR_INVALID_HANDLE);
  return detail::ReadRegistry([&](const RegistryData& contents) {
    const RegKey* at = Find(HiveOf(contents, *open), open->path);
    if (!at) return Code(ERROR_KEY_DELETED);
    const RegValue* value = FindValue(*at, detail::WideView(name));
    if (!value) return Code(ERROR_FILE_NOT_FOUND);
    bool fits = true;
    LONG status = CopyValue(*value, type, data, size, &fits);
    // Type and needed size have already been written when ERROR_MORE_DATA is returned, so the
    // caller can enlarge its buffer and call again.
    return status == kSuccess && !fits ? Code(ERROR_MORE_DATA) : status;
  });
}

LONG RegSetValueEx(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::optional<OpenKey> open = KeyOf(key);
  if (!open) return Code(ERROR_INVALID_HANDLE);
  std::u16string_view valueName = detail::WideView(name);
  // The parser refuses longer names, so one let through here would make the saved file unreadable.
  if (valueName.size() > detail::kMaxRegName || (!data && size > 0)) return Code(ERROR_INVALID_PARAMETER);
  // A null `data` with size 0 stores an empty value.
  std::vector<std::uint8_t> bytes(data, data + (data ? size : 0));
  return detail::ChangeRegistry([&](RegistryData& contents, bool* changed) {
    RegKey* at = Find(HiveOf(contents, *open), open->path);
    if (!at) return Code(ERROR_KEY_DELETED);
    RegValue* value = FindValue(*at, valueName);
    if (!value) {
      // New values go at the end, so the indexes RegEnumValue uses for existing ones stay the
      // same.
      at->values.push_back(RegValue{std::u16string(valueName), type, std::move(bytes)});
      *changed = true;
    } else if (value->type != type || value->data != bytes) {
      // Writing the same type and bytes again leaves `changed` false, which spares a save. An
      // existing value also keeps the spelling of its name.
      value->type = type;
      value->data = std::move(bytes);
      *changed = true;
    }
    return kSuccess;
  });
}

LONG RegDeleteValue(HKEY key, LPCWSTR name) {
  std::optional<OpenKey> open = KeyOf(key);
  if (!open) return Code(ERROR_INVALID_HANDLE);
  return detail::ChangeRegistry([&](RegistryData& contents, bool* changed) {
    RegKey* at = Find(HiveOf(contents, *open), open->path);
    if (!at) return Code(ERROR_KEY_DELETED);
    RegValue* value = FindValue(*at, detail::WideView(name));
    if (!value) return Code(ERROR_FILE_NOT_FOUND);
    // The pointer's distance from the start of the vector is the index to erase. Later values move
    // down by one, so a caller deleting while it enumerates must ask for the same index again.
    at->values.erase(at->values.begin() + (value - at->values.data()));
    *changed = true;
    return kSuccess;
  });
}

LONG RegEnumValue(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  std::optional<OpenKey> open = KeyOf(key);
  if (!open) return Code(ERROR_INVALID_HANDLE);
  if (!name || !nameLength) return Code(ERROR_INVALID_PARAMETER);
  return detail::ReadRegistry([&](const RegistryData& contents) {
    const RegKey* at = Find(HiveOf(contents, *open), open->path);
    if (!at) return Code(ERROR_KEY_DELETED);
    if (index >= at->values.size()) return Code(ERROR_NO_MORE_ITEMS);
    const RegValue& value = at->values[index];
    // Strictly greater, to leave room for the terminator: a 5-unit name needs *nameLength of at
    // least 6, yet 5 is reported back.
    bool nameFits = *nameLength > value.name.size();
    if (nameFits) {
      value.name.copy(name, value.name.size());
      name[value.name.size()] = 0;
    }
    *nameLength = static_cast<DWORD>(value.name.size());
    bool dataFits = true;
    LONG status = CopyValue(value, type, data, size, &dataFits);
    if (status != kSuccess) return status;
    // A name that does not fit does not stop the data from being copied, so both lengths are
    // reported in one call.
    return nameFits && dataFits ? kSuccess : Code(ERROR_MORE_DATA);
  });
}

namespace detail {

// The store's lock is released before the table's is taken, so the two are not held together. The
// handle counter is not reset, and handles from before the call stay invalid.
void ForgetRegistryState() {
  ForgetRegistryStore();
  KeyTable& table = Keys();
  std::lock_guard lock(table.mutex);
  table.keys.clear();
}

}  // namespace detail
}  // namespace ce
