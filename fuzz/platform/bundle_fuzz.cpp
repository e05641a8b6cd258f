// The resource bundle reader on arbitrary bytes: it must refuse or accept
// without reading outside the buffer. What it accepts must hold, must come
// back the same through the resource compiler's writer, and must be found
// by the lookups: every resource by its type and name, with its bytes, and
// the strings of every string block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bundle.h"
#include "bundle_writer.h"
#include "ce/resources.h"
#include "ce/testing_resources.h"

namespace {

volatile std::uint8_t gSink;

bool SameKey(const ce::bundle::Key& a, const ce::bundle::Key& b) { return a.number == b.number && a.text == b.text; }

ce::LPCWSTR Wanted(const ce::bundle::Key& key) {
  return key.text.empty() ? ce::MAKEINTRESOURCE(key.number) : reinterpret_cast<ce::LPCWSTR>(key.text.c_str());
}

void RoundTrip(const std::uint8_t* data, const ce::bundle::Parsed& parsed) {
  std::vector<vuvrc::Resource> resources;
  for (const ce::bundle::Entry& e : parsed.entries)
    resources.push_back({e.type, e.name, std::vector<std::uint8_t>(data + e.offset, data + e.offset + e.size), {}});
  std::vector<std::uint8_t> written;
  std::string error;
  if (!vuvrc::WriteBundle(resources, written, error)) std::abort();
  ce::bundle::Parsed again = ce::bundle::Parse(written.data(), written.size());
  if (again.status != ce::bundle::Status::Ok || again.entries.size() != parsed.entries.size()) std::abort();
  for (std::size_t i = 0; i < again.entries.size(); ++i) {
    const ce::bundle::Entry& a = parsed.entries[i];
    const ce::bundle::Entry& b = again.entries[i];
    if (!SameKey(a.type, b.type) || !SameKey(a.name, b.name) || a.size != b.size ||
        (a.size && std::memcmp(data + a.offset, written.data() + b.offset, a.size) != 0))
      std::abort();
  }
}

void LookUp(const std::uint8_t* data, std::size_t size, const ce::bundle::Parsed& parsed) {
  if (!ce::testing::UseBundle(std::vector<std::uint8_t>(data, data + size))) std::abort();
  for (const ce::bundle::Entry& e : parsed.entries) {
    if (e.type.text.empty() && e.type.number == 0) continue;  // no type to ask for
    ce::HRSRC found = ce::FindResource(nullptr, Wanted(e.name), Wanted(e.type));
    if (!found || ce::SizeofResource(nullptr, found) != e.size) std::abort();
    const auto* bytes = static_cast<const std::uint8_t*>(ce::LockResource(ce::LoadResource(nullptr, found)));
    if (e.size && std::memcmp(bytes, data + e.offset, e.size) != 0) std::abort();
    if (!e.type.text.empty() || e.type.number != 6 || !e.name.text.empty() || e.name.number == 0) continue;
    // A string block: its sixteen strings, copied short and by pointer.
    for (unsigned id = (e.name.number - 1u) * 16; id < e.name.number * 16u; ++id) {
      char16_t copy[5];
      int n = ce::LoadString(nullptr, id, copy, 5);
      if (n < 0 || n > 4 || copy[n] != 0) std::abort();
      const char16_t* text = nullptr;
      int whole = ce::LoadString(nullptr, id, reinterpret_cast<ce::LPWSTR>(&text), 0);
      if (whole < n || (whole > 0 && (!text || std::memcmp(text, copy, n * sizeof(char16_t)) != 0))) std::abort();
      for (int i = 0; i < whole; ++i) gSink = gSink ^ static_cast<std::uint8_t>(text[i]);
    }
  }
  ce::testing::ForgetUsedResources();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ce::bundle::Parsed parsed = ce::bundle::Parse(data, size);
  if (parsed.status != ce::bundle::Status::Ok) {
    if (!parsed.entries.empty()) std::abort();
    return 0;
  }
  for (const ce::bundle::Entry& e : parsed.entries) {
    if (std::uint64_t{e.offset} + e.size > size || e.offset % ce::bundle::kPayloadAlignment != 0) std::abort();
    // Touch every payload byte, so a sanitizer sees any read past the buffer.
    for (std::uint32_t i = 0; i < e.size; ++i) gSink = gSink ^ data[e.offset + i];
  }
  RoundTrip(data, parsed);
  LookUp(data, size, parsed);
  return 0;
}
