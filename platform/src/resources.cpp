// The program's resources (ce/resources.h) and the tests' way to replace them
// (ce/testing_resources.h).
#include "ce/resources.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "bundle.h"
#include "ce/testing_resources.h"
#include "text.h"

// Emitted next to the program's code by the build (see cmake/vuv.cmake). Weak,
// so that a program or a test without a bundle links and sees no resources.
extern "C" __attribute__((weak)) const unsigned char vuv_bundle_start[];
extern "C" __attribute__((weak)) const unsigned char vuv_bundle_end[];

namespace ce {
namespace {

// An HRSRC and an HGLOBAL both point at one of these.
struct Resource {
  bundle::Key type;
  bundle::Key name;
  const std::uint8_t* data = nullptr;  // never null, even when size is 0
  DWORD size = 0;
};

struct ResourceSet {
  std::vector<std::uint8_t> bundleBytes;              // a bundle given by a test
  std::vector<std::vector<std::uint8_t>> payloads;  // or entries given one by one
  std::vector<Resource> resources;
  std::map<UINT, std::u16string> strings;  // texts handed out by pointer from LoadString
};

const std::uint8_t kNoBytes[1] = {};

// Every set ever used is kept: LockResource's bytes and LoadString's pointers
// stay valid for the whole run, even after a test replaces the resources.
struct State {
  std::mutex mutex;
  std::vector<std::unique_ptr<ResourceSet>> sets;
  ResourceSet* linked = nullptr;
  ResourceSet* current = nullptr;
};

// Never destroyed: a driver thread may still read a resource while the
// process exits.
State& TheState() {
  static State* state = new State;
  return *state;
}

bundle::Status AddBundleEntries(ResourceSet& set, const std::uint8_t* data, std::size_t size) {
  bundle::Parsed parsed = bundle::Parse(data, size);
  for (bundle::Entry& e : parsed.entries)
    set.resources.push_back({std::move(e.type), std::move(e.name), e.size ? data + e.offset : kNoBytes, e.size});
  return parsed.status;
}

// Parsed once, on first use; a malformed bundle counts as none.
ResourceSet* Linked(State& state) {
  if (state.linked) return state.linked;
  auto set = std::make_unique<ResourceSet>();
  const std::uint8_t* start = vuv_bundle_start;
  const std::uint8_t* end = vuv_bundle_end;
  if (start && end && end > start) {
    bundle::Status status = AddBundleEntries(*set, start, static_cast<std::size_t>(end - start));
    if (status != bundle::Status::Ok)
      std::fprintf(stderr, "vuv: the program's resource bundle is malformed (%s); using no resources\n",
                   bundle::StatusText(status));
  }
  state.linked = set.get();
  state.sets.push_back(std::move(set));
  return state.linked;
}

ResourceSet& Current(State& state) {
  if (!state.current) state.current = Linked(state);
  return *state.current;
}

void Install(State& state, std::unique_ptr<ResourceSet> set) {
  state.current = set.get();
  state.sets.push_back(std::move(set));
}

bool Matches(const bundle::Key& key, LPCWSTR wanted) {
  if (IS_INTRESOURCE(wanted))
    return key.text.empty() && key.number == LOWORD(reinterpret_cast<std::uintptr_t>(wanted));
  return !key.text.empty() && detail::EqualNoCase(key.text, detail::WideView(wanted));
}

const Resource* Find(ResourceSet& set, LPCWSTR name, LPCWSTR type) {
  bool typeSeen = false;
  for (const Resource& r : set.resources) {
    if (!Matches(r.type, type)) continue;
    typeSeen = true;
    if (Matches(r.name, name)) return &r;
  }
  SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

// A STRING block holds 16 texts, each a u16 length and that many UTF-16LE
// units. False when the block ends before text `index` does.
bool ReadBlockString(const Resource& block, unsigned index, std::u16string& text) {
  std::size_t at = 0;
  for (unsigned i = 0;; ++i) {
    if (at + 2 > block.size) return false;
    std::size_t length = bundle::ReadU16LE(block.data + at);
    at += 2;
    if (length * 2 > block.size - at) return false;
    if (i == index) {
      text.resize(length);
      for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char16_t>(bundle::ReadU16LE(block.data + at + 2 * k));
      return true;
    }
    at += length * 2;
  }
}

bool FindString(ResourceSet& set, UINT id, std::u16string& text) {
  if (id > 0xFFFF) return SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND), false;
  const Resource* block = Find(set, MAKEINTRESOURCE(id / 16 + 1), RT_STRING());
  if (!block) return false;
  if (!ReadBlockString(*block, id % 16, text)) return SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND), false;
  return true;
}

const Resource* AsResource(const void* handle) { return static_cast<const Resource*>(handle); }

}  // namespace

// There is one program per process, so `module` only ever means it.
HRSRC FindResource(HMODULE, LPCWSTR name, LPCWSTR type) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return reinterpret_cast<HRSRC>(const_cast<Resource*>(Find(Current(state), name, type)));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (!resource) SetLastError(ERROR_INVALID_HANDLE);
  return resource;
}

void* LockResource(HGLOBAL loaded) {
  return loaded ? const_cast<std::uint8_t*>(AsResource(loaded)->data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (!resource) return SetLastError(ERROR_INVALID_HANDLE), 0;
  return AsResource(resource)->size;
}

// Resources live in the program image for the whole run; nothing to free.
BOOL FreeResource(HGLOBAL loaded) { return loaded ? 1 : 0; }

int LoadString(HINSTANCE, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size < 0) return SetLastError(ERROR_INVALID_PARAMETER), 0;
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  ResourceSet& set = Current(state);
  std::u16string text;
  if (!FindString(set, id, text)) {
    if (size > 0) buffer[0] = 0;
    return 0;
  }
  if (size == 0) {
    const std::u16string& kept = set.strings.try_emplace(id, std::move(text)).first->second;
    *reinterpret_cast<const WCHAR**>(buffer) = kept.c_str();
    return static_cast<int>(kept.size());
  }
  std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
  text.copy(buffer, copied);
  buffer[copied] = 0;
  return static_cast<int>(copied);
}

namespace testing {

void UseResources(std::vector<ResourceEntry> entries) {
  auto set = std::make_unique<ResourceSet>();
  for (ResourceEntry& e : entries) {
    std::vector<std::uint8_t>& bytes = set->payloads.emplace_back(std::move(e.data));
    auto key = [](ResourceKey& k) { return bundle::Key{static_cast<std::uint16_t>(k.id & 0xFFFF), std::move(k.text)}; };
    set->resources.push_back(
        {key(e.type), key(e.name), bytes.empty() ? kNoBytes : bytes.data(), static_cast<DWORD>(bytes.size())});
  }
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  Install(state, std::move(set));
}

bool UseBundle(std::vector<std::uint8_t> bundleBytes) {
  auto set = std::make_unique<ResourceSet>();
  set->bundleBytes = std::move(bundleBytes);
  if (AddBundleEntries(*set, set->bundleBytes.data(), set->bundleBytes.size()) != bundle::Status::Ok) return false;
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  Install(state, std::move(set));
  return true;
}

void UseLinkedResources() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.current = Linked(state);
}

void ForgetUsedResources() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  ResourceSet* linked = Linked(state);
  std::erase_if(state.sets, [&](const std::unique_ptr<ResourceSet>& set) { return set.get() != linked; });
  state.current = linked;
}

}  // namespace testing
}  // namespace ce
